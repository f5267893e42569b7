// The text field: its key filter, normalisation on validation, locking, width from a column
// and the change mark, typed with real key events.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "controls/VoComndBar.h"
#include "controls/VoText.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "platform/db/Recordset.h"
#include "support/ProjectFixture.h"
#include "support/ScopedCommandBar.h"

using namespace dd;
using dd::controls::VoText;

namespace {

class VoTextTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window.resize(300, 100);
        field = new VoText(&window);
        field->setLocked(false);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus();
    }
    // Key by key, also the letters outside ASCII that the test keyboard does not know.
    void type(const QString& text) {
        for (QChar c : text) {
            const int key = c.unicode() < 128 ? c.toUpper().unicode() : Qt::Key_unknown;
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field->textBox(), &press);
        }
    }
    void backspace() { QTest::keyClick(field->textBox(), Qt::Key_Backspace); }
    QString validated(const QString& text) {
        field->setText(text);
        bool cancel = false;
        field->Validate(cancel);
        return field->Text();
    }

    QWidget window;
    VoText* field = nullptr;
};

TEST_F(VoTextTest, ForceCaseConvertsOrRefusesTypedCharacters) {
    struct Case {
        int forceCase;
        const char* typed;
        const char* expected;
    } cases[] = {
        {0, "aB c", "aB c"}, {1, "ab c", "AB C"},
        {2, "AB C", "ab c"}, {3, "john smith", "John Smith"},
        {3, "jOHN", "John"},  // a capital after a letter becomes lower case
        {4, "a1b2", "12"},   {5, "ab Cd", "Ab Cd"},
        {1, "čšž", "ČŠŽ"},  // letters outside ASCII convert too
        {0, "  x", "x"},    // a blank into an empty field is refused
    };
    for (const Case& c : cases) {
        field->setText({});
        field->setForceCase(c.forceCase);
        type(QString::fromUtf8(c.typed));
        EXPECT_EQ(field->Text(), QString::fromUtf8(c.expected)) << c.forceCase << " " << c.typed;
    }
}

TEST_F(VoTextTest, BackspaceIsRefusedOnlyByDigitsOnlyCase) {
    field->setForceCase(4);
    type("12");
    backspace();
    EXPECT_EQ(field->Text(), "12");
    field->setForceCase(0);
    field->setOnlyNumeric(true);
    type("a3");
    backspace();
    EXPECT_EQ(field->Text(), "12");
}

TEST_F(VoTextTest, KeysWithModifiersPassTheFilterToo) {
    QApplication::clipboard()->setText("ab");
    auto press = [this](int key, Qt::KeyboardModifiers modifiers, const QString& text) {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(field->textBox(), &event);
    };
    struct Case {
        int forceCase;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* text;
        const char* expected;
    } cases[] = {
        {0, Qt::Key_V, Qt::ControlModifier, "\x16", "1ab"},               // paste
        {4, Qt::Key_V, Qt::ControlModifier, "\x16", "1"},                 // digits only: no paste
        {1, Qt::Key_A, Qt::AltModifier, "a", "1"},                        // Alt types nothing
        {4, Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, "@", "1"},  // AltGr is filtered
        {1, Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier, "@", "1@"},
    };
    for (const Case& c : cases) {
        field->setText("1");
        field->textBox()->end(false);
        field->setForceCase(c.forceCase);
        press(c.key, c.modifiers, QString::fromLatin1(c.text));
        EXPECT_EQ(field->Text(), c.expected) << c.forceCase << " " << c.text;
    }
}

TEST_F(VoTextTest, DollarRules) {
    QSignalSpy presses(field, &VoText::KeyPress);
    type("$a");
    EXPECT_EQ(field->Text(), "a") << "$ refused without AllowD";
    field->setText({});
    field->setAllowD(true);
    presses.clear();
    type(".1.");
    EXPECT_EQ(field->Text(), "$1.");
    EXPECT_EQ(presses.count(), 2) << "the . that became $ raises no KeyPress";
}

TEST_F(VoTextTest, BlanksLeftAfterDeletingTheLetterBecomeOneBlank) {
    type("a  ");
    field->textBox()->setCursorPosition(1);
    backspace();
    EXPECT_EQ(field->Text(), "  ");
    bool cancel = false;
    field->Validate(cancel);
    EXPECT_EQ(field->Text(), " ");
}

TEST_F(VoTextTest, ValidationPutsTheLeadingCharacterAndCutsTrailingBlanks) {
    field->setLeadingChar("$");
    struct Case {
        const char* before;
        const char* after;
    } cases[] = {{"A1", "$A1"}, {"$A1", "$A1"}, {"", ""}, {"ab  ", "$ab"}};
    for (const Case& c : cases) EXPECT_EQ(validated(c.before), c.after) << c.before;
    field->setLeadingChar({});
    EXPECT_EQ(validated("ab  "), "ab");
}

