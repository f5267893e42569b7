#include "core/MGlavni.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "core/FileAside.h"
#include "platform/db/DbError.h"

namespace dd::core {
namespace {

MessageHandler fallbackHandler;
MessageHandler* installedHandler = nullptr;
StatusLineTarget* statusLine = nullptr;
CommandBarTarget* commandBar = nullptr;
bool busy = false;
bool progressOpen = false;
bool progressHidden = false;
RunTimeError currentError;

MessageHandler& handler() {
    return installedHandler ? *installedHandler : fallbackHandler;
}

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
    } else if (e.number == kErrRowChanged) {
        text = kRowChangedText;
    } else if (e.number == kErrFileReplaced) {
        text = kFileReplacedText;
    } else if (e.number == kErrReadOnlyProject) {
        text = kReadOnlyProjectText;
    } else if (e.number == kErrDiskFull) {
        text = CannotWriteMessage(WriteFault::NoRoom);
    } else {
        flags = kFlagsCritical;
        if (e.number != 0 || !e.description.isEmpty())
            suffix = "\r\n" + e.description + " (" + QString::number(e.number) + ")";
        return;
    }
    flags = kFlagsExclamation;
}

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
    if (busy) SetBusy(false);
    const int low = mode & 0xFF;
    int flags = 0;
    QString suffix;
    if (mode == kMsgStatusWarning) {
        if (text.isEmpty()) {
            ClearStatusText();
            return 0;
        }
    } else {
        if (!progressOpen && low == kMsgCloseProgress) return 0;
        if (low == kMsgProgress || low == kMsgCloseProgress) {
            ProgressMessage(text, low == kMsgProgress, arg1, arg2);
            return 0;
        }
        if (progressOpen) {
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
    return runShowMessage(mode, text, arg1, arg2, quote);
}

int MessageHandler::showModal(const QString& text, int /*iconType*/,
                              const std::vector<int>& buttonIds) {
    std::fprintf(stderr, "%s: %s\n", kProductTitle, qPrintable(text));
    return buttonIds.empty() ? 0 : static_cast<int>(buttonIds.size()) - 1;
}

void MessageHandler::progressShow(const QString& text) {
    std::fprintf(stderr, "%s: %s\n", kProductTitle, qPrintable(text));
}

void MessageHandler::progressFinal(const QString& text) {
    std::fprintf(stderr, "%s: %s\n", kProductTitle, qPrintable(text));
}

void MessageHandler::beep(int /*type*/) {}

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
        if (quote && !inserted.isEmpty()) inserted = " '" + inserted + "'";
    }
    return text.left(hash) + inserted + text.mid(hash + 1);
}

int ShowMessageWindow(const QString& text, int flags, bool beep) {
    DoEvents();
    const bool yesNo = (flags & 0xF) == kFlagsYesNo;
    const std::vector<int> buttons = yesNo ? std::vector<int>{46, 47} : std::vector<int>{32};
    if (beep) handler().beep(0);
    const int answer = handler().showModal(text, iconForFlags(flags), buttons);
    if (yesNo) return answer == 0 ? kAnswerYes : kAnswerNo;
    return 1;
}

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
    if (confirmed && wasBusy) SetBusy(true);
    return confirmed;
}

// ---- progress ----

void ProgressMessage(const QString& text, bool show, const QVariant& arg1, const QVariant& arg2) {
    if (text.isEmpty()) {
        if (progressOpen) CloseProgressMessage();
        return;
    }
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
    handler().setBusyPointer(on);
    busy = on;
    DoEvents();
}

bool Busy() {
    return busy;
}

namespace {

using EventClock = std::chrono::steady_clock;
bool eventsRunning = false;
EventClock::time_point lastEvents{};  // when the last pass of the event loop ended

bool isKey(QEvent::Type type) {
    return type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::InputMethod;
}

int loopLevel() {
    return QThread::currentThread()->loopLevel();
}

// The rule of the planner's input while the program is busy (see the header): one application
// event filter, made on first use as a child of the application, that keeps what waits in one
// queue.
//
// Each waiting event is a copy; a key goes, when its turn comes, where a key typed then would
// go (InputWindows::keyTarget), anything else to the object it was meant for. The events go
// one at a time, each from an event of its own posted to the holder, so that what one key
// starts (a focus moved, a field selected, a dialog opened) is done before the next one
// acts, as between the keys of a planner typing slowly; a key that opens a modal window hands
// the next ones to its loop. An object that is neither a widget nor a window (a test's typist)
// stands for the window system's queue: what it is sent waits at a pass's level and reaches
// widgets only when it has been let through.
void readInput();

class InputHold : public QObject {
  public:
    static InputHold* instance() {
        static QPointer<InputHold> hold;
        if (!hold && QCoreApplication::instance()) hold = new InputHold;
        return hold;
    }

    void passBegins() {
        passLevel_ = loopLevel();
        ++begun_;
        placeFirst();
    }
    void passEnds() {
        passLevel_ = -1;
        schedule();
    }
    void setRun(RunInput* run) {
        run_ = run;
        if (run) {
            runLevel_ = loopLevel();
            ++begun_;
            placeFirst();
        }
        schedule();
    }
    void setWindows(const InputWindows* windows) { windows_ = windows; }
    bool waiting() const { return !queue_.empty(); }

  protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (passesThrough(event)) return false;
        const QEvent::Type type = event->type();
        const bool key = isKey(type) || type == QEvent::ShortcutOverride;
        const bool close = type == QEvent::Close;
        if (!key && !close && !IsInput(event)) {
            if (windows_ && windows_->showsModalWindow(receiver, event)) readInput();
            if (!queue_.empty() && canTake()) schedule();
            return false;
        }
        const bool typed = receiver->isWidgetType() || receiver->isWindowType();
        const bool busyHere = busy() && atLevel(busyLevel());
        if (!typed) {
            if (close) return false;
            // In a long run the window system's input is read and judged where it arrives.
            return busyHere && !run_ && hold(receiver, event, false);
        }
        if (key && windows_ && !windows_->shown(receiver)) return hold(receiver, event, true);
        RunInput::Verdict verdict = RunInput::Verdict::Waits;
        if (run_ && atLevel(runLevel_)) verdict = run_->judge(receiver, event);
        switch (verdict) {
            case RunInput::Verdict::Stops:
                if (type == QEvent::ShortcutOverride) event->accept();
                return true;
            case RunInput::Verdict::Refused:
                return true;
            case RunInput::Verdict::Acts:
                if (queue_.empty() || !key) return false;
                break;
            case RunInput::Verdict::Waits:
                break;
        }
        if (close) {
            // A window closed by the program itself closes as it likes.
            if (!event->spontaneous()) return false;
            return (busyHere || !queue_.empty()) && hold(receiver, event, false);
        }
        if (!busyHere && queue_.empty()) return false;
        // What moves the pointer alone keeps no order with the keys.
        if (type == QEvent::MouseMove && queue_.empty()) return false;
        return hold(receiver, event, key);
    }

    void customEvent(QEvent* event) override {
        if (event->type() == releaseType()) releaseNext();
    }

  private:
    InputHold() : QObject(QCoreApplication::instance()) { placeFirst(); }

    static QEvent::Type releaseType() {
        static const auto type = QEvent::Type(QEvent::registerEventType());
        return type;
    }

    // Placed again, the filter is the first one asked, before every page's own.
    void placeFirst() { QCoreApplication::instance()->installEventFilter(this); }

    bool busy() const { return passLevel_ >= 0 || run_; }
    int busyLevel() const { return std::max(passLevel_, run_ ? runLevel_ : -1); }
    bool canTake() const { return !busy() || !atLevel(busyLevel()); }

    // Whether input read now counts as read at level: in its own loop or below it, or in the
    // loop of a modal window that has closed and is handing control back.
    bool atLevel(int level) const {
        return loopLevel() <= level || (windows_ && !windows_->loopWindowShown());
    }

    // The event that is being delivered, and what its delivery sends on the way (the key's
    // question to the shortcuts, a test typist's key), until a pass or a run begins.
    bool passesThrough(const QEvent* event) const {
        if (!delivering_) return false;
        return event == delivering_ || (loopLevel() == deliveryLevel_ && begun_ == deliveryBegun_);
    }

    bool hold(QObject* receiver, QEvent* event, bool key) {
        // A key that waits asks the shortcuts nothing now: taken, the question keeps every
        // shortcut from acting on it. The key asks again when it comes back.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        queue_.push_back({receiver, std::unique_ptr<QEvent>(event->clone()), key});
        placeFirst();
        if (canTake()) schedule();
        return true;
    }

    void schedule() {
        if (posted_ || queue_.empty()) return;
        posted_ = true;
        QCoreApplication::postEvent(this, new QEvent(releaseType()));
    }

    void releaseNext() {
        posted_ = false;
        if (queue_.empty() || !canTake()) return;
        Waiting next = std::move(queue_.front());
        queue_.pop_front();
        QObject* target = next.receiver.data();
        if (next.key && windows_) target = windows_->keyTarget(target);
        if (!target && next.key && keepsForAWindow()) {
            // No window has the keyboard yet (one has closed, the next is still opening): the
            // key waits for it, at the head of the queue.
            queue_.push_front(std::move(next));
            QTimer::singleShot(kNoWindowRetryMs, this, [this] { schedule(); });
            return;
        }
        noWindow_.invalidate();
        if (target) {
            placeFirst();
            QEvent* const wasDelivering = delivering_;
            const int wasLevel = deliveryLevel_;
            const int wasBegun = deliveryBegun_;
            delivering_ = next.event.get();
            deliveryLevel_ = loopLevel();
            deliveryBegun_ = begun_;
            QCoreApplication::sendEvent(target, next.event.get());
            delivering_ = wasDelivering;
            deliveryLevel_ = wasLevel;
            deliveryBegun_ = wasBegun;
        }
        schedule();
    }

