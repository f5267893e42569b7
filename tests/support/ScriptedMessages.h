#pragma once
// A message handler for logic tests (no windows): answers the modal questions from a queue
// (0, the first button, when it is empty) and records them and every message, installed for
// its lifetime.
//
//   test::ScriptedMessages messages;
//   messages.answers.push_back(1);  // the next question: the second button (Esc "Cancel")
//   ... messages.asked, messages.modes, messages.messages (texts as given), messages.shown
//   (with their "#" filled)

#include <QStringList>
#include <deque>

#include "core/MGlavni.h"

namespace dd::test {

class ScriptedMessages : public core::MessageHandler {
  public:
    ScriptedMessages() { previous_ = core::setMessageHandler(this); }
    ~ScriptedMessages() override { core::setMessageHandler(previous_); }
    ScriptedMessages(const ScriptedMessages&) = delete;
    ScriptedMessages& operator=(const ScriptedMessages&) = delete;

    std::deque<int> answers;
    QStringList asked;
    QList<int> modes;
    QStringList messages;
    QStringList shown;
    int showMessage(int mode, const QString& text, const QVariant& arg1, const QVariant& arg2,
                    bool quote) override {
        modes << mode;
        messages << text;
        shown << core::SubstituteHash(core::SubstituteHash(text, arg1, quote), arg2, quote);
        return 1;
    }
    int showModal(const QString& text, int, const std::vector<int>&) override {
        asked << text;
        if (answers.empty()) return 0;
        const int a = answers.front();
        answers.pop_front();
        return a;
    }
    void beep(int) override {}

  private:
    core::MessageHandler* previous_ = nullptr;
};

}  // namespace dd::test