TEST_F(VoTextTest, LockedAndDisplayOnlyFields) {
    QSignalSpy validations(field, &VoText::Validating);
    field->setLocked(true);
    EXPECT_EQ(field->backColourType(), 22);
    EXPECT_FALSE(field->isEnabled());
    bool cancel = false;
    field->Validate(cancel);
    EXPECT_EQ(validations.count(), 0);
    field->setLocked(false);
    EXPECT_EQ(field->backColourType(), 23);

    field->setDisplayOnly(true);
    EXPECT_TRUE(field->Locked());
    EXPECT_EQ(field->backColourType(), 6);
    field->setLocked(false);
    EXPECT_TRUE(field->Locked());
    field->Validate(cancel);
    EXPECT_EQ(validations.count(), 0);
}

TEST_F(VoTextTest, TypingMarksTheDataChangedButSettingTheTextDoesNot) {
    controls::VoComndBar bar;
    test::ScopedCommandBar sharedBar(&bar);
    QSignalSpy changes(field, &VoText::Change);
    field->setText("by code");
    EXPECT_EQ(changes.count(), 0);
    EXPECT_FALSE(bar.DataChanged());
    type("x");
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(bar.DataChanged());

    field->setShowChange(false);
    bar.UpdateStatus(false);
    type("y");
    EXPECT_EQ(changes.count(), 2);
    EXPECT_FALSE(bar.DataChanged());
}

TEST_F(VoTextTest, ValidatingWhenTheFocusLeavesForAnotherControl) {
    auto* other = new QLineEdit(&window);
    other->show();
    bool refuse = true;
    QObject::connect(field, &VoText::Validating, [&](bool& cancel) { cancel = refuse; });
    type("x ");
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(field->Text(), "x");
    EXPECT_EQ(QApplication::focusWidget(), field->textBox()) << "a refusal brings it back";
    refuse = false;
    type("y");
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), other);
}

// A text longer than the field, set while the planner is elsewhere, shows its start; set
// while he is in the field it is selected whole, ready to be typed over.
TEST_F(VoTextTest, ALongTextSetByCodeShowsItsStartUntilThePlannerEntersTheField) {
    auto* other = new QLineEdit(&window);
    other->show();
    other->setFocus();
    QApplication::processEvents();
    field->resize(80, field->height());
    const QString text = "0" + QString(49, 'W');
    field->setText(text);
    EXPECT_EQ(field->textBox()->cursorPosition(), 0);
    EXPECT_FALSE(field->textBox()->hasSelectedText());
    field->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(field->textBox()->selectedText(), text);
    field->setText(text.left(40));
    EXPECT_EQ(field->textBox()->selectedText(), text.left(40));
}

// A field that a key opened (Edit or New moved the focus into it) takes the letters typed
// ahead: the first one, handed on in the same turn of the event loop as the focus, is not
// selected and typed over by the next. A click into the field selects its text once the
// press has placed the caret.
TEST_F(VoTextTest, LettersTypedAheadOfAFieldAKeyOpenedAreAllKept) {
    auto* other = new QLineEdit(&window);
    other->show();
    other->setFocus();
    QApplication::processEvents();
    field->setText("ART");
    field->setFocus(Qt::OtherFocusReason);
    type("j");
    QApplication::processEvents();
    type("j4");
    EXPECT_EQ(field->Text(), "jj4");

    other->setFocus();
    QApplication::processEvents();
    QTest::mouseClick(field->textBox(), Qt::LeftButton, {}, QPoint(5, 5));
    QApplication::processEvents();
    EXPECT_EQ(field->textBox()->selectedText(), "jj4");
}

TEST_F(VoTextTest, WidthFromTheFieldDescriptorAndTheColumn) {
    test::ProjectFixture project;
    db::Recordset rs;
    core::OpenRecordset(rs, "SELECT OZNAKA, IME FROM STAVBE");
    const int definedSize = rs.field("IME").definedSize();
    ASSERT_GT(definedSize, 8);

    field->setDataField("OZNAKA:8");
    EXPECT_EQ(field->MaxLength(), 8);
    field->setDataSource(&rs);
    EXPECT_EQ(field->MaxLength(), 8) << "binding keeps the explicit length";
    EXPECT_EQ(field->width(), 8 * field->charWidth() + 12);

    field->setDataField("IME:x");  // not a number: no explicit length
    VoText plain(&window);
    plain.setDataField("IME");
    plain.setDataSource(&rs);
    EXPECT_EQ(plain.MaxLength(), definedSize);

    db::Recordset dates;
    dates.appendField("DATUM", db::FieldType::Date);
    dates.appendField("URA", db::FieldType::SmallInt);
    dates.openInMemory();
    VoText date(&window);
    date.setDataField("DATUM:4");
    date.setDataSource(&dates);
    EXPECT_EQ(date.MaxLength(), 10);

    // A one-byte column turns on the digits-only filter, unless it was assigned.
    VoText hour(&window), assigned(&window);
    for (VoText* t : {&hour, &assigned}) t->setDataField("URA");
    assigned.setOnlyNumeric(false);
    hour.setDataSource(&dates);
    assigned.setDataSource(&dates);
    EXPECT_TRUE(hour.OnlyNumeric());
    EXPECT_FALSE(assigned.OnlyNumeric());
}

}  // namespace
