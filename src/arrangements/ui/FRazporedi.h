#pragma once
// The arrangement window: page 31, the arrangement by teacher (TeacherArrangementTab), and page 32,
// the arrangement by unit. The window owns what both pages share: showing a page with the other
// page's frame hidden (HidePageFrames), the unload, the keys and the wheel. Its record-page
// base hooks the wheel, runs every key through the shared key handling (the wheel as PgUp /
// PgDn) and keeps the hidden "Past" box.
//
// Besides that handling the window remembers, for page 32's accept step:
//   ShiftState()       the Shift argument of the last key release (1 Shift, 2 Ctrl, 4 Alt);
//   LastKeyAccepts()   the last key pressed was Enter, or in edit state the PgDn that moves
//                      the subject grid (Shift+PgDn on page 31, PgDn on page 32);
//   MoveAfterAccept    set by page 32 when an edit accepted by a key is to be followed by a
//                      step of its subject grid; cleared by every other key and on showing.
//
// Both pages stand on shell/MasterDetailTab.h; the window shows one with the other hidden,
// releases their lists when it unloads, and ties page 32's KeyProcessEditAccepted to
// StepAfterKeyAccept(its subject grid).

#include "shell/RecordPage.h"

namespace dd::controls {
class VoComndBar;
class VoDataGrid;
}  // namespace dd::controls

namespace dd::arrangements {

class UnitArrangementTab;
class TeacherArrangementTab;

class FRazporedi : public shell::RecordPage {
    Q_OBJECT
  public:
    explicit FRazporedi(QWidget* parent = nullptr, controls::VoComndBar* bar = nullptr);

    void PrikaziForm(int pageId) override;
    // Hides the frames of both pages.
    void HidePageFrames();

    TeacherArrangementTab* RazpUciFrame() const { return teacherPage_; }
    UnitArrangementTab* RazpOddFrame() const { return unitPage_; }

    int ShiftState() const;
    bool LastKeyAccepts() const { return lastKeyAccepts_; }
    bool MoveAfterAccept() const { return moveAfterAccept_; }
    void setMoveAfterAccept(bool on) { moveAfterAccept_ = on; }
    // Page 32's step after a keyboard accept: one row back on its subject grid when
    // MoveAfterAccept is set, which it clears.
    void StepAfterKeyAccept(controls::VoDataGrid* subjectGrid);

  protected:
    void showPage(int pageId) override;
    bool RefuseUnload() override;

  private:
    void onKeyDown(int keyCode, int shift);

    TeacherArrangementTab* teacherPage_;
    UnitArrangementTab* unitPage_;
    bool lastKeyAccepts_ = false;
    bool moveAfterAccept_ = false;
};

}  // namespace dd::arrangements
