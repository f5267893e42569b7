#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "controls/VoNapis.h"
#include "controls/VoTipka.h"
#include "core/MGlavni.h"
#include "platform/gui/DialogBackend.h"
#include "platform/gui/MSistFun.h"
#include "shell/FSporocilo.h"
#include "shell/MessageWindows.h"

using namespace dd::core;
using namespace dd::shell;
using namespace dd::shell::ui;
using dd::gui::ScopedScriptedDialogs;

namespace {

class MessageWindowsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previousBeep_ = dd::gui::setBeepObserver([this](int t) { beeps.push_back(t); });
    }
    void TearDown() override { dd::gui::setBeepObserver(previousBeep_); }
    std::vector<int> beeps;
    std::function<void(int)> previousBeep_;
};

}  // namespace

TEST_F(MessageWindowsTest, ModalMessagesGoThroughTheDialogBackEnd) {
    MessageWindows windows;
    ScopedScriptedDialogs scripted;
    EXPECT_EQ(ShowMessage(kMsgWarning, ""), 1);
    ASSERT_EQ(scripted->asked().size(), 1u);
    const dd::gui::MessageRequest& r = scripted->asked()[0].message;
    EXPECT_EQ(r.text, "Internal error of DadadeDeziv.");
    EXPECT_EQ(r.kind, dd::gui::MessageKind::Warning);
    EXPECT_EQ(r.buttons, QStringList({"OK"}));
    EXPECT_EQ(r.title, "DadadeDeziv");
    EXPECT_EQ(beeps, std::vector<int>{0});

    scripted->answerButton(0);
    scripted->answerButton(1);
    EXPECT_EQ(ShowMessage(kMsgQuestion, "Save changes?"), kAnswerYes);
    EXPECT_EQ(ShowMessage(kMsgQuestion, "Save changes?"), kAnswerNo);
    EXPECT_EQ(scripted->asked()[1].message.buttons, QStringList({"Yes", "No"}));
    EXPECT_EQ(scripted->asked()[1].message.kind, dd::gui::MessageKind::Question);

    scripted->answerButton(1);
    EXPECT_FALSE(ConfirmAction("Delete #?", "", QString("1A"), CommandId::Delete));
    EXPECT_EQ(scripted->asked()[3].message.buttons, QStringList({"Delete", "Cancel"}));
}

TEST_F(MessageWindowsTest, RealBackEndShowsTheMessageWindowAndTakesKeys) {
    MessageWindows windows;
    // Presses key in the modal window as soon as one is up (the message procedure lets
    // events run before it opens the window).
    int shownIcon = -1;
    auto answerWith = [&shownIcon](Qt::Key key) {
        auto* timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, key, &shownIcon] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            timer->stop();
            timer->deleteLater();
            auto* window = qobject_cast<FSporocilo*>(modal);
            ASSERT_NE(window, nullptr);
            shownIcon = window->iconType();
            QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal, key);
        });
        timer->start();
    };
    answerWith(Qt::Key_Escape);
    EXPECT_EQ(ShowMessage(kMsgQuestion, "Delete?"), kAnswerNo);
    EXPECT_EQ(shownIcon, kIconWarning);
    answerWith(Qt::Key_Return);
    EXPECT_EQ(ShowMessage(kMsgQuestion, "Delete?"), kAnswerYes);
    // A page's own question keeps the icon type it asks for, none included.
    answerWith(Qt::Key_F4);
    EXPECT_EQ(ShowMessageWithButtons("Replace?", kIconNone, {46, 50, 47}), 1);
    EXPECT_EQ(shownIcon, kIconNone);
}

