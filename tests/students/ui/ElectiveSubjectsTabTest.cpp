// The subjects of the elective sets (page 36) driven by keys: a new row with its defaults,
// the checks of the numbers, the subject chosen only for a new row with its teachers counted
// (and the warning repeated after the next key), the set's free subjects, the immediate
// delete; then the rows read back.

#include <QLineEdit>
#include <QTest>

#include <functional>

#include "controls/VoCBText.h"
#include "controls/VoComboBox.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoText.h"
#include "core/MGlavni.h"
#include "core/ProjectFiles.h"
#include "students/ui/ElectiveSubjectsTab.h"
#include "students/ui/ElectivesWindowFixture.h"

using namespace dd;
using controls::VoComndBar;
using students::ui::ElectiveSubjectsTab;

namespace {

class ElectiveSubjectsTabTest : public test::ElectivesWindowTest {
  protected:
    void SetUp() override {
        ElectivesWindowTest::SetUp();
        core::Project().defaultNormMax = 25;
        core::Project().defaultNormMin = 12;
        sport =
            int(project.insert("IZBIRNI_NABORI", {{"IME", "Sport"},
                                                  {"PREDPONA", "SP"},
                                                  {"ID_TURNUSA", 1},
                                                  {"ID_RAZ_PREDMETNIKA", project.arrangementId}}));
    }
    ElectiveSubjectsTab* tab() { return page->SetSubjects(); }
    void chooseSubject(const QString& label) {
        QLineEdit* edit = tab()->IzbirniPredmetOznakaDC()->inner()->textBox();
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, label);
        QTest::keyClick(edit, Qt::Key_Return);
        driver.regainActivation();
    }
    QStringList offered() {
        QStringList labels;
        db::Recordset& rs = tab()->FreeSubjects();
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) labels << rs.value("OZNAKA").toString();
        return labels;
    }
    QStringList numbers() {
        return {tab()->IzbirniPredmetiSteviloUrE()->Text(), tab()->NormativMaxE()->Text(),
                tab()->NormativMinE()->Text(), tab()->SteviloUciteljevE()->Text()};
    }
    int sport = 0;
};

TEST_F(ElectiveSubjectsTabTest, NewRowsStartWithTheDefaultsAndCountTheSubjectsTeachers) {
    const int three = project.subject("ART");
    for (const char* t : {"T1", "T2", "T3"}) project.teaches(project.teacher(t), three);
    project.subject("BIO");
    open(core::page::kElectiveSetSubjects);
    EXPECT_EQ(tab()->IzbirniPredmetiNaboriDG()->Caption(), "Elective sets");
    EXPECT_EQ(tab()->IzbirniPredmetiDG()->Caption(), "Subjects in sets");
    EXPECT_EQ(core::RememberedSetId(), sport);

    driver.key(Qt::Key_F6);
    ASSERT_EQ(driver.state(), VoComndBar::kAdd);
    EXPECT_EQ(tab()->Editor()->Caption(), "New subject");
    EXPECT_EQ(numbers(), (QStringList{"1", "25", "12", "1"}));
    EXPECT_EQ(offered(), (QStringList{"ART", "BIO"}));
    chooseSubject("ART");
    EXPECT_EQ(tab()->SteviloUciteljevE()->Text(), "3");
    driver.type(tab()->NormativMaxE(), "30");
    driver.key(Qt::Key_F11);  // Undo while adding: the defaults again
    EXPECT_EQ(numbers(), (QStringList{"1", "25", "12", "1"}));
    EXPECT_EQ(tab()->IzbirniPredmetOznakaDC()->Text(), "");

    chooseSubject("ART");
    driver.type(tab()->IzbirniPredmetiSteviloUrE(), "2");
    driver.grab("electives-set-subjects-new");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(project.count("IZBIRNI_PREDMETI",
                            "ID_IZBIRNEGA_NABORA = ? AND ID_PREDMETA = ? AND "
                            "STEVILO_UR = 2 AND NORMATIV_MAX = 25 AND "
                            "NORMATIV_MIN = 12 AND STEVILO_UCITELJEV = 3",
                            {sport, three}),
              1);
    // The next row is offered only what is not in the set yet; nothing chosen is refused.
    ASSERT_EQ(driver.state(), VoComndBar::kAdd);
    EXPECT_EQ(offered(), QStringList{"BIO"});
    driver.type(tab()->IzbirniPredmetiSteviloUrE(), "2");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(driver.status(), "Choose a subject from the list.");
    EXPECT_EQ(driver.state(), VoComndBar::kAdd);

    // A subject without teachers: 1, the warning, repeated after the next key only.
    chooseSubject("BIO");  // Enter moves on, and the next field clears the status line
    EXPECT_EQ(tab()->SteviloUciteljevE()->Text(), "1");
    EXPECT_TRUE(page->NoTeacherWarningPending());
    driver.key(Qt::Key_Down);
    EXPECT_EQ(driver.status(), "No teacher is assigned for this subject.");
    driver.key(Qt::Key_Down);
    EXPECT_EQ(driver.status(), "");
    driver.key(Qt::Key_Escape);
    ASSERT_EQ(driver.state(), VoComndBar::kBrowse);
    EXPECT_EQ(tab()->Editor()->Caption(), "Subject:  ART");

    // Editing: the subject stays locked.
    driver.key(Qt::Key_F5);
    ASSERT_EQ(driver.state(), VoComndBar::kEdit);
    EXPECT_TRUE(tab()->IzbirniPredmetOznakaDC()->Locked());
    driver.key(Qt::Key_Escape);
}

