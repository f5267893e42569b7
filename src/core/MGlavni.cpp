#include "core/MGlavni.h"

#include <cstdio>

namespace dd::core {
namespace {
MessageHandler* installedHandler = nullptr;
}

MessageHandler* setMessageHandler(MessageHandler* handler) {
    MessageHandler* previous = installedHandler;
    installedHandler = handler;
    return previous;
}

int ShowMessage(int mode, const QString& text, const QVariant& arg1, const QVariant& arg2,
                bool quote) {
    if (installedHandler) return installedHandler->showMessage(mode, text, arg1, arg2, quote);
    std::fprintf(stderr, "DadadeDeziv [%d]: %s\n", mode, qPrintable(text));
    return (mode & 0xff) == kMsgQuestion ? kAnswerNo : 0;
}

}  // namespace dd::core
