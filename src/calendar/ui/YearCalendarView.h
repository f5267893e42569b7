#pragma once
// The upper half of the calendar page: the year grid KoledarFG in its frame Koledarframe with
// the four navigation buttons, and the information panel RangeFrame ("Interval"). It shows a
// YearCalendar (calendar/YearCalendar.h), which holds every rule; the view only copies the
// cells into the grid and turns the planner's mouse and keys into the grid's events.
//
// The planner selects with the mouse (press on the first day, drag to the last) or with the
// keys: an arrow moves the current day, Shift and an arrow stretches a range from it. A range
// shows in the painting only; one day shows as the grid's own highlight, light while the
// mouse button is down.
//
// The page connects:
//   windowMoved         a navigation button moved the window: reload the page's list (with
//                       repainting suppressed); the view paints once afterwards;
//   painted             after every painting: the page enables "Delete marked" by
//                       calendar().scheduledDayShown;
//   changedDaySelected  (single-day mode, the changed-days page) the planner chose a changed
//                       day: move the list to it without its own reaction.
// highlightSource gives the current rows of the page's lists for every painting; the view
// paints on the program's project connection.

#include <QWidget>
#include <functional>

#include "calendar/DayResolution.h"
#include "calendar/YearCalendar.h"

class QFrame;
class QLabel;
class QTableWidget;
class QToolButton;

namespace dd::controls {
class VoFrame;
class VoLabelSunken;
}  // namespace dd::controls

namespace dd::db {
class Connection;
}

namespace dd::calendar::ui {

class YearCalendarView : public QWidget {
    Q_OBJECT
  public:
    // conn: the project's connection of the page the calendar stands on.
    explicit YearCalendarView(db::Connection& conn, QWidget* parent = nullptr);

    YearCalendar& calendar() { return calendar_; }
    const YearCalendar& calendar() const { return calendar_; }

    void setTurns(TurnList turns) { turns_ = std::move(turns); }
    const TurnList& turns() const { return turns_; }
    void setHighlightSource(std::function<CalendarHighlight()> source) {
        highlightSource_ = std::move(source);
    }
    // The changed-days page selects single days only.
    void setSingleDaySelection(bool on) { singleDay_ = on; }

    // The grid's set-up and the school year of today with today selected.
    void ShowSchoolYearOfToday();
    // Lays the grid and the two frames out for a page width (twips); the height it takes is
    // calendarFrameHeight() + 120.
    void LayOut(int pageWidthTwips);
    int calendarFrameHeight() const;

    void NapolniKoledar();
    void NapisiCaption();
    // A range becomes its start day (after a dialog).
    void CollapseSelection();
    // Moves the grid's current cell to a day without an event of the planner.
    void ShowCurrentDay(const QDate& date);
    // Paints the changed days of the window again, the one on currentDate in its highlight
    // colour (the changed-days list's row reaction); start and stop stay.
    void RepaintChangedDays(const QDate& currentDate);

    QTableWidget* KoledarFG() const;
    controls::VoFrame* Koledarframe() const { return koledarFrame_; }
    controls::VoFrame* RangeFrame() const { return rangeFrame_; }
    QToolButton* PrejsnjeLeto() const { return prejsnjeLeto_; }
    QToolButton* NaslednjeLeto() const { return naslednjeLeto_; }
    QToolButton* PrejsnjiMesec() const { return prejsnjiMesec_; }
    QToolButton* NaslednjiMesec() const { return naslednjiMesec_; }
    QLabel* OdL() const { return odL_; }
    QLabel* DoL() const { return doL_; }
    QLabel* NovL() const { return novL_; }
    controls::VoLabelSunken* StartDateL() const { return startDateL_; }
    controls::VoLabelSunken* StopDateL() const { return stopDateL_; }
    controls::VoLabelSunken* NovDanL() const { return novDanL_; }
    QLabel* InformacijaL() const { return informacijaL_; }

  Q_SIGNALS:
    void windowMoved();
    void painted();
    void changedDaySelected(const QDate& date);

  private:
    class Grid;
    db::Connection& conn_;
    void copyCells();
    void applySelection(const CellPos& current, const CellPos& corner);
    void navigate(void (YearCalendar::*step)());
    // The grid's events from the planner.
    void onMouseDown();
    void onCurrentCellChanged(const CellPos& current);
    void onSelectionChanged(const CellPos& current, const CellPos& corner);
    void onClick();

    YearCalendar calendar_;
    TurnList turns_;
    std::function<CalendarHighlight()> highlightSource_;
    bool singleDay_ = false;

    controls::VoFrame* koledarFrame_;
    QToolButton* prejsnjeLeto_;
    QToolButton* naslednjeLeto_;
    Grid* grid_;
    QToolButton* prejsnjiMesec_;
    QFrame* scrollShape_;
    QToolButton* naslednjiMesec_;
    controls::VoFrame* rangeFrame_;
    QLabel* odL_;
    controls::VoLabelSunken* startDateL_;
    QLabel* doL_;
    controls::VoLabelSunken* stopDateL_;
    QLabel* novL_;
    controls::VoLabelSunken* novDanL_;
    QLabel* informacijaLBack_;
    QLabel* informacijaL_;
};

}  // namespace dd::calendar::ui
