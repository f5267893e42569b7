#pragma once
// What the window tests of keys typed ahead share: the program's own main window over a small
// school, its pages reached by their keys, its file dialogs Qt's own (which take the keys typed
// ahead of them), and a watchdog that closes a modal window left waiting for a key that was
// lost, so that a test fails, naming the window, instead of hanging.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>
#include <vector>

#include "app/MainWindowStart.h"
#include "controls/VoTabStrip.h"
#include "core/IniFile.h"
#include "core/PageMap.h"
#include "platform/gui/DialogBackend.h"
#include "shell/FGlavna.h"
#include "shell/FTabStrip.h"
#include "shell/Navigation.h"

namespace dd::test {

// The scripted back end, but a file dialog is Qt's own dialog, shown modal, which takes the
// keys typed ahead of it; the files it gave are kept.
class RealFileDialogs : public gui::ScriptedDialogBackend {
  public:
    std::optional<QString> openFile(const gui::FileRequest& request) override {
        return run(request, false);
    }
    std::optional<QString> saveFile(const gui::FileRequest& request) override {
        return run(request, true);
    }
    QStringList chosen;

  private:
    std::optional<QString> run(const gui::FileRequest& request, bool save) {
        const std::unique_ptr<QFileDialog> dialog =
            gui::makeFileDialog(QApplication::activeWindow(), request, save);
        dialog->setOption(QFileDialog::DontUseNativeDialog);
        if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
            return std::nullopt;
        chosen << dialog->selectedFiles().first();
        return chosen.back();
    }
};

class ScopedBackend {
  public:
    explicit ScopedBackend(std::unique_ptr<gui::DialogBackend> backend)
        : previous_(gui::setDialogBackend(std::move(backend))) {}
    ~ScopedBackend() { gui::setDialogBackend(std::move(previous_)); }

  private:
    std::unique_ptr<gui::DialogBackend> previous_;
};

// What a window standing open is, for a failure's message: its class and title, and what it
// asks (a message's or question's text, the labels of another dialog, a list's rows) or, for a
// file dialog, the folder it shows and the files it would choose.
inline QString DescribeWindow(const QWidget* window) {
    QString what = QString::fromLatin1(window->metaObject()->className());
    if (!window->windowTitle().isEmpty()) what += " '" + window->windowTitle() + "'";
    if (const auto* box = qobject_cast<const QMessageBox*>(window))
        return what + " asking '" + box->text() + "'";
    if (const auto* files = qobject_cast<const QFileDialog*>(window)) {
        what += " in " + files->directory().absolutePath();
        const QStringList chosen = files->selectedFiles();
        return chosen.isEmpty() ? what : what + " choosing '" + chosen.join("', '") + "'";
    }
    if (const auto* list = qobject_cast<const QAbstractItemView*>(window)) {
        QStringList rows;
        for (int row = 0; list->model() && row < list->model()->rowCount(list->rootIndex()); ++row)
            rows << "'" + list->model()->index(row, 0, list->rootIndex()).data().toString() + "'";
        return rows.isEmpty() ? what : what + " of " + rows.join(", ");
    }
    QStringList texts;
    for (const QLabel* label : window->findChildren<QLabel*>())
        if (label->isVisible() && !label->text().isEmpty()) texts << "'" + label->text() + "'";
    return texts.isEmpty() ? what : what + " saying " + texts.join(", ");
}

// A test that the change it checks has broken may leave a modal window waiting for a key
// that was lost: it is closed after a while, so that the test fails instead of hanging, and
// the failure names what stood open (the window closed first, then the modal windows under it).
class ModalWatchdog {
  public:
    explicit ModalWatchdog(int ms) {
        clock_.start();
        timer_.callOnTimeout([this, ms] {
            if (clock_.elapsed() < ms) return;
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            ++closed;
            QStringList open{DescribeWindow(modal)};
            for (QWidget* window : QApplication::topLevelWidgets())
                if (window != modal && window->isVisible() && window->isModal())
                    open << DescribeWindow(window);
            // A pop-up over them (a completer's list) takes the keys first.
            if (QWidget* popup = QApplication::activePopupWidget())
                open.prepend("a pop-up " + DescribeWindow(popup));
            stood << open.join(" over ");
            ADD_FAILURE() << "after " << ms / 1000.0 << " s a modal window waited for a key "
                          << "that was lost: " << stood.back().toStdString() << " stood open";
            modal->close();
        });
        timer_.start(100);
    }
    int closed = 0;
    // What stood open at each close.
    QStringList stood;

  private:
    QElapsedTimer clock_;
    QTimer timer_;
};

// The shifted digit key that Ctrl+Shift+digit sends on a US keyboard.
inline Qt::Key shiftedDigit(int digit) {
    static const Qt::Key keys[] = {Qt::Key_Exclam,    Qt::Key_At,      Qt::Key_NumberSign,
                                   Qt::Key_Dollar,    Qt::Key_Percent, Qt::Key_AsciiCircum,
                                   Qt::Key_Ampersand, Qt::Key_Asterisk};
    return keys[digit - 1];
}

class BusyTypeAheadBase : public test::ShownMainWindowTest {
  protected:
    shell::Navigation* nav() const { return window->Nav(); }
    int shownPage() const {
        shell::FTabStrip* strip = nav()->TabStripWindow();
        return strip ? strip->TabStrip()->CurrentPageId() : 0;
    }
    // A key where the planner types it, when the program is idle.
    void press(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : window.get(), k, modifiers);
    }
    // Shows the page as the planner reaches it: its group, then Ctrl+digit and Ctrl+Shift+digit.
    void show(int pageId) {
        for (int group = 1; group <= 12; ++group) {
            const std::vector<core::MainTabDef>& tabs = core::GroupTabs(group);
            for (size_t tab = 0; tab < tabs.size(); ++tab)
                for (size_t sub = 0; sub < tabs[tab].subs.size(); ++sub) {
                    if (tabs[tab].subs[sub].pageId != pageId) continue;
                    nav()->ShowTabGroup(group, "Group");
                    press(Qt::Key(Qt::Key_1 + int(tab)), Qt::ControlModifier);
                    if (sub > 0)
                        press(shiftedDigit(int(sub) + 1), Qt::ControlModifier | Qt::ShiftModifier);
                    ASSERT_EQ(shownPage(), pageId);
                    return;
                }
        }
        FAIL() << "no tab shows page " << pageId;
    }
    // Every folder the program proposes is the test's own.
    void keepFilesInTheTestFolder() {
        QDir().mkpath(program.dir.file("out"));
        for (QString& folder : core::Settings().folders) folder = program.dir.file("out") + '/';
    }
};

}  // namespace dd::test
