/*
 * Builds the common body of a modal dialog and carries a press of its action key through to the
 * end. Clicks and keyboard keys lead to the same two methods: Press, which a subclass supplies,
 * and Preklici. act runs the subclass's work and turns its result either into a warning that
 * leaves the dialog open or into a close through finish. written_ outlives the closing, which lets
 * RunDialog return it once exec has ended.
 */
#include "calendar/ui/CalendarDialog.h"

#include <QLabel>

#include "controls/Appearance.h"
#include "controls/DialogKeys.h"
#include "controls/VoFrame.h"
#include "controls/VoLabel.h"
#include "controls/VoStatusLine.h"
#include "controls/VoText.h"
#include "controls/VoTipka.h"
#include "core/MGlavni.h"
#include "core/Tables.h"
#include "platform/gui/Twips.h"
#include "shell/Guarded.h"
#include "shell/WindowHelpers.h"

namespace dd::calendar::ui {
namespace {

constexpr int kDialogColour = 7;
// Sizes and distances here are in twips, 1/1440 inch; at 96 dots per inch 975 twips would be 65
// pixels.
constexpr int kKeyWidth = 975;
constexpr int kKeyHeight = 570;
constexpr int kBelowMainWindow = 3200;
constexpr int kRightOfMainWindow = 3000;

void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(gui::twipsToPixels(left), gui::twipsToPixels(top), gui::twipsToPixels(width),
                   gui::twipsToPixels(height));
}

}  // namespace

CalendarDialog::CalendarDialog(const char* name, const QString& caption, int widthTwips,
                               int heightTwips, QWidget* parent)
    : QDialog(parent ? parent : shell::ui::MainWindow(),
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      podlaga_(new controls::VoFrame(this)),
      gumb_{new controls::VoTipka(this), new controls::VoTipka(this)},
      statusLine_(new controls::VoStatusLine(this)) {
    setObjectName(QString::fromLatin1(name));
    setWindowTitle(caption);
    setModal(true);
    controls::SetBackground(this, controls::GetColour(kDialogColour));
    setFixedSize(gui::twipsToPixels(widthTwips), gui::twipsToPixels(heightTwips));
    podlaga_->setObjectName(QStringLiteral("Podlaga"));
    podlaga_->setFrameType(controls::VoFrame::kClassic);
    statusLine_->setDataChangedShown(false);
    gumb_[0]->setObjectName(QStringLiteral("Gumb0"));
    gumb_[1]->setObjectName(QStringLiteral("Gumb1"));
    // Press is pure virtual here. The lambda calls it when the key is clicked, after the subclass
    // has been built, so the call reaches the subclass.
    connect(gumb_[0], &controls::VoTipka::Click, this, [this](bool&) { Press(); });
    connect(gumb_[1], &controls::VoTipka::Click, this, [this](bool&) { Preklici(); });
    // The index follows the order of the list passed in: 0 is Gumb(0), 1 is Gumb(1).
    keys_ = new controls::DialogKeys(this, {gumb_[0], gumb_[1]}, [this](int i) {
        if (i == 0)
            Press();
        else
            Preklici();
    });
    // With no main window the dialog is left where the window system puts it.
    if (QWidget* main = shell::ui::MainWindow()) {
        move(main->pos() +
             QPoint(gui::twipsToPixels(kRightOfMainWindow), gui::twipsToPixels(kBelowMainWindow)));
    }
}

QString CalendarDialog::StatusText() const {
    return statusLine_->textBox(0)->Caption().trimmed();
}

void CalendarDialog::placeFrame(int left, int top, int width, int height, const QString& caption,
                                int fontType) {
    Place(podlaga_, left, top, width, height);
    podlaga_->setCaption(caption);
    podlaga_->setFont(controls::FontOfType(fontType));
}

controls::VoText* CalendarDialog::addField(const char* name, int left, int top, int width,
                                           int height) {
    auto* field = new controls::VoText(podlaga_);
    field->setObjectName(QString::fromLatin1(name));
    field->setShowChange(false);
    Place(field, left, top, width, height);
    return field;
}

// The label is a child of the frame, which deletes it; the returned pointer is for changing it
// later.
QLabel* CalendarDialog::addLabel(const QString& caption, int left, int top, int width, int height) {
    auto* label = new QLabel(podlaga_);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    shell::ui::SetFontCaption(label, caption, core::kFontLabel);
    Place(label, left, top, width, height);
    return label;
}

// The two catalogue entries stand at the ends of the parameter list with the positions between
// them. Both keys share one top and one size, so left1 must be at least left0 + 975 to keep them
// apart.
void CalendarDialog::placeKeys(int firstKey, int left0, int left1, int top, int secondKey) {
    gumb_[0]->SetNormalButton(firstKey);
    gumb_[1]->SetNormalButton(secondKey);
    Place(gumb_[0], left0, top, kKeyWidth, kKeyHeight);
    Place(gumb_[1], left1, top, kKeyWidth, kKeyHeight);
}

void CalendarDialog::placeStatusLine(int left, int top, int width, int height) {
    Place(statusLine_, left, top, width, height);
}

void CalendarDialog::setActionKey(int entry) {
    // The enabled state is read before the entry changes and set again afterwards, so a disabled
    // key stays disabled under its new entry.
    const bool enabled = gumb_[0]->Enabled();
    gumb_[0]->SetNormalButton(entry);
    gumb_[0]->setEnabled(enabled);
}

void CalendarDialog::warn(const QString& text) {
    statusLine_->setWarningText(text);
}

void CalendarDialog::act(const std::function<ActionResult()>& action) {
    ActionResult result;
    // A failure has been reported by the time this returns false; leaving here keeps the dialog
    // open and written_ unchanged. busy ends with the inner block, before a warning is shown or
    // the dialog closes.
    if (!shell::reported([&] {
            core::ScopedBusy busy;
            result = action();
        }))
        return;
    switch (result.outcome) {
        case ActionOutcome::Refused:
        case ActionOutcome::Warned:
            warn(result.text);
            return;
        case ActionOutcome::Done:
            // Set before finish, because closing lets exec return and RunDialog then reads it.
            written_ = true;
            finish();
            return;
        case ActionOutcome::Nothing:
            // Closes like a completed action, but Written() stays false, so the caller sees that
            // no data changed.
            finish();
            return;
    }
}

void CalendarDialog::finish() {
    accept();
    core::DoEvents();
}

void CalendarDialog::Preklici() {
    reject();
    core::DoEvents();
}

// exec's own result would not do: finish accepts the dialog for Nothing as well as for Done. The
// caller keeps ownership of the dialog and can still read its fields afterwards.
bool RunDialog(CalendarDialog& dialog) {
    dialog.exec();
    return dialog.Written();
}

}  // namespace dd::calendar::ui
