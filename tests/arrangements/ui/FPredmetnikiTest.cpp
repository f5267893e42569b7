// The programs page (21) driven from the keyboard: new and edited programs with the label
// test, the delete question with and without its second line and what a delete takes, the
// list read anew for the current arrangement, a failed update, and the copy dialog.

#include <gtest/gtest.h>

#include <QTimer>

#include "arrangements/ArrangementSeed.h"
#include "arrangements/ui/FKopirajPredmetnik.h"
#include "arrangements/ui/FPredmetniki.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoStatusLine.h"
#include "controls/VoText.h"
#include "core/MBaza.h"
#include "core/PageMap.h"
#include "support/PageDriver.h"

using namespace dd;
using arrangements::FKopirajPredmetnik;
using arrangements::FPredmetniki;
using controls::VoComndBar;

namespace {

// Fixture with two arrangements, "Plan", which is current, and "Other", whose programs must stay
// out of the list. Tests seed their programs first and then call open(), which reads them.
class FPredmetnikiTest : public ::testing::Test {
  protected:
    void SetUp() override {
        core::ClearTabLoaded();
        // plan is already filled in, since member initialisers run before SetUp. The page reads
        // the current arrangement when it is shown, so this has to precede open().
        core::current().arrangementId = plan;
    }
    void TearDown() override { core::ClearTabLoaded(); }

    FPredmetniki* open() {
        page = driver->place(new FPredmetniki);
        driver->show(core::page::kPrograms);
        return page;
    }
    arrangements::ProgramsTab* tab() { return page->Programs(); }
    QString currentLabel() { return tab()->Records().value("OZNAKA").toString(); }
    QString caption() { return tab()->Editor()->Caption(); }
    QStringList listed() {
        QStringList labels;
        // Walks a clone, so that reading the labels does not move the page off its current record.
        db::Recordset rs = tab()->Records().clone();
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) labels << rs.value("OZNAKA").toString();
        return labels;
    }

    // The ids below are created through project, so it has to be declared first. driver comes
    // after it and is therefore destroyed while the database still exists.
    test::SeededProject project;
    const int plan = project.arrangement("Plan");
    const int other = project.arrangement("Other");
    const int math = project.subject("MAT", "Mathematics");
    const int unit = project.unit("1A");
    std::unique_ptr<test::PageDriver> driver = std::make_unique<test::PageDriver>();
    FPredmetniki* page = nullptr;
};

