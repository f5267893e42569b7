// The lookup combo over the project's tables: type-ahead that refuses impossible
// characters, acceptance by Enter, Esc and the mouse, the floating list's size, IdField,
// a combo without rows, locking, and the order of the events.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QToolButton>
#include <cmath>

#include "controls/FocusChain.h"
#include "controls/VoCBText.h"
#include "controls/VoComboBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoFrame.h"
#include "controls/VoText.h"
#include "core/MBaza.h"
#include "platform/db/Recordset.h"
#include "platform/gui/MSistFun.h"
#include "support/ProjectFixture.h"
#include "support/ScopedCommandBar.h"

using namespace dd;
using controls::VoCBText;
using controls::VoComboBox;

// GoogleTest finds PrintTo through the namespace of the argument's type, so this stands in the
// global namespace beside QStringList and not in the unnamed one below. A failed comparison of
// events then reads as [SoftChange, test, Change].
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << "[" << list.join(", ").toStdString() << "]";
}

namespace {

// Shared ground for the tests: a shown window with one combo that has its list fields but no rows
// yet. A test either calls subjects() to fill and bind the usual rows or binds its own recordset,
// then drives the text box and reads back the text, the list and the current row of rs.
class ComboTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window.resize(400, 300);
        combo = new VoComboBox(&window);
        combo->setGeometry(10, 10, 150, 26);
        combo->setListFields("OZNAKA;IME");
        window.show();
        window.activateWindow();
        // Focus and key handling need an active window. A fatal failure here makes GoogleTest skip
        // the test body, so no test runs against a window without focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    void TearDown() override {
        // Closes a list the test left floating while the combo and its rows still exist, before
        // the fixture's members are destroyed.
        if (combo->ListDropped()) combo->inner()->HideDropList();
    }
    // Fills the table, then binds, unlocks and focuses the combo, in that order, so that keys can
    // follow at once. ORDER BY ID keeps the rows in the order of the labels: for MATH, MUSIC, ART
    // the list index of MUSIC is 1.
    void subjects(const QStringList& labels) {
        for (const QString& l : labels)
            project.insert("PREDMETI", {{"OZNAKA", l}, {"IME", l + " lessons"}});
        core::OpenRecordset(rs, "SELECT ID, OZNAKA, IME FROM PREDMETI ORDER BY ID");
        combo->setRowSource(&rs);
        combo->setLocked(false);
        combo->setFocus();
    }
    QLineEdit* box() const { return combo->inner()->textBox(); }
    QListWidget* list() const { return combo->inner()->dropList(); }
    // Keys go to the text box even while the list floats; the box is where typing, arrows, Enter
    // and Esc are handled from.
    void type(const QString& text) { QTest::keyClicks(box(), text); }
    void key(Qt::Key k) { QTest::keyClick(box(), k); }
    // Looks the value up in rowValues by the list's current row, which relies on both being in the
    // same order. With nothing highlighted currentRow is -1, and the result is an empty string
    // instead of an index out of range.
    QString highlighted() const {
        return list()->currentRow() < 0 ? QString()
                                        : combo->inner()->rowValues()[list()->currentRow()];
    }
    // The slots keep a reference to the caller's list and stay connected as long as the combo
    // lives, so the combo must raise nothing once that list is gone. The Validating slot leaves
    // its flag untouched and so never cancels.
    void record(QStringList& events) {
        QObject::connect(combo, &VoComboBox::SoftChange, [&] { events << "SoftChange"; });
        QObject::connect(combo, &VoComboBox::test, [&] { events << "test"; });
        QObject::connect(combo, &VoComboBox::Change, [&] { events << "Change"; });
        QObject::connect(combo, &VoComboBox::Validating, [&](bool&) { events << "Validate"; });
        QObject::connect(combo, &VoComboBox::OnDataChange, [&] { events << "OnDataChange"; });
    }

    // Members are destroyed in reverse order: the window takes the combo with it first, then the
    // recordset the combo is bound to goes, then the project.
    test::ProjectFixture project;
    db::Recordset rs;
    QWidget window;
    // Owned by the window as its Qt parent, so it is not deleted here.
    VoComboBox* combo = nullptr;
};

