#pragma once
// The month picker: a small panel of fixed size (2592 x 2335 twips, whatever its host asks)
// with the month's name and year as its title, a button on each end of the title for the
// previous and the next month, and a 7 x 7 grid whose row 0 holds the weekday initials
// (Monday first) and rows 1 to 6 the weeks of the month.
//
// The host sets the date (SetDate), draws the month (Refresh, or SetDate with refresh) and
// reads the date back (GetDate) on every DateChanged. DateChanged comes from every SetDate
// that is given a date: the host's own calls, a day the planner picks with the mouse or the
// arrow keys, and the month buttons (NextMonth, PreviousMonth, which pick the 1st). Drawing
// never raises it. A date is kept only when its year lies from 1900 to 2099; an out-of-range
// date still raises DateChanged and GetDate gives the old date.
//
// The shown month and the date may differ: SetDate without refresh changes the date only.
// Drawing puts the current cell on the date's cell, where it stays through later layout
// passes, so the first arrow key counts from the date. A click on a head cell or an empty
// cell puts the current cell back on the last day the planner chose (LastRow, LastCol) and
// raises nothing; so does an arrow key into such a cell. An arrow that would leave the grid
// from the first or the last day of the month steps into the neighbouring month as the
// month buttons do. The month buttons take no Tab stop: they hand the focus to the grid, and
// PgUp and PgDn on the grid do what the buttons do (their tooltips name the keys). A window
// that sees keys before its controls offers them to the picker before the command bar, which
// would take them to move the page's list (KeyBeforeBar).
// Today is bold black on green, marked dates (SetDates, positions 1 up) are yellow, Saturday
// is blue and Sunday red; the head row shows in the focus colours while the grid has the
// focus. Layout unit: pixels, sizes given in twips. The seven columns and rows share the
// grid's inner area, so the whole month is in view; a font larger than the twips were made
// for widens the grid and the control as far as its texts need.

#include <QDate>
#include <QVariant>
#include <QVector>
#include <QWidget>

#include "controls/KeyBeforeBar.h"

class QTableWidget;
class QToolButton;

namespace dd::controls {

class VoLabel;

class VoKoledar : public QWidget, public KeyBeforeBar {
    Q_OBJECT
  public:
    static constexpr int kWidthTwips = 2592;
    static constexpr int kHeightTwips = 2335;
    static constexpr int kFirstYear = 1900;
    static constexpr int kLastYear = 2099;

    explicit VoKoledar(QWidget* parent = nullptr);

    // d: a QDate (or QDateTime), or a text the regional short date form (or ISO) reads as a
    // date; anything else does nothing.
    void SetDate(const QVariant& d, bool refresh = false);
    void SetDate(const QDate& d, bool refresh = false) { SetDate(QVariant(d), refresh); }
    QDate GetDate() const { return shownDate_; }
    // The dates to mark; position 0 is not a date to mark.
    void SetDates(const QVector<QDate>& list);
    void SetFocus1();
    void ClearGrid();
    void Refresh();
    void NextMonth();
    void PreviousMonth();
    // PgUp runs PreviousMonth and PgDn NextMonth (virtual-key codes, without Shift, Ctrl or
    // Alt: shift 0); true when the key was one of them.
    bool ProcessMonthKey(int keyCode, int shift);
    // The month keys while the day grid has the focus (ProcessMonthKey); the month buttons
    // take no key.
    bool TakeKeyBeforeBar(int keyCode, int shift, const QWidget* focus) override;
    // The background until the next layout pass.
    void setColor(const QColor& colour);

    int LastRow() const { return lastRow_; }
    int LastCol() const { return lastCol_; }
    const QVector<QDate>& MarkedDates() const { return markedDates_; }

    VoLabel* Label() const { return label_; }
    QToolButton* NazB() const { return nazB_; }
    QToolButton* NapB() const { return napB_; }
    QTableWidget* Grid() const { return grid_; }

  Q_SIGNALS:
    void DateChanged();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void layOut();
    QSize neededCellSize() const;
    void fitGrid();
    void paintHeads(bool focused);
    void currentCellChanged(int row, int col, int previousRow, int previousCol);
    void setCurrentCell(int row, int col);
    bool stepsOutOfMonth(int key);

    VoLabel* label_;
    QToolButton* nazB_;
    QToolButton* napB_;
    QTableWidget* grid_;
    QDate shownDate_;
    QVector<QDate> markedDates_;
    int lastRow_ = 0;
    int lastCol_ = 0;
    bool drawing_ = false;
    bool drawn_ = false;
    bool layingOut_ = false;
};

}  // namespace dd::controls
