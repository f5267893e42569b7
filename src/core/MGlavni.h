#pragma once
// The message interface of the whole program: ShowMessage and its modes.
//
// The procedures live below the windows so that logic code (the database helpers, the
// project files) can report through them. What a message looks like is decided by the
// installed MessageHandler: the program installs the one of the core's windows (the
// message window, the progress window and the status line); with none installed a message
// is written to stderr and a question is answered No.

#include <QString>
#include <QVariant>

namespace dd::core {

// ShowMessage modes (low byte); add kKeepProgress to hide the progress window meanwhile.
enum MessageMode : int {
    kMsgInfo = 0,
    kMsgInfoBeep = 1,
    kMsgWarning = 2,
    kMsgError = 3,
    kMsgQuestion = 4,
    kMsgCurrentError = 5,
    kMsgProgress = 6,
    kMsgCloseProgress = 7,
    kMsgStatus = 8,
    kMsgStatusWarning = 9,
    kKeepProgress = 512,
};
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

// Shows a message (see the modes). arg1 and arg2 fill the first and the next "#" of text;
// quote puts text values in apostrophes. Returns 1 for the modal messages, 6 or 7 for a
// question, 0 for the others.
int ShowMessage(int mode, const QString& text, const QVariant& arg1 = QVariant(),
                const QVariant& arg2 = QVariant(), bool quote = true);

// What shows the messages; installed by the program's windows (or by tests).
class MessageHandler {
public:
    virtual ~MessageHandler() = default;
    virtual int showMessage(int mode, const QString& text, const QVariant& arg1,
                            const QVariant& arg2, bool quote) = 0;
};

// Installs a handler (not owned); nullptr returns to the fallback. Returns the previous one.
MessageHandler* setMessageHandler(MessageHandler* handler);

}  // namespace dd::core
