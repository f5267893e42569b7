/*
 * Builds the window shell that small modal dialogs derive from and runs their actions. The public
 * shapes all pass through one private constructor, and clicks on the two keys end in the virtual
 * Press() and Cancel(). A derived Press() hands its work to settle(), act() or copyAndClose(),
 * which turn an outcome or an exception into a status line text, a message or a closed dialog. The
 * flag written_ is set just before such a close, so the caller can tell a write from a plain
 * accept once the dialog is gone.
 */
#include "shell/ModalDialog.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>

#include "controls/Appearance.h"
#include "controls/VoFrame.h"
#include "controls/VoLabel.h"
#include "controls/VoStatusLine.h"
#include "controls/VoText.h"
#include "controls/VoTipka.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/Tables.h"
#include "platform/gui/FixedDialogFrame.h"
#include "platform/gui/Twips.h"
#include "shell/DialogKeys.h"
#include "shell/Guarded.h"
#include "shell/WindowHelpers.h"

namespace dd::shell {
namespace {

const char* const kTextCopying = "Copying ...";
constexpr int kDialogColour = 7;
constexpr int kKeyWidth = 975;
constexpr int kKeyHeight = 570;
constexpr int kBelowMainWindow = 3200;
constexpr int kRightOfMainWindow = 3000;
// The margin a frame keeps right of its fields, and the room a line edit keeps beside its
// text (two pixels on either side).
constexpr int kFieldMarginTwips = 120;
constexpr int kLineEditTextMargins = 4;

}  // namespace

// Common start of every shape: without a parent the dialog belongs to the main window. It creates
// no controls, so the delegating constructor must make the keys and the status line before other
// methods use them.
ModalDialog::ModalDialog(QWidget* parent)
    : QDialog(parent ? parent : ui::MainWindow()) {
    gui::UseFixedDialogFrame(this);
    setModal(true);
}

ModalDialog::ModalDialog(QWidget* parent, db::Connection& conn, const QString& name,
                         const QString& title, int actionKey)
    : ModalDialog(parent) {
    // Only the address is kept, so the connection must outlive the dialog. The other shapes leave
    // the pointer null.
    connection_ = &conn;
    centred_ = true;
    setObjectName(name);
    setWindowTitle(title);
    gumb_[0] = new controls::VoTipka(this);
    gumb_[1] = new controls::VoTipka(this);
    statusLine_ = new controls::VoStatusLine(this);
    past_ = new QLineEdit(this);
    const int keys[2] = {actionKey, core::kButtonCancelEsc};
    for (int i = 0; i < 2; ++i) {
        gumb_[i]->setObjectName(QStringLiteral("Gumb%1").arg(i));
        gumb_[i]->SetNormalButton(keys[i]);
    }
    // Press() is pure virtual here, but the lambda calls it at click time, when the derived object
    // is complete, so the derived version runs.
    connect(gumb_[0], &controls::VoTipka::Click, this, [this](bool&) { Press(); });
    connect(gumb_[1], &controls::VoTipka::Click, this, [this](bool&) { Cancel(); });
    statusLine_->setObjectName(QStringLiteral("StatusLine"));
    statusLine_->setDataChangedShown(false);
    past_->setObjectName(QStringLiteral("Past"));
    past_->setReadOnly(true);
    // Past stands outside the visible area instead of being hidden, because Qt gives the focus
    // only to a visible widget and copyAndClose() needs to focus it.
    past_->setGeometry(-2000, 0, 10, 10);
    keys_ = new DialogKeys(this, {gumb_[0], gumb_[1]});
}

ModalDialog::ModalDialog(QWidget* parent, const QString& name, const QString& title, int widthTwips,
                         int heightTwips)
    : ModalDialog(parent) {
    setObjectName(name);
    setWindowTitle(title);
    gumb_[0] = new controls::VoTipka(this);
    gumb_[1] = new controls::VoTipka(this);
    statusLine_ = new controls::VoStatusLine(this);
    controls::SetBackground(this, controls::GetColour(kDialogColour));
    setFixedSize(gui::twipsToPixels(widthTwips), gui::twipsToPixels(heightTwips));
    statusLine_->setObjectName(QStringLiteral("StatusLine"));
    statusLine_->setDataChangedShown(false);
    gumb_[0]->setObjectName(QStringLiteral("Gumb0"));
    gumb_[1]->setObjectName(QStringLiteral("Gumb1"));
    connect(gumb_[0], &controls::VoTipka::Click, this, [this](bool&) { Press(); });
    connect(gumb_[1], &controls::VoTipka::Click, this, [this](bool&) { Cancel(); });
    keys_ = new DialogKeys(this, {gumb_[0], gumb_[1]});
}

ModalDialog::ModalDialog(const char* name, const QString& caption, int widthTwips, int heightTwips,
                         QWidget* parent)
    : ModalDialog(parent, QString::fromLatin1(name), caption, widthTwips, heightTwips) {
    podlaga_ = new controls::VoFrame(this);
    podlaga_->lower();  // beneath the keys and the status line
    podlaga_->setObjectName(QStringLiteral("Podlaga"));
    podlaga_->setFrameType(controls::VoFrame::kClassic);
    // The position is taken once, at construction, and does not follow the main window later. At
    // 15 twips per pixel the offset is 200 pixels right and 213 down. Without a main window the
    // placement is left to Qt.
    if (QWidget* main = ui::MainWindow()) {
        move(main->pos() +
             QPoint(gui::twipsToPixels(kRightOfMainWindow), gui::twipsToPixels(kBelowMainWindow)));
    }
}

void ModalDialog::leaveEnterToFields() {
    keys_->leaveEnterToFields();
}

QString ModalDialog::StatusText() const {
    return statusLine_->textBox(0)->Caption().trimmed();
}

// A dialog built without a connection of its own falls back to the project's at each call.
db::Connection& ModalDialog::connection() const {
    return connection_ ? *connection_ : core::ProjectConnection();
}

void ModalDialog::place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(gui::twipsToPixels(left), gui::twipsToPixels(top), gui::twipsToPixels(width),
                   gui::twipsToPixels(height));
}

