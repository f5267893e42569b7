/*
 * Shows the program's messages by way of the dialog back end and looks after the progress window
 * and the wait pointer. showModal packs text and captions into a request, leaves the button ids
 * and icon in pendingIds_ and pendingIcon_, and calls the back end; on the Qt back end the
 * presenter installed by the constructor picks them up and opens the window. A request that
 * arrives with no pending ids comes from other code, and its ids and icon are worked out from the
 * request itself.
 */
#include "shell/MessageWindows.h"

#include <QApplication>
#include <QCursor>

#include "controls/VoTipka.h"
#include "core/Tables.h"
#include "shell/FSporocilo.h"
#include "shell/WindowHelpers.h"
#include "platform/gui/DialogBackend.h"
#include "platform/gui/MSistFun.h"

namespace dd::shell::ui {
namespace {

// The presenter reads this pointer at each call instead of capturing the object, so with none
// active it still shows a request, with ids derived from it.
MessageWindows* active = nullptr;

// Only a warning that offers Yes becomes a question. No icon becomes Information, and iconOf
// cannot undo that, which is why the icon asked for travels separately.
dd::gui::MessageKind kindOf(int iconType, const std::vector<int>& ids) {
    if (iconType == core::kIconError) return dd::gui::MessageKind::Error;
    if (iconType != core::kIconWarning) return dd::gui::MessageKind::Information;
    for (int id : ids)
        if (id == core::kButtonYes) return dd::gui::MessageKind::Question;
    return dd::gui::MessageKind::Warning;
}

int iconOf(dd::gui::MessageKind kind) {
    switch (kind) {
        case dd::gui::MessageKind::Error:
            return core::kIconError;
        case dd::gui::MessageKind::Warning:
        case dd::gui::MessageKind::Question:
            return core::kIconWarning;
        case dd::gui::MessageKind::Information:
            break;
    }
    return core::kIconInformation;
}

// Keys for a request that came without catalogue ids: OK alone, or the captions with Enter on
// the default button and Esc on the cancel button.
std::vector<int> idsFor(const dd::gui::MessageRequest& r) {
    // Three captions with default 0 and cancel 2 give OK, -1, cancel. A button that is both
    // default and cancel gets the OK id, because the default is tested first; captions past the
    // third are ignored.
    if (r.buttons.isEmpty()) return {core::kButtonOk};
    std::vector<int> ids;
    for (int i = 0; i < r.buttons.size() && i < 3; ++i) {
        if (i == r.defaultButton)
            ids.push_back(core::kButtonOk);
        else if (i == r.cancelButton)
            ids.push_back(core::kButtonCancelEsc);
        else
            ids.push_back(-1);
    }
    return ids;
}

int present(const dd::gui::MessageRequest& request, const std::vector<int>& pending,
            int pendingIcon) {
    FSporocilo window;
    const bool own = !pending.empty();
    // A request carries only a kind, which has no "no icon": the program's own messages keep
    // the icon type they asked for.
    window.Init(request.text, own ? pendingIcon : iconOf(request.kind),
                own ? pending : idsFor(request));
    // The ids only lend their keys here, so the request's captions replace the catalogue's. A
    // button with id -1 has no key, and its key caption is emptied. With no captions the loop does
    // nothing and the plain OK stays.
    if (!own) {
        for (int i = 0; i < request.buttons.size() && i < 3; ++i) {
            window.gumb(i)->setCaption(request.buttons[i]);
            if (i != request.defaultButton && i != request.cancelButton)
                window.gumb(i)->setKeyCaption("");
        }
    }
    return window.ShowModal();
}

dd::gui::QtDialogBackend* qtBackend() {
    // Null when another back end is installed, such as a scripted one; the callers then leave the
    // presenter alone.
    return dynamic_cast<dd::gui::QtDialogBackend*>(&dd::gui::dialogs());
}

}  // namespace

MessageWindows::MessageWindows() : previous_(core::setMessageHandler(this)) {
    active = this;
    if (auto* qt = qtBackend())
        qt->setMessagePresenter([](const dd::gui::MessageRequest& r) {
            if (!active) return present(r, {}, core::kIconNone);
            return present(r, active->pendingIds_, active->pendingIcon_);
        });
}

MessageWindows::~MessageWindows() {
    if (auto* qt = qtBackend()) qt->setMessagePresenter({});
    delete progress_.data();
    // Qt stacks override cursors, so one is taken off only if this object put it on.
    if (pointerSet_) QApplication::restoreOverrideCursor();
    core::setMessageHandler(previous_);
    if (active == this) active = nullptr;
}

int MessageWindows::showModal(const QString& text, int iconType,
                              const std::vector<int>& buttonIds) {
    dd::gui::MessageRequest request;
    request.kind = kindOf(iconType, buttonIds);
    request.title = core::kProductTitle;
    request.text = text;
    request.defaultButton = 0;
    // The last button is the cancel button and the first the default, until one whose key is
    // Return takes over. With a single button both are 0; with no ids cancel is -1.
    request.cancelButton = static_cast<int>(buttonIds.size()) - 1;
    for (size_t i = 0; i < buttonIds.size(); ++i) {
        const auto entry = core::CommandButtonTable(buttonIds[i]);
        // An id without an entry still adds an empty caption, so that caption indexes keep
        // matching buttonIds.
        request.buttons << (entry ? entry->caption : QString());
        if (entry && entry->keyCode == dd::gui::kVkReturn)
            request.defaultButton = static_cast<int>(i);
    }
    pendingIds_ = buttonIds;
    pendingIcon_ = iconType;
    const int answer = dd::gui::dialogs().message(request);
    // Cleared so that the next request from other code is not taken for the program's own and
    // shown with these buttons.
    pendingIds_.clear();
    return answer;
}

void MessageWindows::progressShow(const QString& text) {
    // The window is made at the first show and reused. QPointer turns null if the main window
    // deletes it as its child, and the next show then makes a new one.
    if (!progress_) progress_ = new FSporocilo(MainWindow());
    progress_->Init(text, core::kIconInformation, {});
    dd::gui::SetSystemMenu(progress_, false);
    ShowAndActivate(progress_);
}

FSporocilo* MessageWindows::progressWindow() const {
    return progress_.data();
}

void MessageWindows::progressHide() {
    if (progress_) progress_->hide();
}

void MessageWindows::progressReshow() {
    if (progress_) progress_->show();
}

// The progress window is hidden before the modal message shows the same text, but stays in
// existence until progressClose().
void MessageWindows::progressFinal(const QString& text) {
    if (progress_) {
        progress_->SetText(text);
        progress_->hide();
    }
    showModal(text, core::kIconInformation, {core::kButtonOk});
}

void MessageWindows::progressClose() {
    delete progress_.data();
    progress_ = nullptr;
}

void MessageWindows::beep(int type) {
    dd::gui::PlayBeep(type);
}

void MessageWindows::setBusyPointer(bool busy) {
    // Repeated calls must not stack cursors: true, true, false sets one and restores one.
    if (busy == pointerSet_) return;
    if (busy)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
    pointerSet_ = busy;
}

}  // namespace dd::shell::ui