TEST_F(ComboTest, TypeAheadRefusesACharacterNoRowAllows) {
    subjects({"MATH", "MUSIC", "ART"});
    // Matching ignores case: "m" begins MATH and MUSIC and the first is highlighted, "mu" leaves
    // MUSIC, and "mux" begins no row, so the x is taken back and both text and highlight stay as
    // they were.
    type("m");
    EXPECT_TRUE(combo->ListDropped());
    EXPECT_TRUE(gui::DropDownAttached());
    EXPECT_EQ(highlighted(), "MATH");
    type("u");
    EXPECT_EQ(highlighted(), "MUSIC");
    type("x");
    EXPECT_EQ(combo->Text(), "mu");
    EXPECT_EQ(box()->cursorPosition(), 2);
    EXPECT_EQ(highlighted(), "MUSIC");
    EXPECT_FALSE(rs.hasCurrentRow()) << "the failed search leaves the rows behind";

    // Enter takes the highlighted row, not the typed letters, so "mu" becomes "MUSIC" although the
    // recordset stood on no row.
    key(Qt::Key_Return);
    EXPECT_FALSE(combo->ListDropped());
    EXPECT_FALSE(gui::DropDownAttached());
    EXPECT_EQ(combo->Text(), "MUSIC");
    EXPECT_EQ(combo->ListIndex(), 1);
}

// Letters outside ASCII come without a key code of their own; a refused one takes back only
// itself.
TEST_F(ComboTest, TypeAheadWithLettersOutsideAscii) {
    subjects({"MATH", QString::fromUtf8("ČAS")});
    auto typeLetter = [this](const QString& letter) {
        // sendEvent delivers at once and does not take the event over, so it can live on the stack
        // and the text can be checked right after.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, letter);
        QApplication::sendEvent(box(), &press);
    };
    type("m");
    typeLetter(QString::fromUtf8("č"));
    EXPECT_EQ(combo->Text(), "m");
    EXPECT_EQ(highlighted(), "MATH");
    key(Qt::Key_Escape);
    // Starts again from an empty box: "mč" began no row, but "č" alone begins ČAS, which also
    // shows that case is ignored outside ASCII.
    combo->setText({});
    typeLetter(QString::fromUtf8("č"));
    EXPECT_EQ(combo->Text(), QString::fromUtf8("č"));
    EXPECT_EQ(highlighted(), QString::fromUtf8("ČAS"));
}

TEST_F(ComboTest, ValuesWithApostrophesAndWildcardsAreFoundAsValues) {
    subjects({"O'NEIL", "A%B", "AXB"});
    // Setting the text from code also moves the recordset to the row with that value; the typed
    // forms further down go through the search by beginning.
    combo->setText("A%B");
    EXPECT_EQ(rs.value("OZNAKA").toString(), "A%B");
    combo->setText("O'NEIL");
    EXPECT_EQ(rs.value("OZNAKA").toString(), "O'NEIL");
    combo->setText({});
    type("a%");
    EXPECT_EQ(combo->Text(), "a%") << "% is a character, not a wildcard";
    EXPECT_EQ(highlighted(), "A%B");
    // Esc puts back the text from before the list opened, here an empty one, so "o'" starts afresh
    // instead of extending "a%".
    key(Qt::Key_Escape);
    type("o'");
    key(Qt::Key_Return);
    EXPECT_EQ(combo->Text(), "O'NEIL");
    EXPECT_EQ(rs.value("OZNAKA").toString(), "O'NEIL");
}

TEST_F(ComboTest, EscapeRestoresTheTextBeforeTheList) {
    subjects({"MATH", "MUSIC", "ART"});
    combo->setText("ART");
    // With the text selected the first letter replaces ART; otherwise "m" would be added to it.
    // Esc must then return to ART, not to "m" or "mu".
    box()->selectAll();
    type("mu");
    key(Qt::Key_Escape);
    EXPECT_FALSE(combo->ListDropped());
    EXPECT_EQ(combo->Text(), "ART");

    combo->setText("MATH");
    combo->inner()->dropButton()->click();
    EXPECT_TRUE(combo->ListDropped());
    // The list opened with MATH already in the box, so the highlight starts on row 0 and one Down
    // reaches MUSIC.
    key(Qt::Key_Down);
    EXPECT_EQ(combo->Text(), "MUSIC") << "the highlight moved by keys shows at once";
    key(Qt::Key_Escape);
    EXPECT_EQ(combo->Text(), "MATH");
}

