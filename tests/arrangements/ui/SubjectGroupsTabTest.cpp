// Page 8 "Groups" of the subject window driven from the keyboard: a new group with its
// defaults, the "$" label and the copies of the label, the rows it writes; an edit in place;
// the questions and refusals of the movers; the checks at saving; the delete with its
// refusals and question; and a failing save that is reported and keeps the edit.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>

#include "arrangements/ArrangementSeed.h"
#include "arrangements/SubjectGroups.h"
#include "arrangements/ui/ArrangementPages.h"
#include "arrangements/ui/SubjectGroupsTab.h"
#include "basicdata/ui/BasicDataPages.h"
#include "basicdata/ui/FPredmeti.h"
#include "controls/MoverList.h"
#include "controls/VoCBText.h"
#include "controls/VoComboBox.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoMoverBox.h"
#include "controls/VoText.h"
#include "core/MBaza.h"
#include "core/PageMap.h"
#include "core/ProjectFiles.h"
#include "shell/PageRegistry.h"
#include "support/PageDriver.h"

using namespace dd;
using arrangements::SubjectGroups;
using arrangements::SubjectGroupsTab;
using controls::VoComndBar;
using controls::VoMoverBox;

namespace {

// Runs the groups page against a seeded project: keys go in through the driver, and the results
// are read back both from the widgets and from the database tables. A test first puts its rows
// into the project, directly or through group() and arranged(), and then calls open(), so the page
// finds them when it loads. The current arrangement, the marks of loaded tabs and the single-turn
// setting are global to the program, so SetUp() and TearDown() set them around the tests. Answers
// to questions are given before the key that raises them, because the question is asked while that
// key is handled.
class SubjectGroupsTabTest : public ::testing::Test {
  protected:
    // The arrangement must be current and the pages registered before open(), which creates the
    // window by its registered name and shows the groups of that arrangement.
    void SetUp() override {
        core::ClearTabLoaded();
        core::current().arrangementId = plan;
        basicdata::RegisterBasicDataPages();
        arrangements::RegisterArrangementPages();
    }
    // singleTurn is global and some tests switch it off, so it goes back to true here; otherwise a
    // later test that expects a hidden turn field would fail, depending on the order of the tests.
    void TearDown() override {
        core::ClearTabLoaded();
        core::Project().singleTurn = true;
    }

