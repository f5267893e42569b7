/*
 * Shows the modal dialogs of the program through one replaceable back end, held in a static
 * pointer that dialogs() reads and setDialogBackend() swaps. The Qt back end hands messages and
 * printer choices to a presenter if one is set, and otherwise builds Qt's own dialogs. Its open
 * and save requests share runFileDialog(), which reports a cancelled dialog as nullopt. The
 * scripted back end shows no window: it records each request and then takes its reply from the
 * front of one queue. Both back ends complete a saved name through WithChosenExtension(), so a
 * script gets the same extensions as the real dialog.
 */
#include "platform/gui/DialogBackend.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <utility>

namespace dd::gui {
namespace {

// Created on the first call, so a back end exists however early dialogs() is used.
std::unique_ptr<DialogBackend>& installed() {
    static std::unique_ptr<DialogBackend> backend = std::make_unique<QtDialogBackend>();
    return backend;
}

QMessageBox::Icon iconOf(MessageKind kind) {
    switch (kind) {
        case MessageKind::Warning: return QMessageBox::Warning;
        case MessageKind::Error: return QMessageBox::Critical;
        case MessageKind::Question: return QMessageBox::Question;
        case MessageKind::Information: break;
    }
    return QMessageBox::Information;
}

// Turns the empty path that Qt returns for a cancelled folder choice into nullopt.
std::optional<QString> nonEmpty(const QString& s) {
    if (s.isEmpty()) return std::nullopt;
    return s;
}

}  // namespace

// The reference lasts only as long as the installed back end; do not keep it across
// setDialogBackend().
DialogBackend& dialogs() { return *installed(); }

// The back end must not be null, because dialogs() dereferences it unchecked. The caller owns the
// returned one, and ignoring the result destroys it.
std::unique_ptr<DialogBackend> setDialogBackend(std::unique_ptr<DialogBackend> backend) {
    std::unique_ptr<DialogBackend> previous = std::move(installed());
    installed() = std::move(backend);
    return previous;
}

int QtDialogBackend::message(const MessageRequest& request) {
    if (presenter_) return presenter_(request);
    QMessageBox box(iconOf(request.kind), request.title, request.text, QMessageBox::NoButton,
                    parent_);
    QStringList captions = request.buttons.isEmpty() ? QStringList{"OK"} : request.buttons;
    std::vector<QPushButton*> buttons;
    for (const QString& caption : captions)
        buttons.push_back(box.addButton(caption, QMessageBox::AcceptRole));
    if (request.defaultButton >= 0 && request.defaultButton < static_cast<int>(buttons.size()))
        box.setDefaultButton(buttons[request.defaultButton]);
    // Without a cancel button, Esc answers the default: defaultButton 0 and cancelButton -1 give
    // 0.
    int cancel = request.cancelButton >= 0 ? request.cancelButton : request.defaultButton;
    if (cancel >= 0 && cancel < static_cast<int>(buttons.size()))
        box.setEscapeButton(buttons[cancel]);
    box.exec();
    // Every button has the same role, so the chosen one is found by its pointer; its place in the
    // list is the caption's index.
    for (size_t i = 0; i < buttons.size(); ++i)
        if (box.clickedButton() == buttons[i]) return static_cast<int>(i);
    return cancel;
}

QString WithChosenExtension(const QString& path, const QString& nameFilter) {
    const QString name = QFileInfo(path).fileName();
    // Only the last path component counts: a dot in a folder name does not pass for an extension,
    // while "plan.v2" is left alone.
    if (name.isEmpty() || name.contains('.')) return path;
    // The patterns stand in the last parentheses, or are the whole filter.
    const qsizetype open = nameFilter.lastIndexOf('(');
    const qsizetype close = nameFilter.lastIndexOf(')');
    const QString patterns =
        open >= 0 && close > open ? nameFilter.mid(open + 1, close - open - 1) : nameFilter;
    // Of "XML files (*.xml *.xsd)" this takes "*.xml", which gives ".xml" below. With no pattern
    // at all, value(0) is empty and the path is returned unchanged.
    const QString first = patterns.split(' ', Qt::SkipEmptyParts).value(0);
    if (!first.startsWith(QStringLiteral("*.")) || first.size() < 3) return path;
    const QString extension = first.mid(1);
    // A wildcard cannot be part of a real name: "*.*" would otherwise add ".*".
    if (extension.contains('*') || extension.contains('?') || extension.contains('[')) return path;
    return path + extension;
}

std::unique_ptr<QFileDialog> makeFileDialog(QWidget* parent, const FileRequest& request,
                                            bool save) {
    auto dialog = std::make_unique<QFileDialog>(parent, request.title);
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // An open dialog that does not insist on an existing file lets a typed name through, so
    // that the program answers a missing one with its own message.
    dialog->setFileMode(!save && request.mustExist ? QFileDialog::ExistingFile
                                                   : QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    if (!request.filter.isEmpty()) dialog->setNameFilters(request.filter.split(";;"));
    if (!request.folder.isEmpty()) dialog->setDirectory(request.folder);
    if (!request.fileName.isEmpty()) dialog->selectFile(request.fileName);
    return dialog;
}

namespace {

std::optional<QString> runFileDialog(QWidget* parent, const FileRequest& request, bool save) {
    const std::unique_ptr<QFileDialog> dialog = makeFileDialog(parent, request, save);
    if (dialog->exec() != QDialog::Accepted) return std::nullopt;
    const QStringList files = dialog->selectedFiles();
    if (files.isEmpty()) return std::nullopt;
    // Only a save completes the name; an opened file must keep the name the user picked.
    if (save && !files.first().isEmpty())
        return WithChosenExtension(files.first(), dialog->selectedNameFilter());
    return nonEmpty(files.first());
}

}  // namespace

std::optional<QString> QtDialogBackend::openFile(const FileRequest& request) {
    return runFileDialog(parent_, request, false);
}

std::optional<QString> QtDialogBackend::saveFile(const FileRequest& request) {
    return runFileDialog(parent_, request, true);
}

std::optional<QString> QtDialogBackend::chooseFolder(const FileRequest& request) {
    return nonEmpty(QFileDialog::getExistingDirectory(parent_, request.title, request.folder));
}

std::optional<QString> QtDialogBackend::choosePrinter(const PrinterRequest& request) {
    if (printerPresenter_) return printerPresenter_(request);
    bool ok = false;
    // indexOf() gives -1 for a printer not in the list, which max() turns into the first entry.
    int current = std::max(0, static_cast<int>(request.printers.indexOf(request.current)));
    QString chosen = QInputDialog::getItem(parent_, "Printer", "Printer:", request.printers,
                                           current, false, &ok);
    if (!ok) return std::nullopt;
    return chosen;
}

QStringList ScriptedDialogBackend::messageTexts() const {
    QStringList texts;
    for (const Record& r : asked_)
        if (r.what == Asked::Message) texts << r.message.text;
    return texts;
}

// A path at the front of the queue is not consumed: the message takes its default button and the
// path waits for the next dialog that asks for one.
int ScriptedDialogBackend::message(const MessageRequest& request) {
    asked_.push_back({Asked::Message, request, {}, {}});
    if (!answers_.empty() && std::holds_alternative<int>(answers_.front())) {
        int answer = std::get<int>(answers_.front());
        answers_.pop_front();
        return answer;
    }
    return request.defaultButton;
}

// A button index at the front stays queued and the dialog counts as cancelled. The text is copied
// before pop_front(), which destroys the answer that path points to.
std::optional<QString> ScriptedDialogBackend::takePath(Asked what, const FileRequest& f,
                                                       const PrinterRequest& p) {
    asked_.push_back({what, {}, f, p});
    if (answers_.empty()) return std::nullopt;
    const auto* path = std::get_if<std::optional<QString>>(&answers_.front());
    if (!path) return std::nullopt;
    // The path is taken as a plain text and a flag: copying the optional out of the variant
    // trips the compiler's uninitialised-use analysis at -O2.
    const bool chosen = path->has_value();
    const QString text = chosen ? **path : QString();
    answers_.pop_front();
    if (!chosen) return std::nullopt;
    return text;
}

std::optional<QString> ScriptedDialogBackend::openFile(const FileRequest& request) {
    return takePath(Asked::OpenFile, request, {});
}

std::optional<QString> ScriptedDialogBackend::saveFile(const FileRequest& request) {
    // The choice is reset before the answer is known, so it serves one save dialog even if that
    // one is cancelled.
    const int filter = std::exchange(chosenFilter_, -1);
    std::optional<QString> path = takePath(Asked::SaveFile, request, {});
    const QStringList filters = request.filter.split(QStringLiteral(";;"));
    // With "Projects (*.plr);;All files (*)", index 0 turns "plan" into "plan.plr", while index 1
    // leaves it as it is.
    if (path && !path->isEmpty() && filter >= 0 && filter < filters.size())
        path = WithChosenExtension(*path, filters[filter]);
    return path;
}

std::optional<QString> ScriptedDialogBackend::chooseFolder(const FileRequest& request) {
    return takePath(Asked::ChooseFolder, request, {});
}

std::optional<QString> ScriptedDialogBackend::choosePrinter(const PrinterRequest& request) {
    return takePath(Asked::ChoosePrinter, {}, request);
}

// The raw pointer is taken before the move, since ownership then passes to the installed slot.
ScopedScriptedDialogs::ScopedScriptedDialogs() {
    auto backend = std::make_unique<ScriptedDialogBackend>();
    backend_ = backend.get();
    previous_ = setDialogBackend(std::move(backend));
}

// Putting the previous back end back destroys the scripted one, so nested guards must end in
// reverse order.
ScopedScriptedDialogs::~ScopedScriptedDialogs() { setDialogBackend(std::move(previous_)); }

}  // namespace dd::gui
