/*
 * Wraps a QLineEdit so that its key, focus and mouse events pass through eventFilter first. A key
 * press becomes a character code in typedChar, is refused or changed by filterChar, offered to the
 * host through KeyPress and then inserted by typeChar; the insertion returns through
 * onTextChanged, which reports Change. validatedText_ holds the text last accepted, set by code or
 * found on entry, and leaving the field runs Validate only when the text differs from it.
 * setByCode_ keeps text set by the program from being reported as typing.
 */
#include "controls/VoText.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QTimer>

#include "controls/Appearance.h"
#include "controls/FocusChain.h"
#include "core/MGlavni.h"
#include "core/Tables.h"
#include "platform/db/Recordset.h"
#include "platform/gui/MSistFun.h"

namespace dd::controls {
namespace {

constexpr int kBackspace = 8;
constexpr int kDateWidth = 10;

// A character whose other case is longer than one character stays as it is: the German sharp s
// would become two letters.
QChar toUpperChar(QChar c) {
    const QString s = QLocale().toUpper(QString(c));
    return s.size() == 1 ? s[0] : c;
}
QChar toLowerChar(QChar c) {
    const QString s = QLocale().toLower(QString(c));
    return s.size() == 1 ? s[0] : c;
}
bool isDigit(int code) {
    return code >= '0' && code <= '9';
}

constexpr int kAltKey = -1;

// The typed character of a key press as the desktop gives it: Backspace as 8, Ctrl with a
// letter as its control character (Ctrl+V 22), Ctrl+Alt (AltGr) as the character it types.
// 0 for a key that types nothing; kAltKey for Alt with a character, which types nothing
// either but must not reach the text box, which would insert it past the filter.
int typedChar(const QKeyEvent* key) {
    // Tested before the modifiers, so Backspace held with Ctrl or Alt also gives 8.
    if (key->key() == Qt::Key_Backspace) return kBackspace;
    // Shift is masked out, so Ctrl+Shift+V gives the same 22 as Ctrl+V.
    const auto modifiers = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier);
    if (modifiers == Qt::ControlModifier) {
        if (key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z) return key->key() - Qt::Key_A + 1;
        return 0;
    }
    const QString text = key->text();
    // Home and the arrow keys carry no text and Delete carries 127; all give 0, which leaves them
    // to the text box.
    if (text.size() != 1 || text[0].unicode() < 32 || text[0].unicode() == 127) return 0;
    if (modifiers == Qt::AltModifier) return kAltKey;
    return text[0].unicode();
}

}  // namespace

VoText::VoText(QWidget* parent)
    : QWidget(parent), frame_(new QFrame(this)), textE_(new QLineEdit(this)) {
    frame_->setObjectName("Frame");
    frame_->setFrameShape(QFrame::Box);
    frame_->setLineWidth(1);
    frame_->setAutoFillBackground(true);
    textE_->setObjectName("TextE");
    textE_->setFrame(false);
    textE_->raise();
    // Sends the text box's events to eventFilter before the box acts on them; the key filter and
    // the validation on leaving both hang on this.
    textE_->installEventFilter(this);
    // Focus given to the field lands in the text box, which is why focus events are handled in the
    // filter and not in the field's own handlers.
    setFocusProxy(textE_);
    setFocusPolicy(Qt::StrongFocus);
    connect(textE_, &QLineEdit::textChanged, this, &VoText::onTextChanged);
    // Has to come before resize below, since lineHeight_ is 0 until a font has been measured.
    setFontType(0);
    applyBackground(core::kColourEditable);
    resize(120, lineHeight_ + 10);
}

// --- text and selection -------------------------------------------------------------------

QString VoText::Text() const {
    return textE_->text();
}

void VoText::setText(const QString& text) {
    setByCode_ = true;
    textE_->setText(text);
    setByCode_ = false;
    // Text set by the program counts as accepted, without passing through Validate.
    validatedText_ = text;
    // The text box leaves its caret after the last character and scrolls a text longer than
    // the field to show it: a field the planner is not in shows the start of what it holds.
    if (hasFocus_)
        selectOnEntry();
    else
        textE_->setCursorPosition(0);
}

