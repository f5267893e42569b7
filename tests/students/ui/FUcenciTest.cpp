// The student register (page 17) driven from the keyboard through the shared command bar:
// new students with the typing rules, the checks of a save, the immediate delete, the import
// of a CSV file through F7 and the deletion of an enrolment year through F10, then the rows
// read back.

#include <gtest/gtest.h>

#include <QFile>
#include <QToolButton>
#include <QTimer>

#include "controls/VoCBText.h"
#include "controls/VoComboBox.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoStatusLine.h"
#include "controls/VoText.h"
#include "controls/VoTipka.h"
#include "core/Context.h"
#include "core/PageMap.h"
#include "platform/sys/Clock.h"
#include "shell/PageRegistry.h"
#include "students/ui/FBrisanjeLetnika.h"
#include "students/ui/FUcenci.h"
#include "students/ui/StudentRegisterTab.h"
#include "support/ComboDriver.h"
#include "support/PageDriver.h"
#include "support/SeededProject.h"

using namespace dd;
using controls::VoComndBar;
using students::ui::FBrisanjeLetnika;
using students::ui::FUcenci;

namespace {

// Drives the student register page with key events and then checks the command bar's state, the
// status line, the messages and the stored rows. The fixture joins a seeded project, which holds
// the tables, to a page driver, which shows the page and sends the keys. Rows a test needs from
// the start go straight into the tables before open(); rows inserted later need the page shown
// again. The fixed clock and the tab-loaded marks live outside the page, so they are reset around
// each test. The year dialog blocks the key that opens it and is therefore worked from a timer.
class FUcenciTest : public ::testing::Test {
  protected:
    void SetUp() override {
        core::ClearTabLoaded();
        // The clock stands at 1 September 2024 for the whole test, so code that reads the time
        // through it gives the same answer whatever day the tests run.
        sys::setFixedNow(QDateTime(QDate(2024, 9, 1), QTime(8, 0)));
    }
    void TearDown() override {
        core::ClearTabLoaded();
        // An empty date replaces the fixed one; otherwise 2024 would carry over into whatever runs
        // next in the same process.
        sys::setFixedNow({});
    }

    // Builds a new window on each call and overwrites page, so a test that opens twice deletes the
    // first window itself.
    FUcenci* open() {
        page = driver.place(new FUcenci);
        driver.show(core::page::kStudentRegister);
        return page;
    }
    students::ui::StudentRegisterTab* tab() { return page->Register(); }
    // Writes the row directly, past the typing rules and the checks of a save: the label must
    // already be in its stored case, the year in full and the sex as its code (M or Z). Returns
    // the new row's ID.
    int student(const QString& label, const QString& lastName, int year = 2020,
                const QString& sex = "M") {
        return int(project.insert(
            "KSV_UCENEC",
            {{"OZNAKA", label}, {"PRIIMEK", lastName}, {"SPOL", sex}, {"LETOVPISA", year}}));
    }
    // Gives the student one row in each of the two tables that a deletion must also clear. Unit
    // and programme are 1 for everybody, so ID_UCENCA alone tells two students' rows apart.
    void placements(int studentId) {
        project.insert("KSV_UCENCI_ODDELKA", {{"ID_UCENCA", studentId}, {"ID_ODDELKA", 1}});
        project.insert("KSV_UCENCI_PREDMETA", {{"ID_UCENCA", studentId}, {"ID_PROGRAMA", 1}});
    }
    // A choice of the sex combo typed as the planner does: a letter and Enter.
    void chooseSex(const QString& text) {
        QLineEdit* edit = tab()->UcenciSpolDC()->inner()->textBox();
        edit->setFocus();
        // With the old text selected, the typed letter replaces it, and for an empty choice a
        // single Backspace clears the whole field.
        edit->selectAll();
        if (text.isEmpty()) {
            QTest::keyClick(edit, Qt::Key_Backspace);
        } else {
            QTest::keyClicks(edit, text);
            QTest::keyClick(edit, Qt::Key_Return);
        }
        // Qt reports no focus widget while no window is active, so activation is restored before a
        // test asks for the focus or sends its next key.
        driver.regainActivation();
    }
    QString current() { return tab()->Records().value("Oznaka").toString(); }
    QWidget* focused() { return QApplication::focusWidget(); }
    QString csv(const QByteArray& bytes) {
        const QString path = project.folder().file("students.csv");
        // Opened without the Text flag, so the bytes reach the disk exactly as given, line ends
        // included. Truncate lets a second call reuse the name, and the file closes when f goes
        // out of scope, before the path is used.
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return path;
    }
    // A key pressed while the year dialog is open; act runs on the dialog once it shows.
    bool keyWithYearDialog(Qt::Key key, const std::function<void(FBrisanjeLetnika&)>& act) {
        // Stays false if the dialog does not appear, which lets the caller tell a missing dialog
        // from one that was worked through.
        bool seen = false;
        // The timer has to run before the key is sent: driver.key() does not return while the
        // modal dialog is open, but the dialog's own event loop still fires timers. For the same
        // reason act must end by closing the dialog.
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            // The cast gives null both when nothing modal is open and when another kind of dialog
            // is; either way the next tick, 5 ms later, looks again.
            auto* dialog = qobject_cast<FBrisanjeLetnika*>(QApplication::activeModalWidget());
            if (!dialog) return;
            // Stopped before act runs, because the keys and clicks in act may process events and a
            // further tick would start act a second time on the same dialog.
            poll.stop();
            seen = true;
            act(*dialog);
        });
        poll.start();
        driver.key(key);
        poll.stop();
        return seen;
    }

    // Members are destroyed in reverse order, so the driver goes before the project whose tables
    // its page reads.
    test::SeededProject project;
    test::PageDriver driver;
    FUcenci* page = nullptr;
};