TEST_F(ComboTest, MousePressOnARowAcceptsIt) {
    subjects({"MATH", "MUSIC", "ART"});
    QStringList events;
    record(events);
    key(Qt::Key_F4);
    ASSERT_TRUE(combo->ListDropped());
    events.clear();
    // visualItemRect answers in the viewport's coordinates, so the press goes to the viewport. No
    // release follows: the press alone must accept the row.
    const QRect row = list()->visualItemRect(list()->item(2));
    QTest::mousePress(list()->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_FALSE(combo->ListDropped());
    EXPECT_EQ(combo->Text(), "ART");
    EXPECT_EQ(events, QStringList({"SoftChange", "test", "Change"}));
    EXPECT_EQ(rs.value("OZNAKA").toString(), "ART");
}

TEST_F(ComboTest, EnterAcceptsThenMovesOnAndValidates) {
    subjects({"MATH", "MUSIC", "ART"});
    QStringList events;
    record(events);
    type("a");
    events.clear();
    // ProcessKeyDown takes the key by reference and sets it to 0 once it has used it, hence a
    // variable and the check after the call.
    int enter = gui::kVkReturn;
    combo->ProcessKeyDown(enter, 0);
    EXPECT_EQ(enter, 0);
    EXPECT_EQ(events.mid(0, 3), QStringList({"SoftChange", "test", "Change"}));
    // Not in a chain: the second Enter moves nothing and nothing is validated on the way.
    bool cancel = false;
    combo->Validate(cancel);
    // Comparing everything after the first three events also catches an extra event raised between
    // the acceptance and the validation.
    EXPECT_EQ(events.mid(3), QStringList({"Validate", "OnDataChange"}));
}

TEST_F(ComboTest, ListSizeFollowsRowsAndColumns) {
    combo->setListFields("OZNAKA");
    subjects({"MATH", "MUSIC", "ART"});
    VoCBText* inner = combo->inner();
    // Rounding comes after multiplying by the rows: a line height of 15 gives 15.75 a row and 47
    // for three, where rounding each row first would give 48.
    const double row = inner->lineHeight() * 1.05;
    EXPECT_EQ(list()->height() - 2 * list()->frameWidth(), int(std::lround(row * 3)));
    EXPECT_EQ(list()->width(), inner->ControlWidth());

    db::Recordset many;
    many.appendField("OZNAKA", db::FieldType::VarWChar, 40);
    many.appendField("IME", db::FieldType::VarWChar, 40);
    many.openInMemory();
    for (int i = 0; i < 20; ++i) {
        many.addNew();
        // Padding to two digits makes every value three characters long, S00 to S19, so the first
        // item's text is as long as any other and can stand for the list's width below.
        many.setValue("OZNAKA", QString("S%1").arg(i, 2, 10, QChar('0')));
        many.setValue("IME", "A rather long name of a subject");
        many.update();
    }
    // Lives on the stack though the window is its parent: it is destroyed first and takes itself
    // off the parent's children, so it is not deleted twice.
    VoComboBox wide(&window);
    wide.setListFields("OZNAKA:3;IME");
    wide.setRowSource(&many);
    const VoCBText* w = wide.inner();
    // The ":3" overrides the column's defined size of 40. With a character width of 8 the control
    // is 3 * 8 + 27 = 51 wide, while the list is sized by the item's whole text.
    EXPECT_EQ(w->ControlWidth(), 3 * w->charWidth() + 27);
    EXPECT_EQ(wide.width(), w->ControlWidth());
    const int itemWidth = int(w->dropList()->item(0)->text().size()) * w->charWidth();
    EXPECT_EQ(w->dropList()->width(), itemWidth + 16);
    // Twenty rows are bound, but the list's height stops at eight.
    EXPECT_EQ(w->dropList()->height() - 2 * w->dropList()->frameWidth(),
              int(std::lround(w->lineHeight() * 1.05 * 8)));

    // Without ":n" a column of defined size 1 still gives two characters.
    db::Recordset narrow;
    narrow.appendField("K", db::FieldType::VarWChar, 1);
    narrow.openInMemory();
    narrow.addNew();
    narrow.setValue("K", "a");
    narrow.update();
    VoComboBox small(&window);
    small.setListFields("K");
    small.setRowSource(&narrow);
    EXPECT_EQ(small.inner()->ControlWidth(), 2 * small.inner()->charWidth() + 27);
}

TEST_F(ComboTest, IdFieldKeepsRowsWithTheSameTextApart) {
    combo->setIdField("ID");
    project.insert("PREDMETI", {{"OZNAKA", "BIO"}, {"IME", "Biology"}});
    // Both rows show "Biology" as their first column, so the text cannot tell them apart; the ID
    // returned here is what the accepted row is checked against.
    const qint64 second = project.insert("PREDMETI", {{"OZNAKA", "CHE"}, {"IME", "Biology"}});
    core::OpenRecordset(rs, "SELECT ID, IME, OZNAKA FROM PREDMETI ORDER BY ID");
    combo->setListFields("IME;OZNAKA");
    combo->setRowSource(&rs);
    combo->setLocked(false);
    combo->setFocus();
    key(Qt::Key_F4);
    // The box is empty, so the list opens with nothing highlighted: the first Down goes to row 0
    // and the second to row 1.
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Return);
    EXPECT_EQ(combo->ListIndex(), 1);
    EXPECT_EQ(rs.value("ID").toLongLong(), second);
}

