#pragma once
// What the window tests of keys typed ahead share: the program's own main window over a small
// school, its pages reached by their keys, its file dialogs Qt's own (which take the keys typed
// ahead of them), and a watchdog that closes a modal window left waiting for a key that was
// lost, so that a test fails instead of hanging.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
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

// A test that the change it checks has broken may leave a modal window waiting for a key
// that was lost: it is closed after a while, so that the test fails instead of hanging.
class ModalWatchdog {
  public:
    explicit ModalWatchdog(int ms) {
        clock_.start();
        timer_.callOnTimeout([this, ms] {
            if (clock_.elapsed() < ms) return;
            if (QWidget* modal = QApplication::activeModalWidget()) {
                ++closed;
                modal->close();
            }
        });
        timer_.start(100);
    }
    int closed = 0;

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
