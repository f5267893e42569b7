#pragma once
// Placing, showing and focusing windows, and the file dialog, for every subsystem's windows.
// The main window and the tab-strip window register themselves here when they are built,
// so that dialogs can centre on the one and long operations can disable the other.

#include <QString>
#include <optional>

class QWidget;

namespace dd::gui {
struct FileRequest;
}

namespace dd::shell::ui {

void SetMainWindow(QWidget* window);
QWidget* MainWindow();
void SetTabStripWindow(QWidget* window);

// Centres form on the main window; a negative place becomes 0. Nothing without a main window.
void CenterOnMainWindow(QWidget* form);
// Shows form modelessly, enables it, gives it the focus and lets the message loop run once.
void ShowAndActivate(QWidget* form);
// Gives control the focus; nothing happens when it cannot take it.
void SafeSetFocus(QWidget* control);
// Shortens a field that would run past the right edge of the frame that holds it, so that it
// ends marginTwips inside; a field that fits keeps its width.
void KeepInsideFrame(QWidget* field, int marginTwips = 120);
// Both controls are visible unless the project has a single turn.
void ShowTurnControls(QWidget* control1, QWidget* control2, bool singleTurn);
void EnableTabStrip(bool enabled);
// False while a page keeps the planner on it (the tab strip disabled); true without one.
bool TabStripEnabled();
// Applies font type n to the widget and sets its caption (a label's or a button's text).
void SetFontCaption(QWidget* control, const QString& caption, int fontType);

// The common file dialog: mode 0 open, 1 save. An open dialog insists on an existing file
// ("File # does not exist."), a save dialog asks before overwriting one; the chosen full path,
// or the empty text when the planner cancels. A save dialog refuses a link the write would
// not follow (another user's in a shared folder, core::CheckWriteTarget) naming it, before it
// asks anything: the empty text then. filter may use the "Name|*.ext|..." form.
// A "Name|*.ext|..." filter in the form of the dialog back end ("Name (*.ext);;...").
QString QtFileFilter(const QString& filter);
enum FileDialogMode { kFileOpen = 0, kFileSave = 1 };
QString FileDialog(int mode, const QString& title, const QString& initialFolder,
                   const QString& fileName, const QString& filter);
// The save dialog of a file written for the planner (an export, a PDF, a site): the request's
// dialog with the program's own question before a file that exists is written over
// (core::ChooseFileToWrite), which names the file a link leads to, wherever that lies.
std::optional<QString> ChooseFileToWrite(gui::FileRequest request);

// The filter of every dialog that opens or creates a project.
inline const QString kProjectFileFilter =
    QStringLiteral("Time tables (*.plr)|*.plr|All files (*.*)|*.*");

}  // namespace dd::shell::ui
