// The elective sets page (35) driven by keys: new sets with the checks of a save, the turn
// change with its question (asked only after every check passed, its removal saved with the
// set), the deletion's refusal and question, and the wheel; then the rows read back.

#include <QLineEdit>

#include "controls/VoCBText.h"
#include "controls/VoComboBox.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoText.h"
#include "core/ProjectFiles.h"
#include "students/ui/ElectiveSetsTab.h"
#include "students/ui/ElectivesWindowFixture.h"

using namespace dd;
using controls::VoComndBar;
using students::ui::ElectiveSetsTab;

namespace {

// Sets and their dependent rows are inserted straight into the tables, past the checks of the
// page, and the page is then opened and driven by keys. A save goes through its checks first, then
// a question if the turn changes, then the writing; the tests tell these stages apart by
// driver.status() for refusals, driver.messages() for questions and row counts for what was
// stored. RememberedSetId links the page with the rest of the program: it follows the current set
// and decides which one is shown on opening.
class ElectiveSetsTabTest : public test::ElectivesWindowTest {
  protected:
    // The cast is not checked at run time, so it relies on the page number kElectiveSets giving a
    // tab of this type.
    ElectiveSetsTab* tab() {
        return static_cast<ElectiveSetsTab*>(page->TabOf(core::page::kElectiveSets));
    }
    void chooseTurn(const QString& label) {
        QLineEdit* edit = tab()->IzbirniNaboriTurnusDC()->inner()->textBox();
        edit->setFocus();
        edit->selectAll();
        // The typed text replaces the label selected just before; without the selection the new
        // label would be added to the old one.
        QTest::keyClicks(edit, label);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    // Both fields are typed each time, so nothing from an earlier attempt stays behind; an empty
    // text clears its field.
    void typeSet(const QString& name, const QString& prefix) {
        driver.type(tab()->IzbirniNaboriImeE(), name);
        driver.type(tab()->IzbirniNaboriPredponaE(), prefix);
    }
    // The set is always in turn 1, labelled I. An arrangement of 0 means the project's own.
    int set(const QString& name, const QString& prefix, int arrangement = 0) {
        return int(project.insert(
            "IZBIRNI_NABORI",
            {{"IME", name},
             {"PREDPONA", prefix},
             {"ID_TURNUSA", 1},
             {"ID_RAZ_PREDMETNIKA", arrangement ? arrangement : project.arrangementId}}));
    }
    QString current() { return tab()->Records().value("IME").toString(); }
    // Counts the subject rows of one group, which shows whether a turn change has removed them.
    int members(int group) {
        return project.count("PREDMETI_V_SKUPINI", "ID_SKUPINE = ?", {group});
    }
};

TEST_F(ElectiveSetsTabTest, NewSetsAreCheckedAndStoredInTheArrangement) {
    set("Music", "MU", project.arrangement("Other"));
    open(core::page::kElectiveSets);
    EXPECT_EQ(tab()->Grid()->Caption(), "Elective sets");
    EXPECT_EQ(driver.bar().KeyCount(), 6);
    EXPECT_FALSE(tab()->IzbirniNaboriTurnusDC()->isVisible());  // turns 0 and I only

    driver.key(Qt::Key_F6);
    ASSERT_EQ(driver.state(), VoComndBar::kAdd);
    EXPECT_EQ(tab()->Editor()->Caption(), "New selection set");
    EXPECT_EQ(tab()->IzbirniNaboriTurnusDC()->Text(), "0");
    typeSet("sport", "SP");
    driver.grab("electives-sets-new");
    driver.key(Qt::Key_F12);
    // The name typed as sport is stored with a capital letter, and turn 0, left as offered, goes
    // with it.
    EXPECT_EQ(project.count("IZBIRNI_NABORI",
                            "IME = 'Sport' AND PREDPONA = 'SP' AND "
                            "ID_TURNUSA = 0 AND ID_RAZ_PREDMETNIKA = ?",
                            {project.arrangementId}),
              1);
    // The bar goes on to the next new set; Esc shows the saved one.
    driver.key(Qt::Key_Escape);
    ASSERT_EQ(driver.state(), VoComndBar::kBrowse);
    EXPECT_EQ(current(), "Sport");
    EXPECT_EQ(tab()->Editor()->Caption(), "Selection set:  Sport");
    // The current set is remembered by its ID.
    EXPECT_EQ(core::RememberedSetId(), tab()->Records().value("ID").toInt());
    driver.key(Qt::Key_F6);

    // The refusals keep the new set open; the same name in another arrangement passes.
    const struct {
        QString name, prefix;
        const char* warning;
    } cases[] = {
        {"", "X", "Name should not be empty."},
        {"Y", "", "Prefix cannot be empty."},
        {"Sport", "X", "This name is already used."},
        {"Y", "SP", "This prefix is already used."},
    };
    for (const auto& c : cases) {
        // Checked before each case, since the typing below needs the add state to have outlasted
        // the previous refusal.
        ASSERT_EQ(driver.state(), VoComndBar::kAdd) << c.warning;
        typeSet(c.name, c.prefix);
        driver.key(Qt::Key_F12);
        EXPECT_EQ(driver.status(), c.warning);
    }
    typeSet("Music", "MU");
    chooseTurn("I");
    driver.key(Qt::Key_F12);
    // The set inserted for the other arrangement is also called Music and is in turn 1, so just
    // the condition on the arrangement shows that a second one was stored.
    EXPECT_EQ(project.count("IZBIRNI_NABORI",
                            "IME = 'Music' AND ID_TURNUSA = 1 AND "
                            "ID_RAZ_PREDMETNIKA = ?",
                            {project.arrangementId}),
              1);
    driver.key(Qt::Key_Escape);
    ASSERT_EQ(driver.state(), VoComndBar::kBrowse);

    // Editing without a change passes its own name (the bar stays in edit after a save).
    driver.key(Qt::Key_F5);
    // Sport or Music is saved under its own name and prefix, so the check for used names has to
    // leave out the set being edited.
    driver.key(Qt::Key_F12);
    EXPECT_EQ(driver.state(), VoComndBar::kEdit);
    EXPECT_EQ(driver.status(), "");
    // Sport and Music are the two; none of the four refused attempts left a row.
    EXPECT_EQ(project.count("IZBIRNI_NABORI", "ID_RAZ_PREDMETNIKA = ?", {project.arrangementId}),
              2);
}

TEST_F(ElectiveSetsTabTest, ATurnChangeAsksAfterTheChecksAndRemovesMembersWithTheSave) {
    // A third turn gives the test something to change to: the sets are in turn I, and II must be
    // on the list to be chosen.
    project.insert("TURNUSI", {{"ID", 2}, {"OZNAKA", "II"}});
    core::Project().singleTurn = false;
    const int sport = set("Sport", "SP");
    set("Art", "AR");
    const int subject = project.electiveSubject(sport, "FOO", 10, 1);
    const int group = int(project.insert(
        "SKUPINE_PREDMETOV", {{"OZNAKA", "$0001"}, {"ID_RAZ_PREDMETNIKA", project.arrangementId}}));
    // This is the one row that members(group) counts, 1 until the change is confirmed and 0 after
    // it.
    project.insert("PREDMETI_V_SKUPINI", {{"ID_SKUPINE", group},
                                          {"ID_PREDMETA", project.subjectOf(subject)},
                                          {"ID_IZBIRNEGA_PREDMETA", subject}});
    // There are two sets, so the page is told beforehand to open on Sport.
    core::RememberedSetId() = sport;
    open(core::page::kElectiveSets);
    ASSERT_EQ(current(), "Sport");
    EXPECT_TRUE(tab()->IzbirniNaboriTurnusDC()->isVisible());
    EXPECT_EQ(tab()->IzbirniNaboriTurnusDC()->Text(), "I");

    // A name refused first: no question, nothing removed.
    driver.key(Qt::Key_F5);
    // The used name and the new turn are put into one save, so a question asked too early would
    // show up in the messages.
    driver.type(tab()->IzbirniNaboriImeE(), "Art");
    chooseTurn("II");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(driver.status(), "This name is already used.");
    EXPECT_TRUE(driver.messages().isEmpty());
    // The question declined: the edit stays, nothing changed.
    driver.type(tab()->IzbirniNaboriImeE(), "Sport");
    driver.answerConfirm(false);
    // Turn II is still chosen from the attempt before and the name is free again, so this save
    // passes the checks and reaches the question.
    driver.key(Qt::Key_F12);
    EXPECT_EQ(driver.messages(),
              QStringList{"Changing the turn will cause the removal of all "
                          "subjects of this elective set from elective groups."});
    EXPECT_EQ(driver.state(), VoComndBar::kEdit);
    EXPECT_EQ(members(group), 1);
    // A turn that does not exist is refused before anything is asked.
    tab()->IzbirniNaboriTurnusDC()->setText("VII");
    // The text is set directly, as no entry VII exists to be chosen.
    driver.key(Qt::Key_F12);
    EXPECT_EQ(driver.status(), "Choose a turn from the list.");
    // The one message is still the declined question from before.
    EXPECT_EQ(driver.messages().size(), 1);
    chooseTurn("II");
    // Confirmed: the members go with the saved turn.
    driver.answerConfirm(true);
    driver.key(Qt::Key_F12);
    // The earlier refusal does not count for this save: the question is asked a second time and
    // now confirmed.
    EXPECT_EQ(driver.messages().size(), 2);
    EXPECT_EQ(driver.status(), "");
    EXPECT_EQ(members(group), 0);
    // The set keeps its ID and has the new turn, so the removal of the members and the change were
    // saved together.
    EXPECT_EQ(project.count("IZBIRNI_NABORI", "ID = ? AND ID_TURNUSA = 2", {sport}), 1);
    // The value is shared between tests, and others expect the turn field to be hidden.
    core::Project().singleTurn = true;
}

TEST_F(ElectiveSetsTabTest, DeletionIsRefusedWhenScheduledAndAsksOtherwise) {
    const int sport = set("Sport", "SP");
    const int subject = project.electiveSubject(sport, "FOO", 10, 1);
    // The rows from here on form a chain: the program, its subject group, the set's subject in
    // that group, the arrangement row and a lesson. Deleting the set has to reach along all of it.
    const int program =
        int(project.insert("PROGRAMI", {{"OZNAKA", "$0001"},
                                        {"ID_RAZ_PREDMETNIKA", project.arrangementId},
                                        {"ID_IZBIRNEGA_NABORA", -1}}));
    const int group =
        int(project.insert("SKUPINE_PREDMETOV", {{"OZNAKA", "$0001"},
                                                 {"ID_RAZ_PREDMETNIKA", project.arrangementId},
                                                 {"ID_IZBIRNEGA_PROGRAMA", program}}));
    const int member =
        int(project.insert("PREDMETI_V_SKUPINI", {{"ID_SKUPINE", group},
                                                  {"ID_PREDMETA", project.subjectOf(subject)},
                                                  {"ID_IZBIRNEGA_PREDMETA", subject}}));
    const int row = int(project.insert("RAZPORED", {{"ID_PREDMETNIKA", project.arrangementId},
                                                    {"ID_PROGRAMA", program},
                                                    {"ID_PREDMETI_V_SKUPINI", member},
                                                    {"ID_UCITELJA", project.teacher("T")},
                                                    {"ID_TURNUSA", 1}}));
    const int lesson = project.lesson(project.timetable(project.arrangementId, "A", true), row);
    open(core::page::kElectiveSets);
    driver.key(Qt::Key_F9);
    EXPECT_EQ(driver.status(), "This set is already scheduled.");
    // The refusal comes before the question, so a scheduled set never gets as far as asking.
    EXPECT_TRUE(driver.messages().isEmpty());

    // With the lesson gone the arrangement row is still there; that alone does not block the
    // deletion, it leads to the question.
    project.db().execute("DELETE FROM TERMINI WHERE ID = ?", {lesson});
    driver.answerConfirm(false);
    driver.key(Qt::Key_F9);
    // The whole list is compared, which also shows that the first F9 added no message.
    EXPECT_EQ(driver.messages(), QStringList{"Confirm deletion of elective set  'Sport'.\r\n"
                                             "Groups will be deleted from all arrangements and "
                                             "timetables!"});
    EXPECT_EQ(project.count("IZBIRNI_NABORI"), 1);
    driver.answerConfirm(true);
    driver.key(Qt::Key_F9);
    EXPECT_EQ(project.count("IZBIRNI_NABORI"), 0);
    // The program and its arrangement row go with the set, as the question warned.
    EXPECT_EQ(project.count("PROGRAMI"), 0);
    EXPECT_EQ(project.count("RAZPORED"), 0);
}

TEST_F(ElectiveSetsTabTest, AWheelNotchIsOnePageWhateverItsDelta) {
    // Forty sets are meant to fill more than a page. The numbers are padded to two digits so that
    // sorting by name keeps their order; without it S10 would come before S2.
    for (int i = 0; i < 40; ++i)
        set(QString("S%1").arg(i, 2, 10, QChar('0')), QString("P%1").arg(i));
    open(core::page::kElectiveSets);
    ASSERT_EQ(current(), "S00");
    driver.key(Qt::Key_PageDown);
    // The length of a page depends on the height of the grid, so it is measured with the key and
    // not written down as a number.
    const QString onePage = current();
    // If the key did not move, the wheel checks below would compare S00 with itself and prove
    // nothing.
    ASSERT_NE(onePage, "S00");
    driver.key(Qt::Key_PageUp);
    ASSERT_EQ(current(), "S00");
    // 120 is the usual delta of one notch; 1 and 720 lie far below and above it and must still
    // move by a single page, not by a fraction or by six.
    for (int notch : {-1, -120, -720}) {
        int keys = 0, delta = notch, x = 0, y = 0;
        page->MouseWheel(keys, delta, x, y);
        EXPECT_EQ(current(), onePage) << notch;
        // A negative delta goes down the list and a positive one up, so the opposite notch returns
        // to S00 and the next round starts from the top.
        delta = -notch;
        page->MouseWheel(keys, delta, x, y);
        EXPECT_EQ(current(), "S00") << notch;
    }
}

}  // namespace