// Every field ends inside the input frame; the long Field column scrolls in its box and
// still takes its 50 characters.
TEST_F(FUcenciTest, TheFieldsStayInsideTheirFrame) {
    open();
    // rect() starts at 0,0 in the frame's own coordinates and geometry() is relative to a field's
    // parent, so the two compare directly for fields placed right on the frame.
    const QRect frame = tab()->Editor()->rect();
    for (const controls::VoText* field : tab()->Editor()->findChildren<controls::VoText*>()) {
        SCOPED_TRACE(field->objectName().toStdString());
        EXPECT_TRUE(frame.contains(field->geometry()));
    }
    EXPECT_EQ(tab()->UcenciUsmeritevE()->textBox()->maxLength(), 50);
}

TEST_F(FUcenciTest, NewStudentsAreTypedInTheirCaseAndStoredWithTheirCodes) {
    open();
    EXPECT_EQ(tab()->Grid()->Caption(), "Students");
    EXPECT_EQ(tab()->Editor()->Caption(), "Student");
    EXPECT_EQ(driver.bar().KeyCount(), 8);
    driver.key(Qt::Key_F6);
    ASSERT_EQ(driver.state(), VoComndBar::kAdd);
    EXPECT_EQ(tab()->Editor()->Caption(), "New student");
    EXPECT_EQ(focused(), tab()->UcenciOznakaE()->textBox());
    driver.type(tab()->UcenciOznakaE(), "s1");
    driver.type(tab()->UcenciImeE(), "ana");
    driver.type(tab()->UcenciPriimekE(), "van novak");
    chooseSex("f");
    EXPECT_EQ(tab()->UcenciSpolDC()->Text(), "female");
    driver.type(tab()->UcenciDatumRojstvaE(), "2005-03-14");
    // The x is dropped and the digits 5, 1, 2, 3 fill the four places, so 45 is lost.
    driver.type(tab()->UcenciLetoVpisaE(), "5x12345");
    driver.type(tab()->UcenciParalelkaE(), "1a");
    driver.type(tab()->UcenciUsmeritevE(), "nat");
    EXPECT_EQ(tab()->UcenciOznakaE()->Text(), "S1");
    EXPECT_EQ(tab()->UcenciPriimekE()->Text(), "Van Novak");
    EXPECT_EQ(tab()->UcenciLetoVpisaE()->Text(), "5123");  // digits, four at most
    // A short year is completed on saving: 5 is stored as 2005, as the count below shows.
    driver.type(tab()->UcenciLetoVpisaE(), "5");
    driver.grab("students-new");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(
        project.count("KSV_UCENEC",
                      "OZNAKA = 'S1' AND IME = 'Ana' AND PRIIMEK = 'Van Novak' AND SPOL = 'Z' "
                      "AND DATUMROJSTVA = '2005-03-14' AND LETOVPISA = '2005' "
                      "AND PARALELKA = '1A' AND USMERITEV = 'NAT'"),
        1);

    // The next new student starts empty; Undo empties it again but for Class and Field.
    ASSERT_EQ(driver.state(), VoComndBar::kAdd);
    // A save empties Class as well, unlike Undo, which keeps Class and Field.
    EXPECT_EQ(tab()->UcenciParalelkaE()->Text(), "");
    driver.type(tab()->UcenciOznakaE(), "s2");
    driver.type(tab()->UcenciParalelkaE(), "1b");
    driver.type(tab()->UcenciUsmeritevE(), "tec");
    chooseSex("m");
    driver.key(Qt::Key_F11);
    EXPECT_EQ(driver.state(), VoComndBar::kAdd);
    EXPECT_EQ(tab()->UcenciOznakaE()->Text(), "");
    EXPECT_EQ(tab()->UcenciSpolDC()->Text(), "");
    EXPECT_EQ(tab()->UcenciParalelkaE()->Text(), "1B");
    EXPECT_EQ(tab()->UcenciUsmeritevE()->Text(), "TEC");
    driver.key(Qt::Key_Escape);
    EXPECT_EQ(driver.state(), VoComndBar::kBrowse);
    // Still one row: Esc dropped the second student, whose label had been cleared by Undo and who
    // was not saved.
    EXPECT_EQ(project.count("KSV_UCENEC"), 1);
    EXPECT_EQ(tab()->Editor()->Caption(), "Student:  S1 - Ana  Van Novak");
    // This remembered ID lives outside the page, so a window opened later can return to the same
    // student.
    EXPECT_EQ(core::RememberedStudentId(), tab()->Records().value("ID").toInt());
}