TEST_F(FPredmetnikiTest, NewAndEditedProgramsPassTheLabelTest) {
    // Hidden: only a unit group of the arrangement follows it.
    const int hidden = test::program(project, plan, "H1");
    test::line(project, hidden, math, 0, 2);
    test::follows(project, plan, hidden,
                  test::arrangementGroup(project, "SKUPINE_ODDELKOV", plan, "1A-g"));
    test::program(project, plan, "EL", {}, /*electiveGroup=*/true);
    test::program(project, other, "OT");
    open();
    EXPECT_EQ(tab()->Grid()->Caption(), "Programs");
    EXPECT_EQ(caption(), "Program");
    // PROGRAMI already holds three rows, H1, EL and OT, but none of them is an ordinary listed
    // program of "Plan".
    EXPECT_TRUE(listed().isEmpty());

    driver->key(Qt::Key_F6);
    EXPECT_EQ(caption(), "New program");
    // Only the remark is typed, so Save is refused for the missing label and the focus goes to the
    // label field.
    driver->type(tab()->PredmetnikiImeE(), "Remark text");
    driver->key(Qt::Key_F12);
    EXPECT_EQ(driver->status(), "Name should not be empty.");
    EXPECT_EQ(QApplication::focusWidget(), tab()->PredmetnikiOznakaE()->textBox());

    // A hidden program of the arrangement counts; an elective group's and another
    // arrangement's do not.
    driver->type(tab()->PredmetnikiOznakaE(), "h1");
    driver->key(Qt::Key_F12);
    // "h1" collides with "H1": the test ignores case and also sees programs that the list does not
    // show.
    EXPECT_EQ(driver->status(), "This name is already used.");
    EXPECT_EQ(driver->state(), VoComndBar::kAdd);
    EXPECT_EQ(QApplication::focusWidget(), tab()->PredmetnikiOznakaE()->textBox());
    EXPECT_EQ(project.count("PROGRAMI"), 3);
    // No F6 between the labels: after a successful Save the page is ready for the next new
    // program. The blanks around P1 are trimmed before it is stored.
    for (const char* label : {" P1 ", "EL", "OT"}) {
        driver->type(tab()->PredmetnikiOznakaE(), label);
        driver->key(Qt::Key_F12);
    }
    // The seeded EL belongs to an elective group and the seeded OT to another arrangement. The
    // conditions leave both out, so 3 counts the new rows alone.
    EXPECT_EQ(project.count("PROGRAMI",
                            "ID_RAZ_PREDMETNIKA = ? AND ID_IZBIRNEGA_NABORA IS NULL "
                            "AND OZNAKA IN ('P1', 'EL', 'OT')",
                            {plan}),
              3);
    // The remark typed before the two refusals was kept and went in with the first label that was
    // accepted.
    EXPECT_EQ(project.count("PROGRAMI", "OZNAKA = 'P1' AND IME = 'Remark text'"), 1);
    driver->key(Qt::Key_Escape);
    // The order is by label, not by the order of saving, which was P1, EL, OT. H1 remains hidden.
    EXPECT_EQ(listed(), QStringList({"EL", "OT", "P1"}));

    // Saving an edited program with its own label; a label of another one is refused.
    driver->key(Qt::Key_PageDown, Qt::ControlModifier);
    // Ctrl+PageDown goes to the last record, which is P1 in label order.
    ASSERT_EQ(currentLabel(), "P1");
    EXPECT_EQ(caption(), "Program:  P1 - Remark text");
    driver->key(Qt::Key_F5);
    driver->type(tab()->PredmetnikiImeE(), "Other remark");
    driver->key(Qt::Key_F12);
    EXPECT_EQ(driver->status(), "");
    EXPECT_EQ(project.count("PROGRAMI", "OZNAKA = 'P1' AND IME = 'Other remark'"), 1);
    // The page is still editing P1 after the Save above, so no F5 is pressed. "ot" differs from
    // the existing "OT" only in case and is refused.
    driver->type(tab()->PredmetnikiOznakaE(), "ot");
    driver->key(Qt::Key_F12);
    EXPECT_EQ(driver->status(), "This name is already used.");
    EXPECT_EQ(driver->state(), VoComndBar::kEdit);
    EXPECT_EQ(project.count("PROGRAMI", "OZNAKA = 'P1'"), 1);
    // The remembered id follows the record the page stands on, so it points to P1 although its
    // last change was refused.
    EXPECT_EQ(core::RememberedProgramId(), tab()->Records().value("ID").toInt());
}

