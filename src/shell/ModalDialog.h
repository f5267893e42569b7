#pragma once
// The base of the program's small modal dialogs: a fixed window (platform/gui/FixedDialogFrame:
// a title bar without control box, minimise or maximise button) over the main window with
// its fields, the two keys Gumb(0) (the dialog's action) and Gumb(1) (Esc "Cancel", which
// closes it and writes nothing), a status line for its refusals and warnings, and the keys of
// DialogKeys: a key equal to a button's key code clicks it (a disabled button has none), Enter
// moves to the next field, other keys go to the focused control.
//
// The model is FBrisiProsteDni (calendar/ui): read-only fields in a frame, one key, one
// statement. How a dialog uses the base:
// - derive and pick the constructor of its shape: the plain shape is a fixed window with the
//   keys and the status line that the dialog places itself (FDolocitevProstora); the copy shape
//   takes the opening page's connection and the catalogue id of its action key, is centred on the
//   main window when it shows, gives the focus to the field named with setFirstField() and keeps
//   the hidden focus holder "Past"; the framed shape takes its size in twips, stands 3000 twips
//   right of and 3200 below the main window's top left corner and builds its frame, fields, labels,
//   keys and status line with placeFrame(), addField(), addLabel(), placeKeys(), placeStatusLine();
// - implement Press(), the action key. Run the logic's answer (a core::Outcome) through
//   settle() where it may ask (its refusal shows on the status line with the focus on the
//   first field, its question is asked, a failure is reported), or through act() where it
//   decides at once (a refusal or a warning shows on the status line, done or nothing to do
//   closes the dialog); hand a copy to copyAndClose(), which holds the busy state, reports a
//   failure and keeps the dialog open then;
// - Cancel() closes without writing; override it only to do more.
// The opening function reads Written() after the modal showing.

#include <QDialog>
#include <QPointer>
#include <exception>
#include <functional>

#include "core/CommandIds.h"
#include "core/Outcome.h"

class QLabel;
class QLineEdit;

namespace dd::db {
class Connection;
}

namespace dd::controls {
class VoFrame;
class VoStatusLine;
class VoText;
class VoTipka;
}  // namespace dd::controls

namespace dd::shell {

class DialogKeys;

class ModalDialog : public QDialog {
    Q_OBJECT
  public:
    // True once the action wrote (the page then reloads what it shows).
    bool Written() const { return written_; }
    // Gumb(0): the dialog's action.
    virtual void Press() = 0;
    // Gumb(1), Esc: closes writing nothing.
    virtual void Cancel();

    controls::VoTipka* Gumb(int i) const { return gumb_[i]; }
    controls::VoStatusLine* StatusLine() const { return statusLine_; }
    controls::VoFrame* Podlaga() const { return podlaga_; }
    // The text of the status line.
    QString StatusText() const;
    // The project's connection the opening page handed in; the project's own otherwise.
    db::Connection& connection() const;

  protected:
    // The copy shape; parent: the main window when null.
    ModalDialog(QWidget* parent, db::Connection& conn, const QString& name, const QString& title,
                int actionKey);
    // The plain shape, sized in twips: the dialog places its fields, keys and status line
    // itself and puts the window where it stands; parent: the main window when null.
    ModalDialog(QWidget* parent, const QString& name, const QString& title, int widthTwips,
                int heightTwips);
    // The framed shape, sized in twips; parent: the main window when null.
    ModalDialog(const char* name, const QString& caption, int widthTwips, int heightTwips,
                QWidget* parent);

    // Places a control in twips of its parent.
    static void place(QWidget* w, int left, int top, int width, int height);
    void setFirstField(QWidget* field) { firstField_ = field; }
    // Enter goes to the focused field (a list that takes it) instead of moving on.
    void leaveEnterToFields();

    // The framed shape's builders; field and label positions relative to the frame Podlaga.
    void placeFrame(int left, int top, int width, int height, const QString& caption, int fontType);
    controls::VoText* addField(const char* name, int left, int top, int width, int height);
    QLabel* addLabel(const QString& caption, int left, int top, int width, int height);
    void placeKeys(int firstKey, int left0, int left1, int top, int secondKey);
    void placeStatusLine(int left, int top, int width, int height);
    // A field of the frame too narrow for its text widens to show it whole; the frame, the
    // status line and the dialog widen with it and the keys keep their place at the right
    // edge. Called once the text, the keys and the status line are in place.
    void widenToShow(controls::VoText* field);
    // Gumb(0) takes another entry of the command-button catalogue (a second press).
    void setActionKey(int entry);

    // A warning on the status line (with a beep).
    void warn(const QString& text);
    // A refusal on the status line; the focus goes back to the first field.
    void refuse(const QString& warning);
    // Runs f; a failure empties the status line and is reported. False when f failed.
    bool reported(const std::function<void()>& f);
    // The answer of a check: a refusal through refuse(), a question asked with the action's
    // key (the check runs again confirmed when the planner agrees), a failure (returned or
    // thrown) reported. True when the action goes on.
    bool settle(const std::function<core::Outcome(bool confirmed)>& check,
                core::CommandId action = core::CommandId::Delete);
    // One press of an action that decides at once, busy meanwhile: a refusal (or a warning
    // that goes with an unchanged answer) shows on the status line and the dialog stays; a
    // stored answer or nothing to do closes it; a failure is reported in mode 5, writes
    // nothing and keeps the dialog and what was typed.
    void act(const std::function<core::Outcome()>& action);
    // Closes as done.
    void finish();
    // Returns true when it has dealt with the failure itself (a refusal, say).
    using FailureHandler = std::function<bool(const std::exception&)>;
    // Moves the focus to Past (so the field that had it is validated), shows "Copying ..."
    // and holds the busy state while copy runs, then closes as written. A failure is reported
    // (unless failed deals with it), the status line is emptied, the focus returns to the
    // first field and the dialog stays open.
    void copyAndClose(const std::function<void()>& copy, const FailureHandler& failed = {});

    void showEvent(QShowEvent* event) override;

  private:
    explicit ModalDialog(QWidget* parent);

    db::Connection* connection_ = nullptr;
    bool written_ = false;
    bool centred_ = false;
    controls::VoTipka* gumb_[2] = {};
    controls::VoStatusLine* statusLine_ = nullptr;
    controls::VoFrame* podlaga_ = nullptr;
    QLineEdit* past_ = nullptr;
    DialogKeys* keys_ = nullptr;
    QPointer<QWidget> firstField_;
};

}  // namespace dd::shell
