// The elective-groups page (43) driven by keys: a group shown with its lists, a new group
// typed and saved, a list reached by the keys showing the row they act on, the keys going on
// in the offer after a move empties the group's list, the turn that renews the offer and
// locks once a subject is in, the question a move asks on an arranged group, a failing save
// that keeps the bar in add state, and the deletion.

#include <QLineEdit>
#include <QTest>

#include <QLabel>

#include "controls/MoverList.h"
#include "controls/VoCBText.h"
#include "controls/VoComboBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoMoverBox.h"
#include "controls/VoText.h"
#include "core/ProjectFiles.h"
#include "students/ElectiveGroups.h"
#include "students/ui/ElectiveGroupTab.h"
#include "students/ui/ElectivesWindowFixture.h"

using namespace dd;
using controls::VoComndBar;
using students::ui::ElectiveGroupTab;

namespace {

// The tests build groups straight through SaveElectiveGroup or by keys on the page, then compare
// the two movers, subjects and units, with the stored rows. In each mover the left list is the
// group's content and the right one the offer. SetUp provides one set of turn 0 for both units,
// and a test adds its own groups, turns or arrangement rows before open, because the page reads
// them on opening. Answers to questions are set before the key or move that asks.
class ElectiveGroupTabTest : public test::ElectivesWindowTest {
  protected:
    // Two units offered a set of turn 0 with ART (2 periods, chosen twice) and BIO (1).
    void SetUp() override {
        ElectivesWindowTest::SetUp();
        u1 = project.unit("1A");
        u2 = project.unit("1B");
        set = project.electiveSet(0);
        for (int u : {u1, u2})
            project.insert("IZBIRNI_NABORI_ODDELKI",
                           {{"ID_IZBIRNEGA_NABORA", set}, {"ID_ODDELKA", u}});
        art = project.electiveSubject(set, "ART", 10, 1, 2);
        bio = project.electiveSubject(set, "BIO", 10, 1, 1);
        // Two students of 1A choose ART and one of 1B chooses BIO.
        project.students(u1, 2, art);
        project.students(u2, 1, bio, "R");
    }
    void TearDown() override {
        // singleTurn belongs to the shared project object and outlives a test. Resetting it here
        // works even when a failed ASSERT has ended the test early.
        core::Project().singleTurn = true;
        ElectivesWindowTest::TearDown();
    }
    ElectiveGroupTab* tab() { return page->ElectiveGroupsTab(); }
    controls::VoMoverBox* subjects() { return tab()->IzbirneSkupinePredmetiMov(); }
    controls::VoMoverBox* units() { return tab()->IzbirneSkupineOddelkiMov(); }
    static QStringList items(const controls::MoverList* list) {
        QStringList out;
        // An entry also carries periods and counts after the first space; cutting it there leaves
        // the label, so "ART" can be compared without those numbers. The order of the list is
        // kept.
        for (const QString& text : test::PageDriver::labels(list)) out << text.section(' ', 0, 0);
        return out;
    }
    // Moves the item whose entry begins with the word.
    void move(controls::MoverList* list, const QString& word) {
        // moveItem needs the whole entry text, so it is looked up by its first word. The first
        // match is moved and the search ends, which also means that of two entries with the same
        // first word the upper one goes.
        for (const QString& text : test::PageDriver::labels(list))
            if (text.section(' ', 0, 0) == word) return driver.moveItem(list, text);
        // A missing word is reported as a failure, but the test goes on.
        ADD_FAILURE() << "no item " << word.toStdString();
    }
    // Returns the new group's ID, or 0 when the save gives none that reads as a number.
    int group(const QString& label, std::vector<int> subjects, std::vector<int> unitIds) {
        students::ElectiveGroupInput in;
        in.label = label;
        in.turnId = 0;
        in.subjectCount = int(subjects.size());
        in.unitCount = int(unitIds.size());
        // The vectors are moved out here, so their sizes have to be taken before; afterwards the
        // counts could come out as 0.
        in.addedSubjects = std::move(subjects);
        in.addedUnits = std::move(unitIds);
        return students::SaveElectiveGroup(project.db(), project.arrangementId, QVariant(), in)
            .id.toInt();
    }
    // An arrangement row alone makes the page ask before a move. With scheduled set, a lesson in a
    // timetable hangs on that row too, and the page then refuses moves altogether.
    void arrange(int groupId, bool scheduled = false) {
        const int row = int(project.insert("RAZPORED", {{"ID_PREDMETNIKA", project.arrangementId},
                                                        {"ID_PROGRAMA", groupId},
                                                        {"ID_TURNUSA", 0}}));
        if (scheduled) project.lesson(project.timetable(project.arrangementId, "T", true), row);
    }
    void chooseTurn(const QString& label) {
        QLineEdit* edit = tab()->TurnusSkupineDC()->inner()->textBox();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, label);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    int u1 = 0, u2 = 0, set = 0, art = 0, bio = 0;
};

TEST_F(ElectiveGroupTabTest, AGroupIsShownWithItsListsAndItsSubjectsStayOffered) {
    const int g = group("$G", {art}, {u1});
    // The values 3 and 2 differ from the 2 and 1 a new group starts with, so the fields below can
    // show them only if they were read from the row. The update has no condition, which is fine
    // with a single group of one subject.
    project.db().execute("UPDATE PREDMETI_V_PROGRAMU SET ZAHTEVNOST = 3, DOLZINA_TERMINA = 2");
    open(core::page::kElectiveGroups);
    EXPECT_TRUE(tab()->isVisible());
    EXPECT_EQ(tab()->IzbirneSkupineDG()->Caption(), "Elec. gr.");
    EXPECT_EQ(driver.bar().KeyCount(), 6);
    EXPECT_FALSE(tab()->TurnusSkupineDC()->isVisible());  // a single turn
    ASSERT_EQ(tab()->Groups().value("ID").toInt(), g);
    EXPECT_EQ(tab()->IzbirneSkupineCon()->Caption(), "Elective group:  $G");
    EXPECT_EQ(tab()->OznakaSkupineE()->Text(), "$G");
    EXPECT_EQ(tab()->ZahtevnostDC()->Text(), "3");
    EXPECT_EQ(tab()->DolzinaTerminaE()->Text(), "2");
    EXPECT_EQ(items(subjects()->ListLeft()), QStringList{"ART"});
    EXPECT_EQ(items(subjects()->ListRight()), (QStringList{"ART", "BIO"}));
    // Units behave differently from subjects: 1A leaves the offer once it is in the group, while
    // ART above stands in both lists.
    EXPECT_EQ(items(units()->ListLeft()), QStringList{"1A"});
    EXPECT_EQ(items(units()->ListRight()), QStringList{"1B"});
    EXPECT_EQ(subjects()->CaptionLabel(1)->text(), "Contains  periods  sel./res.");
}

TEST_F(ElectiveGroupTabTest, TheMoversCaptionsShowWholeWithinTheirBands) {
    group("$G", {art}, {u1});
    open(core::page::kElectiveGroups);
    for (controls::VoMoverBox* mover : {subjects(), units()}) {
        for (int i = 0; i < 3; ++i) {
            const QLabel* label = mover->CaptionLabel(i);
            const QString text = label->text();
            SCOPED_TRACE(text.toStdString());
            // The text is measured in the label's own font, so a caption that would be cut off
            // fails here; the next check catches a label that reaches out of the mover.
            EXPECT_LE(label->fontMetrics().horizontalAdvance(text), label->width());
            EXPECT_TRUE(mover->rect().contains(label->geometry()));
        }
    }
}

// A subject's entry shows its periods and counts whole in both lists, three-digit selections,
// the longest prefix and the longest label included, and the movers stay inside the frame.
TEST_F(ElectiveGroupTabTest, TheSubjectEntriesShowTheirCountsWhole) {
    // These 120 choices and the one from SetUp bring BIO to 121, a selection of three digits.
    project.students(u1, 120, bio);
    project.db().execute("UPDATE IZBIRNI_NABORI SET PREDPONA = 'PREFIXTENC'");
    // W is among the widest letters, so ten of them with a ten-character prefix and 10 periods
    // make about the widest entry the lists have to hold.
    project.students(u1, 1, project.electiveSubject(set, "WWWWWWWWWW", 10, 1, 10));
    group("$G", {art}, {u1});
    open(core::page::kElectiveGroups);
    driver.grab("electives-groups-counts");
    for (const controls::MoverList* list : {subjects()->ListLeft(), subjects()->ListRight()}) {
        // Without this check an empty list would pass, as the loop below would have nothing to
        // measure.
        ASSERT_GT(list->count(), 0);
        for (const QString& entry : test::PageDriver::labels(list)) {
            SCOPED_TRACE(entry.toStdString());
            // Six pixels must be left over beside the text: an entry 200 pixels wide needs a
            // viewport of at least 206.
            EXPECT_LE(list->fontMetrics().horizontalAdvance(entry) + 6, list->viewport()->width());
        }
    }
    for (const controls::VoMoverBox* mover : {subjects(), units()})
        EXPECT_TRUE(tab()->IzbirneSkupineCon()->rect().contains(mover->geometry()));
}

TEST_F(ElectiveGroupTabTest, WithoutGroupsTheFieldsAreEmptyAndTheOffersFilled) {
    open(core::page::kElectiveGroups);
    EXPECT_TRUE(tab()->OznakaSkupineE()->Text().isEmpty());
    EXPECT_TRUE(tab()->ZahtevnostDC()->Text().isEmpty());
    EXPECT_TRUE(items(subjects()->ListLeft()).isEmpty());
    // With no group current, nothing is held back from the offers: ART and BIO for the subjects,
    // 1A and 1B for the units.
    EXPECT_EQ(items(subjects()->ListRight()).size(), 2);
    EXPECT_EQ(items(units()->ListRight()).size(), 2);
}

TEST_F(ElectiveGroupTabTest, ANewGroupIsTypedMovedAndSavedByKeys) {
    open(core::page::kElectiveGroups);
    driver.key(Qt::Key_F6);
    ASSERT_EQ(driver.state(), VoComndBar::kAdd);
    EXPECT_EQ(tab()->IzbirneSkupineCon()->Caption(), "New elective group");
    // A new group starts with these two values already filled in, before anything is typed.
    EXPECT_EQ(tab()->ZahtevnostDC()->Text(), "2");
    EXPECT_EQ(tab()->DolzinaTerminaE()->Text(), "1");

    // Nothing moved in: refused, nothing written, still adding.
    driver.type(tab()->OznakaSkupineE(), "a1");
    driver.key(Qt::Key_F12);
    // Units are missing as well, but the message names the subjects, so their lack is what the
    // user hears of first.
    EXPECT_EQ(driver.status(), "At least one subject must be in a group.");
    EXPECT_EQ(driver.state(), VoComndBar::kAdd);
    EXPECT_EQ(project.count("PROGRAMI"), 0);

    move(subjects()->ListRight(), "ART");
    move(subjects()->ListRight(), "BIO");
    move(units()->ListRight(), "1A");
    driver.key(Qt::Key_F12);
    // The typed a1 is stored in capitals with the dollar sign in front.
    ASSERT_EQ(project.count("PROGRAMI", "OZNAKA = '$A1'"), 1);
    // Members are stored by period: 2 for ART and 1 for BIO make 3 rows. PREDMETI_V_PROGRAMU has
    // one row for each subject, hence the 2 below.
    EXPECT_EQ(project.count("PREDMETI_V_SKUPINI", "ID_IZBIRNEGA_PREDMETA IS NOT NULL"), 3);
    EXPECT_EQ(project.count("PREDMETI_V_PROGRAMU"), 2);
    // The bar begins the next group; Esc leaves it on the saved one.
    EXPECT_EQ(driver.state(), VoComndBar::kAdd);
    driver.key(Qt::Key_Escape);
    EXPECT_EQ(driver.state(), VoComndBar::kBrowse);
    EXPECT_EQ(tab()->OznakaSkupineE()->Text(), "$A1");
    EXPECT_EQ(items(subjects()->ListLeft()), (QStringList{"ART", "BIO"}));
}

// Ins takes the group's only unit out: the keys go on in the offered units, on a row shown
// highlighted, so "Down, Ins" stores the second unit offered, not the first.
TEST_F(ElectiveGroupTabTest, TheKeysGoOnInTheOfferWhenAMoveEmptiesTheGroupsList) {
    const int g = group("$G", {art}, {u1});
    open(core::page::kElectiveGroups);
    driver.key(Qt::Key_F5);
    ASSERT_EQ(driver.state(), VoComndBar::kEdit);
    units()->ListLeft()->setFocus();
    driver.key(Qt::Key_Insert);
    // 1A comes back to its place before 1B, so the rows the keys walk over are 0 for 1A and 1 for
    // 1B.
    ASSERT_EQ(items(units()->ListRight()), (QStringList{"1A", "1B"}));
    EXPECT_TRUE(units()->ListRight()->hasFocus());
    // Row 0 has to be current already, for Down to reach 1B on row 1. With no current row, Down
    // could stop at 1A and the unit just taken out would be put in again.
    EXPECT_EQ(units()->ListRight()->ListIndex(), 0);
    driver.key(Qt::Key_Down);
    driver.key(Qt::Key_Insert);
    EXPECT_EQ(items(units()->ListLeft()), QStringList{"1B"});
    driver.key(Qt::Key_F12);
    // A unit belongs to the elective group through a row of SKUPINE_ODDELKOV, so the inner query
    // finds that row first. The values are bound in the order unit, group.
    const char* member =
        "ID_ODDELKA = ? AND ID_SKUPINE IN "
        "(SELECT ID FROM SKUPINE_ODDELKOV WHERE ID_IZBIRNEGA_PROGRAMA = ?)";
    EXPECT_EQ(project.count("ODDELKI_V_SKUPINI", member, {u2, g}), 1);
    // Both counts are needed: the first shows that 1B was added, this one that the removal of 1A
    // was stored too.
    EXPECT_EQ(project.count("ODDELKI_V_SKUPINI", member, {u1, g}), 0);
}

// Tab into the group's units: the first shows highlighted, the row Ins takes, and Down moves
// on to the second, so "Down, Ins" takes out 1B, not 1A.
TEST_F(ElectiveGroupTabTest, AListReachedByTabShowsTheRowInsTakesAndDownMovesOn) {
    const int g = group("$G", {art}, {u1, u2});
    open(core::page::kElectiveGroups);
    driver.key(Qt::Key_F5);
    ASSERT_EQ(driver.state(), VoComndBar::kEdit);
    // The reason is passed on because a plain setFocus reports another one, and a list can react
    // differently when it is reached by Tab.
    units()->ListLeft()->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(items(units()->ListLeft()), (QStringList{"1A", "1B"}));
    // Current means row 0 before any arrow key, so a single Down selects 1B on row 1.
    EXPECT_EQ(units()->ListLeft()->ListIndex(), 0);
    driver.key(Qt::Key_Down);
    driver.key(Qt::Key_Insert);
    EXPECT_EQ(items(units()->ListLeft()), QStringList{"1A"});
    driver.key(Qt::Key_F12);
    const char* member =
        "ID_ODDELKA = ? AND ID_SKUPINE IN "
        "(SELECT ID FROM SKUPINE_ODDELKOV WHERE ID_IZBIRNEGA_PROGRAMA = ?)";
    EXPECT_EQ(project.count("ODDELKI_V_SKUPINI", member, {u1, g}), 1);
    EXPECT_EQ(project.count("ODDELKI_V_SKUPINI", member, {u2, g}), 0);
}

TEST_F(ElectiveGroupTabTest, TheTurnRenewsTheOfferAndLocksWhileASubjectIsIn) {
    // Set before open, so that the page comes up with the turn field showing.
    core::Project().singleTurn = false;
    const int other = project.electiveSet(1);
    const int che = project.electiveSubject(other, "CHE", 10, 1, 1);
    project.students(u1, 1, che);
    open(core::page::kElectiveGroups);
    EXPECT_TRUE(tab()->TurnusSkupineDC()->isVisible());
    driver.key(Qt::Key_F6);
    // A new group begins in turn 0, and CHE is missing here because its set belongs to turn 1.
    EXPECT_EQ(items(subjects()->ListRight()), (QStringList{"ART", "BIO"}));
    chooseTurn("I");
    EXPECT_EQ(items(subjects()->ListRight()), QStringList{"CHE"});
    // Choosing a turn does not lock it; the first subject moved in does. This keeps the subjects
    // of a group within one turn.
    EXPECT_FALSE(tab()->TurnusSkupineDC()->Locked());
    move(subjects()->ListRight(), "CHE");
    EXPECT_TRUE(tab()->TurnusSkupineDC()->Locked());
    move(subjects()->ListLeft(), "CHE");
    // The lock follows the list's content: taking the last subject out frees the turn again.
    EXPECT_FALSE(tab()->TurnusSkupineDC()->Locked());
}

TEST_F(ElectiveGroupTabTest, AMoveOnAnArrangedGroupAsksOnceAndTheSaveDropsItsArrangementRows) {
    const int g = group("$G", {art}, {u1, u2});
    arrange(g);
    open(core::page::kElectiveGroups);
    driver.key(Qt::Key_F5);
    ASSERT_EQ(driver.state(), VoComndBar::kEdit);

    driver.answerConfirm(false);  // Esc
    move(units()->ListLeft(), "1B");
    ASSERT_EQ(driver.messages().size(), 1);
    EXPECT_TRUE(driver.messages()[0].contains("This change will delete the group"));
    // The declined move changes nothing, so 1B is still in the group and can be moved again below.
    EXPECT_EQ(items(units()->ListLeft()), (QStringList{"1A", "1B"}));

    driver.answerConfirm(true);  // F9
    move(units()->ListLeft(), "1B");
    EXPECT_TRUE(tab()->ChangeConfirmed());
    move(subjects()->ListRight(), "BIO");  // no further question
    // The two questions are the declined one and the confirmed one. A refusal is not remembered,
    // so the second move asks again, but a confirmation covers the later moves of this edit, such
    // as BIO.
    EXPECT_EQ(driver.messages().size(), 2);
    EXPECT_EQ(items(units()->ListLeft()), QStringList{"1A"});
    driver.key(Qt::Key_F12);
    // The arrangement row goes with the save, as the question announced.
    EXPECT_EQ(project.count("RAZPORED"), 0);
    EXPECT_EQ(project.count("ODDELKI_V_SKUPINI",
                            "ID_SKUPINE IN (SELECT ID FROM SKUPINE_ODDELKOV "
                            "WHERE ID_IZBIRNEGA_PROGRAMA = ?)",
                            {g}),
              1);
    // BIO, moved in after the confirmation, was saved in the same step as the removal of 1B.
    EXPECT_EQ(items(subjects()->ListLeft()), (QStringList{"ART", "BIO"}));
}

TEST_F(ElectiveGroupTabTest, AScheduledGroupRefusesMovesButKeepsItsLabelEditable) {
    const int g = group("$G", {art}, {u1});
    arrange(g, true);
    open(core::page::kElectiveGroups);
    driver.key(Qt::Key_F5);
    move(units()->ListRight(), "1B");
    // A scheduled group is refused through the status line and raises no question, so no answer is
    // prepared.
    EXPECT_EQ(driver.status(),
              "The unit group cannot be edited or deleted. It appears in a scheduled timetable.");
    EXPECT_EQ(items(units()->ListLeft()), QStringList{"1A"});
    driver.type(tab()->OznakaSkupineE(), "H");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(project.count("PROGRAMI", "OZNAKA = '$H'"), 1);
    // A new label alone leaves the arrangement as it was: the row is still there after the save.
    EXPECT_EQ(project.count("RAZPORED"), 1);
}

TEST_F(ElectiveGroupTabTest, AFailingSaveIsReportedAndTheBarStaysAdding) {
    open(core::page::kElectiveGroups);
    // The trigger sits on the table of the group's subjects, so the save fails in the middle of
    // its work and not at the group's own row.
    project.db().execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON PREDMETI_V_PROGRAMU "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    driver.key(Qt::Key_F6);
    driver.type(tab()->OznakaSkupineE(), "G");
    move(subjects()->ListRight(), "ART");
    move(units()->ListRight(), "1A");
    driver.answerConfirm(true);  // OK of the report
    driver.key(Qt::Key_F12);
    ASSERT_EQ(driver.messages().size(), 1);
    EXPECT_TRUE(driver.messages()[0].contains("refused"));
    EXPECT_EQ(driver.state(), VoComndBar::kAdd);
    // No row is left in PROGRAMI or SKUPINE_PREDMETOV either, although the trigger guards neither:
    // a save that fails leaves nothing half stored.
    EXPECT_EQ(project.count("PROGRAMI"), 0);
    EXPECT_EQ(project.count("SKUPINE_PREDMETOV", "IME = 'Elective'"), 0);
    // The moved subject remains in the list, so the user can try again without building the group
    // anew.
    EXPECT_EQ(items(subjects()->ListLeft()), QStringList{"ART"});
}

TEST_F(ElectiveGroupTabTest, DeletionAsksFirstAndReloadsTheGroups) {
    group("$G", {art}, {u1});
    group("$H", {bio}, {u2});
    open(core::page::kElectiveGroups);
    driver.answerConfirm(false);
    driver.key(Qt::Key_F9);
    ASSERT_EQ(driver.messages().size(), 1);
    EXPECT_TRUE(driver.messages()[0].contains("Confirm deletion of elective group  '$G'."));
    // Both groups are still stored after the refusal, and $G stays current, so the second F9 is
    // about the same group.
    EXPECT_EQ(project.count("PROGRAMI"), 2);
    driver.answerConfirm(true);
    driver.key(Qt::Key_F9);
    EXPECT_EQ(project.count("PROGRAMI"), 1);
    // After the reload the page moves to the group that is left, and its fields no longer show the
    // deleted one.
    EXPECT_EQ(tab()->OznakaSkupineE()->Text(), "$H");
}

}  // namespace