TEST_F(FPredmetnikiTest, DeleteAsksWithTheSecondLineAndTakesEverythingOfTheProgram) {
    const int teacher = project.teacher("T");
    const int p1 = test::program(project, plan, "P1", "Remark text");
    const int p2 = test::program(project, plan, "P2");
    test::line(project, p1, math, 0, 3);
    test::follows(project, plan, p1, unit);
    // P1 gets its lesson in a draft and P2 in a scheduled timetable. So P1 can be deleted after a
    // question, while P2 is refused outright.
    const int draft = project.timetable(plan, "Draft");
    project.lesson(draft, test::programRow(project, plan, p1, math, 0, teacher));
    const int autumn = project.timetable(plan, "Autumn", /*scheduled=*/true);
    test::line(project, p2, math, 0, 3);
    project.lesson(autumn, test::programRow(project, plan, p2, math, 0, teacher));
    // Makes the page open on P2, the second row, so that the refusal is tried first.
    core::RememberedProgramId() = p2;
    open();
    ASSERT_EQ(currentLabel(), "P2");
    driver->key(Qt::Key_F9);
    EXPECT_EQ(driver->status(),
              "The program cannot be deleted. It appears in a scheduled timetable.");
    EXPECT_TRUE(driver->messages().isEmpty());

    driver->key(Qt::Key_PageUp);
    ASSERT_EQ(currentLabel(), "P1");
    // The second line appears because P1 has a lesson. The label and the remark are joined by a
    // dash; a program without a remark shows its label alone, as P2 does further down.
    const QString question =
        "Confirm removal of program  'P1 - Remark text'.\r\n"
        "It will be deleted from all arrangements and timetables.";
    driver->answerConfirm(false);
    driver->key(Qt::Key_F9);
    EXPECT_EQ(driver->messages().last(), question);
    // Answering no leaves both programs in place, and the same key asks again below.
    EXPECT_EQ(project.count("PROGRAMI"), 2);
    driver->answerConfirm(true);
    driver->key(Qt::Key_F9);
    for (const char* table : {"PREDMETI_V_PROGRAMU", "PROGRAM_SKUPINE", "RAZPORED"})
        EXPECT_EQ(project.count(table, "ID_PROGRAMA = ?", {p1}), 0) << table;
    EXPECT_EQ(project.count("TERMINI", "ID_URNIKA = ?", {draft}), 0);
    // The remaining lesson is the one of P2 in "Autumn", so the delete did not reach beyond P1.
    EXPECT_EQ(project.count("TERMINI"), 1);
    EXPECT_EQ(currentLabel(), "P2");

    // Without lessons the question has one line; after the last program the caption is bare.
    project.db().execute("DELETE FROM VELJAVNOST_URNIKA");
    // With the scheduling and the lessons gone, nothing stands in the way of deleting P2, which
    // was refused at the start.
    project.db().execute("DELETE FROM TERMINI");
    driver->key(Qt::Key_F9);
    EXPECT_EQ(driver->messages().last(), "Confirm removal of program  'P2'.");
    EXPECT_EQ(project.count("PROGRAMI"), 0);
    EXPECT_EQ(caption(), "Program");
}

TEST_F(FPredmetnikiTest, TheListIsReadAnewForTheCurrentArrangement) {
    test::program(project, plan, "P1");
    test::program(project, other, "OT");
    open();
    EXPECT_EQ(listed(), QStringList({"P1"}));
    // Changes the arrangement behind the open page. It is the following show() that makes the page
    // read its list again.
    core::current().arrangementId = other;
    driver->show(core::page::kPrograms);
    EXPECT_EQ(listed(), QStringList({"OT"}));
    // The edit fields have to follow the new list too, and not keep the label P1 from the first
    // arrangement.
    EXPECT_EQ(tab()->PredmetnikiOznakaE()->Text(), "OT");
}

TEST_F(FPredmetnikiTest, AFailedUpdateIsReportedAndTheRowStaysInItsEditingState) {
    test::program(project, plan, "P1");
    open();
    project.db().execute(
        "CREATE TRIGGER refuse BEFORE UPDATE ON PROGRAMI BEGIN SELECT RAISE(ABORT, 'refused'); "
        "END");
    driver->key(Qt::Key_F5);
    driver->type(tab()->PredmetnikiImeE(), "Remark");
    driver->key(Qt::Key_F12);
    ASSERT_EQ(driver->messages().size(), 1);
    EXPECT_TRUE(driver->messages().last().contains("refused"));
    EXPECT_EQ(driver->state(), VoComndBar::kEdit);
    EXPECT_EQ(tab()->PredmetnikiImeE()->Text(), "Remark");
    // A program created without a remark has NULL there, so this shows that the refused text did
    // not reach the table.
    EXPECT_EQ(project.count("PROGRAMI", "IME IS NULL"), 1);
}

