/*
 * Places, shows and focuses windows and runs the file dialogs on top of the dialog back end. The
 * main window and the tab strip are shared state, set by their setters and read by the centring
 * and tab-strip functions, which do without them when none is set. Both file dialogs switch off
 * the back end's overwrite question and see to it on the program's side: FileDialog in its own
 * loop, ChooseFileToWrite through the core function of the same name.
 */
#include "shell/WindowHelpers.h"

#include <QAbstractButton>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <cmath>

#include "controls/Appearance.h"
#include "core/MGlavni.h"
#include "core/TextHelpers.h"
#include "core/WriteTarget.h"
#include "platform/gui/DialogBackend.h"
#include "platform/gui/Twips.h"

namespace dd::shell::ui {
namespace {

QPointer<QWidget>& mainWindow() {
    // A QPointer turns null when the window is destroyed, so callers get null and not a dangling
    // pointer.
    static QPointer<QWidget> w;
    return w;
}

QPointer<QWidget>& tabStrip() {
    static QPointer<QWidget> w;
    return w;
}

// "Projects|*.plr|All files|*.*" becomes "Projects (*.plr);;All files (*.*)". A description
// that already names its pattern ("Time tables (*.plr)|*.plr") keeps it once.
QString qtFilter(const QString& filter) {
    // Text without a bar is passed on unchanged, as a filter already in the back end's form.
    if (!filter.contains('|')) return filter;
    const QStringList parts = filter.split('|');
    QStringList out;
    // Parts are taken in pairs, description then pattern; a last description without a pattern is
    // dropped.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        // Several patterns are parted by semicolons on the way in and by spaces on the way out:
        // "*.txt;*.csv" becomes "(*.txt *.csv)".
        const QString patterns = "(" + QString(parts[i + 1]).replace(';', ' ') + ")";
        const QString description = parts[i].trimmed();
        out << (description.endsWith(patterns) ? description : description + " " + patterns);
    }
    return out.join(";;");
}

int centred(int outerPos, int outerSize, int innerSize) {
    // An outer window at 100, 800 wide, with a form 300 wide gives 100 + 250 = 350. A form wider
    // than the window gives a negative half: at 0, with 400 and 600, the sum is -100 and the
    // answer 0.
    const int v = outerPos + static_cast<int>(std::nearbyint((outerSize - innerSize) / 2.0));
    return v < 0 ? 0 : v;
}

}  // namespace

QString QtFileFilter(const QString& filter) {
    return qtFilter(filter);
}

void SetMainWindow(QWidget* window) {
    mainWindow() = window;
}
QWidget* MainWindow() {
    return mainWindow();
}
void SetTabStripWindow(QWidget* window) {
    tabStrip() = window;
}

void CenterOnMainWindow(QWidget* form) {
    QWidget* main = mainWindow();
    if (!form || !main || form == main) return;
    // Frame geometry includes the title bar and borders, and move() places that same outer corner
    // of a window, so the whole frame ends up centred.
    const QRect m = main->frameGeometry(), f = form->frameGeometry();
    form->move(centred(m.x(), m.width(), f.width()), centred(m.y(), m.height(), f.height()));
}

void ShowAndActivate(QWidget* form) {
    if (!form) return;
    form->show();
    // Must come before setFocus(): Qt ignores a focus request to a disabled widget.
    form->setEnabled(true);
    form->activateWindow();
    form->setFocus();
    core::DoEvents();
}

void SafeSetFocus(QWidget* control) {
    if (!control || !control->isVisible() || !control->isEnabled()) return;
    control->setFocus();
}

void ShowTurnControls(QWidget* control1, QWidget* control2, bool singleTurn) {
    if (control1) control1->setVisible(!singleTurn);
    if (control2) control2->setVisible(!singleTurn);
}

void EnableTabStrip(bool enabled) {
    if (tabStrip()) tabStrip()->setEnabled(enabled);
}

void KeepInsideFrame(QWidget* field, int marginTwips) {
    const QWidget* frame = field ? field->parentWidget() : nullptr;
    if (!frame) return;
    const int right = frame->width() - gui::twipsToPixels(marginTwips);
    // With a frame 400 pixels wide and a margin of 8, right is 392: a field at 300 that is 120
    // wide would end at 420 and is cut to 92. A field that starts at or beyond 392 has no width
    // left and stays as it is.
    const int width = right - field->x();
    if (field->x() + field->width() > right && width > 0) field->resize(width, field->height());
}

bool TabStripEnabled() {
    // isEnabled() is also false while a parent of the strip is disabled, so the answer can differ
    // from the last EnableTabStrip call.
    return !tabStrip() || tabStrip()->isEnabled();
}

void SetFontCaption(QWidget* control, const QString& caption, int fontType) {
    if (!control) return;
    control->setFont(dd::controls::FontOfType(fontType));
    if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(caption);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(caption);
    else
        control->setWindowTitle(caption);
}

QString FileDialog(int mode, const QString& title, const QString& initialFolder,
                   const QString& fileName, const QString& filter) {
    // An exception on the way ends in the empty text, so to the caller it looks the same as a
    // cancelled dialog.
    try {
        dd::gui::FileRequest request;
        request.title = title;
        request.folder = initialFolder;
        request.fileName = fileName;
        request.filter = qtFilter(filter);
        // The checks below are this dialog's own, with the program's texts.
        request.mustExist = false;
        request.confirmOverwrite = false;
        // Each round shows the dialog once. It ends with a path, a cancel or a refused link; a
        // declined overwrite or a missing file starts another round.
        for (;;) {
            const std::optional<QString> chosen = mode == kFileSave
                                                      ? dd::gui::dialogs().saveFile(request)
                                                      : dd::gui::dialogs().openFile(request);
            if (!chosen || chosen->isEmpty()) return QString();
            core::DoEvents();
            const QFileInfo info(*chosen);
            // Kept in the request so that another round opens at the folder and name just chosen.
            request.fileName = info.fileName();
            request.folder = info.absolutePath();
            // Another user's link in a shared folder (or one that leads nowhere) is refused
            // naming it before anything is asked about the file it seems to be.
            if (mode == kFileSave) {
                const core::WriteCheck check = core::CheckWriteTarget(*chosen);
                if (check.linkRefused()) {
                    core::ShowPlainMessage(core::kMsgWarning, check.message());
                    // A refused link ends the call; the dialog is not opened again for another
                    // name.
                    return QString();
                }
            }
            if (info.exists()) {
                if (mode != kFileSave) return *chosen;
                if (core::ShowMessage(core::kMsgQuestion,
                                      "The project with this name already exists. Do "
                                      "you want to overwrite it?") == core::kAnswerYes)
                    return *chosen;
                continue;
            }
            // Here the file does not exist: that is fine for a save, while an open warns and asks
            // again.
            if (mode == kFileSave) return *chosen;
            core::ShowMessage(core::kMsgWarning, "File # does not exist.", request.fileName);
        }
    } catch (...) {
        return QString();
    }
}

std::optional<QString> ChooseFileToWrite(gui::FileRequest request) {
    // The dialog's own question would name the link, not the file written over.
    request.confirmOverwrite = false;
    // The core function gets the dialog as a callback taking a folder and a name. request is this
    // function's own copy, so the callback can write both into it while the title and filter stay
    // as the caller set them.
    return core::ChooseFileToWrite(
        [&request](const QString& folder, const QString& fileName) {
            request.folder = folder;
            request.fileName = fileName;
            return gui::dialogs().saveFile(request);
        },
        request.folder, request.fileName);
}

}  // namespace dd::shell::ui
