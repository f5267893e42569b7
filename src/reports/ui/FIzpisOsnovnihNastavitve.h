#pragma once
// The report window: one page window for every report page (the basic lists 64 to 74, the
// arrangement, student and elective reports 79 to 93, the calendar, absence and substitution
// reports 103 to 110, the realization reports 111 to 116). Each PrikaziForm rebuilds it for
// its page from the page table (reports/ReportPages.h): the frame's caption, the printer
// line, the object list ("Selected", "Available"), one date or a period in month pickers, the
// option boxes and, on pages 90 to 92, the directions text of the current arrangement.
//
// The inputs keep their state while hidden; each page sets what it shows. The dates write
// the program-wide working date and realization period (core::CurrentContext) as the
// planner changes them, and a one-date page resolves its date at once (ReportDate). The
// option boxes write their "[print]" slot at every change, by the planner or by the page's
// own set-up, and apply their rule: on page 113 "Separate subject in groups" cannot stay
// ticked while "Details" is not.
//
// Keys: the window sees every key of its controls first. Enter moves to the next control,
// except inside the directions text, where it is a line break (Tab and Shift+Tab move on there
// too, never typed); every other key goes to the
// shared command bar, whose F5 "To printer", F6 "To file" and F12 "Sel. print." reach
// ButtonClick. "To file" writes the page's report as CSV, HTML (with pl.css beside it) or
// XML, as the extension of the file chosen says. The bar
// runs without an input frame, so it never locks the inputs. The directions are stored when
// the planner leaves the text for another control (and before the page changes or the window
// closes while it has the focus); a menu, a message or another window taking the keys does
// not leave it. A store that fails is said once: the text stays and is not stored again
// until the planner changes it. The window holds no SQL: lists, directions and dates are
// read through reports/.

#include <QDate>
#include <QStringList>
#include <functional>
#include <optional>

#include "calendar/DayResolution.h"
#include "platform/db/Recordset.h"
#include "printing/ReportTables.h"
#include "reports/CalendarReports.h"
#include "reports/RealizationReports.h"
#include "reports/ReportDates.h"
#include "shell/PrintoutWindow.h"

class QKeyEvent;
class QPlainTextEdit;

namespace dd::controls {
class VoCheckBox;
class VoComndBar;
class VoFrame;
class VoKoledar;
class VoNapis;
class VoTextMov;
}  // namespace dd::controls

namespace dd::reports::ui {

// Registers the window for its page ids.
void RegisterReportPages();

class FIzpisOsnovnihNastavitve : public shell::PrintoutWindow {
    Q_OBJECT
  public:
    // bar: the command bar to attach to (the program's shared one when none is given).
    explicit FIzpisOsnovnihNastavitve(QWidget* parent = nullptr,
                                      controls::VoComndBar* bar = nullptr);
    ~FIzpisOsnovnihNastavitve() override;

    void PrikaziForm(int pageId) override;
    // The output handler of the command bar's keys (their button type).
    void ButtonClick(int buttonType, bool& cancel) override;

    // The installed printers the output handler tests for (InstalledPrinters unless a test
    // replaces it).
    using PrinterListFunction = std::function<QStringList()>;
    void setPrinterListFunction(PrinterListFunction list) { printers_ = std::move(list); }

    // Shared with the builders.
    int PageId() const { return pageId_; }
    int TurnCount() const { return turns_.size(); }
    const calendar::TurnList& Turns() const { return turns_; }
    const QVector<int>& TurnIds() const { return turns_.ids; }
    const QStringList& TurnLabels() const { return turns_.labels; }
    const ReportDate& DateResolution() const { return date_; }
    int DateTimetableId() const { return date_.timetableId; }
    int DateWeekday() const { return date_.weekday; }
    int DateTurnId() const { return date_.turnId; }
    int ExportFolderSlot() const { return exportFolderSlot_; }
    QString DefaultExportName() const { return defaultExportName_; }
    QString ExportFileName() const { return exportFileName_; }
    bool MemoHasFocus() const { return memoHasFocus_; }
    printing::ReportArray& ReportTable() { return reportTable_; }