    // Whether a key that finds no window to go to waits on: for a moment, while the next window
    // opens, never for good.
    bool keepsForAWindow() {
        if (!noWindow_.isValid()) noWindow_.start();
        return noWindow_.elapsed() < kNoWindowWaitMs;
    }
    static constexpr int kNoWindowRetryMs = 10;
    static constexpr int kNoWindowWaitMs = 2000;
    QElapsedTimer noWindow_;

    struct Waiting {
        QPointer<QObject> receiver;
        std::unique_ptr<QEvent> event;
        bool key;
    };
    std::deque<Waiting> queue_;
    const InputWindows* windows_ = nullptr;
    RunInput* run_ = nullptr;
    int passLevel_ = -1;
    int runLevel_ = -1;
    int begun_ = 0;  // passes and runs begun so far
    bool posted_ = false;
    QEvent* delivering_ = nullptr;
    int deliveryLevel_ = -1;
    int deliveryBegun_ = 0;
};

// One pass: the rule holds the input at the pass's level, and a deferred deletion handled in
// the pass becomes a new one made from the caller's level, which the event loop carries out
// only once the caller has returned.
class PassHold : public QObject {
  public:
    PassHold() : loopLevel_(loopLevel()) {
        if (InputHold* input = InputHold::instance()) input->passBegins();
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~PassHold() override {
        QCoreApplication::instance()->removeEventFilter(this);
        if (InputHold* input = InputHold::instance()) input->passEnds();
        for (const QPointer<QObject>& object : deletions_)
            if (object) object->deleteLater();
    }
    PassHold(const PassHold&) = delete;
    PassHold& operator=(const PassHold&) = delete;

  protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        // A modal window's loop, entered from the pass, runs as it would anywhere.
        if (event->type() != QEvent::DeferredDelete || loopLevel() != loopLevel_) return false;
        deletions_.emplace_back(receiver);
        return true;
    }

  private:
    int loopLevel_;
    std::vector<QPointer<QObject>> deletions_;
};

}  // namespace

// The one list of what carries the planner's input. A shortcut or a menu choice arrives as one
// of these, so holding them holds those too.
bool IsInput(const QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
            return true;
        default:
            return false;
    }
}

void SetLongRun(RunInput* run) {
    if (InputHold* input = InputHold::instance()) input->setRun(run);
}

void SetInputWindows(const InputWindows* windows) {
    if (InputHold* input = InputHold::instance()) input->setWindows(windows);
}

bool InputWaiting() {
    InputHold* input = InputHold::instance();
    return input && input->waiting();
}

bool DoEventsDue() {
    if (eventsRunning || !QCoreApplication::instance()) return false;
    return lastEvents == EventClock::time_point{} ||
           EventClock::now() - lastEvents >= std::chrono::milliseconds(kDoEventsIntervalMs);
}

void DoEvents() {
    if (!DoEventsDue()) return;
    DoEventsNow();
}

namespace {

// Reads what the window system holds, for the rule to keep, before a modal window shows: the
// window system hands a window behind a modal one no key. Only the window system's events
// run, and what they leave for later (a timer, a posted event) waits for the modal loop.
void readInput() {
    if (eventsRunning || !QCoreApplication::instance()) return;
    eventsRunning = true;
    {
        PassHold hold;
        QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers |
                                        QEventLoop::X11ExcludeTimers);
    }
    eventsRunning = false;
}

}  // namespace

// The window system's input is read in the pass as well, and the rule keeps it: a key that a
// modal window shown meanwhile would otherwise never see waits in order with the others.
void DoEventsNow() {
    if (eventsRunning || !QCoreApplication::instance()) return;
    eventsRunning = true;
    {
        PassHold hold;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    // Measured after the pass, so that a pass which itself takes long is not repeated at once.
    lastEvents = EventClock::now();
    eventsRunning = false;
}

// ---- run-time errors ----

void SetCurrentError(long number, const QString& description) {
    currentError = RunTimeError{number, description};
}

void SetCurrentError(const std::exception& error) {
    const auto* db = dynamic_cast<const dd::db::DbError*>(&error);
    if (!db) {
        SetCurrentError(0, QString::fromLocal8Bit(error.what()));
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
            SetCurrentError(kErrDiskFull, db->message());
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
            SetCurrentError(db->number(), db->message());
    }
}

void ClearCurrentError() {
    currentError = RunTimeError{};
}

RunTimeError CurrentError() {
    return currentError;
}

int ReportError(const std::exception& error, const QString& text, const QVariant& arg1) {
    SetCurrentError(error);
    // The texts of the file errors name their file; the error knows it when the caller does not.
    QVariant file = arg1;
    const long n = currentError.number;
    const bool namesFile = n == kErrFileNotFound || n == kErrWriteProtected ||
                           n == kErrFileReplaced || n == kErrReadOnlyProject || n == kErrDiskFull;
    // The step that failed names its own file best: a run of several steps may have moved on
    // to another (or to none) by the time its caller reports it.
    if (const auto* db = dynamic_cast<const dd::db::DbError*>(&error);
        db && namesFile && !db->path().isEmpty())
        file = db->path();
    const int result = ShowMessage(kMsgCurrentError, text, file);
    ClearCurrentError();
    return result;
}

}  // namespace dd::core
