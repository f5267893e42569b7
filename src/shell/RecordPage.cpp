/*
 * Switches one window between its tabs, keeping one list of tabs to hide and a map from page id to
 * the tab to show. A page change hides the listed tabs, then has the mapped one load its records
 * and attach to the bar.
 */
#include "shell/RecordPage.h"

#include <QLineEdit>

#include "controls/VoComndBar.h"
#include "core/MGlavni.h"
#include "platform/gui/MSistFun.h"
#include "platform/gui/Twips.h"
#include "shell/KeyDispatch.h"
#include "shell/RecordTab.h"
#include "shell/WindowHelpers.h"

namespace dd::shell {

RecordPage::RecordPage(QWidget* parent, controls::VoComndBar* bar)
    : PageWindow(parent), bar_(bar), past_(new QLineEdit(this)), keyPreview_(new KeyPreview(this)) {
    // Off the window, so it holds the focus without being seen.
    past_->setObjectName(QStringLiteral("Past"));
    static_cast<QLineEdit*>(past_)->setReadOnly(true);
    past_->move(-gui::twipsToPixels(1000), -gui::twipsToPixels(1000));
    keyPreview_->setFocusHolder(past_);
}

RecordPage::~RecordPage() = default;

controls::VoComndBar* RecordPage::Bar() const {
    // A given bar that has since been destroyed reads as null here, so the shared one takes over.
    return bar_ ? bar_.data() : controls::CommandBar();
}

RecordTab* RecordPage::TabOf(int pageId) const {
    const auto found = tabs_.find(pageId);
    return found == tabs_.end() ? nullptr : found->second;
}

void RecordPage::addTab(QWidget* tab) {
    allTabs_.emplace_back(tab);
}

void RecordPage::PrikaziForm(int pageId) {
    handInConnection();
    gui::HookMouseWheel(this, this);
    core::SetBusy(true);
    hide();
    for (const QPointer<QWidget>& tab : allTabs_)
        if (tab) tab->hide();
    try {
        // Set before the tab loads, so the id stays the requested one even when loading throws.
        shownPageId_ = pageId;
        showPage(pageId);
        if (controls::VoComndBar* bar = Bar()) bar->UpdateStatus(false);
    } catch (const std::exception& error) {
        core::ReportError(error);
    }
    // Reached after a reported failure too, so the window reappears and the busy state ends.
    ui::ShowAndActivate(this);
    core::SetBusy(false);
}

void RecordPage::showPage(int pageId) {
    // An id without a tab leaves them all hidden.
    if (RecordTab* tab = TabOf(pageId)) tab->ShowTab(pageId);
}

void RecordPage::MouseWheel(int&, int& delta, int&, int&) {
    keyPreview_->MouseWheel(delta);
}

}  // namespace dd::shell
