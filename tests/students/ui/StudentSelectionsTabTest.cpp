// The students' selections (page 38) driven by keys: the grids and the editor's caption, the
// two movers that never offer a subject twice, a replaced choice saved for the same student,
// the sort options, Delete all with its question, and a failing save that keeps the edit.

#include <QCheckBox>
#include <QLabel>

#include "controls/Appearance.h"
#include "controls/MoverList.h"
#include "controls/VoComndBar.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoLabel.h"
#include "controls/VoMoverBox.h"
#include "controls/VoOption.h"
#include "core/Tables.h"
#include "students/ui/ElectivesWindowFixture.h"
#include "students/ui/StudentSelectionsTab.h"

using namespace dd;
using controls::VoComndBar;
using students::ui::StudentSelectionsTab;

namespace {

// Exercises the page where students choose elective subjects, with one mover for choices and one
// for reserves. SetUp stores a small world: unit 1A with the set Sport, its subjects ART, BIO and
// CHE, Abel with ART chosen and BIO in reserve, and Bolt with nothing. Tests add their own rows,
// then open the page, move subjects between F5 and F12, and check the lists, the student grid and
// the stored rows against each other. Both movers draw on one pool of subjects, so a move in one
// changes what the other offers.
class StudentSelectionsTabTest : public test::ElectivesWindowTest {
  protected:
    void SetUp() override {
        // The base fixture is set up first, as everything below writes to the project and the
        // shared context.
        ElectivesWindowTest::SetUp();
        // The question before Delete all quotes this name.
        core::current().arrangementName = "2026";
        // The remembered ids outlive a window. Zero keeps a page from starting on an id left over
        // from another test's data.
        core::RememberedUnitId() = 0;
        core::RememberedStudentId() = 0;
        u1A = project.unit("1A");
        sport =
            int(project.insert("IZBIRNI_NABORI", {{"IME", "Sport"},
                                                  {"PREDPONA", "SP"},
                                                  {"ID_TURNUSA", 1},
                                                  {"ID_RAZ_PREDMETNIKA", project.arrangementId}}));
        // The page lists only units that have a set, so without this link 1A and its students
        // would not appear.
        project.insert("IZBIRNI_NABORI_ODDELKI",
                       {{"ID_IZBIRNEGA_NABORA", sport}, {"ID_ODDELKA", u1A}});
        art = project.electiveSubject(sport, "ART", 20, 5);
        bio = project.electiveSubject(sport, "BIO", 20, 5);
        che = project.electiveSubject(sport, "CHE", 20, 5);
        // These ids stand for the student's membership in the unit and match ID_UCENCI_ODDELKA.
        // The remembered student is a different id, which studentOf() derives from them; mixing up
        // the two would select or count the wrong rows.
        abel = project.student(u1A, "Abel");
        bolt = project.student(u1A, "Bolt");
        // Stored without a type given, this counts as a choice, TIP 'I'; the 'R' on the next line
        // makes BIO a reserve.
        project.choose(abel, art);
        project.choose(abel, bio, "R");
    }
    StudentSelectionsTab* tab() { return page->Selections(); }
    QStringList labels(controls::MoverList* list) { return test::PageDriver::labels(list); }
    controls::VoMoverBox* chosen() { return tab()->IzbirniUcenciIzbraniMov(); }
    controls::VoMoverBox* reserves() { return tab()->IzbirniUcenciRezerveMov(); }
    QString current(const char* column) { return tab()->Students().value(column).toString(); }
    // Gives one text per grid row in the current sort order: name, number of choices, number of
    // reserves, as in "Abel 1/1".
    QStringList students() {
        QStringList out;
        db::Recordset& rs = tab()->Students();
        // The walk uses the page's own recordset, so the position is noted here and put back
        // afterwards; otherwise reading the grid would move the page off its current student.
        const auto here = rs.absolutePosition();
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << rs.value("Oznaka").toString() + " " + rs.value("Izbir").toString() + "/" +
                       rs.value("Rezerv").toString();
        rs.setAbsolutePosition(here);
        return out;
    }
    // Without arguments it counts the whole table, whichever unit or arrangement the rows belong
    // to.
    int rows(const char* where = "1 = 1", const QVariantList& params = {}) {
        return project.count("IZBIRNI_PREDMETI_UCENCI", where, params);
    }