// Leaves setByCode_ false, so onTextChanged treats the change as the planner's own.
void VoText::setTextAsTyping(const QString& text) {
    textE_->setText(text);
}

int VoText::SelStart() const {
    return caret();
}

void VoText::setSelStart(int position) {
    textE_->setCursorPosition(position);
}

int VoText::SelLength() const {
    return textE_->selectedText().size();
}

void VoText::setSelLength(int length) {
    // A length below 1 leaves the selection as it is. Otherwise the selection runs from caret(),
    // so the start has to be set before the length.
    if (length < 1) return;
    textE_->setSelection(caret(), length);
}

// With a selection this is its start, not the cursor, which may stand at its end. When a whole
// text is selected the position is 0, so the key that replaces it is filtered as a first
// character.
int VoText::caret() const {
    return textE_->hasSelectedText() ? textE_->selectionStart() : textE_->cursorPosition();
}

int VoText::MaxLength() const {
    return textE_->maxLength();
}

void VoText::selectOnEntry() {
    if (Locked()) return;
    // Modes 1 and 2 act alike here; with any other mode the caret stays where it is.
    if (selectOnEntry_ == 1 || selectOnEntry_ == 2) textE_->selectAll();
}

// --- locking and look ---------------------------------------------------------------------

bool VoText::Locked() const {
    return textE_->isReadOnly();
}

void VoText::setLocked(bool locked) {
    // A display-only field cannot be unlocked; setDisplayOnly(false) must come first, and it does
    // not unlock the field by itself.
    if (!locked && displayOnly_) return;
    textE_->setReadOnly(locked);
    if (locked) {
        applyBackground(displayOnly_ ? core::kColourControlBack : core::kColourLocked);
        textE_->deselect();
        textE_->setCursorPosition(0);
    } else {
        applyBackground(core::kColourEditable);
    }
    // Locking also disables the widget, which is why applyBackground sets the colours of the
    // Disabled group too.
    setEnabled(!locked);
}

void VoText::setDisplayOnly(bool on) {
    // Set before setLocked, which picks the background colour by this flag.
    displayOnly_ = on;
    if (on) setLocked(true);
}

void VoText::applyBackground(int colourType) {
    backColourType_ = colourType;
    const QColor colour = GetColour(colourType);
    // The text box paints its background from Base and the frame from Window, so both roles get
    // the colour and the two look like one field.
    for (QWidget* w : {static_cast<QWidget*>(textE_), static_cast<QWidget*>(frame_)}) {
        QPalette palette = w->palette();
        const QColor text = palette.color(QPalette::Active, QPalette::Text);
        for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            palette.setColor(group, QPalette::Base, colour);
            palette.setColor(group, QPalette::Window, colour);
            // A locked field keeps its text readable.
            palette.setColor(group, QPalette::Text, text);
        }
        w->setPalette(palette);
    }
}

void VoText::setFontType(int type) {
    fontType_ = type;
    const QFont font = FontOfType(type);
    textE_->setFont(font);
    setFont(font);
    const QFontMetrics metrics(font);
    lineHeight_ = metrics.height();
    charWidth_ = metrics.horizontalAdvance('m');
    // A new font does not resize the field, so the layout is redone by hand with the new line
    // height. resizeEvent therefore must not touch its event argument.
    resizeEvent(nullptr);
}

// --- sizing from a column ---------------------------------------------------------------

void VoText::setWidthInChar(int chars) {
    applyWidthRule(chars);
}

// With charWidth_ 9, ten characters give 102 pixels, of which resizeEvent leaves the text box 92.
// The width is not worked out again when the font changes, so the font type should be set first.
void VoText::applyWidthRule(int chars) {
    textE_->setMaxLength(chars);
    resize(chars * charWidth_ + 12, height());
}

void VoText::setOnlyNumeric(bool on) {
    digitsOnly_ = on;
    // Remembers that the filter was chosen by code, even when it was switched off, so that
    // setDataSource does not replace it by the column's type.
    digitsOnlySet_ = true;
}

