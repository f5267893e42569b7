#pragma once
// Drives one page window the way the planner does, for the page tests of every subsystem:
// a host window with the page above the shared command bar, keys pressed on the focused
// control (so they travel through the page's key preview to the bar), typing into fields,
// and the scripted dialog back end behind the message windows, so every question
// (ConfirmAction, mode 5 reports) is answered from the script and recorded.
//
//   test::SeededProject project;
//   test::PageDriver driver;
//   auto* page = driver.place(new FUcitelji);
//   driver.show(18);
//   driver.key(Qt::Key_F6);
//   driver.type(page->Teachers()->UciteljiOznakaE(), "ab");
//   driver.answerConfirm(false);  // the next question is answered Esc "Cancel"
//
// Header only: it needs the controls and the shell, which every window test links already.
// Everything it installs (message windows, dialog back end, command bar) is removed again
// when it is destroyed, also after a failed test.

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <optional>

#include "controls/MoverList.h"
#include "controls/VoComndBar.h"
#include "controls/VoLabel.h"
#include "controls/VoStatusLine.h"
#include "controls/VoText.h"
#include "platform/gui/DialogBackend.h"
#include "platform/gui/Twips.h"
#include "shell/MessageWindows.h"
#include "shell/PageWindow.h"
#include "support/ScopedCommandBar.h"

namespace dd::test {

class PageDriver {
  public:
    // The page area in twips (above the bar), as the main window gives it.
    explicit PageDriver(int widthTwips = 15000, int heightTwips = 7000) {
        const int width = gui::twipsToPixels(widthTwips);
        const int height = gui::twipsToPixels(heightTwips);
        const int barHeight = gui::twipsToPixels(controls::VoComndBar::kHeightTwips);
        host_.resize(width, height + barHeight);
        bar_ = new controls::VoComndBar(&host_);
        bar_->setGeometry(0, height, width, barHeight);
        sharedBar_.emplace(bar_);
        pageRect_ = QRect(0, 0, width, height);
    }
    ~PageDriver() {
        sharedBar_.reset();
        delete page_.data();
    }
    PageDriver(const PageDriver&) = delete;
    PageDriver& operator=(const PageDriver&) = delete;

    // Takes the page, places it above the bar and shows the host window.
    template <typename Page>
    Page* place(Page* page) {
        page_ = page;
        page->setParent(&host_);
        page->setGeometry(pageRect_);
        host_.show();
        QApplication::setActiveWindow(&host_);
        (void)QTest::qWaitForWindowActive(&host_);
        return page;
    }
    // What the tab strip does when the planner picks the page.
    void show(int pageId) { page_->PrikaziForm(pageId); }
    // What a desktop's window system does once a floating drop list has closed: the host
    // window is active again. The offscreen platform activates every window it shows, the
    // list included, once the event loop next runs, and gives the activation back to no one;
    // a field focused after that would not become the focus widget.
    void regainActivation() {
        QCoreApplication::processEvents();
        QApplication::setActiveWindow(&host_);
        (void)QTest::qWaitForWindowActive(&host_);
    }

    // A key pressed on the focused control (the page when nothing in it has the focus).
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        QWidget* target = QApplication::focusWidget();
        if (!target || (target != page_ && !page_->isAncestorOf(target))) target = page_;
        QTest::keyClick(target, key, modifiers);
    }
    // Types text into a field as the planner does: focus, everything selected, the keys.
    void type(controls::VoText* field, const QString& text) {
        QLineEdit* edit = field->textBox();
        edit->setFocus();
        edit->selectAll();
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
    }

    // The labels of a mover list, without the ids that may follow them.
    static QStringList labels(const controls::MoverList* list) {
        QStringList out;
        for (const QString& text : list->ItemTexts()) out << controls::MoverList::DisplayPart(text);
        return out;
    }
    // Insert on the item with that label moves it to the other list of its mover box.
    void moveItem(controls::MoverList* list, const QString& label) {
        list->setFocus();
        list->setListIndex(int(labels(list).indexOf(label)));
        QTest::keyClick(list, Qt::Key_Insert);
    }

    // The answer of the next question: its action key (Delete, Yes ...) or Esc "Cancel".
    void answerConfirm(bool confirm) { dialogs_->answerButton(confirm ? 0 : 1); }
    // The answer of the next file dialog: a path, or none for Cancel.
    void answerPath(const std::optional<QString>& path) { dialogs_->answerPath(path); }
    // The texts of the modal messages and questions shown so far.
    QStringList messages() { return dialogs_->messageTexts(); }
    // Every dialog asked for so far (messages, file dialogs ...), with its request.
    const std::vector<gui::ScriptedDialogBackend::Record>& asked() { return dialogs_->asked(); }
    QString status() const { return bar_->StatusLine()->textBox(0)->Caption().trimmed(); }
    int state() const { return bar_->State(); }
    controls::VoComndBar& bar() { return *bar_; }
    QWidget& host() { return host_; }

    // A picture of the host window under DADA_GRAB_DIR, when it is set.
    void grab(const QString& name) {
        if (qEnvironmentVariableIsSet("DADA_GRAB_DIR"))
            host_.grab().save(qEnvironmentVariable("DADA_GRAB_DIR") + "/" + name + ".png");
    }

  private:
    gui::ScopedScriptedDialogs dialogs_;
    shell::ui::MessageWindows messageWindows_;
    QWidget host_;
    controls::VoComndBar* bar_ = nullptr;
    std::optional<ScopedCommandBar> sharedBar_;
    QPointer<shell::PageWindow> page_;
    QRect pageRect_;
};

}  // namespace dd::test