TEST_F(MessageWindowsTest, ProgressWindowShowsUpdatesAndEndsWithOk) {
    MessageWindows windows;
    ScopedScriptedDialogs scripted;
    ShowMessage(kMsgProgress, "Creating project #", QString("demo"));
    FSporocilo* progress = windows.progressWindow();
    ASSERT_NE(progress, nullptr);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->tekst()->Caption(), "Creating project  'demo' ...");
    EXPECT_EQ(progress->buttonCount(), 0);
    EXPECT_EQ(progress->iconType(), kIconInformation);

    ShowMessage(kMsgProgress, "Constructed #%", 100);
    EXPECT_EQ(windows.progressWindow(), progress);  // the same window, laid out again
    EXPECT_EQ(progress->tekst()->Caption(), "Constructed  100% ...");

    ShowMessage(kMsgCloseProgress, "Done.");
    EXPECT_EQ(windows.progressWindow(), nullptr);
    EXPECT_FALSE(ProgressOpen());
    ASSERT_EQ(scripted->asked().size(), 1u);
    EXPECT_EQ(scripted->asked()[0].message.text, "Done.");
    EXPECT_EQ(scripted->asked()[0].message.buttons, QStringList({"OK"}));
    EXPECT_EQ(beeps, std::vector<int>{3});
}

TEST(FSporocilo, KeysAnswerByTheirKeyboardKeyAndEverythingElseIsSwallowed) {
    FSporocilo window;
    window.Init("Confirm deletion of turn  'II'.\r\nIt will be deleted from all programs.", 3,
                {ToInt(CommandId::Delete), ToInt(CommandId::Cancel)});
    window.show();
    ASSERT_EQ(window.buttonCount(), 2);
    EXPECT_EQ(window.gumb(0)->Caption(), "Delete");
    EXPECT_EQ(window.gumb(0)->KeyCaption(), "F9");
    EXPECT_EQ(window.gumb(1)->KeyCaption(), "Esc");
    EXPECT_TRUE(window.gumb(1)->isVisible());
    EXPECT_FALSE(window.gumb(2)->isVisible());

    QTest::keyClick(&window, Qt::Key_Return);  // no key is Enter: swallowed
    EXPECT_TRUE(window.isVisible());
    QTest::keyClick(&window, Qt::Key_F9);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.Odgovor(), 0);

    window.Init("Again", 3, {ToInt(CommandId::Delete), ToInt(CommandId::Cancel)});
    window.show();
    QTest::keyClick(window.focusWidget() ? window.focusWidget() : &window, Qt::Key_Escape);
    EXPECT_EQ(window.Odgovor(), 1);

    window.Init("Click", 3, {ToInt(CommandId::Delete), ToInt(CommandId::Cancel)});
    window.show();
    QTest::mouseClick(window.gumb(0), Qt::LeftButton);
    EXPECT_EQ(window.Odgovor(), 0);

    window.Init("Closed", 3, {ToInt(CommandId::Yes), ToInt(CommandId::No)});
    window.show();
    window.close();  // closed in another way: the last key
    EXPECT_EQ(window.Odgovor(), 1);
}

