/*
 * Wraps one inner text-and-list control so that a page deals with a single widget: calls go
 * inward, signals come back out unchanged. What it adds itself is the lock, which also disables
 * the widget, the routing of keys the inner control offers through KeyDown, and the closing of an
 * open list when the text box loses the focus. The row source must stay valid while set, since
 * only its pointer is kept here.
 */
#include "controls/VoComboBox.h"

#include <QFocusEvent>
#include <QLineEdit>

#include "controls/VoCBText.h"
#include "core/MBaza.h"
#include "platform/db/Recordset.h"
#include "platform/gui/MSistFun.h"

namespace dd::controls {

VoComboBox::VoComboBox(QWidget* parent) : QWidget(parent), textE_(new VoCBText(this)) {
    textE_->setObjectName("TextE");
    setFocusProxy(textE_);
    setFocusPolicy(Qt::StrongFocus);
    // The text box receives the focus events, not this widget, so the filter has to sit there.
    textE_->textBox()->installEventFilter(this);
    connect(textE_, &VoCBText::OnDataChange, this, &VoComboBox::OnDataChange);
    connect(textE_, &VoCBText::Change, this, &VoComboBox::Change);
    connect(textE_, &VoCBText::SoftChange, this, &VoComboBox::SoftChange);
    connect(textE_, &VoCBText::Validating, this, &VoComboBox::Validating);
    connect(textE_, &VoCBText::NiListeClick, this, &VoComboBox::NiListeClick);
    connect(textE_, &VoCBText::test, this, &VoComboBox::test);
    // The arguments are references: writing done answers the inner control, and the early return
    // for Tab leaves it as it came in.
    connect(textE_, &VoCBText::KeyDown, this, [this](int& keyCode, int& shift, bool& done) {
        // Outside a chain Tab has no neighbour to go to here: the window's tab order moves on.
        if (keyCode == gui::kVkTab && Tag().isEmpty()) return;
        done = HandleControlKey(keyCode, shift, ActiveControl(), textE_->ListDropped());
    });
    // The initial value of locked_ alone would leave both widgets enabled; this call brings them
    // in line with it.
    setLocked(true);
}

// The width follows the inner control only when there are records; otherwise the old width stays.
// The height is kept.
void VoComboBox::setRowSource(db::Recordset* recordset) {
    rowSource_ = recordset;
    textE_->setRowSource(recordset);
    if (core::HasRecords(recordset)) resize(textE_->ControlWidth(), height());
}

void VoComboBox::setListFields(const QString& fields) {
    textE_->setListFields(fields);
}
void VoComboBox::setIdField(const QString& field) {
    textE_->setIdField(field);
}
QString VoComboBox::Text() const {
    return textE_->Text();
}
void VoComboBox::setText(const QString& text) {
    textE_->setText(text);
}
int VoComboBox::ListIndex() const {
    return textE_->ListIndex();
}
void VoComboBox::setListIndex(int index) {
    textE_->setListIndex(index);
}
bool VoComboBox::ListDropped() const {
    return textE_->ListDropped();
}
bool VoComboBox::ShowDataChanged() const {
    return textE_->ShowDataChanged;
}
void VoComboBox::setShowDataChanged(bool on) {
    textE_->ShowDataChanged = on;
}

void VoComboBox::setLocked(bool locked) {
    locked_ = locked;
    textE_->setLocked(locked);
    setEnabled(!locked);
}

// The inner font has to be set first, because the outer one is copied from it.
void VoComboBox::setFontType(int type) {
    fontType_ = type;
    textE_->setFontType(type);
    setFont(textE_->font());
}

void VoComboBox::Validate(bool& cancel) {
    textE_->TextE_Validate(cancel);
}

void VoComboBox::ProcessKeyDown(int& keyCode, int shift) {
    textE_->ProcessKeyDown(keyCode, shift);
}

void VoComboBox::AcceptDropDown() {
    if (textE_->ListDropped()) textE_->ProcessDropClick(false);
}

void VoComboBox::resizeEvent(QResizeEvent*) {
    textE_->setGeometry(0, 0, width(), height());
}

// Leaving the field closes the list without accepting the highlighted row (but for a typed
// text that begins one row only). A floating list does not take the focus, so a window change
// while it floats leaves it open.
bool VoComboBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == textE_->textBox() && event->type() == QEvent::FocusOut &&
        textE_->ListDropped()) {
        // The cast is valid only after the type test above. A popup, such as a context menu,
        // borrows the focus for a while and so leaves the list open too.
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            textE_->CloseListOnLeaving();
    }
    // The base filter returns false, so the text box still handles its own focus-out.
    return QWidget::eventFilter(watched, event);
}

}  // namespace dd::controls
