#pragma once
// The page that creates a new project from another project: the source file, the data to
// take (elementary data always, optionally one arrangement and one of its timetables) and
// Save, which writes the new project and opens it. A dialog on the shared command bar
// (Cancel F10, Browse F11, Save F12), without a grid or editing states.
//
// The rules of the boxes and lists live in ImportSelection (core/ImportSelection.h); the
// window shows its state after every call and passes the planner's clicks and choices on.

#include <memory>

#include "core/ImportSelection.h"
#include "shell/PageWindow.h"

namespace dd::controls {
class VoCheckBox;
class VoComboBox;
class VoComndBarClient;
class VoFrame;
class VoNapis;
class VoText;
}  // namespace dd::controls

namespace dd::shell {

class KeyPreview;

// The window name of the page map.
// Registers the window with the page registry.
void RegisterImportPage();

class FUvoz : public PageWindow {
    Q_OBJECT
  public:
    explicit FUvoz(QWidget* parent = nullptr);
    ~FUvoz() override;

    void PrikaziForm(int pageId) override;
    // Asks for a source project and lists its arrangements (F11).
    void OdpriUrnikZaUvoz();
    // Creates the new project and takes the chosen data over (F12).
    void UvoziUrnik();

    const core::ImportSelection& selection() const { return selection_; }
    controls::VoCheckBox* box(int index) const { return uvozCB_[index]; }
    controls::VoComboBox* list(int index) const { return uvozDC_[index]; }
    controls::VoText* pathField() const { return inpF_; }

  protected:
    bool RefuseUnload() override;

  private:
    void build();
    void placeControls();
    void initCommandBar();
    void showSelection();
    void onButtonClick(int type, bool& cancel);
    void onBoxClick(int index);
    void onListChange(int index);

    core::ImportSelection selection_;
    QWidget* vnosFrame_ = nullptr;
    controls::VoFrame* uvozCon_ = nullptr;
    controls::VoNapis* vhDNapis_ = nullptr;
    controls::VoText* inpF_ = nullptr;
    controls::VoNapis* podatkiNapis_ = nullptr;
    controls::VoCheckBox* uvozCB_[3] = {};
    controls::VoComboBox* uvozDC_[3] = {};  // 1 and 2 are used
    controls::VoComndBarClient* commandBar_ = nullptr;
    std::unique_ptr<KeyPreview> keys_;
};

}  // namespace dd::shell