TEST_F(ComboTest, WithoutRowsTheHostMayBindThemOnRequest) {
    core::OpenRecordset(rs, "SELECT ID, OZNAKA, IME FROM PREDMETI");
    combo->setRowSource(&rs);
    combo->setLocked(false);
    EXPECT_TRUE(combo->inner()->NiListe());
    int requests = 0;
    db::Recordset later;
    // The handler binds a filled recordset while the click is still being handled, and the same
    // click must then open the list. One request is expected, so binding inside the handler must
    // not ask again.
    QObject::connect(combo, &VoComboBox::NiListeClick, [&] {
        ++requests;
        project.insert("PREDMETI", {{"OZNAKA", "GEO"}, {"IME", "Geography"}});
        core::OpenRecordset(later, "SELECT ID, OZNAKA, IME FROM PREDMETI");
        combo->setRowSource(&later);
    });
    combo->inner()->dropButton()->click();
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(combo->ListDropped());
}

TEST_F(ComboTest, LockedComboShowsNoButtonAndRaisesNothing) {
    subjects({"MATH"});
    QStringList events;
    record(events);
    combo->setLocked(true);
    EXPECT_EQ(combo->inner()->backColourType(), 22);
    // isHidden reads the button's own state and does not depend on whether its parents are
    // visible.
    EXPECT_TRUE(combo->inner()->dropButton()->isHidden());
    combo->setText("MATH");
    bool cancel = false;
    combo->Validate(cancel);
    EXPECT_TRUE(events.isEmpty());
    combo->setLocked(false);
    EXPECT_EQ(combo->inner()->backColourType(), 23);
    EXPECT_FALSE(combo->inner()->dropButton()->isHidden());
    // ART is not among the rows; a text set from code still raises SoftChange, and nothing more.
    combo->setText("ART");
    EXPECT_EQ(events, QStringList({"SoftChange"}));
}

