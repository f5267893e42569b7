/*
 * Runs a copy in two guarded stages, the check in settle() and the work in copyAndClose(), and
 * keeps the dialog open when either throws a std::exception. A derived class goes on to the second
 * stage only when the first returns true. Both write to the one status line and send the focus
 * back to firstField_, which is a QPointer and so turns null if that field is destroyed. copied_
 * becomes true only after the copy has returned without throwing.
 */
#include "shell/CopyDialog.h"

#include <QLineEdit>

#include "controls/VoStatusLine.h"
#include "controls/VoTipka.h"
#include "core/MGlavni.h"
#include "core/Tables.h"
#include "platform/gui/Twips.h"
#include "shell/DialogKeys.h"
#include "shell/WindowHelpers.h"

namespace dd::shell {
namespace {
const char* const kTextCopying = "Copying ...";
}

CopyDialog::CopyDialog(QWidget* parent, db::Connection& conn, const QString& name,
                       const QString& title, int copyKey)
    : QDialog(parent ? parent : ui::MainWindow(),
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      connection_(conn),
      gumb_{new controls::VoTipka(this), new controls::VoTipka(this)},
      statusLine_(new controls::VoStatusLine(this)),
      past_(new QLineEdit(this)) {
    setObjectName(name);
    setWindowTitle(title);
    setModal(true);
    const int keys[2] = {copyKey, core::kButtonCancelEsc};
    for (int i = 0; i < 2; ++i) {
        gumb_[i]->setObjectName(QStringLiteral("Gumb%1").arg(i));
        gumb_[i]->SetNormalButton(keys[i]);
    }
    connect(gumb_[0], &controls::VoTipka::Click, this, [this](bool&) { CopyClicked(); });
    connect(gumb_[1], &controls::VoTipka::Click, this, [this](bool&) { CancelClicked(); });
    statusLine_->setObjectName(QStringLiteral("StatusLine"));
    statusLine_->setDataChangedShown(false);
    past_->setObjectName(QStringLiteral("Past"));
    past_->setReadOnly(true);
    // Qt gives the focus only to visible widgets, so this one is moved outside the dialog's left
    // edge and not hidden.
    past_->setGeometry(-2000, 0, 10, 10);
    new DialogKeys(this, {gumb_[0], gumb_[1]});
}

void CopyDialog::CancelClicked() {
    reject();
}

void CopyDialog::place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(gui::twipsToPixels(left), gui::twipsToPixels(top), gui::twipsToPixels(width),
                   gui::twipsToPixels(height));
}

void CopyDialog::refuse(const QString& warning) {
    statusLine_->setWarningText(warning);
    ui::SafeSetFocus(firstField_);
}

bool CopyDialog::reported(const std::function<void()>& f) {
    try {
        f();
        return true;
    } catch (const std::exception& error) {
        statusLine_->setText(QString());
        core::ReportError(error);
        return false;
    }
}

// check(false) runs first. On Ask, a yes runs check(true) and takes its outcome, a no becomes
// declined(). Both passes and the question run inside reported(), so a throw in any of them ends
// in false.
bool CopyDialog::settle(const std::function<core::Outcome(bool)>& check, core::CommandId action) {
    core::Outcome outcome;
    const bool ran = reported([&] {
        outcome = check(false);
        if (outcome.kind != core::Outcome::Kind::Ask) return;
        outcome = core::ConfirmAction(outcome.text, outcome.extraLine, outcome.argument, action)
                      ? check(true)
                      : core::Outcome::declined();
    });
    if (!ran) return false;
    if (outcome.refused()) refuse(outcome.text);
    if (outcome.kind == core::Outcome::Kind::Failed)
        core::ShowMessage(core::kMsgCurrentError, outcome.text);
    return !outcome.keepsEditing();
}

void CopyDialog::copyAndClose(const std::function<void()>& copy, const FailureHandler& failed) {
    // The focus moves first, so whatever leaving the field writes on the status line comes before
    // the progress text.
    past_->setFocus();
    statusLine_->setText(QString::fromLatin1(kTextCopying));
    try {
        // Unwinding ends the busy state before the catch block runs, so no report is shown under
        // it.
        core::ScopedBusy busy;
        copy();
    } catch (const std::exception& error) {
        statusLine_->setText(QString());
        if (failed && failed(error)) return;
        core::ReportError(error);
        ui::SafeSetFocus(firstField_);
        return;
    }
    // Set before accept(), so code that runs on the closing already reads the copy as made.
    copied_ = true;
    accept();
}

void CopyDialog::showEvent(QShowEvent* event) {
    ui::CenterOnMainWindow(this);
    QDialog::showEvent(event);
    ui::SafeSetFocus(firstField_);
}

}  // namespace dd::shell
