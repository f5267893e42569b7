#pragma once
// The board page "Interactive" (page ids 47 "All timetables", 48 "Unscheduled", 49 "Gaps"):
// the unit and teacher lists, the side panel and the warning bar on the left, and in the
// frame the view caption, the week grid, the information panel and the carrier.
//
// The page holds no logic of its own: it forwards the events of its controls, its keys, the
// wheel and the main window's pop-up commands to a BoardController (board/BoardController.h)
// and does what the controller asks through BoardView. Only the carrier's movement, which is
// a matter of pixels and twips, is worked out here. Every call into the controller runs
// inside one guard that reports a failure in mode 5, so no exception leaves an event handler;
// the lists' row changes caused by the controller itself are not sent back to it.
//
// The side panel keeps the cell the pointer left while the pointer goes from that cell onto
// the panel (board/SidePanelWay.h), so that a long list of free rooms can be scrolled there
// by the wheel or the scroll bar; the wheel over the free rooms is theirs alone.
//
// A tool page without the shared bar's keys: its keys (Ctrl+digit for a tab, then those of
// BoardCommands) come through keyDown, their releases through keyUp.

#include <QPoint>
#include <memory>
#include <optional>

#include "board/BoardController.h"
#include "shell/ToolPage.h"

namespace dd::controls {
class VoDataGrid;
class VoFrame;
class VoLabel;
class VoStatusLine;
}  // namespace dd::controls

namespace dd::board {

class VoPrenosnik;
class VoSprotniInfo;
class VoUrnik;
class VoUrnikInfo;
class VoUrnikOpozorilo;

class FUrnikRocno : public shell::ToolPage, public BoardView {
    Q_OBJECT
  public:
    explicit FUrnikRocno(QWidget* parent = nullptr);
    ~FUrnikRocno() override;

    void MouseWheel(int& keys, int& delta, int& x, int& y) override;
    void PopUpMenu(shell::PopUpCommand command) override;

    BoardController& Controller() { return *controller_; }
    controls::VoDataGrid* OddelekDG() const { return oddelekDG_; }
    controls::VoDataGrid* UciteljDG() const { return uciteljDG_; }
    VoSprotniInfo* SprotniInfo() const { return sprotniInfo_; }
    VoUrnikOpozorilo* Opozorilo() const { return opozorilo_; }
    controls::VoStatusLine* StatusLine() const { return statusLine_; }
    controls::VoLabel* FrameCaptionL() const { return frameCaptionL_; }
    VoUrnik* Urnik() const { return urnik_; }
    VoUrnikInfo* UrnikInfo() const { return urnikInfo_; }
    VoPrenosnik* Prenosnik() const { return prenosnik_; }

  protected:
    void showPage(int pageId) override;
    bool keyDown(int keyCode, int shift, const QKeyEvent& event) override;
    void keyUp(int keyCode, int shift, const QKeyEvent& event) override;
    bool RefuseUnload() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    // BoardView
    void ShowStatusCells() override;
    void SetStatus1(const QString& text) override;
    void SetStatus2(const QString& text) override;
    void SetStatusText(const QString& text) override;
    void SetWarningText(const QString& text) override;
    void SetEmphasisedText(const QString& text) override;
    void SetCaption(const QString& text) override;
    void DrawWeek() override;
    void RedrawWeek() override;
    void ClearGrid() override;
    void ListRebuilt(bool teacherList) override;
    void HighlightList(bool teacher) override;
    void SetPopupCaptions(const QString& viewSwitch, const QString& labels) override;
    void SetPopupEnabled(bool stepBack, bool replacement, bool cancelAll, bool unschedule) override;
    void SetPermanentCheck(bool on) override;
    void EnableMainControls(bool enabled) override;
    void ShowWarningBar(bool visible, bool fromReplacement) override;
    void EnableInfoPanel(bool enabled) override;
    void ShowCarrier(bool visible) override;
    void SetCarrierLabel(const QString& label) override;
    void SetCarrierPeriods(int periods) override;
    void NudgeCarrier() override;
    void AddHistoryLine() override;
    void AddPlacementLine() override;
    void ClearHistory(int keep) override;
    void MarkUnscheduledList(bool marked) override;
    bool UnscheduledListMarked() const override;
    void ShowSideCell(int day, int period, int termin) override;
    void ShowSideBlock(int block) override;
    void ClearSide() override;
    void ClearGridMark() override;
    ZoneGeometry Geometry() const override;
    void Beep() override;
    void ReportFailure(const std::exception& error) override;
    bool AskReserved(const QString& text) override;
    void ShowLoadReport(const QString& report) override;
    bool ShowRoomDialog(bool potrjevanje) override;
    bool ShowUnscheduleDialog(const QStringList& texts, bool& includePermanent) override;
    void FindInList(bool teacherList) override;
    bool MoveList(db::Recordset& list, int move) override;

    void build();
    void connectEvents();
    // Runs f on the controller, reporting a failure in mode 5.
    template <class F>
    void run(F f);
    void popUp();
    bool tabKey(const QKeyEvent& key, int shift);
    void moveCarrierTo(int leftTwips, int topTwips);
    int carrierLeft() const;
    int carrierTop() const;
    void carrierMoved(int dX, int dY);
    void gridMouseMove(int day, int period, int lesson, int block, int x, int y);
    void listMouseMove(int x, int y);
    // The pointer left the cells or the unscheduled list; at: where it is now (page pixels).
    void clearHover(const QPoint& at);
    void clearHoverAtPointer();

    timetable::TimetableModel& m_;
    std::unique_ptr<BoardController> controller_;
    controls::VoDataGrid* oddelekDG_;
    controls::VoDataGrid* uciteljDG_;
    VoSprotniInfo* sprotniInfo_;
    VoUrnikOpozorilo* opozorilo_;
    controls::VoStatusLine* statusLine_;
    controls::VoFrame* frame_;
    controls::VoLabel* frameCaptionL_;
    VoUrnik* urnik_;
    VoUrnikInfo* urnikInfo_;
    VoPrenosnik* prenosnik_;
    int inController_ = 0;
    // Where the pointer last was over a cell (page pixels), the start of its way to the side
    // panel; none once it has reached the panel, so that leaving the panel clears it.
    std::optional<QPoint> leftCellAt_;
};

// Registers the page window with the page registry.
void RegisterBoardPage();

}  // namespace dd::board
