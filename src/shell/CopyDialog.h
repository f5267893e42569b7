#pragma once
// The frame the copy dialogs share: a modal dialog with two keys (the copy key and Esc
// "Cancel"), its own status line, the hidden focus holder "Past", and the copy run with its
// busy state and its report of a failure.
//
// How a dialog uses it (FKopirajUrnik is the model: one field, one check, one copy):
// - derive, and pass the project's connection (the opening page's), the object name, the
//   title and the catalogue id of the copy key to the constructor; the checks and the copy
//   work on connection(); build the fields, place Gumb(0), Gumb(1) and StatusLine() with place(),
//   and name the field that takes the focus with setFirstField();
// - implement CopyClicked(): run the logic's check (a core::Outcome) through settle(): its
//   refusal shows on the dialog's status line with the focus on the first field, its question
//   is asked, a failure is reported; unless the check let the copy go on, return; then hand
//   the copy itself to copyAndClose();
// - copyAndClose() moves the focus to Past (so the field that had it is validated), shows
//   "Copying ..." and holds the busy state while the copy runs, then closes the dialog as
//   copied. A failure is reported (unless the handler passed with it deals with it), the
//   status line is emptied, the focus returns to the first field and the dialog stays open;
// - CancelClicked() closes without writing; override it only to do more.
// The keys of the two buttons click them and Enter moves to the next field (DialogKeys).
// The dialog's opening function reads Copied() after the modal showing.

#include <QDialog>
#include <QPointer>
#include <exception>
#include <functional>

#include "core/CommandIds.h"
#include "core/Outcome.h"

class QLineEdit;

namespace dd::db {
class Connection;
}

namespace dd::controls {
class VoStatusLine;
class VoTipka;
}  // namespace dd::controls

namespace dd::shell {

class CopyDialog : public QDialog {
    Q_OBJECT
  public:
    // True once the copy is made (the dialog then closes).
    bool Copied() const { return copied_; }
    // The copy key: checks, copies, closes; a refusal or a failure keeps the dialog open.
    virtual void CopyClicked() = 0;
    // Cancel (Esc): closes without writing.
    virtual void CancelClicked();

    controls::VoTipka* Gumb(int i) const { return gumb_[i]; }
    controls::VoStatusLine* StatusLine() const { return statusLine_; }
    // The project's connection the opening page handed in.
    db::Connection& connection() const { return connection_; }

  protected:
    // parent: the main window when null.
    CopyDialog(QWidget* parent, db::Connection& conn, const QString& name, const QString& title,
               int copyKey);

    void setFirstField(QWidget* field) { firstField_ = field; }
    // Places a control in twips of its parent.
    static void place(QWidget* w, int left, int top, int width, int height);
    // A refusal on the status line; the focus goes back to the first field.
    void refuse(const QString& warning);
    // Runs f; a failure empties the status line and is reported. False when f failed.
    bool reported(const std::function<void()>& f);
    // The answer of a check shown in the dialog: a refusal through refuse(), a question asked
    // with the action's key (the check runs again confirmed when the planner agrees), a
    // failure (returned or thrown) reported. True when the copy goes on.
    bool settle(const std::function<core::Outcome(bool confirmed)>& check,
                core::CommandId action = core::CommandId::Delete);
    // Returns true when it has dealt with the failure itself (a refusal, say).
    using FailureHandler = std::function<bool(const std::exception&)>;
    void copyAndClose(const std::function<void()>& copy, const FailureHandler& failed = {});

    void showEvent(QShowEvent* event) override;

  private:
    db::Connection& connection_;
    bool copied_ = false;
    controls::VoTipka* gumb_[2] = {};
    controls::VoStatusLine* statusLine_ = nullptr;
    QLineEdit* past_ = nullptr;
    QPointer<QWidget> firstField_;
};

}  // namespace dd::shell