TEST_F(FUcenciTest, ARefusedSaveNamesItsFieldAndKeepsWhatWasTyped) {
    student("OLD", "Kos");
    // Gives the stored student a known date, so that the editing part below can tell whether a
    // refused date overwrote it.
    project.db().execute("UPDATE KSV_UCENEC SET DATUMROJSTVA = '2006-01-02'");
    open();
    // One fault per case, so the warning can only come from that check. The taken label is typed
    // as "old" and matches OLD once the field has put it in capitals. 31.2.2005 is refused because
    // February has no 31st. The sex has no focus to compare, since its field is a combo and not a
    // VoText.
    const struct {
        const char* what;
        QString label, lastName, sex, date;
        const char* warning;
        controls::VoText* focus;
    } cases[] = {
        {"no label", "", "Novak", "m", "", "Label should not be empty.", tab()->UcenciOznakaE()},
        {"a label taken", "old", "Novak", "m", "", "This label is already used.",
         tab()->UcenciOznakaE()},
        {"no last name", "NEW", "", "m", "", "Last name cannot be empty.", tab()->UcenciPriimekE()},
        {"no sex", "NEW", "Novak", "", "", "Sex must be defined.", nullptr},
        {"no date", "NEW", "Novak", "m", "31.2.2005", "Date of birth is not a valid date.",
         tab()->UcenciDatumRojstvaE()},
    };
    for (const auto& c : cases) {
        driver.key(Qt::Key_F6);
        driver.type(tab()->UcenciOznakaE(), c.label);
        driver.type(tab()->UcenciPriimekE(), c.lastName);
        chooseSex(c.sex);
        driver.type(tab()->UcenciDatumRojstvaE(), c.date);
        driver.key(Qt::Key_F12);
        EXPECT_EQ(driver.status(), c.warning) << c.what;
        EXPECT_EQ(driver.state(), VoComndBar::kAdd) << c.what;
        if (c.focus) EXPECT_EQ(focused(), c.focus->textBox()) << c.what;
        // A refused save must leave the typed text alone; the last name is empty only in the case
        // that left it so.
        EXPECT_EQ(tab()->UcenciPriimekE()->Text(), c.lastName.isEmpty() ? "" : "Novak") << c.what;
        EXPECT_EQ(project.count("KSV_UCENEC"), 1) << c.what;
        // Esc abandons the refused row, so the next case begins from Browse with a new one.
        driver.key(Qt::Key_Escape);
        ASSERT_EQ(driver.state(), VoComndBar::kBrowse) << c.what;
    }

    // Editing: another student's label is accepted, a date that is no date keeps the stored one.
    student("ZZ", "Zupan");
    // The second student was inserted behind the page's back; showing the page again lets it read
    // the table anew, and the selection is still OLD.
    driver.show(core::page::kStudentRegister);
    ASSERT_EQ(current(), "OLD");
    driver.key(Qt::Key_F5);
    // Month 13 does not exist. The count after the refusal finds the old date, so nothing was
    // written.
    driver.type(tab()->UcenciDatumRojstvaE(), "2006-13-01");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(driver.status(), "Date of birth is not a valid date.");
    EXPECT_EQ(project.count("KSV_UCENEC", "DATUMROJSTVA = '2006-01-02'"), 1);
    driver.type(tab()->UcenciDatumRojstvaE(), "2006-01-03");
    // The label that a new student could not take is accepted here: two rows end up as ZZ, and the
    // last name Kos picks out the edited one.
    driver.type(tab()->UcenciOznakaE(), "zz");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(project.count("KSV_UCENEC", "OZNAKA = 'ZZ'"), 2);
    EXPECT_EQ(project.count("KSV_UCENEC", "DATUMROJSTVA = '2006-01-03' AND PRIIMEK = 'Kos'"), 1);
}

