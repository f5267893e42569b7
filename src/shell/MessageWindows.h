#pragma once
// The message interface's windows: installs the message handler that shows modal messages in
// FSporocilo, keeps the modeless progress window, sounds the beeps and sets the wait pointer.
//
// Every modal message goes through the dialog back end (dd::gui::dialogs()), so a test that
// installs ScopedScriptedDialogs answers it; on the real back end FSporocilo is the presenter
// of every message request, the program's own and any other code's. The keys of a message
// (catalogue ids) ride beside the request, because a request carries only captions.
//
// The program creates one MessageWindows at start-up and keeps it to the end; tests create
// one per test. Destroying it restores the handler and presenter that were there before.

#include <QPointer>
#include <vector>

#include "core/MGlavni.h"

namespace dd::shell::ui {

class FSporocilo;

class MessageWindows : public core::MessageHandler {
  public:
    MessageWindows();
    ~MessageWindows() override;
    MessageWindows(const MessageWindows&) = delete;
    MessageWindows& operator=(const MessageWindows&) = delete;

    int showModal(const QString& text, int iconType, const std::vector<int>& buttonIds) override;
    void progressShow(const QString& text) override;
    void progressHide() override;
    void progressReshow() override;
    void progressFinal(const QString& text) override;
    void progressClose() override;
    void beep(int type) override;
    void setBusyPointer(bool busy) override;

    // The open progress window, or none.
    FSporocilo* progressWindow() const;

  private:
    core::MessageHandler* previous_;
    QPointer<FSporocilo> progress_;
    std::vector<int> pendingIds_;
    int pendingIcon_ = core::kIconNone;
    bool pointerSet_ = false;
};

}  // namespace dd::shell::ui
