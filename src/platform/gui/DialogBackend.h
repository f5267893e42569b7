#pragma once
// Every modal exchange with the user goes through one dialog back end: messages and
// questions, file dialogs, the folder choice and the printer choice.
//
// The application installs QtDialogBackend at start-up; tests install ScriptedDialogBackend,
// which answers in order from a script and records what was asked, so no test ever blocks
// on a modal window. The message window of the core is plugged into the Qt back end with
// setMessagePresenter(), so the platform layer never includes the core.

#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <variant>
#include <vector>

class QFileDialog;
class QWidget;

namespace dd::gui {

enum class MessageKind { Information, Warning, Error, Question };

struct MessageRequest {
    MessageKind kind = MessageKind::Information;
    QString title;
    QString text;
    QStringList buttons;    // captions, left to right; empty: one OK button
    int defaultButton = 0;  // index into buttons
    int cancelButton = -1;  // index answered by Esc or closing the window; -1: default
};

struct FileRequest {
    QString title;
    QString folder;       // starting folder
    QString fileName;     // proposed name
    QString filter;       // Qt filter text, "Projects (*.plr);;All files (*)"
    bool mustExist = true;      // open dialogs
    bool confirmOverwrite = true;  // save dialogs
};

struct PrinterRequest {
    QStringList printers;
    QString current;
};

// The file a save dialog gives for path with the file type nameFilter chosen ("XML files
// (*.xml)"): a name typed without an extension takes the type's (its first pattern "*.ext"),
// so that the kind written, which follows the extension, is the one chosen. A name with an
// extension, and a type of any file ("*", "*.*"), are left as they are.
QString WithChosenExtension(const QString& path, const QString& nameFilter);

class DialogBackend {
public:
    virtual ~DialogBackend() = default;
    // Returns the index of the chosen button.
    virtual int message(const MessageRequest& request) = 0;
    // A chosen path, or nothing when the user cancelled.
    virtual std::optional<QString> openFile(const FileRequest& request) = 0;
    virtual std::optional<QString> saveFile(const FileRequest& request) = 0;
    virtual std::optional<QString> chooseFolder(const FileRequest& request) = 0;
    virtual std::optional<QString> choosePrinter(const PrinterRequest& request) = 0;
};

// The installed back end (a QtDialogBackend until something else is installed).
DialogBackend& dialogs();
// Installs a back end; returns the previous one.
std::unique_ptr<DialogBackend> setDialogBackend(std::unique_ptr<DialogBackend> backend);

// The file dialog the Qt back end shows for a request: open (save false) or save.
std::unique_ptr<QFileDialog> makeFileDialog(QWidget* parent, const FileRequest& request, bool save);

// The real back end on Qt's dialogs.
class QtDialogBackend : public DialogBackend {
public:
    using MessagePresenter = std::function<int(const MessageRequest&)>;
    // The program's own message window replaces QMessageBox once the core installs it.
    void setMessagePresenter(MessagePresenter presenter) { presenter_ = std::move(presenter); }
    using PrinterPresenter = std::function<std::optional<QString>(const PrinterRequest&)>;
    // The report engine's printer dialog replaces the plain list once it is installed.
    void setPrinterPresenter(PrinterPresenter presenter) {
        printerPresenter_ = std::move(presenter);
    }
    void setParentWindow(QWidget* parent) { parent_ = parent; }

    int message(const MessageRequest& request) override;
    std::optional<QString> openFile(const FileRequest& request) override;
    std::optional<QString> saveFile(const FileRequest& request) override;
    std::optional<QString> chooseFolder(const FileRequest& request) override;
    std::optional<QString> choosePrinter(const PrinterRequest& request) override;

private:
    MessagePresenter presenter_;
    PrinterPresenter printerPresenter_;
    QWidget* parent_ = nullptr;
};

// The test back end. Answers are taken in order; a message with no scripted answer takes
// its default button, a file or printer dialog with none is cancelled. Everything asked
// is recorded.
class ScriptedDialogBackend : public DialogBackend {
public:
    enum class Asked { Message, OpenFile, SaveFile, ChooseFolder, ChoosePrinter };
    struct Record {
        Asked what;
        MessageRequest message;  // for Asked::Message
        FileRequest file;        // for the file dialogs
        PrinterRequest printer;  // for Asked::ChoosePrinter
    };
    // An answer: a button index for a message, a path/printer (or nullopt = cancel) for
    // the other dialogs.
    using Answer = std::variant<int, std::optional<QString>>;

    void answerButton(int index) { answers_.push_back(index); }
    void answerPath(const std::optional<QString>& path) { answers_.push_back(path); }
    // The file type the next save dialog has chosen: the index of its filter in the request
    // (as a planner picks it in the dialog); the path answered then gets its extension as the
    // real dialog gives it (WithChosenExtension). Without it, the path stays as answered.
    void chooseFilter(int index) { chosenFilter_ = index; }
    size_t pendingAnswers() const { return answers_.size(); }

    const std::vector<Record>& asked() const { return asked_; }
    // The texts of the messages shown so far, in order.
    QStringList messageTexts() const;
    void clear() { asked_.clear(); answers_.clear(); }

    int message(const MessageRequest& request) override;
    std::optional<QString> openFile(const FileRequest& request) override;
    std::optional<QString> saveFile(const FileRequest& request) override;
    std::optional<QString> chooseFolder(const FileRequest& request) override;
    std::optional<QString> choosePrinter(const PrinterRequest& request) override;

private:
    std::optional<QString> takePath(Asked what, const FileRequest& f, const PrinterRequest& p);
    std::deque<Answer> answers_;
    std::vector<Record> asked_;
    int chosenFilter_ = -1;
};

// Installs a ScriptedDialogBackend for the lifetime of the guard (tests).
class ScopedScriptedDialogs {
public:
    ScopedScriptedDialogs();
    ~ScopedScriptedDialogs();
    ScriptedDialogBackend& operator*() { return *backend_; }
    ScriptedDialogBackend* operator->() { return backend_; }

private:
    ScriptedDialogBackend* backend_;
    std::unique_ptr<DialogBackend> previous_;
};

}  // namespace dd::gui
