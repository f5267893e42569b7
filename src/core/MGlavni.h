#pragma once
// The message interface of the whole program: ShowMessage and its modes, confirmations, the
// progress message, the status-line procedures and the busy state.
//
// The procedures live below the windows so that logic code (the database helpers, the
// project files) can report through them. The rules (modes, "#" substitution, which window
// and which buttons, the progress window's life) are decided here; what a message looks
// like is left to the installed MessageHandler. The program installs the one of the core's
// windows (the message window, the progress window, the pointer); with none installed a
// message is written to stderr and a question is answered No. The status line and the
// command bar are reached through small interfaces that the controls implement and the page
// map installs when it places the command bar; before that the status procedures do nothing.

#include <QString>
#include <QVariant>
#include <exception>
#include <vector>

#include "core/CommandIds.h"
#include "core/InputRule.h"
#include "core/WriteFault.h"

namespace dd::core {

// ShowMessage modes (low byte); add kKeepProgress to hide the progress window meanwhile.
enum MessageMode : int {
    kMsgInfo = 0,
    kMsgInfoBeep = 1,
    kMsgWarning = 2,
    kMsgError = 3,
    kMsgQuestion = 4,
    kMsgCurrentError = 5,
    kMsgProgress = 6,
    kMsgCloseProgress = 7,
    kMsgStatus = 8,
    kMsgStatusWarning = 9,
    kKeepProgress = 512,
};
inline constexpr int kAnswerYes = 6;
inline constexpr int kAnswerNo = 7;

// The flags of the old message-box convention; only "Yes/No" and the icon bits are read.
inline constexpr int kFlagsYesNo = 4;
inline constexpr int kFlagsCritical = 16;
inline constexpr int kFlagsQuestion = 308;
inline constexpr int kFlagsExclamation = 48;
inline constexpr int kFlagsInformation = 64;

// Icon types of the message window: none, error, information (and progress), warning.
enum IconType : int { kIconNone = 0, kIconError = 1, kIconInformation = 2, kIconWarning = 3 };

inline constexpr const char* kProductTitle = "DadadeDeziv";
inline constexpr const char* kInternalErrorText = "Internal error of DadadeDeziv.";

// Error numbers that mode 5 turns into fixed texts.
inline constexpr long kErrTableMissing = -2147217865;  // 0x80040E37
inline constexpr long kErrFileNotFound = 53;
inline constexpr long kErrWriteProtected = 70;
// An optimistic save found the stored row changed or gone (the provider's number).
inline constexpr long kErrRowChanged = -2147217864;
// Our own numbers: a write after another program replaced the open file, and a write on a
// project opened read-only (because another program has it open, or it is write protected).
inline constexpr long kErrFileReplaced = 75;
inline constexpr long kErrReadOnlyProject = 76;
// Our own number too: a write the disk of the file had no room for.
inline constexpr long kErrDiskFull = 77;
// Ours too: a write of a project whose folder was write protected while it was open.
inline constexpr long kErrFolderWriteProtected = 78;
// Ours too: a write of the open project that its disk had no room for (kErrDiskFull says it of
// any other file).
inline constexpr long kErrProjectDiskFull = 79;
// Ours too: a write of a file on a file system mounted read-only, and the replacement of
// another user's file in a shared (sticky) folder.
inline constexpr long kErrReadOnlyFileSystem = 80;
inline constexpr long kErrSharedFolder = 81;
// Ours too: a write of the option database whose folder was write protected while it was open.
inline constexpr long kErrOptionFolderWriteProtected = 82;

inline constexpr const char* kRowChangedText =
    "The record was changed or deleted in another program after it was read here, so it was "
    "not saved.";
inline constexpr const char* kFileReplacedText =
    "File # was replaced by another program (a compaction, for example) after it was opened "
    "here.\r\nOpen the project again to go on working.";
inline constexpr const char* kReadOnlyProjectText =
    "Project # is open read-only, because it is open in another program.\r\nClose it there "
    "and open it again here to make changes.";
inline constexpr const char* kWriteProtectedProjectText =
    "Project # is open read-only, because it is write protected (the file or its folder)."
    "\r\nRemove protection and open it again here to make changes.";
inline constexpr const char* kReadOnlyFileSystemProjectText =
    "Project # is open read-only, because its file system is mounted read-only.\r\nCopy it to "
    "a writable disk and open it there to make changes.";
// A write of the open project refused because its folder was made write protected since it
// was opened (the file itself could be written): "#" is the folder.
inline constexpr const char* kProjectFolderWriteProtectedText =
    "Folder # of the project is write protected.\r\nRemove protection and try again.";
// What a write of the open project that failed left of it: SQLite took the write back whole.
inline constexpr const char* kProjectKeptText = "The project was kept as it was.";
// Whether a file is the open project's is the open project's to say too (OpenProject.h installs
// its IsOpenProject): a full disk met by its write says the project was kept. Until one is
// installed no file is.
void SetOpenProjectTest(bool (*isOpenProject)(const QString& path));
// Why the project is open read-only is the open project's to say (OpenProject.h installs its
// ReadOnlyProjectText, the text of kErrReadOnlyProject's message), this interface being
// below it; until one is installed the text is kReadOnlyProjectText.
void SetReadOnlyProjectText(QString (*text)());

// Shows a message (see the modes). arg1 and arg2 fill the first and the next "#" of text;
// quote puts text values in apostrophes. Returns 1 for the modal messages, 6 or 7 for a
// question, 0 for the others.
int ShowMessage(int mode, const QString& text, const QVariant& arg1 = QVariant(),
                const QVariant& arg2 = QVariant(), bool quote = true);

// Shows a text that is complete as it is (names already written in): a "#" in it stays.
int ShowPlainMessage(int mode, const QString& text);

// Replaces the first "#" of text by value: a whole or single-precision number with a leading
// blank (or its minus sign), a text as it is or, quoted and not empty, as " 'text'"; any
// other kind and a missing value drop the "#".
QString SubstituteHash(const QString& text, const QVariant& value, bool quote = true);

// Asks to confirm an action with its own key (a catalogue id) and Cancel (Esc). text2 stands
// on a line under text; arg fills the first "#". True when the action key was chosen; a busy
// state switched off for the question is switched on again only then.
bool ConfirmAction(const QString& text, const QString& text2, const QVariant& arg,
                   int actionButton);
inline bool ConfirmAction(const QString& text, const QString& text2, const QVariant& arg,
                          CommandId actionButton) {
    return ConfirmAction(text, text2, arg, ToInt(actionButton));
}

// A modal question with keys of its own (zero to three catalogue ids, the first the leftmost)
// for the pages that ask more than Yes or No; the index of the chosen key, or of the last one
// when the window was closed in another way. Ends the busy state like ShowMessage.
int ShowMessageWithButtons(const QString& text, int iconType, const std::vector<int>& buttonIds);
// The modal message window with the buttons that flags ask for: 1, or 6/7 for Yes/No.
int ShowMessageWindow(const QString& text, int flags, bool beep);
// Shows (show) or finishes with an OK message (not show) the modeless progress window;
// an empty text closes it.
void ProgressMessage(const QString& text, bool show, const QVariant& arg1 = QVariant(),
                     const QVariant& arg2 = QVariant());
void CloseProgressMessage();
bool ProgressOpen();

// Status line.
void ShowStatusText(const QString& text, bool warning);
void ClearStatusText();
void SetStatusDataChanged(bool changed);
void SetCommandBarDataChanged();

// The busy state: the wait pointer while set. It drops no key: what the planner types while
// the program cannot take it waits, by the rule of InputRule.h.
void SetBusy(bool busy);
bool Busy();
// Busy for its lifetime: SetBusy(true) now, SetBusy(false) on every way out (unless a message
// shown meanwhile has ended the busy state already).
class ScopedBusy {
  public:
    ScopedBusy() { SetBusy(true); }
    ~ScopedBusy() {
        if (Busy()) SetBusy(false);
    }
    ScopedBusy(const ScopedBusy&) = delete;
    ScopedBusy& operator=(const ScopedBusy&) = delete;
};

// The run-time error that mode 5 reports; the handler that caught an error sets it.
struct RunTimeError {
    long number = 0;
    QString description;
};
void SetCurrentError(long number, const QString& description);
// From a caught exception: a database error keeps its number and message.
void SetCurrentError(const std::exception& error);
void ClearCurrentError();
RunTimeError CurrentError();
// Reports a caught exception in mode 5 with text (may be empty) and arg1 for its "#"; without
// arg1 a database error's file fills it.
int ReportError(const std::exception& error, const QString& text = QString(),
                const QVariant& arg1 = QVariant());

// What the status procedures reach: the shared status line of the command bar.
class StatusLineTarget {
  public:
    virtual ~StatusLineTarget() = default;
    virtual void setStatusText(const QString& text) = 0;
    virtual void setStatusWarningText(const QString& text) = 0;
    virtual bool statusTextSet() const = 0;
    virtual void setStatusDataChanged(bool changed) = 0;
};
class CommandBarTarget {
  public:
    virtual ~CommandBarTarget() = default;
    virtual void SetDataChanged() = 0;
};
// Installed when the command bar is placed (not owned); nullptr removes them.
void SetStatusLine(StatusLineTarget* line);
StatusLineTarget* StatusLine();
void SetCommandBar(CommandBarTarget* bar);
CommandBarTarget* CommandBar();

// What shows the messages. The default of every member is the fallback without windows:
// text to stderr, the last button (No, Cancel or OK) as the answer. A handler may override
// showMessage as a whole (tests that only record messages do).
class MessageHandler {
  public:
    virtual ~MessageHandler() = default;
    // The whole of ShowMessage; the default runs the program's rules over the members below.
    virtual int showMessage(int mode, const QString& text, const QVariant& arg1,
                            const QVariant& arg2, bool quote);
    // A modal message window with icon and catalogue buttons (0 to 3); returns the index of
    // the chosen button, or of the last one when the window was closed in another way.
    virtual int showModal(const QString& text, int iconType, const std::vector<int>& buttonIds);
    // The progress window: shown or re-laid out with text (no buttons), hidden while another
    // message is shown, shown again, turned into a modal OK message, closed.
    virtual void progressShow(const QString& text);
    virtual void progressHide() {}
    virtual void progressReshow() {}
    virtual void progressFinal(const QString& text);
    virtual void progressClose() {}
    // Beep: type 0 or 1 the default sound, any other the error sound.
    virtual void beep(int type);
    virtual void setBusyPointer(bool /*busy*/) {}
};

// Installs a handler (not owned); nullptr returns to the fallback. Returns the previous one.
MessageHandler* setMessageHandler(MessageHandler* handler);

}  // namespace dd::core