// The window sees F12 before the subject's open list: the list takes its row and the row is
// stored. A subject typed and left with Tab is a change too: leaving the new row stores it.
TEST_F(ElectiveSubjectsTabTest, ATypedSubjectIsSavedNeverDroppedUnasked) {
    const int french = project.subject("FRE");
    const int german = project.subject("GER");
    open(core::page::kElectiveSetSubjects);
    const auto typed = [this](const QString& label) {
        QLineEdit* edit = tab()->IzbirniPredmetOznakaDC()->inner()->textBox();
        edit->setFocus();
        QTest::keyClicks(edit, label);
    };
    const auto stored = [this](int subject) {
        return project.count("IZBIRNI_PREDMETI", "ID_IZBIRNEGA_NABORA = ? AND ID_PREDMETA = ?",
                             {sport, subject});
    };

    driver.key(Qt::Key_F6);
    typed("FRE");
    ASSERT_TRUE(tab()->IzbirniPredmetOznakaDC()->ListDropped());
    driver.key(Qt::Key_F12);
    driver.regainActivation();
    EXPECT_FALSE(tab()->IzbirniPredmetOznakaDC()->ListDropped());
    EXPECT_EQ(stored(french), 1);
    ASSERT_EQ(driver.state(), VoComndBar::kAdd);

    typed("GER");
    driver.key(Qt::Key_Tab);
    EXPECT_FALSE(tab()->IzbirniPredmetOznakaDC()->ListDropped());
    driver.key(Qt::Key_PageUp);
    EXPECT_EQ(stored(german), 1);
}

TEST_F(ElectiveSubjectsTabTest, TheNumbersAreCheckedAndADeleteAsksNothing) {
    const int art = project.subject("ART");
    const int row = int(project.insert("IZBIRNI_PREDMETI", {{"ID_IZBIRNEGA_NABORA", sport},
                                                            {"ID_PREDMETA", art},
                                                            {"NORMATIV_MAX", 20},
                                                            {"NORMATIV_MIN", 5},
                                                            {"STEVILO_UCITELJEV", 1},
                                                            {"STEVILO_UR", 2}}));
    project.choose(project.student(project.unit("1A"), "S1"), row);
    open(core::page::kElectiveSetSubjects);
    driver.key(Qt::Key_F5);
    ASSERT_EQ(driver.state(), VoComndBar::kEdit);
    const struct {
        controls::VoText* field;
        QString value;
        const char* warning;
    } cases[] = {
        {tab()->SteviloUciteljevE(), "0", "Number of teachers cannot be 0."},
        {tab()->IzbirniPredmetiSteviloUrE(), "0", "Number of periods cannot be 0."},
        {tab()->IzbirniPredmetiSteviloUrE(), "", "Number of periods cannot be 0."},
        {tab()->NormativMaxE(), "", "Max. num. of students cannot be empty."},
        {tab()->NormativMinE(), "30", "Min. num. of students cannot be above the maximum."},
    };
    for (const auto& c : cases) {
        const QString kept = c.field->Text();
        driver.type(c.field, c.value);
        driver.key(Qt::Key_F12);
        EXPECT_EQ(driver.status(), c.warning);
        EXPECT_EQ(driver.state(), VoComndBar::kEdit) << c.warning;
        EXPECT_EQ(focused(), c.field->textBox()) << c.warning;
        driver.type(c.field, kept);
    }
    // Leaving the periods with the mouse, no save under way: the focus comes back.
    driver.type(tab()->IzbirniPredmetiSteviloUrE(), "0");
    QTest::mouseClick(tab()->NormativMaxE()->textBox(), Qt::LeftButton);
    EXPECT_EQ(driver.status(), "Number of periods cannot be 0.");
    EXPECT_EQ(focused(), tab()->IzbirniPredmetiSteviloUrE()->textBox());
    // Left again with the text unchanged, for another field and for a grid: checked each time.
    const std::function<void()> leave[] = {
        [this] { QTest::mouseClick(tab()->NormativMaxE()->textBox(), Qt::LeftButton); },
        [this] { tab()->IzbirniPredmetiNaboriDG()->Past()->setFocus(Qt::MouseFocusReason); },
    };
    for (const auto& away : leave) {
        core::ClearStatusText();
        away();
        QApplication::processEvents();
        EXPECT_EQ(driver.status(), "Number of periods cannot be 0.");
        EXPECT_EQ(focused(), tab()->IzbirniPredmetiSteviloUrE()->textBox());
    }
    driver.type(tab()->IzbirniPredmetiSteviloUrE(), "3");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(project.count("IZBIRNI_PREDMETI", "ID = ? AND STEVILO_UR = 3", {row}), 1);

    driver.key(Qt::Key_F9);
    EXPECT_TRUE(driver.messages().isEmpty());
    EXPECT_EQ(project.count("IZBIRNI_PREDMETI"), 0);
    EXPECT_EQ(project.count("IZBIRNI_PREDMETI_UCENCI"), 0);
}

}  // namespace
