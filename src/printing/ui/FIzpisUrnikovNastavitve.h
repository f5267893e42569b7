#pragma once
// The timetable printout page: one window for the eleven printout pages (reservations 75 to
// 77, individual timetables 95 to 97 and 99, free students 98, tabular timetables 100 to
// 102). Each PrikaziForm rebuilds it for its page id: the frame captioned with the current
// arrangement, timetable and turn, the printer line, the object chooser ("for printing" and
// "Available"), the option boxes and period fields of the kind loaded from the kind's option
// array, and the command-bar keys of the kind.
//
// The boxes are shared by all pages and keep their values while hidden. A box that changes,
// by the planner or while stored values are put in, writes its element of the current page's
// array and applies its rule (which may change another box, and so on); setting a box to the
// value it has changes nothing. The period fields store their text, "N" when empty.
//
// The keys (F2 "Unprinted", F3 "Find", F5 "To printer", F11 "HTML", F12 "Sel. print.") start
// the printout run: the report is built below the window (printing/TimetableBuilder.h and
// the other printout modules), shown in the preview and printed on request; the lessons of
// printed unit, teacher and room timetables are then marked. The command bar runs in dialog
// mode (no input frame), so every key reaches the page and the boxes are never locked by it.
// The page holds no SQL: the lists, marks and record sources are in printing/.

#include <QStringList>
#include <array>
#include <functional>

#include "platform/db/Recordset.h"
#include "printing/TimetablePrintouts.h"
#include "shell/PrintoutWindow.h"

namespace dd::controls {
class VoCheckBox;
class VoComndBar;
class VoFGPrepovedi;
class VoFrame;
class VoNapis;
class VoText;
class VoTextMov;
}  // namespace dd::controls

namespace dd::printing {

struct PrintoutOptions;

// Registers the window for its page ids.
void RegisterTimetablePrintoutPages();

class FIzpisUrnikovNastavitve : public shell::PrintoutWindow {
    Q_OBJECT
  public:
    // bar: the command bar to attach to (the program's shared one when none is given).
    explicit FIzpisUrnikovNastavitve(QWidget* parent = nullptr,
                                     controls::VoComndBar* bar = nullptr);
    ~FIzpisUrnikovNastavitve() override;

    void PrikaziForm(int pageId) override;

    // The printout run of a command-bar key (its button type).
    void ButtonClick(int type, bool& cancel) override;

    int PrintoutPageId() const { return pageId_; }
    const QStringList& PeriodNames() const { return periodNames_; }
    const QStringList& PeriodLabels() const { return periodLabels_; }
    QString ExportFileName() const { return exportFileName_; }
    // The options of the current page as the builders read them.
    PrintoutOptions Options() const;

    controls::VoFrame* Frame() const { return frame_; }
    controls::VoTextMov* IzborMTB() const { return chooser_; }
    controls::VoCheckBox* Check(int n) const { return checks_[n]; }  // 1 to 8
    controls::VoText* SturE() const { return fromField_; }
    controls::VoText* ZadnjaUraE() const { return toField_; }
    controls::VoNapis* StUrL() const { return fromLabel_; }
    controls::VoNapis* ZadnjaUraL() const { return toLabel_; }
    controls::VoFGPrepovedi* IzbiraTerminovFG() const { return grid_; }
    db::Recordset& ObjectListRecordset() { return objectList_; }

  protected:
    bool RefuseUnload() override;
    void resizeEvent(QResizeEvent* event) override;
    // The page's name (with the timetable's, except for the reservations) and today's date.
    OutputFile outputFile() const override;

  private:
    void build();
    void HideOptionControls();
    void placeFrame();
    void bindList(bool rebind);
    void prepareReservations();
    void prepareIndividual();
    void prepareFreeStudents();
    void prepareTabular();
    void showBoxes(bool all);
    void placePeriodFields(int labelTop);
    void orderTabsByPlace();
    void loadStoredValues();
    // Sets box n by code; a change writes the element and applies the rule.
    void setBox(int n, bool on);
    void onBoxChange(int n);
    void lockPeriodFields(bool locked);
    void onPeriodChange(bool lastField);
    int listWidth() const;
    int listTop() const;

    // The run.
    void SelectUnprinted();
    bool GetChosenObjects(ChosenIds& ids);
    bool ChooseExportFile();
    void BuildPrintout(int& slot, const ChosenIds& ids, bool& cancel);
    void runPrintout(int type, bool& cancel);

    controls::VoFrame* frame_ = nullptr;
    controls::VoTextMov* chooser_ = nullptr;
    std::array<controls::VoCheckBox*, 9> checks_{};
    controls::VoNapis* fromLabel_ = nullptr;
    controls::VoNapis* toLabel_ = nullptr;
    controls::VoText* fromField_ = nullptr;
    controls::VoText* toField_ = nullptr;
    controls::VoFGPrepovedi* grid_ = nullptr;

    db::Recordset objectList_;
    int pageId_ = -1;
    QStringList periodNames_;
    QStringList periodLabels_;
    QString exportFileName_;
};

}  // namespace dd::printing
