/*
 * Runs one editor frame of a page through the shared command bar. Showing the tab prepares the
 * frame and hands the bar this tab's client, whose signals then bring the planner's keys back
 * here. Accepting an edit checks the fields, runs the save rule and answers through cancel whether
 * the bar may leave its edit state.
 */
#include "shell/FormTab.h"

#include "controls/VoComndBar.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoFrame.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"
#include "shell/Guarded.h"
#include "shell/RecordPage.h"

namespace dd::shell {

using controls::VoComndBar;

FormTab::FormTab(RecordPage* page, Settings settings)
    : QWidget(page),
      page_(page),
      settings_(std::move(settings)),
      editor_(new controls::VoFrame(this)),
      client_(new controls::VoComndBarClient(this)) {
    hide();
    using Client = controls::VoComndBarClient;
    connect(client_, &Client::ButtonClick, this,
            [this](int type, bool& cancel) { buttonClick(type, cancel); });
    connect(client_, &Client::AcceptEdit, this, &FormTab::onAcceptEdit);
    connect(client_, &Client::CancelEdit, this, [this] {
        // The slot has no cancel to answer with: a failed fill() is reported and the flag dropped.
        bool ignored = false;
        guarded(ignored, [this] { fill(); });
    });
    // The subclass is not constructed yet at this point, so addTab must not reach build(), fill()
    // or save(); the fields wait for ShowTab.
    page->addTab(this);
}

FormTab::~FormTab() = default;

VoComndBar* FormTab::Bar() const {
    return page_->Bar();
}

void FormTab::ShowTab(int pageId) {
    // Built once per visit of the group; a new window builds whatever the flags say.
    if (!core::TabLoaded(pageId, true) || !built_) {
        build();
        built_ = true;
    }
    show();
    raise();
    attachBar();
    fill();
}

void FormTab::attachBar() {
    VoComndBar* bar = Bar();
    if (!bar) return;
    std::vector<VoComndBar::Param> params;
    if (db::Recordset* rs = barRecords()) params.emplace_back(rs);
    for (core::CommandId key : settings_.keys) params.emplace_back(key);
    bar->Init(client_, editor_, params);
}

void FormTab::onAcceptEdit(bool& cancel) {
    guarded(cancel, [&] {
        // Refusal is the standing answer, so a failed check or an early return keeps the bar
        // editing.
        cancel = true;
        if (!checkFields()) return;
        const core::Outcome outcome =
            settle([this](bool confirmed) { return save(confirmed); }, core::CommandId::Delete,
                   [this](int field) { return fieldOf(field); });
        if (outcome.keepsEditing()) return;
        cancel = false;
        // The values are stored: a failure now only keeps the display from following.
        reported([&] { afterSave(outcome); });
    });
}

db::Connection& FormTab::connection() const {
    return page_ ? page_->connection() : core::ProjectConnection();
}

}  // namespace dd::shell