    void ResolveReportDate(const QDate& d);
    void SetReportCaption(const QString& title, const QString& label, const QString& value);
    // The chosen ids of the object list (position 0 empty); false, with the status-line
    // warning "Nothing was selected for output." and cancel set, when nothing is chosen.
    bool CheckSelection(QStringList& chosenIds, bool& cancel);
    // Whether the directions text differs from the one read for the page (false on pages
    // without directions).
    bool DirectionsChanged() const;
    // Stores the directions text of pages 90 to 92 where the planner changed it (nothing on
    // other pages, nor for a text left as it was read, nor again for a text whose store
    // failed until the planner changes it).
    void SaveDirections();
    // The builder of the arrangement reports (pages 70, 79 and 81 to 93; nothing on others):
    // the directions stored where changed, the selection checked where the page needs one
    // (cancel set without it), then the report built from the inputs.
    void BuildArrangementReports(int buttonType, bool& cancel);

    controls::VoFrame* Frame() const { return frame_; }
    controls::VoTextMov* IzborMTB() const { return chooser_; }
    controls::VoKoledar* Koledar() const { return fromPicker_; }
    controls::VoKoledar* KoledarDo() const { return toPicker_; }
    controls::VoNapis* OdL() const { return fromLabel_; }
    controls::VoNapis* DoL() const { return toLabel_; }
    controls::VoCheckBox* PodrobnoCB() const { return details_; }
    controls::VoCheckBox* CelUrnikCB() const { return wholeTimetable_; }
    controls::VoCheckBox* LoceneSkupineCB() const { return separateGroups_; }
    controls::VoCheckBox* IzpisiPosamezneUcenceCB() const { return individualStudents_; }
    controls::VoNapis* MemoL() const { return memoLabel_; }
    QPlainTextEdit* MemoE() const { return memo_; }
    db::Recordset& ObjectListRecordset() { return objectList_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool enterBreaksLine() const override { return memoHasFocus_; }
    bool RefuseUnload() override;
    // The report's name and date (the page's date or period; today on pages without one) and
    // the folder kept for its kind: the PDF printer's and the export's proposals.
    OutputFile outputFile() const override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void build();
    controls::VoCheckBox* addBox(const char* name, const QString& caption);
    void preparePage();
    void placeFrame();
    void hideInputs();
    void showObjectList();
    void showDirections();
    void ShowOneDate();
    void showPeriod(int toLabelLeft);
    void showPeriodDates(const QDate& from, const QDate& to);
    void ShowSchoolYearRange();
    void ShowRealizationRange();
    void onFromDateChanged();
    void onToDateChanged();
    // Sets a box by code; a change runs its click rule as the planner's click does.
    void setBox(controls::VoCheckBox* box, bool ticked);
    void onBoxClick(controls::VoCheckBox* box);
    void onMemoFocus(bool in, Qt::FocusReason reason);
    void storeDirections();
    bool tabThroughDirections(const QKeyEvent* key);
    bool AskExportFile(const QString& extension, const QString& filter);
    void runBuilders(int buttonType, bool& cancel);
    CalendarReportInput calendarInput() const;
    RealizationInput realizationInput();
    void runOutput(int buttonType, bool& cancel);
    bool printerInstalled() const;

    QWidget* background_ = nullptr;  // FrameOzadje
    controls::VoFrame* frame_ = nullptr;
    controls::VoTextMov* chooser_ = nullptr;
    controls::VoKoledar* fromPicker_ = nullptr;
    controls::VoKoledar* toPicker_ = nullptr;
    controls::VoNapis* fromLabel_ = nullptr;
    controls::VoNapis* toLabel_ = nullptr;
    controls::VoCheckBox* details_ = nullptr;
    controls::VoCheckBox* wholeTimetable_ = nullptr;
    controls::VoCheckBox* separateGroups_ = nullptr;
    controls::VoCheckBox* individualStudents_ = nullptr;
    controls::VoNapis* memoLabel_ = nullptr;
    QPlainTextEdit* memo_ = nullptr;

    db::Recordset objectList_;
    int pageId_ = -1;
    calendar::TurnList turns_;
    ReportDate date_;
    int exportFolderSlot_ = 0;
    QString defaultExportName_;
    QString exportFileName_;
    bool memoHasFocus_ = false;
    // The page and arrangement whose directions the text holds.
    int directionsPage_ = -1;
    int directionsArrangement_ = -1;
    // The text as the box showed it when it was read, or last stored.
    QString directionsShown_;
    // The text whose store failed (its refusal said), until the planner changes it.
    std::optional<QString> refusedDirections_;
    bool storingDirections_ = false;
    printing::ReportArray reportTable_;
    PrinterListFunction printers_;
};

}  // namespace dd::reports::ui