    // The window as the tab strip makes it.
    SubjectGroupsTab* open() {
        // The registry hands back a general widget, so the cast relies on kFPredmeti being
        // registered for FPredmeti; SetUp() does that registration.
        page = driver.place(static_cast<basicdata::FPredmeti*>(
            shell::CreatePageWindow(core::window::kFPredmeti, nullptr)));
        driver.show(core::page::kSubjectGroups);
        return tab();
    }
    // The tab is looked up in the window by its page number, and qobject_cast gives null if
    // another kind of tab sits there. It needs page, so open() must have run.
    SubjectGroupsTab* tab() {
        return qobject_cast<SubjectGroupsTab*>(page->TabOf(core::page::kSubjectGroups));
    }
    // Side 0 is the left list, which holds the members of the group; any other value gives the
    // right list with what is available.
    controls::MoverList* list(VoMoverBox* mover, int side) {
        return side == 0 ? mover->ListLeft() : mover->ListRight();
    }
    // An item text may carry more after its label, set off by 100 spaces. Splitting at that run
    // and taking the first part leaves the label alone; a text without the run comes back whole.
    QStringList items(VoMoverBox* mover, int side) {
        QStringList out;
        for (const QString& text : list(mover, side)->ItemTexts())
            out << text.split(QString(100, QLatin1Char(' '))).first();
        return out;
    }
    // The planner picks the item in a list and presses Ins.
    void move(VoMoverBox* mover, int side, const QString& label) {
        // side names the list the item leaves: 1 adds an available item to the group, 0 takes a
        // member out. The label must be in that list, since indexOf() gives -1 for a missing one
        // and nothing would be selected. A test that expects a question has to call
        // answerConfirm() before this.
        list(mover, side)->setFocus();
        list(mover, side)->setListIndex(int(items(mover, side).indexOf(label)));
        QTest::keyClick(list(mover, side), Qt::Key_Insert);
    }
    // A group of the arrangement made as the page makes it: math, unit 1A, 3 periods.
    arrangements::GroupRow group(const QString& label) {
        // The confirm callback answers yes to everything, so building the data never stops at a
        // question and leaves no message in the driver.
        SubjectGroups groups(project.db(), plan, [](const QString&) { return true; });
        arrangements::GroupInput in;
        in.label = in.unitLabel = label;
        in.name = label + " name";
        in.periods = "3";
        in.block = "1";
        in.turnId = 0;
        // The math subject stands both among the subjects and among the added ones, and the unit
        // likewise: the first list is the group's content, the second what is new in it.
        in.subjects = in.addedSubjects = {math};
        in.units = in.addedUnits = {u1A};
        const int program = groups.CreateGroup(in).id.toInt();
        // The ids of the new subject group and unit group are not taken from the result of the
        // creation; the row is found again by its program among the rows of the arrangement, which
        // yields all of its ids at once.
        db::Recordset rs;
        arrangements::OpenGroupRows(rs, project.db(), plan);
        rs.find(db::Criteria::eq("ID_PROGRAMA", program));
        return arrangements::GroupRowOf(rs);
    }
    // Puts the group into the arrangement and returns the id of its RAZPORED row. With the default
    // timetable 0 no lesson is made, which is the state that leads to a question; with a timetable
    // id the row also gets a lesson there.
    int arranged(const arrangements::GroupRow& row, int timetable = 0) {
        const int id =
            test::programRow(project, plan, row.programId, row.subjectGroupId, row.turnId, teacher);
        // The subject is set afterwards with an update, so the row stands for math taught in the
        // group and not just for the group itself.
        project.db().execute("UPDATE RAZPORED SET ID_PREDMETA = ? WHERE ID = ?", {math, id});
        if (timetable) project.lesson(timetable, id);
        return id;
    }
    // Everything is compared as text, so numbers are expected as strings such as "3", and a Null
    // reads as an empty string.
    QString value(const QString& sql, const QVariantList& params = {}) {
        return project.db().scalar(sql, params).toString();
    }