TEST_F(ComboTest, ListIndexSetByThePage) {
    subjects({"MATH", "MUSIC", "ART"});
    QStringList events;
    record(events);
    // Choosing a row from code raises neither test nor Change, unlike a choice made by the user.
    // Valid indexes here are 0 to 2, so 7 is ignored without an event.
    combo->setListIndex(2);
    EXPECT_EQ(combo->Text(), "ART");
    EXPECT_EQ(events, QStringList({"SoftChange", "OnDataChange"}));
    events.clear();
    combo->setListIndex(7);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(ComboTest, EmptyingByTypingMarksTheDataChanged) {
    subjects({"MATH"});
    controls::VoComndBar bar;
    // The combo is never handed the bar; it reaches it as the shared one, which must be in place
    // before the text changes. Declared after the bar, the guard is destroyed before it.
    test::ScopedCommandBar sharedBar(&bar);
    combo->setText("MATH");
    box()->selectAll();
    key(Qt::Key_Backspace);
    EXPECT_EQ(combo->Text(), "");
    EXPECT_TRUE(bar.DataChanged());
}

// A typed text that the search keeps is a change of the record; a refused character or a
// combo that does not show changes marks nothing.
TEST_F(ComboTest, TypingMarksTheDataChanged) {
    subjects({"MATH", "ART"});
    controls::VoComndBar bar;
    test::ScopedCommandBar sharedBar(&bar);
    const struct {
        const char* typed;
        bool showChanges;
        bool marked;
    } cases[] = {{"ma", true, true}, {"x", true, false}, {"ma", false, false}};
    for (const auto& c : cases) {
        // Clears the mark left by the case before. The emptying by setText comes after this, so it
        // must not set the mark either, or the refused "x" would fail.
        bar.UpdateStatus(false);
        combo->setShowDataChanged(c.showChanges);
        combo->setText("");
        type(c.typed);
        EXPECT_EQ(bar.DataChanged(), c.marked) << c.typed << c.showChanges;
        // Closes the list so that the next case starts typing with a closed one.
        combo->inner()->HideDropList();
    }
}

// Alt+Down and F4 open a closed list as Ctrl+Down does; outside a chain Tab and Shift+Tab
// follow the window's tab order.
TEST_F(ComboTest, KeysOpenTheListAndTabLeavesAComboOutsideAChain) {
    subjects({"MATH", "ART"});
    // F4 has no modifier and is wrapped explicitly, because the braced list needs elements of one
    // type.
    for (const QKeyCombination k :
         {Qt::ALT | Qt::Key_Down, Qt::CTRL | Qt::Key_Down, QKeyCombination(Qt::Key_F4)}) {
        QTest::keyClick(box(), k.key(), k.keyboardModifiers());
        EXPECT_TRUE(combo->ListDropped()) << k.toCombined();
        key(Qt::Key_Escape);
        EXPECT_FALSE(combo->ListDropped());
    }
    // Created after the combo, so it follows it in the window's default tab order. It needs its
    // own show() since the window is already visible.
    auto* after = new QLineEdit(&window);
    after->show();
    key(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    QTest::keyClick(after, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), box());
}

// In a chain the Enter that accepts a row also moves on, validating the combo on the way.
TEST_F(ComboTest, EnterInTheOpenListAcceptsAndMovesAlongTheChain) {
    controls::VoFrame frame(&window);
    frame.setGeometry(0, 100, 300, 150);
    // A combo of its own inside the frame; the fixture's combo lies outside it, and record() would
    // listen to that one.
    auto* c = new VoComboBox(&frame);
    c->setTag("F");
    c->setTabIndex(0);
    c->setListFields("OZNAKA");
    auto* next = new controls::VoText(&frame);
    next->setTag("L");
    next->setTabIndex(1);
    next->setLocked(false);
    // Called once both controls exist with their tags and tab indexes, from which the chain runs
    // from 0 to 1.
    controls::InitControlChain(&frame);
    frame.show();
    project.insert("PREDMETI", {{"OZNAKA", "MATH"}, {"IME", "m"}});
    core::OpenRecordset(rs, "SELECT ID, OZNAKA, IME FROM PREDMETI ORDER BY ID");
    c->setRowSource(&rs);
    c->setLocked(false);
    c->setFocus();
    QStringList events;
    QObject::connect(c, &VoComboBox::SoftChange, [&] { events << "SoftChange"; });
    QObject::connect(c, &VoComboBox::test, [&] { events << "test"; });
    QObject::connect(c, &VoComboBox::Change, [&] { events << "Change"; });
    QObject::connect(c, &VoComboBox::Validating, [&](bool&) { events << "Validate"; });
    QObject::connect(c, &VoComboBox::OnDataChange, [&] { events << "OnDataChange"; });
    QTest::keyClicks(c->inner()->textBox(), "m");
    events.clear();
    QTest::keyClick(c->inner()->textBox(), Qt::Key_Return);
    // The first three events come from accepting the row, the last two from leaving the combo for
    // the next control.
    EXPECT_EQ(events, QStringList({"SoftChange", "test", "Change", "Validate", "OnDataChange"}));
    EXPECT_EQ(controls::ActiveControl(), next);
}
// Leaving the field with the list open closes it without taking the highlighted row; only a
// typed text that begins one row alone takes that row, as Enter would.
TEST_F(ComboTest, LeavingTheFieldTakesTheOneRowItsTextBegins) {
    subjects({"MATH", "MUSIC", "ART"});
    auto* after = new QLineEdit(&window);
    after->show();
    // "a" begins ART alone and "mu" MUSIC alone, so each is completed. "m" begins both MATH and
    // MUSIC and stays as typed, even though a row is highlighted.
    const struct {
        const char* typed;
        const char* kept;
        bool accepted;
    } cases[] = {{"a", "ART", true}, {"mu", "MUSIC", true}, {"m", "m", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        combo->setText({});
        box()->setFocus();
        QStringList events;
        QMetaObject::Connection changed =
            QObject::connect(combo, &VoComboBox::Change, [&] { events << "Change"; });
        type(c.typed);
        ASSERT_TRUE(combo->ListDropped());
        after->setFocus();
        EXPECT_FALSE(combo->ListDropped());
        EXPECT_EQ(combo->Text(), c.kept);
        EXPECT_EQ(events.contains("Change"), c.accepted);
        // The recordset's row is checked for accepted texts alone; the ambiguous case makes no
        // promise about where it stands.
        if (c.accepted) EXPECT_EQ(rs.value("OZNAKA").toString(), c.kept);
        // The slot refers to this round's events, which end with the round, so the connection must
        // end here too.
        QObject::disconnect(changed);
    }
}
}  // namespace