// Splits a descriptor at its first colon: "Code: 12x" gives the column Code and the length 12.
// Without a colon, or without digits after it, the length is 0.
void VoText::setDataField(const QString& descriptor) {
    const int colon = descriptor.indexOf(':');
    dataField_ = colon < 0 ? descriptor : descriptor.left(colon);
    explicitLength_ = 0;
    if (colon >= 0) {
        const QString rest = descriptor.mid(colon + 1).trimmed();
        int digits = 0;
        while (digits < rest.size() && rest[digits].isDigit()) ++digits;
        explicitLength_ = rest.left(digits).toInt();
    }
    // The number in the descriptor is the fallback: a column found in an open recordset replaces
    // it with its defined size, and a result of 0 leaves the width alone.
    int length = explicitLength_;
    if (dataSource_ && dataSource_->isOpen() && dataSource_->hasField(dataField_))
        length = dataSource_->field(dataField_).definedSize();
    if (length > 0) applyWidthRule(length);
}

void VoText::setDataSource(db::Recordset* recordset) {
    // The pointer is kept but not owned, and setDataField reads through it later, so the recordset
    // must outlive the field or be replaced by null.
    dataSource_ = recordset;
    // Sizing needs the column's name, so setDataField has to be called before this with a
    // recordset that is already open.
    if (!recordset || !recordset->isOpen() || dataField_.isEmpty() ||
        !recordset->hasField(dataField_))
        return;
    const db::FieldInfo info = recordset->field(dataField_).info;
    if (info.type == db::FieldType::Date) {
        // A date column gets a fixed ten characters, whatever size it declares or the descriptor
        // gives.
        applyWidthRule(kDateWidth);
    } else {
        const int length = explicitLength_ > 0 ? explicitLength_ : info.definedSize;
        if (length > 0) applyWidthRule(length);
    }
    // The layer knows one small integer type; Jet's one-byte column reads as it.
    if (!digitsOnlySet_) digitsOnly_ = info.type == db::FieldType::SmallInt;
}

// --- typing -------------------------------------------------------------------------------

int VoText::filterChar(int code, bool& raise) const {
    raise = true;
    const QString text = textE_->text();
    const int position = caret();
    if (code == ' ' && text.isEmpty()) return 0;
    if (code == '$' && !allowD_) return 0;
    // Stands before the digit test, so a leading dot becomes $ even in a digits-only field. This
    // is the one case that skips KeyPress.
    if (code == '.' && position == 0 && allowD_) {
        raise = false;
        return '$';
    }
    // Codes below 32 pass this test, so that Backspace and the Ctrl keys reach the case rules
    // below.
    if (digitsOnly_ && code >= 32 && !isDigit(code)) return 0;
    const QChar c(code);
    switch (forceCase_) {
        case kUpper:
            return toUpperChar(c).unicode();
        case kLower:
            return toLowerChar(c).unicode();
        case kWordCapitals:
            // After "ana " the position is 4 and the character before it a blank, so m becomes M;
            // inside a word A becomes a. Testing position 0 first keeps the index from going below
            // zero.
            if (position == 0 || text.at(position - 1) == ' ') return toUpperChar(c).unicode();
            return toLowerChar(c).unicode();
        case kDigits:
            return isDigit(code) ? code : 0;
        case kFirstCapital:
            return position == 0 ? toUpperChar(c).unicode() : code;
        default:
            return code;
    }
}

// Returns true when the key is dealt with and must not reach the text box; a refused character is
// dealt with too.
bool VoText::typeChar(int code) {
    bool raise = true;
    int result = filterChar(code, raise);
    // The handler gets the code by reference: it may put another character in its place or set 0
    // to refuse it.
    if (result != 0 && raise) Q_EMIT KeyPress(result);
    if (result == 0) return true;
    if (result == kBackspace) {
        textE_->backspace();
        return true;
    }
    // Any other control character the filter let through is the text box's own key (paste,
    // copy and the like).
    if (result < 32) return false;
    // Replaces the selection, if there is one, and keeps to the maximum length as typing in the
    // box would.
    textE_->insert(QString(QChar(result)));
    return true;
}

void VoText::onTextChanged() {
    if (setByCode_ || Locked()) return;
    // A change made while another control is the active one is not reported as typing.
    if (ActiveControl() != this) return;
    Q_EMIT Change();
    if (showChange_) dd::core::SetCommandBarDataChanged();
}