    // The initial values below use project, so it must stay declared ahead of them. Members are
    // destroyed in reverse order, so the driver goes before the project.
    test::SeededProject project;
    const int plan = project.arrangement("Plan");
    const int math = project.subject("MAT", "Mathematics");
    const int english = project.subject("ENG", "English");
    const int u1A = project.unit("1A");
    const int u1B = project.unit("1B");
    const int teacher = project.teacher("T");
    test::PageDriver driver;
    basicdata::FPredmeti* page = nullptr;
};

TEST_F(SubjectGroupsTabTest, ANewGroupIsEnteredFromTheKeyboardAndWritesEveryRowOnce) {
    SubjectGroupsTab* t = open();
    EXPECT_EQ(t->Grid()->Caption(), "Groups");
    EXPECT_FALSE(t->PreVPredTurnusDC()->isVisible());  // a single turn

    // F6 starts the new group. Neither mover has a member yet, and both offer all subjects and
    // units of the fixture.
    driver.key(Qt::Key_F6);
    ASSERT_EQ(driver.state(), VoComndBar::kAdd);
    EXPECT_EQ(t->Editor()->Caption(), "New group");
    EXPECT_EQ(t->PreVPredDolzinaTerminaE()->Text(), "1");
    EXPECT_EQ(t->PreVPredTurnusDC()->Text(), "0");
    EXPECT_EQ(t->PreVPredZahtevnostDC()->Text(), "2");
    EXPECT_TRUE(items(t->SkuPreMov(), 0).isEmpty());
    EXPECT_EQ(items(t->SkuPreMov(), 1), QStringList({"ENG", "MAT"}));
    EXPECT_TRUE(items(t->SkuOddMov(), 0).isEmpty());
    EXPECT_EQ(items(t->SkuOddMov(), 1), QStringList({"1A", "1B"}));

    // The label is completed on leaving the field, so Tab is needed before the check: "abc"
    // becomes "$ABC", and the two fields that are still empty receive the same text.
    driver.type(t->SkupinaOznakaE(), "abc");
    driver.key(Qt::Key_Tab);
    EXPECT_EQ(t->SkupinaOznakaE()->Text(), "$ABC");
    EXPECT_EQ(t->SkupinaEnotOznakaE()->Text(), "$ABC");
    EXPECT_EQ(t->SkupinaImeE()->Text(), "$ABC");
    // The name is typed over its copy, so the rows checked after saving can tell the label "$ABC"
    // from the name "Choir".
    driver.type(t->SkupinaImeE(), "Choir");
    driver.type(t->PreVPredStUrE(), "2");
    // Along the chain to the subjects, whose first available one Ins takes.
    for (int i = 0; i < 3; ++i) driver.key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), list(t->SkuPreMov(), 1));
    driver.key(Qt::Key_Insert);
    // Ins took ENG without any choice in the list because the labels are sorted and ENG stands
    // before MAT.
    EXPECT_EQ(items(t->SkuPreMov(), 0), QStringList{"ENG"});
    // The subjects' "Available" keeps every subject; the units' loses the members.
    move(t->SkuPreMov(), 1, "MAT");
    EXPECT_EQ(items(t->SkuPreMov(), 1), QStringList({"ENG", "MAT"}));
    move(t->SkuOddMov(), 1, "1B");
    EXPECT_EQ(items(t->SkuOddMov(), 1), QStringList{"1A"});
    driver.grab("subject-groups-new");
    driver.key(Qt::Key_F12);

    EXPECT_TRUE(driver.messages().isEmpty());
    ASSERT_EQ(project.count("PROGRAMI"), 1);
    // Without a condition this is unambiguous only because the assertion above has made sure that
    // PROGRAMI holds a single row.
    const QString program = value("SELECT ID FROM PROGRAMI");
    EXPECT_EQ(value("SELECT OZNAKA || '/' || IME || '/' || ID_RAZ_PREDMETNIKA FROM PROGRAMI"),
              QString("$ABC/Choir/%1").arg(plan));
    EXPECT_EQ(project.count("SKUPINE_PREDMETOV",
                            "OZNAKA = '$ABC' AND IME = 'Choir' AND "
                            "ID_RAZ_PREDMETNIKA = ?",
                            {plan}),
              1);
    EXPECT_EQ(
        project.count("SKUPINE_ODDELKOV", "OZNAKA = '$ABC' AND ID_RAZ_PREDMETNIKA = ?", {plan}), 1);
    // english is the subject the fixture makes last, and its id is also that of a subject group,
    // so a larger group id belongs to the group just written. The two rows are ENG and MAT.
    EXPECT_EQ(project.count("PREDMETI_V_SKUPINI", "ID_SKUPINE > ?", {english}), 2);
    EXPECT_EQ(project.count("ODDELKI_V_SKUPINI", "ID_ODDELKA = ?", {u1B}), 2);
    EXPECT_EQ(project.count("PROGRAM_SKUPINE", "ID_PROGRAMA = ?", {program}), 1);
    // The four parts are periods, block, turn and ZAHTEVNOST. Only the first 2 was typed; 1, 0 and
    // 2 are the defaults seen when the group was begun, stored untouched.
    EXPECT_EQ(value("SELECT STEVILO_UR || '/' || DOLZINA_TERMINA || '/' || ID_TURNUSA || '/' || "
                    "ZAHTEVNOST FROM PREDMETI_V_PROGRAMU WHERE ID_PROGRAMA = ?",
                    {program}),
              "2/1/0/2");
    // The bar goes on with the next new group; Esc ends the run on the group written.
    EXPECT_EQ(driver.state(), VoComndBar::kAdd);
    driver.key(Qt::Key_Escape);
    EXPECT_EQ(t->Records().value("OZNAKA").toString(), "$ABC");
    EXPECT_EQ(t->Editor()->Caption(), "Group:  $ABC - Choir");
}