    int u1A = 0, sport = 0, art = 0, bio = 0, che = 0, abel = 0, bolt = 0;
};

TEST_F(StudentSelectionsTabTest, AReplacedChoiceIsSavedForTheSameStudentAndNeverOfferedTwice) {
    // Bolt is the second row, so landing on him shows that the remembered id was followed and not
    // simply the top of the grid.
    core::RememberedStudentId() = project.studentOf(bolt);
    open(core::page::kStudentSelections);
    EXPECT_EQ(tab()->IzbirniUcenciOddelkiDG()->Caption(), "Units");
    EXPECT_EQ(tab()->IzbirniUcenciDG()->Caption(), "Students");
    EXPECT_EQ(driver.bar().KeyCount(), 5);
    EXPECT_EQ(students(), (QStringList{"Abel 1/1", "Bolt 0/0"}));
    EXPECT_EQ(current("Oznaka"), "Bolt");  // the remembered student
    EXPECT_EQ(tab()->IzbirniUcenciCon()->Caption(), "Student:  Bolt");
    EXPECT_EQ(labels(chosen()->ListRight()), (QStringList{"SP-ART", "SP-BIO", "SP-CHE"}));

    driver.key(Qt::Key_PageUp, Qt::ShiftModifier);  // the student grid: Shift with the grid keys
    ASSERT_EQ(current("Oznaka"), "Abel");
    // Moving through the grid also updates the remembered student.
    EXPECT_EQ(core::RememberedStudentId(), project.studentOf(abel));
    EXPECT_EQ(labels(chosen()->ListLeft()), QStringList{"SP-ART"});
    EXPECT_EQ(labels(reserves()->ListLeft()), QStringList{"SP-BIO"});
    // Both offers are the set's subjects less everything the student already has in either mover:
    // ART, BIO and CHE without ART and BIO leave CHE.
    EXPECT_EQ(labels(chosen()->ListRight()), QStringList{"SP-CHE"});
    EXPECT_EQ(labels(reserves()->ListRight()), QStringList{"SP-CHE"});

    // Chosen in one mover, gone from the other's offer at once; moved out, back again.
    driver.key(Qt::Key_F5);
    ASSERT_EQ(driver.state(), VoComndBar::kEdit);
    driver.moveItem(chosen()->ListRight(), "SP-CHE");
    EXPECT_TRUE(labels(reserves()->ListRight()).isEmpty());
    driver.moveItem(chosen()->ListLeft(), "SP-ART");
    EXPECT_EQ(labels(reserves()->ListRight()), QStringList{"SP-ART"});
    driver.grab("electives-selections-edit");
    driver.key(Qt::Key_F12);
    // Exactly one choice, and the next check shows it is CHE: the row for ART was replaced, not
    // joined by a second one.
    EXPECT_EQ(rows("ID_UCENCI_ODDELKA = ? AND TIP = 'I'", {abel}), 1);
    EXPECT_EQ(
        rows("ID_UCENCI_ODDELKA = ? AND TIP = 'I' AND ID_IZBIRNEGA_PREDMETA = ?", {abel, che}), 1);
    // CHE as the choice and BIO as the untouched reserve make two.
    EXPECT_EQ(rows(), 2);
    EXPECT_EQ(current("Oznaka"), "Abel");
    EXPECT_EQ(current("Izbir"), "1");
    EXPECT_EQ(labels(chosen()->ListLeft()), QStringList{"SP-CHE"});

    // Undo drops the moves.
    if (driver.state() != VoComndBar::kEdit) driver.key(Qt::Key_F5);
    driver.moveItem(reserves()->ListLeft(), "SP-BIO");
    driver.key(Qt::Key_F11);
    EXPECT_EQ(labels(reserves()->ListLeft()), QStringList{"SP-BIO"});
    EXPECT_EQ(rows(), 2);
}

// Two students of 1A choose from FRE, GER and INF by keys alone: the first takes the first
// subject; on the next student the list keeps the focus and shows its current subject
// highlighted, so Down goes on to the second one, which Ins then stores.
TEST_F(StudentSelectionsTabTest, DownOnTheNextStudentMovesFromTheHighlightedSubject) {
    // The seeded choices go with the set, so the table is empty here and the final count of 2
    // covers just what the keys stored.
    project.db().execute("DELETE FROM IZBIRNI_NABORI WHERE ID = ?", {sport});  // and its choices
    const int languages = project.electiveSet();
    project.insert("IZBIRNI_NABORI_ODDELKI",
                   {{"ID_IZBIRNEGA_NABORA", languages}, {"ID_ODDELKA", u1A}});
    const int fre = project.electiveSubject(languages, "FRE", 20, 5);
    const int ger = project.electiveSubject(languages, "GER", 20, 5);
    project.electiveSubject(languages, "INF", 20, 5);
    core::RememberedStudentId() = project.studentOf(abel);
    open(core::page::kStudentSelections);
    ASSERT_EQ(current("Oznaka"), "Abel");

    driver.key(Qt::Key_F5);
    // No arrow key comes first: Ins takes the row highlighted when the edit opens, which is FRE.
    driver.key(Qt::Key_Insert);
    driver.key(Qt::Key_F12);
    // The edit stays open across the save and the change of student, as the Ins for Bolt follows
    // without another F5.
    driver.key(Qt::Key_PageDown, Qt::ShiftModifier);
    ASSERT_EQ(current("Oznaka"), "Bolt");
    controls::MoverList* available = chosen()->ListRight();
    ASSERT_EQ(QApplication::focusWidget(), available);
    // The highlighted row and the row the arrows start from must be the same one. Here both are 0,
    // so a single Down reaches GER at 1.
    EXPECT_EQ(available->ListIndex(), available->currentRow());
    EXPECT_EQ(available->ListIndex(), 0);
    driver.key(Qt::Key_Down);
    EXPECT_EQ(available->ListIndex(), 1);
    driver.key(Qt::Key_Insert);
    driver.key(Qt::Key_F12);
    EXPECT_EQ(rows("ID_UCENCI_ODDELKA = ? AND ID_IZBIRNEGA_PREDMETA = ?", {abel, fre}), 1);
    EXPECT_EQ(rows("ID_UCENCI_ODDELKA = ? AND ID_IZBIRNEGA_PREDMETA = ?", {bolt, ger}), 1);
    EXPECT_EQ(rows(), 2);
}

TEST_F(StudentSelectionsTabTest, ASortOptionStartsOnTheFirstRowAndEachShowingSortsByName) {
    // With CHE added Abel has two choices and one reserve, which gives the three students
    // different numbers of choices to sort by.
    project.choose(abel, che);  // Abel 2/1, Bolt 0/0, Cene 1/0
    const int cene = project.student(u1A, "Cene");
    project.choose(cene, art);
    // Cene starts on the third row, so the jump to the first row after a sort can be seen.
    core::RememberedStudentId() = project.studentOf(cene);
    open(core::page::kStudentSelections);
    EXPECT_TRUE(tab()->PoImenuOB()->Value());
    EXPECT_EQ(current("Oznaka"), "Cene");

    // Bolt and Cene tie with no reserves and are expected in name order, which makes the second
    // order equal to the first.
    const struct {
        controls::VoOption* option;
        QStringList order;
    } cases[] = {{tab()->PoIzbranihOB(), {"Bolt 0/0", "Cene 1/0", "Abel 2/1"}},
                 {tab()->PoRezervahOB(), {"Bolt 0/0", "Cene 1/0", "Abel 2/1"}},
                 {tab()->PoImenuOB(), {"Abel 2/1", "Bolt 0/0", "Cene 1/0"}}};
    for (const auto& c : cases) {
        c.option->optionB()->click();
        EXPECT_TRUE(c.option->Value());
        EXPECT_EQ(students(), c.order);
        // Positions count from 1. The student on that first row must also become the remembered
        // one.
        EXPECT_EQ(tab()->Students().absolutePosition(), 1);
        EXPECT_EQ(core::RememberedStudentId(), tab()->Students().value("ID").toInt());
    }
    // Leaves a sort other than by name behind, so that showing the page again has something to
    // reset.
    tab()->PoIzbranihOB()->optionB()->click();
    open(core::page::kStudentSelections);
    EXPECT_TRUE(tab()->PoImenuOB()->Value());
    EXPECT_FALSE(tab()->PoIzbranihOB()->Value());
    EXPECT_EQ(students(), (QStringList{"Abel 2/1", "Bolt 0/0", "Cene 1/0"}));
}

// The sort options stand whole below the frame's caption band, and their captions stay
// readable on the controls' background while the edit locks them.
TEST_F(StudentSelectionsTabTest, TheSortOptionsShowWholeAlsoWhileLocked) {
    open(core::page::kStudentSelections);
    const controls::VoFrame* frame = tab()->frameSortOrder();
    const QRect band = frame->captionStrip()->geometry();
    const controls::VoOption* options[] = {tab()->PoImenuOB(), tab()->PoIzbranihOB(),
                                           tab()->PoRezervahOB()};
    for (const controls::VoOption* option : options) {
        SCOPED_TRACE(option->Caption().toStdString());
        // Three conditions keep an option whole: it does not touch the caption band, it lies
        // inside the frame, and it is at least as wide as its button needs for the caption.
        EXPECT_FALSE(option->geometry().intersects(band));
        EXPECT_TRUE(frame->rect().contains(option->geometry()));
        EXPECT_LE(option->optionB()->sizeHint().width(), option->width());
    }

    driver.key(Qt::Key_F5);
    ASSERT_EQ(driver.state(), VoComndBar::kEdit);
    driver.grab("electives-selections-sort-locked");
    const QColor back = controls::GetColour(core::kColourControlBack);
    for (const controls::VoOption* option : options) {
        SCOPED_TRACE(option->Caption().toStdString());
        EXPECT_FALSE(option->isEnabled());
        // A locked option is painted from the Disabled colour group, so that is the colour to
        // measure.
        const QColor text =
            option->optionB()->palette().color(QPalette::Disabled, QPalette::WindowText);
        // Lightness runs from 0 to 255 and the distance counts in either direction. On a
        // background of 240, for example, text at 139 passes with 101 and text at 140 fails with
        // exactly 100.
        EXPECT_GT(std::abs(text.lightness() - back.lightness()), 100);
    }
}

TEST_F(StudentSelectionsTabTest, DeleteAllAsksWithTheArrangementsNameAndTakesEveryMembership) {
    // Dolenc's choice is in the current arrangement but in a unit the page does not list;
    // Erjavec's is in 1A but in the older arrangement. Together with Abel's two rows that makes
    // four.
    const int u1B = project.unit("1B");  // no set: not shown
    project.choose(project.student(u1B, "Dolenc"), che);
    const int older = project.arrangement("2025");
    project.choose(project.student(u1A, "Erjavec", older), che);
    open(core::page::kStudentSelections);

    driver.answerConfirm(false);
    driver.key(Qt::Key_F10);
    ASSERT_EQ(driver.messages().size(), 1);
    EXPECT_TRUE(driver.messages()[0].startsWith(
        "Do you really want to delete all selections in arrangement"));
    EXPECT_TRUE(driver.messages()[0].endsWith(" '2026'."));
    EXPECT_EQ(rows(), 4);
    driver.answerConfirm(true);
    driver.key(Qt::Key_F10);
    // Only Erjavec's row is left. The deletion follows the arrangement and not the visible units,
    // so Dolenc's choice went too.
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(students(), (QStringList{"Abel 0/0", "Bolt 0/0"}));
    EXPECT_TRUE(labels(chosen()->ListLeft()).isEmpty());
}

TEST_F(StudentSelectionsTabTest, AFailingSaveIsReportedAndTheEditStaysOpen) {
    core::RememberedStudentId() = project.studentOf(abel);
    open(core::page::kStudentSelections);
    // Refuses reserves only, so the new choice CHE could be stored on its own; the test needs a
    // save that can get partway before it fails.
    project.db().execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON IZBIRNI_PREDMETI_UCENCI "
        "WHEN NEW.TIP = 'R' BEGIN SELECT RAISE(ABORT, 'refused'); END");
    driver.key(Qt::Key_F5);
    driver.moveItem(chosen()->ListRight(), "SP-CHE");
    // ART has to leave the choices before the reserves can offer it, so these two moves cannot be
    // swapped.
    driver.moveItem(chosen()->ListLeft(), "SP-ART");
    driver.moveItem(reserves()->ListRight(), "SP-ART");
    driver.answerConfirm(true);  // OK of the report
    driver.key(Qt::Key_F12);
    ASSERT_EQ(driver.messages().size(), 1);
    EXPECT_TRUE(driver.messages()[0].contains("refused"));
    EXPECT_EQ(driver.state(), VoComndBar::kEdit);
    // ART is still the stored choice, and with BIO in reserve the table holds its two original
    // rows: no part of the save remained.
    EXPECT_EQ(
        rows("ID_UCENCI_ODDELKA = ? AND TIP = 'I' AND ID_IZBIRNEGA_PREDMETA = ?", {abel, art}), 1);
    EXPECT_EQ(rows(), 2);
    // Here the list keeps the unsaved move, unlike the student mover pages, which go back to the
    // stored members after a refused save.
    EXPECT_EQ(labels(chosen()->ListLeft()), QStringList{"SP-CHE"});
}

}  // namespace
