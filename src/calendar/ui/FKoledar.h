#pragma once
// The calendar window: pages 51 "Schedule" (validity intervals of timetables), 52 "Holidays"
// and 53 "Day change" of the management group. It stands without the shared command bar:
// its upper half is the year calendar (YearCalendarView), its lower half the list of the page
// with keys of its own that open the page's dialogs.
//
//   51  the arrangements and the timetables of the chosen one (choosing a timetable makes it
//       and its arrangement the program's current ones; the turn stays), the validity rows of
//       the timetable; Ins "Add marked", F11 "Delete marked", F9 "Delete selected";
//   52  the holidays that end on or after the first shown day; Ins "Add marked", F9 "Delete
//       selected";
//   53  the changed days from the first shown day on, selected single days only; Ins "Change
//       day".
// Every PrikaziForm rebuilds the page (InitForm): the school year of today with today
// selected, the turn list, the lists. A key equal to an enabled key of the page presses it
// (a disabled key answers no key). After a dialog the selection is its start day again and
// the list and the year are brought up to date.
//
// What the dialogs read from the page (the start and stop of the selection, the selected
// row's dates, id and reason, the turn list) is passed to them when they open.

#include <QDate>
#include <vector>

#include "calendar/YearCalendar.h"
#include "core/PageMap.h"
#include "platform/db/Recordset.h"
#include "shell/ToolPage.h"

class QTableView;

namespace dd::controls {
class RecordsetModel;
class VoFrame;
class VoTipka;
}  // namespace dd::controls

namespace dd::calendar::ui {

class YearCalendarView;

class FKoledar : public shell::ToolPage {
    Q_OBJECT
  public:
    explicit FKoledar(QWidget* parent = nullptr);
    ~FKoledar() override;

    void InitForm();
    void ReloadModeList();
    int PageMode() const { return pageMode_; }

    YearCalendarView* Calendar() const { return view_; }
    QDate startdate() const;
    QDate StopDate() const;

    QTableView* PredmetnikiDG() const { return lists_[kArrangements].view; }
    QTableView* UrnikiDG() const { return lists_[kTimetables].view; }
    QTableView* VeljavnostDG() const { return lists_[kValidity].view; }
    QTableView* ProstiDG() const { return lists_[kHolidays].view; }
    QTableView* SprememenjeniDneviDg() const { return lists_[kChangedDays].view; }
    controls::VoFrame* UrnikiFrame() const { return urnikiFrame_; }
    controls::VoFrame* VeljavnostFrame() const { return veljavnostFrame_; }
    controls::VoFrame* ProstiFrame() const { return prostiFrame_; }
    controls::VoFrame* SpremembaDneFrame() const { return spremembaDneFrame_; }
    controls::VoTipka* GumbVeljavnost(int i) const { return gumbVeljavnost_[i]; }
    controls::VoTipka* GumbProsto(int i) const { return gumbProsto_[i]; }
    controls::VoTipka* GumbSpremeniDan() const { return gumbSpremeniDan_; }

    // The keys' actions (a click or the key).
    void DodajVeljavnost();
    void BrisiVeljavnostBloka();
    void BrisiVeljavnost();
    void DodajProsteDni();
    void BrisiProsteDni();
    void SpremeniDan();

  protected:
    void showPage(int pageId) override;
    std::vector<controls::VoTipka*> keyButtons() const override;
    bool RefuseUnload() override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    enum ListIndex { kArrangements, kTimetables, kValidity, kHolidays, kChangedDays, kListCount };
    struct List {
        QTableView* view = nullptr;
        controls::RecordsetModel* model = nullptr;
        db::Recordset rs;
    };

    void buildList(ListIndex index, QWidget* frame, const char* name,
                   std::initializer_list<std::pair<const char*, const char*>> columns);
    void bind(ListIndex index);
    void rowChanged(ListIndex index, int row);
    int currentId(ListIndex index) const;
    QDate currentDate(ListIndex index, const char* field) const;
    void layOutLowerHalf();
    void repaint();

    void arrangementsChanged();
    void timetablesChanged();
    void changedDaysChanged();
    void moveChangedDaysTo(const QDate& date);
    void afterDialog();
    void afterListDialog(ListIndex index);

    CalendarHighlight highlight() const;

    int pageMode_ = core::page::kSchedule;
    bool suppressRepaint_ = false;
    bool reactToDayList_ = true;
    bool binding_ = false;

    YearCalendarView* view_;
    controls::VoFrame* urnikiFrame_;
    controls::VoFrame* veljavnostFrame_;
    controls::VoFrame* prostiFrame_;
    controls::VoFrame* spremembaDneFrame_;
    List lists_[kListCount];
    controls::VoTipka* gumbVeljavnost_[3];
    controls::VoTipka* gumbProsto_[2];
    controls::VoTipka* gumbSpremeniDan_;
};

// Registers the window with the page registry.
void RegisterCalendarPage();

}  // namespace dd::calendar::ui
