#pragma once
// The page "Automatic" (46): constructs the current timetable of the current arrangement and
// turn with the construction engine (timetable/Construction.h), which it drives and shows.
//
// One key, Construct (F5), becomes Continue (F5) when the preparation finds overbooked rooms;
// PressCount keeps the stage of that protocol (0 idle, 1 prepared and waiting for Continue,
// 2 constructing) and showing the page resets it. A run disables the main window during
// rounds one and two; in round three the main window is enabled but its menus, the tab strip
// and this page are not, the progress window FAvtomatskoTretjiKrog shows below the options,
// a 200 ms timer turns its wheel and refreshes it, and the main window refuses to close. Its
// Finish (F5) and Esc end the round from anywhere in the main window, as a click on Finish
// does (an Esc pressed earlier in the run ends it as it begins); the keys typed meanwhile act
// once the construction has ended.
// At the end the melody starts, the lessons are saved (one transaction) and the status line
// shows the share constructed. A scheduled timetable cannot be constructed.
//
// A tool page with the shared bar's key; Enter moves on to the next option.
//
// The three option boxes mirror ConstructionOptions 1 to 3 of the settings on a click by the
// planner; the brake box is offered only with more than one building.

#include <QPointer>
#include <memory>
#include <utility>

#include "shell/ToolPage.h"
#include "timetable/Construction.h"
#include "timetable/TimetableModel.h"
#include "timetable/ui/FAvtomatskoTretjiKrog.h"

class QLabel;
class QTimer;

namespace dd::controls {
class VoCheckBox;
class VoFrame;
class VoStatusLine;
}  // namespace dd::controls

namespace dd::timetable::ui {

class Melody;

inline constexpr const char* kTextScheduled =
    "The timetable is already scheduled. The construction of timetables is disabled.";

class FUrnikAvtomatsko : public shell::ToolPage, private ConstructionSink {
    Q_OBJECT
  public:
    explicit FUrnikAvtomatsko(QWidget* parent = nullptr);
    ~FUrnikAvtomatsko() override;

    // One press of the shown key, Construct or Continue.
    void Press();
    // Loads the model and builds frames and loads; false (with its warning) without blocks.
    bool PripraviZaSestavljanje();
    void ZaigrajGlasbo();
    void UstaviGlasbo();

    int PressCount() const { return pressCount_; }
    int WheelCell() const { return wheelCell_; }
    // The key the command bar shows: 17 Construct or 18 Continue.
    int ShownKey() const { return shownKey_; }
    Construction* Engine() const { return engine_.get(); }
    // What the engine reports to: the progress bar, the yield to the message loop and the
    // third round's window (for a caller that drives the engine itself, as the benchmark does).
    ConstructionSink& Sink() { return *this; }
    controls::VoFrame* AvtoCon() const { return avtoCon_; }
    controls::VoCheckBox* Selitev() const { return selitev_; }
    controls::VoCheckBox* Kabineti() const { return kabineti_; }
    controls::VoCheckBox* TretjiKrog() const { return tretjiKrog_; }
    QLabel* SestavljenoL() const { return sestavljenoL_; }
    QTimer* Timer1() const { return timer1_; }
    // Round three's progress window while it shows, else null.
    FAvtomatskoTretjiKrog* ProgressWindow() const;
    Melody* Music() const { return melody_; }

  protected:
    void showPage(int pageId) override;
    void barKey(int type, bool& cancel) override;
    bool RefuseUnload() override;
    void hideEvent(QHideEvent* event) override;

  private:
    // ConstructionSink.
    void ShowProgress(int value, int total) override;
    void Yield() override;
    void ThirdRoundStarted() override;
    void ThirdRoundEnded() override;

    void showPendingProgress();
    void heedStopKeys();
    void showThirdRound();
    void build();
    void layoutPage();
    void showKey(int keyId);
    void showOptions();
    void onOptionClick(int option, controls::VoCheckBox* box);
    bool prepare();
    void construct();
    void finishPress();
    void timerTick();
    FAvtomatskoTretjiKrog& progressWindow();
    void EnableConstructionControls(bool enabled);
    static controls::VoStatusLine* statusLine();

    QWidget* avtoFrame_;
    controls::VoFrame* avtoCon_;
    controls::VoCheckBox* selitev_;
    controls::VoCheckBox* kabineti_;
    controls::VoCheckBox* tretjiKrog_;
    QLabel* sestavljenoL_;
    QTimer* timer1_;
    Melody* melody_;
    TimetableModel model_;
    std::unique_ptr<Construction> engine_;
    QPointer<FAvtomatskoTretjiKrog> progress_;
    std::pair<int, int> shownProgress_;  // value and total for the bar
    bool progressPending_ = false;
    // Round three runs but its window and locks wait for the event loop's next pass.
    bool thirdRoundDue_ = false;
    // Round three's window stands and the main window is enabled but for the page.
    bool thirdRoundShown_ = false;
    int pressCount_ = 0;
    int wheelCell_ = 0;
    int shownKey_ = 0;
    bool pageReady_ = false;
    bool running_ = false;
};

// Registers the page window with the page registry.
void RegisterConstructionPage();

}  // namespace dd::timetable::ui