TEST(FSporocilo, LayoutFollowsTextIconAndButtons) {
    FSporocilo plain;
    plain.Init("Short", 2, {});
    // Without buttons: the button top (at least icon + 300) plus 400.
    EXPECT_EQ(plain.sizeTwips().height(), 480 + 300 + 400);
    EXPECT_GE(plain.sizeTwips().width(), 3000);

    FSporocilo longText;
    longText.Init(QString("word ").repeated(80), 2, {ToInt(CommandId::Ok)});
    EXPECT_EQ(longText.sizeTwips().width(), 7620);
    const QRect text = longText.tekst()->geometry();
    EXPECT_GT(text.height(), 2 * longText.tekst()->fontMetrics().height());
    // Never cut off: the box is as high as the wrapped text.
    EXPECT_GE(text.height(), longText.tekst()->textElement()->heightForWidth(text.width()));
    // The button stands under the text, right-aligned.
    EXPECT_GE(longText.gumb(0)->y(), text.bottom());
    EXPECT_EQ(longText.gumb(0)->x() + longText.gumb(0)->width(),
              longText.width() - 26);  // 390 twips from the right edge

    // A text as wide as the box it was measured for stays on one line.
    for (const QString& t :
         {QString("Internal error of DadadeDeziv."), QString("Creating project  'demo' ...")}) {
        FSporocilo oneLine;
        oneLine.Init(t, 3, {ToInt(CommandId::Ok)});
        const QLabel* element = oneLine.tekst()->textElement();
        EXPECT_EQ(element->heightForWidth(oneLine.tekst()->width()), element->heightForWidth(10000))
            << qPrintable(t);
    }

    FSporocilo noIcon;
    noIcon.Init("Centred", 0, {ToInt(CommandId::Yes), ToInt(CommandId::No)});
    EXPECT_EQ(noIcon.tekst()->textElement()->alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
}

TEST(FSporocilo, ATextTallerThanTheScreenScrollsInAWindowThatFits) {
    // As the site's failures once named their pages: many lines, some of them long.
    QStringList lines;
    for (int i = 0; i < 120; ++i)
        lines << QString("Teacher_%1.html: write protected ").arg(i) +
                     QString("word ").repeated(i % 7);
    FSporocilo window;
    window.Init(lines.join("\r\n"), 1, {ToInt(CommandId::Ok)});
    window.show();
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_LE(window.frameGeometry().height(), screen.height());
    EXPECT_GE(window.frameGeometry().top(), screen.top());
    EXPECT_LE(window.frameGeometry().bottom(), screen.bottom());
    // Nothing of the text is lost: it scrolls, by the keys as well, and Enter still answers.
    const QScrollArea* box = window.textBox();
    EXPECT_GE(window.tekst()->height(),
              window.tekst()->textElement()->heightForWidth(window.tekst()->width()));
    QScrollBar* bar = box->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    EXPECT_GE(window.gumb(0)->y(), box->geometry().bottom());
    QTest::keyClick(window.focusWidget() ? window.focusWidget() : &window, Qt::Key_PageDown);
    EXPECT_GT(bar->value(), 0);
    EXPECT_TRUE(window.isVisible());
    QTest::keyClick(window.focusWidget() ? window.focusWidget() : &window, Qt::Key_Return);
    EXPECT_FALSE(window.isVisible());

    // A short text keeps its box without a scroll bar.
    window.Init("Short", 1, {ToInt(CommandId::Ok)});
    window.show();
    EXPECT_EQ(window.textBox()->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(window.textBox()->height(), window.tekst()->height());
}

// A path has no blank to break at: a long one wraps anywhere within it, and the window grows
// in height to show it whole, every character laid out and painted within the text's width.
TEST(FSporocilo, ALongPathWrapsAndShowsWhole) {
    const QString path = "/home/planner/" + QString("TimeTables/").repeated(3) +
                         QString(300 - 51, QLatin1Char('r')) + ".csv";
    ASSERT_EQ(path.size(), 300);
    const QString text = "The file " + path + " cannot be written.";
    FSporocilo window;
    window.Init(text, kIconError, {ToInt(CommandId::Ok)});
    window.show();
    const dd::controls::VoNapis* tekst = window.tekst();
    QLabel* element = tekst->textElement();
    EXPECT_EQ(tekst->Caption(), text);
    // As many lines as the path's width needs at least, each within the text's width.
    const int width = element->width();
    const QFontMetrics metrics(element->font());
    const int lines = (metrics.horizontalAdvance(path) + width - 1) / width;
    ASSERT_GE(lines, 3);
    EXPECT_GE(element->heightForWidth(width), lines * metrics.height());
    EXPECT_GE(element->height(), element->heightForWidth(width));
    EXPECT_LE(element->width(), window.textBox()->viewport()->width());
    EXPECT_EQ(window.textBox()->verticalScrollBar()->maximum(), 0);
    EXPECT_LE(window.textBox()->geometry().right(), window.width());
    EXPECT_GE(window.gumb(0)->y(), window.textBox()->geometry().bottom());
    // Painted so: ink in as many bands of rows as there are lines, none at the right edge.
    const QImage image = element->grab().toImage();
    const QRgb paper = image.pixel(image.width() - 1, 0);
    int bands = 0;
    bool inked = false;
    bool edgeInked = false;
    for (int y = 0; y < image.height(); ++y) {
        bool row = false;
        for (int x = 0; x < image.width(); ++x) row = row || image.pixel(x, y) != paper;
        edgeInked = edgeInked || image.pixel(image.width() - 1, y) != paper;
        if (row && !inked) ++bands;
        inked = row;
    }
    EXPECT_GE(bands, lines + 1);  // the path's lines and the words around it
    EXPECT_FALSE(edgeInked);
}
