#pragma once
// The planner pressing Esc while a print run works, at a stage the test names: when the pointer
// turns busy and the stage has come (the build has not begun, the document is built, the
// print has begun), Esc is pressed once on the window in front (window, where no window is
// active: a preview without a parent has just closed). A posted Esc waits among the events
// until the run lets them run, as a key pressed while the run works without looking does. The modal
// windows the run shows meanwhile are answered with a key (Enter prints from the preview) and
// counted. The question before the earlier PDF is replaced is answered Yes and counted; other
// messages go on to the handler installed before.

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "core/MGlavni.h"

namespace dd::test {

class EscWhenBusy : public core::MessageHandler {
  public:
    EscWhenBusy(QWidget* window, std::function<bool()> stageCome, bool posted = false)
        : window_(window),
          stageCome_(std::move(stageCome)),
          posted_(posted),
          previous_(core::setMessageHandler(this)) {}
    ~EscWhenBusy() override { core::setMessageHandler(previous_); }
    EscWhenBusy(const EscWhenBusy&) = delete;
    EscWhenBusy& operator=(const EscWhenBusy&) = delete;

    bool pressed = false;
    int replaceAsked = 0;

    int showMessage(int mode, const QString& text, const QVariant& arg1, const QVariant& arg2,
                    bool quote) override {
        if (mode == core::kMsgQuestion &&
            text.contains(QStringLiteral("Do you want to replace it?"))) {
            ++replaceAsked;
            return core::kAnswerYes;
        }
        return previous_ ? previous_->showMessage(mode, text, arg1, arg2, quote) : 0;
    }
    int showModal(const QString& text, int iconType, const std::vector<int>& buttons) override {
        return previous_ ? previous_->showModal(text, iconType, buttons) : 0;
    }
    void beep(int) override {}
    void setBusyPointer(bool busy) override {
        if (previous_) previous_->setBusyPointer(busy);
        if (!busy || pressed || !stageCome_()) return;
        pressed = true;
        QWidget* front = QApplication::focusWidget();
        if (!front) front = QApplication::activeWindow();
        if (!front) front = window_;
        if (posted_)
            QCoreApplication::postEvent(
                front, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        else
            QTest::keyClick(front, Qt::Key_Escape);
    }

  private:
    QWidget* window_;
    std::function<bool()> stageCome_;
    bool posted_;
    core::MessageHandler* previous_ = nullptr;
};

// Answers every modal window that shows with a key and keeps their class names.
class ModalAnswers {
  public:
    explicit ModalAnswers(Qt::Key key) : key_(key) {
        timer_.callOnTimeout([this] { answer(); });
        timer_.start(5);
    }

    QStringList shown;

  private:
    void answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == last_) return;
        last_ = modal;
        shown << modal->metaObject()->className();
        QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, key_);
    }

    Qt::Key key_;
    QTimer timer_;
    QPointer<QWidget> last_;
};

// The PDF of an earlier print, which a stopped run leaves as it was.
inline void WriteEarlierPdf(const QString& pdf) {
    QFile earlier(pdf);
    ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
    earlier.write("the earlier PDF");
}

// What a print run leaves in the PDF's folder: a new PDF where it printed, else the earlier
// one as it was, and nothing beside it.
inline void ExpectPdfAfterRun(const QString& pdf, bool printed) {
    QFile file(pdf);
    const QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    if (printed)
        EXPECT_TRUE(bytes.startsWith("%PDF-"));
    else
        EXPECT_EQ(bytes, "the earlier PDF");
    const QFileInfo info(pdf);
    EXPECT_EQ(info.dir().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{info.fileName()})
        << "nothing left beside it";
}

}  // namespace dd::test
