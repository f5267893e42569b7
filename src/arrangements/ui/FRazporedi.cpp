#include "arrangements/ui/FRazporedi.h"

#include "arrangements/ui/TeacherArrangementTab.h"
#include "arrangements/ui/UnitArrangementTab.h"
#include "controls/VoComndBar.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoDataGrid.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"
#include "platform/gui/MSistFun.h"
#include "shell/KeyDispatch.h"

namespace dd::arrangements {

namespace {
constexpr int kShiftBit = 1;
}

FRazporedi::FRazporedi(QWidget* parent, controls::VoComndBar* bar)
    : RecordPage(parent, bar),
      teacherPage_(new TeacherArrangementTab(this)),
      unitPage_(new UnitArrangementTab(this)) {
    setObjectName(core::window::kFRazporedi);
    Keys()->setKeyDownObserver([this](int keyCode, int shift) { onKeyDown(keyCode, shift); });
    connect(unitPage_->RazpOddBar(), &controls::VoComndBarClient::KeyProcessEditAccepted, this,
            [this] { StepAfterKeyAccept(unitPage_->RazpOddPredmetiDG()); });
}

void FRazporedi::PrikaziForm(int pageId) {
    moveAfterAccept_ = false;
    RecordPage::PrikaziForm(pageId);
    // Showing the window ends with the bar's keys set for its state, which offers F6 whatever
    // the teacher has left to add, and with the focus on the window itself: the page's control
    // takes it back, as after a change of teacher or unit.
    if (pageId == core::page::kArrangementByTeacher) {
        teacherPage_->UpdateAddNewKey();
        teacherPage_->FocusAfterRowChange();
    } else if (pageId == core::page::kArrangementByUnit) {
        unitPage_->FocusAfterUnitRowChange();
    }
}

void FRazporedi::HidePageFrames() {
    teacherPage_->hide();
    unitPage_->hide();
}

void FRazporedi::showPage(int pageId) {
    HidePageFrames();
    if (pageId == core::page::kArrangementByTeacher)
        teacherPage_->ShowTab(pageId);
    else if (pageId == core::page::kArrangementByUnit)
        unitPage_->ShowTab(pageId);
}

bool FRazporedi::RefuseUnload() {
    if (RecordPage::RefuseUnload()) return true;
    core::ScopedBusy busy;
    teacherPage_->ReleaseLists();
    unitPage_->ReleaseLists();
    return false;
}

int FRazporedi::ShiftState() const {
    return Keys()->LastShift();
}

// Enter accepts; so does the PgDn that moves the subject grid while a row is edited:
// Shift+PgDn on page 31, plain PgDn on page 32, which gives the bar its subject grid as the
// main grid. Any other key ends a pending step of page 32.
void FRazporedi::onKeyDown(int keyCode, int shift) {
    const controls::VoComndBar* bar = Bar();
    const bool editing = bar && bar->State() == controls::VoComndBar::kEdit;
    const bool subjectGridKey =
        ((shift & kShiftBit) != 0) != (ShownPageId() == core::page::kArrangementByUnit);
    lastKeyAccepts_ =
        keyCode == gui::kVkReturn || (keyCode == gui::kVkNext && editing && subjectGridKey);
    if (!lastKeyAccepts_) moveAfterAccept_ = false;
}

void FRazporedi::StepAfterKeyAccept(controls::VoDataGrid* subjectGrid) {
    if (!moveAfterAccept_) return;
    moveAfterAccept_ = false;
    if (subjectGrid) subjectGrid->RecordMove(controls::VoDataGrid::kMovePrevious);
}

}  // namespace dd::arrangements