void ModalDialog::placeFrame(int left, int top, int width, int height, const QString& caption,
                             int fontType) {
    place(podlaga_, left, top, width, height);
    podlaga_->setCaption(caption);
    podlaga_->setFont(controls::FontOfType(fontType));
}

controls::VoText* ModalDialog::addField(const char* name, int left, int top, int width,
                                        int height) {
    // The frame is the parent, so it owns the field and the coordinates count from its corner.
    // Only the framed shape creates podlaga_, so the builders that use it belong to that shape.
    auto* field = new controls::VoText(podlaga_);
    field->setObjectName(QString::fromLatin1(name));
    field->setShowChange(false);
    place(field, left, top, width, height);
    return field;
}

QLabel* ModalDialog::addLabel(const QString& caption, int left, int top, int width, int height) {
    auto* label = new QLabel(podlaga_);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::SetFontCaption(label, caption, core::kFontLabel);
    place(label, left, top, width, height);
    return label;
}

void ModalDialog::placeKeys(int firstKey, int left0, int left1, int top, int secondKey) {
    gumb_[0]->SetNormalButton(firstKey);
    gumb_[1]->SetNormalButton(secondKey);
    place(gumb_[0], left0, top, kKeyWidth, kKeyHeight);
    place(gumb_[1], left1, top, kKeyWidth, kKeyHeight);
}

void ModalDialog::placeStatusLine(int left, int top, int width, int height) {
    place(statusLine_, left, top, width, height);
}

// Works in pixels. With a box of 100, a text of 120 and no text margins, 124 are needed, so the
// field grows by 24. If it then ends at 170 and the margin is 8, a frame of 160 is 18 short, and
// the frame, status line and dialog grow by 18 while both keys move right by 18. A field that
// still fits leaves all of these alone.
void ModalDialog::widenToShow(controls::VoText* field) {
    // A field not yet shown lays its box out when it is: it does so now, so that the box's
    // width is the one it will show.
    QResizeEvent laidOut(field->size(), field->size());
    QCoreApplication::sendEvent(field, &laidOut);
    const QLineEdit* box = field->textBox();
    const QMargins margins = box->textMargins();
    const int needed = QFontMetrics(box->font()).horizontalAdvance(box->text()) + margins.left() +
                       margins.right() + kLineEditTextMargins;
    const int more = needed - box->width();
    if (more <= 0) return;
    field->resize(field->width() + more, field->height());
    // QRect::right() is left + width - 1, hence the + 1 to get the true edge.
    const int over =
        field->geometry().right() + 1 + gui::twipsToPixels(kFieldMarginTwips) - podlaga_->width();
    if (over <= 0) return;
    podlaga_->resize(podlaga_->width() + over, podlaga_->height());
    for (controls::VoTipka* key : gumb_) key->move(key->x() + over, key->y());
    statusLine_->resize(statusLine_->width() + over, statusLine_->height());
    // The window's minimum and maximum size are equal, so a plain resize() could not widen it.
    setFixedSize(width() + over, height());
}