TEST_F(FPredmetnikiTest, CopyMakesAProgramWithTheSameLinesListedInLabelOrder) {
    // Adds the turn with ID 2, which the third line below uses. The copy must carry over the lines
    // for 0, 1 and 2 alike.
    project.insert("TURNUSI", {{"ID", 2}, {"OZNAKA", "II"}});
    const int p1 = test::program(project, plan, "P1", "First");
    test::program(project, plan, "P9");
    // The list leaves this program out, yet its label is taken as far as the copy dialog is
    // concerned, as the second warning shows.
    test::program(project, plan, "EL", {}, /*electiveGroup=*/true);
    test::line(project, p1, math, 0, 3);
    test::line(project, p1, math, 1, 2);
    test::line(project, p1, math, 2, 1);
    test::follows(project, plan, p1, unit);
    core::RememberedProgramId() = p1;
    open();
    ASSERT_EQ(currentLabel(), "P1");

    // The lambda fills these while the dialog is open. They are compared after it has closed.
    QStringList warnings;
    QString source;
    // Queued before F7 is pressed, because that key press does not return until the dialog closes.
    // The lambda therefore has to end with a key that closes it.
    QTimer::singleShot(0, [&] {
        auto* d = qobject_cast<FKopirajPredmetnik*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->windowTitle(), "Copy program");
        source = d->IzPredmetnikaE()->Text();
        QLineEdit* label = d->PredmetnikOznakaE()->textBox();
        // Inside the dialog F7 makes the copy. With an empty label it only sets the warning, and
        // the dialog stays open.
        QTest::keyClick(label, Qt::Key_F7);
        warnings << d->StatusLine()->textBox(0)->Caption().trimmed();
        QTest::keyClicks(label, "EL");
        QTest::keyClick(label, Qt::Key_F7);
        warnings << d->StatusLine()->textBox(0)->Caption().trimmed();
        // keyClicks adds to the text already there, so without clearing the label would become
        // "ELP5".
        label->clear();
        QTest::keyClicks(label, "P5");
        QTest::keyClick(label, Qt::Key_Return);
        QTest::keyClicks(d->PredmetnikImeE()->textBox(), "Copy");
        // The picture is saved only when the environment names a directory for it; an ordinary run
        // skips this.
        if (qEnvironmentVariableIsSet("DADA_GRAB_DIR"))
            d->grab().save(qEnvironmentVariable("DADA_GRAB_DIR") + "/copy-program.png");
        QTest::keyClick(d->PredmetnikImeE()->textBox(), Qt::Key_F7);
    });
    driver->key(Qt::Key_F7);
    EXPECT_EQ(source, "P1");
    EXPECT_EQ(warnings, QStringList({"Label should not be empty.", "This name is already used."}));
    const int copy = project.db().scalar("SELECT ID FROM PROGRAMI WHERE OZNAKA = 'P5'").toInt();
    ASSERT_GT(copy, 0);
    // The tab holds the id of the new copy here, while its current record, checked further down,
    // is still the source.
    EXPECT_EQ(tab()->TrenutniIDPredmetnika, copy);
    EXPECT_EQ(project.count("PROGRAMI", "ID = ? AND IME = 'Copy' AND ID_RAZ_PREDMETNIKA = ?",
                            {copy, plan}),
              1);
    EXPECT_EQ(
        project.count("PREDMETI_V_PROGRAMU", "ID_PROGRAMA = ? AND ID_TURNUSA IN (0, 1, 2)", {copy}),
        3);
    // P1 is followed by unit 1A, but the copy starts without followers: the lines are copied, the
    // pairings are not.
    EXPECT_EQ(project.count("PROGRAM_SKUPINE", "ID_PROGRAMA = ?", {copy}), 0);
    // P5 stands between P1 and P9, so the list was put in label order and the copy not simply
    // added at the end. EL is not listed.
    EXPECT_EQ(listed(), QStringList({"P1", "P5", "P9"}));
    // The row position is restored: the source stays selected.
    EXPECT_EQ(currentLabel(), "P1");
    EXPECT_EQ(core::RememberedProgramId(), p1);

    // Esc closes the dialog without writing.
    QTimer::singleShot(0, [] {
        auto* d = qobject_cast<FKopirajPredmetnik*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        QTest::keyClicks(d->PredmetnikOznakaE()->textBox(), "P6");
        QTest::keyClick(d->PredmetnikOznakaE()->textBox(), Qt::Key_Escape);
    });
    driver->key(Qt::Key_F7);
    // The four are P1, P9, EL and the copy P5; P6 was typed but not stored.
    EXPECT_EQ(project.count("PROGRAMI"), 4);
}

}  // namespace
