/*
 * Fills the tab strip for one group and hands its events to Navigation. Prikazi starts a group
 * display: it places the strip and the command bar, clears the placed flags, adds the tabs and has
 * Navigation open the remembered page. Later clicks travel through the signals connected in the
 * constructor, and closing the window clears Navigation's current child form.
 */
#include "shell/FTabStrip.h"

#include <QCloseEvent>

#include "controls/Appearance.h"
#include "controls/VoTabStrip.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"
#include "shell/Navigation.h"
#include "shell/WindowHelpers.h"
#include "platform/gui/Twips.h"

namespace dd::shell {
namespace {
constexpr int kStripHeightTwips = 800;
constexpr int kStripTopTwips = 20;
constexpr int kControlHeightTwips = 1245;
}  // namespace

FTabStrip::FTabStrip(Navigation* navigation, QWidget* parent)
    : QWidget(parent), navigation_(navigation), tabStrip_(new controls::VoTabStrip(this)) {
    setObjectName("FTabStrip");
    setAttribute(Qt::WA_DeleteOnClose);
    tabStrip_->setObjectName("TabStrip");
    PagePlaced.assign(core::PageRows().size(), false);
    ui::SetTabStripWindow(this);
    connect(tabStrip_, &controls::VoTabStrip::TabClick, this,
            [this](int pageId) { navigation_->onTabClick(pageId); });
    connect(tabStrip_, &controls::VoTabStrip::BeforeTabClick, this,
            [this](bool& cancel, bool& done) { navigation_->onBeforeTabClick(cancel, done); });
    connect(tabStrip_, &controls::VoTabStrip::ActivatedWithMouse, this,
            [this] { ActivatedWithMouse = true; });
    // The strip gives the focus back to the current page, which also ends the state set by
    // ActivatedWithMouse.
    connect(tabStrip_, &controls::VoTabStrip::ReturnFocus, this, [this] {
        ActivatedWithMouse = false;
        ui::SafeSetFocus(navigation_->CurrentChildForm());
    });
}

void FTabStrip::Prikazi(int group, const QString& title) {
    core::SetBusy(true);
    navigation_->SetHeaderText(title);
    // Disabled until the first page is placed.
    setEnabled(false);
    controls::SetBackground(this, controls::GetColour(kMainBackgroundColour));
    QSize inner = navigation_->InnerTwips();
    setGeometry(gui::twipsToPixels(QRect(0, kStripTopTwips, inner.width(), kStripHeightTwips)));
    // The control is taller than its window, 1245 twips against 800, so its lower part is clipped.
    tabStrip_->setGeometry(
        gui::twipsToPixels(QRect(30, 0, inner.width() - 60, kControlHeightTwips)));
    navigation_->PlaceCommandBar();
    ShowBackground = true;
    groupTitle_ = title;
    group_ = group;
    PagePlaced.assign(core::PageRows().size(), false);
    // Without a current timetable this group opens on the timetable selection. The remembered
    // entry is overwritten, so this has to come before ShowPageWindow reads it.
    if (group == core::kTimetableGroup && !navigation_->timetableCurrent_())
        core::RememberedTabs(group) = {0, core::page::kTimetableSelection};
    for (const core::MainTabDef& tab : core::GroupTabs(group)) tabStrip_->SetTabs(tab);
    navigation_->ShowPageWindow(core::RememberedTabs(group).PageId);
    tabStrip_->ShowTab(group);
}

void FTabStrip::closeEvent(QCloseEvent* event) {
    navigation_->SetCurrentChildForm(nullptr);
    event->accept();
}

}  // namespace dd::shell