// --- validation ---------------------------------------------------------------------------

void VoText::Validate(bool& cancel) {
    // A locked field is left as it is and cancel is not touched, so the caller must set cancel to
    // false beforehand.
    if (Locked()) return;
    dd::core::ClearStatusText();
    QString text = textE_->text();
    // With a leading A the text 12 becomes A12, while A12 stays; an empty text gets no prefix.
    if (!text.isEmpty() && !text.startsWith(leadingChar_)) text = leadingChar_ + text;
    int end = text.size();
    while (end > 0 && text[end - 1] == ' ') --end;
    // Trailing blanks go, so "12  " becomes "12", but a text of blanks alone shrinks to a single
    // blank and not to an empty text.
    text = end == 0 && !text.isEmpty() ? QString(" ") : text.left(end);
    if (text != textE_->text()) setTextAsTyping(text);
    Q_EMIT Validating(cancel);
    // Read back from the box, because a handler of Validating may have changed the text. After a
    // cancel the old value stays, so leaving the field with a differing text validates again.
    if (!cancel) validatedText_ = textE_->text();
}

// --- events of the text box ---------------------------------------------------------------

bool VoText::eventFilter(QObject* watched, QEvent* event) {
    if (watched != textE_) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            int code = KeyCodeOf(key);
            if (code == gui::kVkTab && !Tag().isEmpty()) return TabThroughChain(this, key);
            // Tab and arrow handling comes before the lock test, so it also works from a locked
            // field.
            if (code && HandleArrowKeys(code, ShiftMaskOf(key->modifiers().toInt()), this))
                return true;
            if (Locked()) return false;
            const int c = typedChar(key);
            if (c == kAltKey) return true;
            return c ? typeChar(c) : false;
        }
        case QEvent::KeyRelease: {
            if (Locked()) return false;
            auto* key = static_cast<QKeyEvent*>(event);
            int code = KeyCodeOf(key);
            int shift = ShiftMaskOf(key->modifiers().toInt());
            // The handler receives local copies; what it writes into them does not change the
            // event, which goes on to the text box.
            Q_EMIT KeyUp(code, shift);
            return false;
        }
        case QEvent::FocusIn:
            hasFocus_ = true;
            validatedText_ = textE_->text();
            selectOnEntry();
            // A mouse press places the caret after the focus arrived: select again then. Only
            // then: a key typed ahead of a field that the keys opened would be selected and
            // overwritten by the next one.
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
                QTimer::singleShot(0, this, [this] {
                    // By the time this runs the focus may have moved on or a key may have changed
                    // the text; in either case the selection is left alone.
                    if (hasFocus_ && textE_->text() == validatedText_) selectOnEntry();
                });
            return false;
        case QEvent::FocusOut: {
            hasFocus_ = false;
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // Moving to another window or opening a popup does not count as leaving the field:
            // nothing is validated and LostFocus is not emitted.
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
                return false;
            // A text that the chain has just passed through Validate equals validatedText_, so it
            // is not checked twice.
            if (!Locked() && textE_->text() != validatedText_) {
                bool cancel = false;
                Validate(cancel);
                if (cancel) {
                    // Put off until the event loop runs again, because the focus change in
                    // progress would otherwise still complete after the call. LostFocus is not
                    // emitted, as the field takes the focus back.
                    QTimer::singleShot(0, textE_, [this] { textE_->setFocus(); });
                    return false;
                }
            }
            Q_EMIT LostFocus();
            return false;
        }
        case QEvent::MouseButtonRelease:
            Q_EMIT Click();
            return false;
        case QEvent::MouseButtonDblClick:
            Q_EMIT DblClick();
            return false;
        default:
            return false;
    }
}

void VoText::resizeEvent(QResizeEvent*) {
    const int W = width(), H = height(), h = lineHeight_;
    // With a line of 16 in a height of 26 the text starts at 5 and the frame at 1 with a height of
    // 24. In a height of 20 the frame would stick out, so it is held to 0 and 20.
    const int d = H - h;
    frame_->setGeometry(0, std::max(0, d / 2 - 4), W, h + 8 > H ? H : h + 8);
    textE_->setGeometry(6, d / 2, W - 10, h);
}

}  // namespace dd::controls