void ModalDialog::setActionKey(int entry) {
    // The enabled state is read first and put back afterwards, so that changing the entry cannot
    // change whether the key may be pressed.
    const bool enabled = gumb_[0]->Enabled();
    gumb_[0]->SetNormalButton(entry);
    gumb_[0]->setEnabled(enabled);
}

void ModalDialog::warn(const QString& text) {
    statusLine_->setWarningText(text);
}

void ModalDialog::refuse(const QString& warning) {
    warn(warning);
    ui::SafeSetFocus(firstField_);
}

// Only exceptions derived from std::exception are caught here; others pass on to the caller.
bool ModalDialog::reported(const std::function<void()>& f) {
    try {
        f();
        return true;
    } catch (const std::exception& error) {
        statusLine_->setText(QString());
        core::ReportError(error);
        return false;
    }
}

bool ModalDialog::settle(const std::function<core::Outcome(bool)>& check, core::CommandId action) {
    core::Outcome outcome;
    // The question and both runs of check share one guard, so a throw in any of them ends settle()
    // with false. The question is asked at most once: the answer of check(true) is taken as final.
    const bool ran = reported([&] {
        outcome = check(false);
        if (outcome.kind != core::Outcome::Kind::Ask) return;
        outcome = core::ConfirmAction(outcome.text, outcome.extraLine, outcome.argument, action)
                      ? check(true)
                      : core::Outcome::declined();
    });
    // After a throw in the confirmed run, outcome still holds the earlier Ask, so it must not be
    // evaluated.
    if (!ran) return false;
    if (outcome.refused()) refuse(outcome.text);
    if (outcome.kind == core::Outcome::Kind::Failed)
        core::ShowMessage(core::kMsgCurrentError, outcome.text);
    return !outcome.keepsEditing();
}

void ModalDialog::act(const std::function<core::Outcome()>& action) {
    core::Outcome result;
    // The qualified name picks the free function; unqualified, the member of the same name would
    // be called, which also empties the status line. The busy state ends with the lambda, before
    // any message is shown.
    if (!shell::reported([&] {
            core::ScopedBusy busy;
            result = action();
        }))
        return;
    if (result.kind == core::Outcome::Kind::Failed) {
        core::ShowMessage(core::kMsgCurrentError, result.text);
        return;
    }
    // Any text keeps the dialog open, even when the outcome itself would let it close.
    if (result.keepsEditing() || !result.text.isEmpty()) {
        warn(result.text);
        return;
    }
    // An outcome with nothing to store closes the dialog as accepted too, but leaves written_
    // false.
    if (result.stored()) written_ = true;
    finish();
}

void ModalDialog::finish() {
    accept();
    core::DoEvents();
}

// Leaves written_ as it stands, so a write made earlier in the same showing is still reported.
void ModalDialog::Cancel() {
    reject();
    core::DoEvents();
}

void ModalDialog::copyAndClose(const std::function<void()>& copy, const FailureHandler& failed) {
    past_->setFocus();
    statusLine_->setText(QString::fromLatin1(kTextCopying));
    try {
        // Declared inside the try block, so unwinding ends the busy state before the handler below
        // runs and reports.
        core::ScopedBusy busy;
        copy();
    } catch (const std::exception& error) {
        statusLine_->setText(QString());
        // A handler that returns true also takes over the focus, since the return skips both the
        // report and the move to the first field.
        if (failed && failed(error)) return;
        core::ReportError(error);
        ui::SafeSetFocus(firstField_);
        return;
    }
    written_ = true;
    accept();
}

void ModalDialog::showEvent(QShowEvent* event) {
    if (centred_) ui::CenterOnMainWindow(this);
    QDialog::showEvent(event);
    // The pointer becomes null if the field is destroyed, and a dialog that named no first field
    // keeps Qt's own choice of focus.
    if (firstField_) ui::SafeSetFocus(firstField_);
}

}  // namespace dd::shell