TEST_F(SubjectGroupsTabTest, TheChecksAtSavingComeInOrderAndKeepTheRowInAddState) {
    SubjectGroupsTab* t = open();
    driver.key(Qt::Key_F6);
    // Ten letters and the added "$" would make eleven characters. The field ends up with ten,
    // "$ABCDEFGHI", so it is the last letter J that is dropped.
    driver.type(t->SkupinaOznakaE(), "ABCDEFGHIJ");
    driver.key(Qt::Key_Tab);
    EXPECT_EQ(t->SkupinaOznakaE()->Text(), "$ABCDEFGHI");
    // One period with a block of two breaks the first check. No subject and no unit is chosen yet
    // either, so the status shows which check runs first; each correction below then uncovers the
    // next one.
    driver.type(t->PreVPredStUrE(), "1");
    driver.type(t->PreVPredDolzinaTerminaE(), "2");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(driver.status(), "The length of block should be less than number of periods.");
    // A block of 1 with 1 period gets past this check, so the block may equal the number of
    // periods; only a longer one is refused.
    driver.type(t->PreVPredDolzinaTerminaE(), "1");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(driver.status(), "At least one subject must be in a group.");
    move(t->SkuPreMov(), 1, "MAT");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(driver.status(), "At least one unit must be in a group.");
    EXPECT_EQ(driver.state(), VoComndBar::kAdd);
    EXPECT_EQ(project.count("PROGRAMI"), 0);

    // A creation that fails is reported, leaves nothing and keeps the new group as typed.
    move(t->SkuOddMov(), 1, "1A");
    // RAISE(ABORT) undoes just the failing statement, so rows already written to other tables
    // would stay unless the whole creation is rolled back. The counts of PROGRAMI and
    // SKUPINE_ODDELKOV below would reveal them.
    project.db().execute(
        "CREATE TRIGGER REFUSE BEFORE INSERT ON PREDMETI_V_PROGRAMU "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    driver.key(Qt::Key_F12);
    ASSERT_EQ(driver.messages().size(), 1);
    EXPECT_TRUE(driver.messages().first().contains("refused"));
    EXPECT_EQ(driver.state(), VoComndBar::kAdd);
    EXPECT_EQ(project.count("PROGRAMI"), 0);
    // Unit groups with Null here belong to no arrangement and are left out, so the count covers
    // only what the failed creation could have left behind.
    EXPECT_EQ(project.count("SKUPINE_ODDELKOV", "ID_RAZ_PREDMETNIKA IS NOT NULL"), 0);
    EXPECT_EQ(t->SkupinaOznakaE()->Text(), "$ABCDEFGHI");
    EXPECT_EQ(items(t->SkuOddMov(), 0), QStringList{"1A"});

    // Nothing is typed again before F12: the second save succeeds only if the label, the numbers
    // and both movers have survived the failure.
    project.db().execute("DROP TRIGGER REFUSE");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(project.count("PROGRAMI", "OZNAKA = '$ABCDEFGHI'"), 1);
    EXPECT_EQ(project.count("ODDELKI_V_SKUPINI", "ID_ODDELKA = ?", {u1A}), 2);
}

TEST_F(SubjectGroupsTabTest, AnEditInPlaceKeepsTheIdsAndRenamesProgramAndBothGroups) {
    // group() names it "$G1 name" and gives it 3 periods with a block of 1, one subject and one
    // unit, which are the starting values of the edit below.
    const arrangements::GroupRow row = group("$G1");
    SubjectGroupsTab* t = open();
    EXPECT_EQ(t->Editor()->Caption(), "Group:  $G1 - $G1 name");
    EXPECT_EQ(items(t->SkuPreMov(), 0), QStringList{"MAT"});
    EXPECT_EQ(items(t->SkuOddMov(), 1), QStringList{"1B"});
    driver.key(Qt::Key_F5);
    ASSERT_EQ(driver.state(), VoComndBar::kEdit);
    driver.type(t->SkupinaImeE(), "Renamed");
    // A block of 3 equals the 3 periods of the group, the longest that the check at saving lets
    // through.
    driver.type(t->PreVPredDolzinaTerminaE(), "3");
    move(t->SkuPreMov(), 1, "ENG");  // not arranged: no question
    driver.grab("subject-groups-edit");
    driver.key(Qt::Key_F12);
    EXPECT_TRUE(driver.messages().isEmpty());
    EXPECT_EQ(driver.state(), VoComndBar::kEdit);
    // The ids were read before the edit. If saving deleted the rows and wrote new ones, these
    // queries would find nothing and give an empty string instead of the new name.
    EXPECT_EQ(value("SELECT IME FROM PROGRAMI WHERE ID = ?", {row.programId}), "Renamed");
    EXPECT_EQ(value("SELECT IME FROM SKUPINE_PREDMETOV WHERE ID = ?", {row.subjectGroupId}),
              "Renamed");
    EXPECT_EQ(value("SELECT IME FROM SKUPINE_ODDELKOV WHERE ID = ?", {row.unitGroupId}), "Renamed");
    EXPECT_EQ(value("SELECT DOLZINA_TERMINA FROM PREDMETI_V_PROGRAMU WHERE ID_PROGRAMA = ?",
                    {row.programId}),
              "3");
    EXPECT_EQ(project.count("PREDMETI_V_SKUPINI", "ID_SKUPINE = ?", {row.subjectGroupId}), 2);
    EXPECT_EQ(items(t->SkuPreMov(), 0), QStringList({"ENG", "MAT"}));
}

TEST_F(SubjectGroupsTabTest, TurnAndFewerPeriodsAreSavedAsChosenAndAsked) {
    // Set before open(), so the page comes up with its turn field in use.
    core::Project().singleTurn = false;
    const arrangements::GroupRow row = group("$G1");
    SubjectGroupsTab* t = open();
    driver.key(Qt::Key_F5);
    EXPECT_FALSE(t->PreVPredTurnusDC()->Locked());  // no arrangement rows
    // The turn is typed into the inner edit of the combo box, and Return takes the row of the
    // dropped list. The page is then made active again so that F12 reaches it.
    QLineEdit* turn = t->PreVPredTurnusDC()->inner()->textBox();
    turn->setFocus();
    turn->selectAll();
    QTest::keyClicks(turn, "I");
    QTest::keyClick(turn, Qt::Key_Return);
    driver.regainActivation();
    driver.key(Qt::Key_F12);
    EXPECT_EQ(
        value("SELECT ID_TURNUSA FROM PREDMETI_V_PROGRAMU WHERE ID_PROGRAMA = ?", {row.programId}),
        "1");

    // row still carries the turn from before the save. arranged() copies the turn into the
    // arrangement row, so a fresh GroupRow is built with the same three ids, turn 1 and 3 periods.
    const arrangements::GroupRow inTurnI = {row.programId, row.subjectGroupId, row.unitGroupId, 1,
                                            3};
    // The row and its lesson are added behind the open page, which is still in edit state after
    // the save. Draft is not a scheduled timetable, so fewer periods lead to a question and not to
    // a refusal.
    project.lesson(project.timetable(plan, "Draft"), arranged(inTurnI));
    driver.type(t->PreVPredStUrE(), "2");
    driver.answerConfirm(false);
    driver.key(Qt::Key_F12);
    ASSERT_EQ(driver.messages().size(), 1);
    EXPECT_TRUE(driver.messages().first().contains(SubjectGroups::kReductionQuestion));
    // Answering no puts the stored 3 back into the field and leaves the lesson alone, which is why
    // 2 has to be typed again for the second try.
    EXPECT_EQ(t->PreVPredStUrE()->Text(), "3");
    EXPECT_EQ(project.count("TERMINI"), 1);

    driver.type(t->PreVPredStUrE(), "2");
    driver.answerConfirm(true);
    driver.key(Qt::Key_F12);
    // Going from 3 to 2 periods removes the lesson of the group altogether, although two periods
    // remain.
    EXPECT_EQ(project.count("TERMINI"), 0);
    EXPECT_EQ(
        value("SELECT STEVILO_UR FROM PREDMETI_V_PROGRAMU WHERE ID_PROGRAMA = ?", {row.programId}),
        "2");
}

TEST_F(SubjectGroupsTabTest, AMoveOnAnArrangedGroupIsAskedOnceAndTheTurnStaysLocked) {
    core::Project().singleTurn = false;
    // No timetable is passed, so the group is in the arrangement but has no lesson. That alone is
    // enough to lock the turn and to make a move ask.
    arranged(group("$G1"));
    SubjectGroupsTab* t = open();
    EXPECT_TRUE(t->PreVPredTurnusDC()->isVisible());
    driver.key(Qt::Key_F5);
    EXPECT_TRUE(t->PreVPredTurnusDC()->Locked());
    driver.answerConfirm(false);
    move(t->SkuOddMov(), 1, "1B");
    ASSERT_EQ(driver.messages().size(), 1);
    EXPECT_TRUE(driver.messages().first().contains(SubjectGroups::kChangeQuestion));
    EXPECT_EQ(items(t->SkuOddMov(), 0), QStringList{"1A"});
    driver.answerConfirm(true);
    move(t->SkuOddMov(), 1, "1B");
    move(t->SkuPreMov(), 1, "ENG");
    // Messages add up over the test: one for the move that was declined and one for the first move
    // accepted. ENG then went over without a third, so one yes covers both movers.
    EXPECT_EQ(driver.messages().size(), 2);
    EXPECT_TRUE(t->GroupChangeConfirmed());
    EXPECT_EQ(items(t->SkuOddMov(), 0), QStringList({"1A", "1B"}));
    // Undo shows the row again: the next move asks again.
    driver.key(Qt::Key_F11);
    EXPECT_FALSE(t->GroupChangeConfirmed());
}

TEST_F(SubjectGroupsTabTest, AScheduledGroupRefusesMovesPeriodsAndDelete) {
    const arrangements::GroupRow row = group("$G1");
    // The third argument makes Autumn a scheduled timetable. The lesson in it turns what was a
    // question for a merely arranged group into a refusal in the status line, so no answer is
    // prepared here.
    arranged(row, project.timetable(plan, "Autumn", true));
    SubjectGroupsTab* t = open();
    driver.key(Qt::Key_F5);
    move(t->SkuPreMov(), 1, "ENG");
    EXPECT_EQ(driver.status(), SubjectGroups::kScheduledSubjectGroup);
    move(t->SkuOddMov(), 1, "1B");
    EXPECT_EQ(driver.status(), SubjectGroups::kScheduledUnitGroup);
    EXPECT_EQ(items(t->SkuPreMov(), 0), QStringList{"MAT"});
    EXPECT_EQ(items(t->SkuOddMov(), 0), QStringList{"1A"});
    // The periods are refused as soon as the field is left, not at saving, and the stored 3
    // returns. Raising them to 5 is refused just as a cut would be.
    driver.type(t->PreVPredStUrE(), "5");
    driver.key(Qt::Key_Tab);
    EXPECT_EQ(t->PreVPredStUrE()->Text(), "3");
    EXPECT_EQ(driver.status(), SubjectGroups::kScheduledUnitGroup);
    // Esc ends the edit, so that F9 below is pressed on the row as it is stored.
    driver.key(Qt::Key_Escape);

    driver.key(Qt::Key_F9);
    EXPECT_EQ(driver.status(),
              "The subject group cannot be deleted. It appears in a scheduled timetable.");
    EXPECT_TRUE(driver.messages().isEmpty());
    EXPECT_EQ(project.count("SKUPINE_PREDMETOV", "ID = ?", {row.subjectGroupId}), 1);
}

TEST_F(SubjectGroupsTabTest, DeleteAsksWithTheSecondLineAndLeavesProgramAndUnitGroup) {
    const arrangements::GroupRow row = group("$G1");
    // The lesson is in a timetable that is not scheduled, so it does not block the delete, and its
    // id lets the test check later that it went with the group.
    const int lesson = project.lesson(project.timetable(plan, "Draft"), arranged(row));
    // A general subject group shown for its unit group of the arrangement.
    const int ownUnits = test::arrangementGroup(project, "SKUPINE_ODDELKOV", plan, "1A-g");
    const int general = test::program(project, plan, "P");
    // The id of the English subject serves here as a subject group id, since the general group of
    // a subject shares it.
    test::line(project, general, english, 0, 2);
    test::follows(project, plan, general, ownUnits);
    SubjectGroupsTab* t = open();
    ASSERT_EQ(t->Records().recordCount(), 2);

    // The recordset is moved directly and not by a key, so the grid is refreshed to bring it to
    // the same row before F9 acts on it.
    t->Records().moveLast();  // ENG, the general group
    t->Grid()->RefreshDG();
    driver.key(Qt::Key_F9);
    EXPECT_EQ(driver.status(),
              "Subject group 'ENG' belongs to no arrangement. It cannot be deleted here.");
    EXPECT_EQ(project.count("SKUPINE_PREDMETOV", "ID = ?", {english}), 1);

    t->Records().moveFirst();
    t->Grid()->RefreshDG();
    driver.answerConfirm(false);
    driver.key(Qt::Key_F9);
    ASSERT_EQ(driver.messages().size(), 1);
    EXPECT_TRUE(
        driver.messages().first().contains("Confirm deletion of subject group  '$G1 - $G1 name'."));
    EXPECT_TRUE(driver.messages().first().contains(
        "The group will be deleted from all programs, arrangements, and timetables."));
    // After the answer no the group must still be there; the same key with the answer yes then
    // removes it.
    EXPECT_EQ(project.count("SKUPINE_PREDMETOV", "ID = ?", {row.subjectGroupId}), 1);

    driver.answerConfirm(true);
    driver.key(Qt::Key_F9);
    EXPECT_EQ(project.count("SKUPINE_PREDMETOV", "ID = ?", {row.subjectGroupId}), 0);
    EXPECT_EQ(project.count("TERMINI", "ID = ?", {lesson}), 0);
    // Only the subject group and its lessons go. The row left on the page is ENG, which shows that
    // the other group was not touched.
    EXPECT_EQ(project.count("PROGRAMI", "ID = ?", {row.programId}), 1);
    EXPECT_EQ(project.count("SKUPINE_ODDELKOV", "ID = ?", {row.unitGroupId}), 1);
    EXPECT_EQ(t->Records().recordCount(), 1);
    EXPECT_EQ(t->Records().value("OZNAKA").toString(), "ENG");
}

TEST_F(SubjectGroupsTabTest, AFailingSaveIsReportedAndKeepsTheEdit) {
    const arrangements::GroupRow row = group("$G1");
    SubjectGroupsTab* t = open();
    driver.key(Qt::Key_F5);
    driver.type(t->SkupinaImeE(), "Renamed");
    // The move changes only the lists until F12, so after the failed save the database still has
    // one subject in the group while the page already shows two.
    move(t->SkuPreMov(), 1, "ENG");
    // The trigger stops the update of PREDMETI_V_PROGRAMU. The old name in PROGRAMI and the single
    // subject row checked below show that no other part of the save was kept.
    project.db().execute(
        "CREATE TRIGGER REFUSE BEFORE UPDATE ON PREDMETI_V_PROGRAMU "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    driver.key(Qt::Key_F12);
    ASSERT_EQ(driver.messages().size(), 1);
    EXPECT_TRUE(driver.messages().first().contains("refused"));
    EXPECT_EQ(driver.state(), VoComndBar::kEdit);
    EXPECT_EQ(t->SkupinaImeE()->Text(), "Renamed");
    EXPECT_EQ(value("SELECT IME FROM PROGRAMI WHERE ID = ?", {row.programId}), "$G1 name");
    EXPECT_EQ(project.count("PREDMETI_V_SKUPINI", "ID_SKUPINE = ?", {row.subjectGroupId}), 1);

    // F12 alone repeats the save. The new name and the second subject arrive only because the page
    // has kept both through the failure.
    project.db().execute("DROP TRIGGER REFUSE");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(value("SELECT IME FROM PROGRAMI WHERE ID = ?", {row.programId}), "Renamed");
    EXPECT_EQ(project.count("PREDMETI_V_SKUPINI", "ID_SKUPINE = ?", {row.subjectGroupId}), 2);
}

}  // namespace
