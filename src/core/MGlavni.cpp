/*
 * Shows the program's messages, progress notes and status texts, and turns a caught exception into
 * the current error that a message can then describe. ShowMessage passes through the handler in
 * use to runShowMessage, which sorts by mode, fills each "#" and calls back into the handler for
 * the window. ReportError records the error first, shows it with kMsgCurrentError, then clears it.
 * Busy state, progress state, the current error and the registered targets are module-wide
 * variables without locking, so the steps depend on what earlier calls left there. Many steps run
 * DoEvents, so other event code can run in the middle of them.
 */
#include "core/MGlavni.h"

#include <QCoreApplication>
#include <cstdio>
#include <vector>

#include "core/Paths.h"
#include "core/WriteFault.h"
#include "core/WriteTarget.h"
#include "platform/db/DbError.h"

namespace dd::core {
namespace {

MessageHandler fallbackHandler;
// Null means fallbackHandler answers. The pointer is not owned, so an installed handler has to be
// taken out again before it is destroyed.
MessageHandler* installedHandler = nullptr;
StatusLineTarget* statusLine = nullptr;
CommandBarTarget* commandBar = nullptr;
bool busy = false;
bool progressOpen = false;
// True while a message with kKeepProgress has the progress window hidden; reshowProgressIfAny
// brings the window back and resets it.
bool progressHidden = false;
RunTimeError currentError;
// Both callbacks may stay null: the read-only message then uses its fixed text, and a full disk
// counts as kErrDiskFull rather than kErrProjectDiskFull.
QString (*readOnlyProjectText)() = nullptr;
bool (*isOpenProject)(const QString& path) = nullptr;

MessageHandler& handler() {
    return installedHandler ? *installedHandler : fallbackHandler;
}

// Double is not in the list, so SubstituteHash puts nothing in place of the "#" for a Double
// argument.
bool isWholeOrSingle(const QVariant& v) {
    switch (v.typeId()) {
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Float:
            return true;
        default:
            return false;
    }
}

// The leading blank separates the number from the word before it: 12 gives " 12", while -3 stays
// "-3". A Float is cut to 7 significant digits because widening 0.1f to double would otherwise
// bring out digits beyond its precision.
QString numberText(const QVariant& v) {
    const QString digits = v.typeId() == QMetaType::Float
                               ? QString::number(static_cast<double>(v.toFloat()), 'g', 7)
                               : v.toString();
    return digits.startsWith('-') ? digits : " " + digits;
}

int flagsForMode(int lowByte) {
    switch (lowByte) {
        case kMsgInfo:
        case kMsgInfoBeep:
            return kFlagsInformation;
        case kMsgWarning:
            return kFlagsExclamation;
        case kMsgError:
        case kMsgCurrentError:
            return kFlagsCritical;
        case kMsgQuestion:
            return kFlagsQuestion;
        default:
            return 0;
    }
}

// Mode 5: the fixed texts of the file errors, or the caller's text with the error's
// description and number appended after the substitution (so a "#" in it stays).
void applyCurrentError(QString& text, int& flags, QString& suffix) {
    const RunTimeError e = currentError;
    if (e.number == kErrTableMissing) {
        text = "The file has incorrect structure.";
    } else if (e.number == kErrFileNotFound) {
        text = "File # does not exist.";
    } else if (e.number == kErrWriteProtected) {
        text = CannotWriteMessage(WriteFault::WriteProtected);
    } else if (e.number == kErrFolderWriteProtected) {
        text = kProjectFolderWriteProtectedText;
    } else if (e.number == kErrOptionFolderWriteProtected) {
        text = QString::fromLatin1(kFolderWriteProtectedText) + QStringLiteral("\r\n") +
               CannotWriteRemedy(WriteFault::WriteProtected);
    } else if (e.number == kErrReadOnlyFileSystem) {
        text = CannotWriteMessage(WriteFault::ReadOnlyFileSystem);
    } else if (e.number == kErrSharedFolder) {
        // The folder, then the file (ReportError gives both).
        text = QString::fromLatin1(kSharedFolderText) + QStringLiteral("\r\n") +
               CannotWriteRemedy(WriteFault::SharedFolder);
    } else if (e.number == kErrRowChanged) {
        text = kRowChangedText;
    } else if (e.number == kErrFileReplaced) {
        text = kFileReplacedText;
    } else if (e.number == kErrReadOnlyProject) {
        text =
            readOnlyProjectText ? readOnlyProjectText() : QString::fromLatin1(kReadOnlyProjectText);
    } else if (e.number == kErrDiskFull || e.number == kErrProjectDiskFull) {
        text = CannotWriteMessage(WriteFault::NoRoom);
        // What was kept goes below the cause, above what the planner can do.
        if (e.number == kErrProjectDiskFull) {
            // The kept-project line goes in before the first line break, so "cause\r\nadvice"
            // becomes "cause\r\nkept\r\nadvice"; a text of one line gets it at the end.
            const qsizetype advice = text.indexOf(QStringLiteral("\r\n"));
            text.insert(advice < 0 ? text.size() : advice,
                        QStringLiteral("\r\n") + QString::fromLatin1(kProjectKeptText));
        }
    } else {
        // Any other error keeps the caller's text and the critical icon. With number 0 and no
        // description there is nothing to append, so the suffix stays empty.
        flags = kFlagsCritical;
        if (e.number != 0 || !e.description.isEmpty())
            suffix = "\r\n" + e.description + " (" + QString::number(e.number) + ")";
        return;
    }
    // The recognised errors end here as warnings, replacing the critical flags that flagsForMode
    // gave for this mode.
    flags = kFlagsExclamation;
}

// The order of the tests matters: a value with both bits, such as 48, is a warning, and testing 16
// first would make it an error.
int iconForFlags(int flags) {
    if (flags & 32) return kIconWarning;
    if (flags & 16) return kIconError;
    return kIconInformation;
}

void reshowProgressIfAny() {
    if (!progressOpen) return;
    if (progressHidden) handler().progressReshow();
    progressHidden = false;
    DoEvents();
}

int runShowMessage(int mode, QString text, const QVariant& arg1, const QVariant& arg2, bool quote) {
    // Busy is switched off for the message and not switched on again here; a caller that goes on
    // working has to set it itself.
    if (busy) SetBusy(false);
    const int low = mode & 0xFF;
    int flags = 0;
    QString suffix;
    // A plain status warning leaves an open progress window alone, and with empty text it clears
    // the status line instead of falling back to kInternalErrorText.
    if (mode == kMsgStatusWarning) {
        if (text.isEmpty()) {
            ClearStatusText();
            return 0;
        }
    } else {
        if (!progressOpen && low == kMsgCloseProgress) return 0;
        // Progress modes return before the block below, which would otherwise hide or close the
        // very window they are about to update.
        if (low == kMsgProgress || low == kMsgCloseProgress) {
            ProgressMessage(text, low == kMsgProgress, arg1, arg2);
            return 0;
        }
        if (progressOpen) {
            // With kKeepProgress the window is only hidden and reshowProgressIfAny restores it
            // after the message; otherwise progress ends here and the next ProgressMessage opens
            // it anew.
            if (mode & kKeepProgress) {
                handler().progressHide();
                progressHidden = true;
            } else {
                CloseProgressMessage();
            }
        }
        flags = flagsForMode(low);
        if (text.isEmpty()) text = kInternalErrorText;
        if (low == kMsgCurrentError) applyCurrentError(text, flags, suffix);
    }
    // The first argument takes the first "#" and the second the next one left. An argument without
    // a value still removes its "#". The suffix is added last, so a "#" in an error description is
    // not filled.
    text = SubstituteHash(SubstituteHash(text, arg1, quote), arg2, quote) + suffix;
    int result = 0;
    if (low == kMsgStatus || low == kMsgStatusWarning)
        ShowStatusText(text, low == kMsgStatusWarning);
    else
        result = ShowMessageWindow(text, flags, low != kMsgInfo);
    reshowProgressIfAny();
    return result;
}

}  // namespace

// ---- handler ----

int MessageHandler::showMessage(int mode, const QString& text, const QVariant& arg1,
                                const QVariant& arg2, bool quote) {
    // The shared flow calls back through handler(), the installed one, and not through this
    // object. A handler can therefore override this method to take over whole messages, or only
    // showModal and the progress methods to keep the flow.
    return runShowMessage(mode, text, arg1, arg2, quote);
}

int MessageHandler::showModal(const QString& text, int /*iconType*/,
                              const std::vector<int>& buttonIds) {
    std::fprintf(stderr, "%s: %s\n", kProductTitle, qPrintable(text));
    // With no window to ask in, the last button is the answer. For the pair Yes and No that is
    // index 1, hence kAnswerNo, and in ConfirmAction it is likewise index 1, a refusal.
    return buttonIds.empty() ? 0 : static_cast<int>(buttonIds.size()) - 1;
}

void MessageHandler::progressShow(const QString& text) {
    std::fprintf(stderr, "%s: %s\n", kProductTitle, qPrintable(text));
}

void MessageHandler::progressFinal(const QString& text) {
    std::fprintf(stderr, "%s: %s\n", kProductTitle, qPrintable(text));
}

void MessageHandler::beep(int /*type*/) {}

// Returns the handler that was installed, null if none, so that a temporary one can be swapped out
// by passing the result back.
MessageHandler* setMessageHandler(MessageHandler* h) {
    MessageHandler* previous = installedHandler;
    installedHandler = h;
    return previous;
}

// ---- messages ----

int ShowMessage(int mode, const QString& text, const QVariant& arg1, const QVariant& arg2,
                bool quote) {
    return handler().showMessage(mode, text, arg1, arg2, quote);
}

int ShowPlainMessage(int mode, const QString& text) {
    // Each "#" argument takes the place of the first "#" it finds: itself.
    const QString hash = QStringLiteral("#");
    // Quoting has to be off, or the "#" put back would come out as " '#'".
    return ShowMessage(mode, text, hash, hash, false);
}

QString SubstituteHash(const QString& text, const QVariant& value, bool quote) {
    const int hash = text.indexOf('#');
    if (hash < 0) return text;
    QString inserted;
    if (value.isValid() && isWholeOrSingle(value)) {
        inserted = numberText(value);
    } else if (value.typeId() == QMetaType::QString) {
        inserted = value.toString();
        // The blank and quotes belong to the inserted text: "File#" with a.opp gives "File
        // 'a.opp'". An empty string gets none, so no bare pair of quotes appears.
        if (quote && !inserted.isEmpty()) inserted = " '" + inserted + "'";
    }
    return text.left(hash) + inserted + text.mid(hash + 1);
}

int ShowMessageWindow(const QString& text, int flags, bool beep) {
    DoEvents();
    const bool yesNo = (flags & 0xF) == kFlagsYesNo;
    // The order of the ids fixes the meaning of the answer: index 0 is Yes, and any other result,
    // a closed window included, counts as No.
    const std::vector<int> buttons = yesNo ? std::vector<int>{46, 47} : std::vector<int>{32};
    if (beep) handler().beep(0);
    const int answer = handler().showModal(text, iconForFlags(flags), buttons);
    if (yesNo) return answer == 0 ? kAnswerYes : kAnswerNo;
    return 1;
}

// Gives back the handler's result unchanged, not kAnswerYes or kAnswerNo, and leaves an open
// progress window as it is.
int ShowMessageWithButtons(const QString& text, int iconType, const std::vector<int>& buttonIds) {
    if (busy) SetBusy(false);
    DoEvents();
    return handler().showModal(text, iconType, buttonIds);
}

bool ConfirmAction(const QString& text, const QString& text2, const QVariant& arg,
                   int actionButton) {
    const bool wasBusy = busy;
    if (wasBusy) SetBusy(false);
    QString message;
    if (text2.isEmpty())
        message = text;
    else if (text.isEmpty())
        message = text2;
    else
        message = text + "\r\n" + text2;
    message = SubstituteHash(message, arg, true);
    handler().beep(0);
    const bool confirmed = handler().showModal(message, kIconWarning, {actionButton, 31}) == 0;
    // Busy comes back only after a confirmation, when the work goes on; after a refusal it stays
    // off.
    if (confirmed && wasBusy) SetBusy(true);
    return confirmed;
}

// ---- progress ----

void ProgressMessage(const QString& text, bool show, const QVariant& arg1, const QVariant& arg2) {
    if (text.isEmpty()) {
        if (progressOpen) CloseProgressMessage();
        return;
    }
    // Set before the final text too, since CloseProgressMessage calls progressClose only while
    // this is true.
    progressOpen = true;
    const QString filled = SubstituteHash(SubstituteHash(text, arg1, true), arg2, true);
    if (show) {
        progressHidden = false;
        handler().progressShow(filled + " ...");
        DoEvents();
        return;
    }
    handler().beep(3);
    handler().progressFinal(filled);
    CloseProgressMessage();
}

// Can be called with no progress open; the handler is then not called and both flags are simply
// false.
void CloseProgressMessage() {
    if (progressOpen) handler().progressClose();
    progressOpen = false;
    progressHidden = false;
}

bool ProgressOpen() {
    return progressOpen;
}

// ---- status line ----

void ShowStatusText(const QString& text, bool warning) {
    if (!statusLine) return;
    if (warning)
        statusLine->setStatusWarningText(text);
    else
        statusLine->setStatusText(text);
    DoEvents();
}

void ClearStatusText() {
    // Asks first whether a text is set, so clearing an empty status line does not touch it.
    if (statusLine && statusLine->statusTextSet()) statusLine->setStatusText(QString());
}

void SetStatusDataChanged(bool changed) {
    if (statusLine) statusLine->setStatusDataChanged(changed);
}

void SetCommandBarDataChanged() {
    if (commandBar) commandBar->SetDataChanged();
}

void SetStatusLine(StatusLineTarget* line) {
    statusLine = line;
}
StatusLineTarget* StatusLine() {
    return statusLine;
}
void SetCommandBar(CommandBarTarget* bar) {
    commandBar = bar;
}
CommandBarTarget* CommandBar() {
    return commandBar;
}

// ---- busy state ----

void SetBusy(bool on) {
    // The state is a plain flag and not a counter: after two calls with true, one call with false
    // ends it. DoEvents lets the new pointer show before long work starts.
    handler().setBusyPointer(on);
    busy = on;
    DoEvents();
}

bool Busy() {
    return busy;
}

// ---- run-time errors ----

void SetCurrentError(long number, const QString& description) {
    currentError = RunTimeError{number, description};
}

void SetCurrentError(const std::exception& error) {
    const auto* db = dynamic_cast<const dd::db::DbError*>(&error);
    if (!db) {
        // An exception from outside the database layer has no number, so it is stored as 0 with
        // its what() text, and the message ends in "(0)".
        SetCurrentError(0, QString::fromLocal8Bit(error.what()));
        return;
    }
    // The specific causes are tested before the kind of the error, because the switch on kind()
    // below would give them a more general number and text.
    switch (WriteFaultOf(error)) {
        case WriteFault::ReadOnlyFileSystem:
            SetCurrentError(kErrReadOnlyFileSystem, db->message());
            return;
        case WriteFault::SharedFolder:
            SetCurrentError(kErrSharedFolder, db->message());
            return;
        default:
            break;
    }
    if (!ProtectedFolderOf(error).isEmpty()) {
        // The folder of the project, or of the program's option database.
        const auto* refused = dynamic_cast<const WriteRefused*>(&error);
        // A refused write to the option database gets its own number; any other protected folder
        // is reported as that of the project.
        const bool options = refused && SameFile(refused->check().path, Paths().optionDbPath);
        SetCurrentError(options ? kErrOptionFolderWriteProtected : kErrFolderWriteProtected,
                        db->message());
        return;
    }
    using Kind = dd::db::DbError::Kind;
    switch (db->kind()) {
        case Kind::DamagedFile:
            SetCurrentError(kErrTableMissing, db->message());
            return;
        case Kind::Missing:
            SetCurrentError(kErrFileNotFound, db->message());
            return;
        case Kind::ReadOnly:
            SetCurrentError(kErrWriteProtected, db->message());
            return;
        case Kind::DiskFull:
            // A full disk while writing the open project gets the number whose message adds that
            // the project was kept.
            SetCurrentError(isOpenProject && isOpenProject(db->path()) ? kErrProjectDiskFull
                                                                       : kErrDiskFull,
                            db->message());
            return;
        case Kind::RowMissing:
            SetCurrentError(kErrRowChanged, db->message());
            return;
        case Kind::Replaced:
            SetCurrentError(kErrFileReplaced, db->message());
            return;
        case Kind::ReadOnlyOpen:
            SetCurrentError(kErrReadOnlyProject, db->message());
            return;
        default:
            // Other kinds keep the engine's own number and message, which applyCurrentError
            // appends to the caller's text.
            SetCurrentError(db->number(), db->message());
    }
}

void SetReadOnlyProjectText(QString (*text)()) {
    readOnlyProjectText = text;
}

void SetOpenProjectTest(bool (*test)(const QString& path)) {
    isOpenProject = test;
}

void ClearCurrentError() {
    currentError = RunTimeError{};
}

RunTimeError CurrentError() {
    return currentError;
}

// The text matters only for errors without a fixed message; for the recognised ones
// applyCurrentError replaces it.
int ReportError(const std::exception& error, const QString& text, const QVariant& arg1) {
    SetCurrentError(error);
    // The texts of the file errors name their file; the error knows it when the caller does not.
    QVariant file = arg1;
    const long n = currentError.number;
    const bool namesFile = n == kErrFileNotFound || n == kErrWriteProtected ||
                           n == kErrFolderWriteProtected || n == kErrFileReplaced ||
                           n == kErrReadOnlyProject || n == kErrDiskFull ||
                           n == kErrProjectDiskFull || n == kErrReadOnlyFileSystem ||
                           n == kErrSharedFolder || n == kErrOptionFolderWriteProtected;
    // The step that failed names its own file best: a run of several steps may have moved on
    // to another (or to none) by the time its caller reports it.
    if (const auto* db = dynamic_cast<const dd::db::DbError*>(&error);
        db && namesFile && !db->path().isEmpty())
        file = db->path();
    // A shared folder's message names the folder, then the file.
    QVariant second;
    // For the other errors this stays without a value, and a second "#" in the text would be
    // replaced by nothing.
    if (const auto* refused = dynamic_cast<const WriteRefused*>(&error);
        refused && n == kErrSharedFolder)
        second = refused->check().second();
    const int result = ShowMessage(kMsgCurrentError, text, file, second);
    // Cleared once shown, so that a later kMsgCurrentError message does not describe this error
    // again.
    ClearCurrentError();
    return result;
}

}  // namespace dd::core