// The first letter of a sex typed and left by Tab takes the one choice it starts, as Enter
// does; it is stored and shown again as that choice.
TEST_F(FUcenciTest, ATypedFirstLetterOfTheSexLeftByTabTakesItsChoice) {
    open();
    // One capital and one small letter, so the match is shown not to depend on case. What is shown
    // and what is stored differ for female, which is kept as Z.
    const struct {
        const char* typed;
        const char* shown;
        const char* stored;
    } cases[] = {{"M", "male", "M"}, {"f", "female", "Z"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        driver.key(Qt::Key_F6);
        // The letter makes the labels differ between the passes; the first student is still stored
        // when the second is saved, and a repeated label would be refused.
        driver.type(tab()->UcenciOznakaE(), c.typed + QString("1"));
        driver.type(tab()->UcenciPriimekE(), "Novak");
        QLineEdit* edit = tab()->UcenciSpolDC()->inner()->textBox();
        edit->setFocus();
        QTest::keyClicks(edit, c.typed);
        QTest::keyClick(edit, Qt::Key_Tab);
        driver.regainActivation();
        EXPECT_FALSE(tab()->UcenciSpolDC()->ListDropped());
        EXPECT_EQ(tab()->UcenciSpolDC()->Text(), c.shown);
        EXPECT_NE(focused(), edit) << "Tab moved on";
        driver.key(Qt::Key_F12);
        EXPECT_EQ(project.count("KSV_UCENEC", QString("SPOL = '%1'").arg(c.stored)), 1);
        // Leaves the empty row that follows a save and returns to the stored student, so the text
        // checked next has been read back from its code.
        driver.key(Qt::Key_Escape);
        ASSERT_EQ(driver.state(), VoComndBar::kBrowse);
        EXPECT_EQ(tab()->UcenciSpolDC()->Text(), c.shown);
    }
}

TEST_F(FUcenciTest, DeleteTakesTheStudentAtOnceWithItsUnitAndSubjectRows) {
    const int kos = student("S1", "Kos");
    const int novak = student("S2", "Novak");
    placements(kos);
    placements(novak);
    open();
    ASSERT_EQ(current(), "S1");
    driver.key(Qt::Key_F9);
    EXPECT_TRUE(driver.messages().isEmpty());
    EXPECT_EQ(project.count("KSV_UCENEC"), 1);
    EXPECT_EQ(project.count("KSV_UCENCI_ODDELKA", "ID_UCENCA = ?", {kos}), 0);
    EXPECT_EQ(project.count("KSV_UCENCI_PREDMETA", "ID_UCENCA = ?", {kos}), 0);
    // The one row left is Novak's: the deletion goes by student, although both were placed in the
    // same unit.
    EXPECT_EQ(project.count("KSV_UCENCI_ODDELKA"), 1);
    EXPECT_EQ(current(), "S2");
    EXPECT_EQ(tab()->UcenciOznakaE()->Text(), "S2");
}

TEST_F(FUcenciTest, ComingBackOpensOnTheStudentLastSelected) {
    student("S1", "Abel");
    student("S2", "Bolt");
    student("S3", "Cene");
    open();
    driver.key(Qt::Key_PageDown);
    driver.key(Qt::Key_PageDown);
    ASSERT_EQ(current(), "S3");
    // With the window gone, the selection can survive only in state kept outside it. Clearing the
    // tab-loaded marks makes the new window load its tab as on a first visit.
    delete page;
    core::ClearTabLoaded();
    open();
    EXPECT_EQ(current(), "S3");
    EXPECT_EQ(tab()->UcenciOznakaE()->Text(), "S3");
}

TEST_F(FUcenciTest, ImportByF7FillsTheRegisterOrShowsTheStudentAlreadyThere) {
    student("S2", "Kos");
    open();
    const QString path =
        csv("ID;Last name;Name;Sex;Enrolment year\nA1;Abel;Ana;f;19\nB1;Bolt;Bor;m;19\n");
    // No path stands for a file question that was cancelled: the register must stay at one
    // student.
    driver.answerPath(std::nullopt);
    driver.key(Qt::Key_F7);
    EXPECT_EQ(project.count("KSV_UCENEC"), 1);
    ASSERT_EQ(driver.asked().size(), 1u);
    const gui::FileRequest& request = driver.asked().front().file;
    EXPECT_EQ(request.title, "Import students");
    EXPECT_EQ(request.filter, "Comma delimited files (*.csv);;All files (*.*)");

    driver.answerPath(path);
    driver.key(Qt::Key_F7);
    // The year 19 in the file is stored as 2019. The student already there has 2020, so this count
    // sees just the two imported rows, while the register holds three.
    EXPECT_EQ(project.count("KSV_UCENEC", "LETOVPISA = '2019'"), 2);
    EXPECT_EQ(tab()->Records().recordCount(), 3);
    EXPECT_EQ(driver.state(), VoComndBar::kBrowse);
    EXPECT_EQ(driver.status(), "Import ended: 2 students added, 0 refused.");

    // Again: the first record is there already; the register shows it.
    driver.answerPath(path);
    driver.key(Qt::Key_F7);
    // Both students of the file are in the table by now, yet one refusal is counted: the import
    // ends at the first one it finds. Row 1 is the first record after the heading line.
    EXPECT_EQ(driver.status(), "Student ID A1 in row  1 is already in the database. Import "
                               "ended: 0 students added, 1 refused.");
    EXPECT_EQ(current(), "A1");
    EXPECT_EQ(project.count("KSV_UCENEC"), 3);

    // A file that cannot be read (gone since it was chosen) is said so.
    const QString gone = project.folder().file("gone.csv");
    // Called directly, past the file question, with a path where no file was written.
    tab()->ImportStudents(gone);
    ASSERT_FALSE(driver.messages().isEmpty());
    EXPECT_EQ(driver.messages().last(), "The file  '" + gone + "' cannot be read.");
}

TEST_F(FUcenciTest, F10DeletesTheChosenYearAndTheRegisterReloads) {
    const int a = student("A", "Abel", 2019);
    student("B", "Bolt", 2019);
    const int c = student("C", "Cene", 2020);
    placements(a);
    placements(c);
    open();

    // Esc: nothing deleted.
    EXPECT_TRUE(keyWithYearDialog(Qt::Key_F10, [](FBrisanjeLetnika& d) {
        EXPECT_EQ(d.windowTitle(), "Deleting students of year");
        EXPECT_EQ(d.StatusLine()->textBox(0)->Caption().trimmed(), "You cannot undo deletion!");
        QTest::keyClick(d.LetnikDC()->inner()->textBox(), Qt::Key_Escape);
    }));
    EXPECT_EQ(project.count("KSV_UCENEC"), 3);

    // An empty year: a warning and the dialog stays; then 2019 chosen and F10.
    EXPECT_TRUE(keyWithYearDialog(Qt::Key_F10, [](FBrisanjeLetnika& d) {
        QLineEdit* edit = d.LetnikDC()->inner()->textBox();
        // F10 inside the dialog confirms the deletion; with no year chosen it must warn and leave
        // the dialog open.
        QTest::keyClick(edit, Qt::Key_F10);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(d.StatusLine()->textBox(0)->Caption().trimmed(),
                  "The enrolment year must be a whole number.");
        edit->setFocus();
        QTest::keyClicks(edit, "2019");
        QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(d.LetnikDC()->Text(), "2019");
        QTest::keyClick(edit, Qt::Key_F10);
    }));
    // Of three students the two of 2019 are gone. Abel's placements went with him, and the one row
    // left in each placement table is Cene's.
    EXPECT_EQ(project.count("KSV_UCENEC"), 1);
    EXPECT_EQ(project.count("KSV_UCENCI_ODDELKA"), 1);
    EXPECT_EQ(project.count("KSV_UCENCI_PREDMETA"), 1);
    EXPECT_EQ(tab()->Records().recordCount(), 1);
    EXPECT_EQ(current(), "C");
    EXPECT_EQ(driver.status(), "Deleted 2 students of enrolment year 2019.");
}

// The year list works inside its dialog as on a page: Esc closes the open list and a second
// Esc the dialog; Cancel clicked with the list open closes both; a click on a year chooses it.
TEST_F(FUcenciTest, TheYearListWorksInsideItsDialogByKeysAndByTheMouse) {
    student("A", "Abel", 2019);
    student("B", "Bolt", 2019);
    student("C", "Cene", 2020);
    open();
    EXPECT_TRUE(keyWithYearDialog(Qt::Key_F10, [](FBrisanjeLetnika& d) {
        // "2" begins both 2019 and 2020, so it does not settle on a single year.
        dd::test::escClosesTheListThenTheDialog(d, d.LetnikDC(), "2");
    }));
    EXPECT_TRUE(keyWithYearDialog(Qt::Key_F10, [](FBrisanjeLetnika& d) {
        QTest::keyClicks(d.LetnikDC()->inner()->textBox(), "2");
        ASSERT_TRUE(d.LetnikDC()->ListDropped());
        QTest::mouseClick(d.Gumb(1), Qt::LeftButton);
    }));
    EXPECT_EQ(project.count("KSV_UCENEC"), 3);

    EXPECT_TRUE(keyWithYearDialog(Qt::Key_F10, [](FBrisanjeLetnika& d) {
        QTest::mouseClick(d.LetnikDC()->inner()->dropButton(), Qt::LeftButton);
        ASSERT_TRUE(d.LetnikDC()->ListDropped());
        test::clickListRow(d.LetnikDC(), test::listRowOf(d.LetnikDC(), "2019"));
        EXPECT_FALSE(d.LetnikDC()->ListDropped());
        EXPECT_EQ(d.LetnikDC()->Text(), "2019");
        QTest::keyClick(d.LetnikDC()->inner()->textBox(), Qt::Key_F10);
        // If F10 did not close the dialog, the waiting key would not return; cancelling here lets
        // the test go on and fail at the count below instead of hanging.
        if (d.isVisible()) d.Cancel();
    }));
    EXPECT_EQ(project.count("KSV_UCENEC"), 1);
}

// The pages of the current arrangement's students say, while none is current, why they are
// empty and where one is chosen; with one current they say nothing of it.
TEST_F(FUcenciTest, DeleteYearIsOfferedOnlyWithStudents) {
    open();
    // Finds the key by its command, not by its place in the bar. A bar without that key gives
    // false too, so the check before any student exists accepts either a disabled or an absent
    // key.
    auto deleteYearEnabled = [this] {
        for (int p = 0; p < driver.bar().KeyCount(); ++p)
            if (driver.bar().KeyId(p) == core::ToInt(core::CommandId::DeleteYear))
                return driver.bar().Button(p)->Enabled();
        return false;
    };
    EXPECT_FALSE(deleteYearEnabled());
    student("A", "Abel");
    // The student was inserted directly, so the page has to be shown again before the key can
    // follow the new count.
    driver.show(core::page::kStudentRegister);
    EXPECT_TRUE(deleteYearEnabled());
}

}  // namespace
