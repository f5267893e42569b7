// The dated reports from the report window: F5 builds a day report for the working date that
// the picker shows, with the page's option boxes as they stand; a realization page, reached as
// a tab reaches it, warns on an empty choice and otherwise builds the chosen objects over the
// period its pickers show.

#include <QApplication>
#include <QTableWidget>

#include "controls/VoCheckBox.h"
#include "controls/VoKoledar.h"
#include "core/MGlavni.h"
#include "core/WorkingDates.h"
#include "printing/ReportDocument.h"
#include "reports/CalendarReports.h"
#include "reports/ReportPages.h"
#include "reports/ui/ReportWindowFixture.h"

namespace dd::reports::test {
namespace {

// The texts of the current document, read while the preview shows it: the run gives its
// document back when it ends.
QStringList documentTexts() {
    QStringList out;
    for (const printing::ReportBlock& block : printing::CurrentReport().Blocks)
        for (const printing::ReportRow& row : block.Rows)
            for (const printing::ReportColumn& cell : row.Columns)
                for (const printing::ReportLine& line : cell.Lines)
                    for (const printing::ReportItem& item : line.Items) out << item.Value.toString();
    return out;
}

// A Wednesday of a scheduled timetable on which Novak's 1A lesson at period 2 is lost.
TEST_F(ReportWindowTest, F5BuildsTheDayReportOfTheWorkingDateWithThePageOptions) {
    const QDate wednesday(2025, 1, 8);
    const int arrangement = project.arrangement("2024/25");
    const int timetable = project.timetable(arrangement, "Main");
    project.insert("VELJAVNOST_URNIKA", {{"ID_URNIKA", timetable},
                                         {"VELJA_OD", QDate(2024, 9, 2)},
                                         {"VELJA_DO", QDate(2025, 6, 24)},
                                         {"STEVILO_TURNUSOV", 1},
                                         {"ZACETNI_TURNUS_IZMENE_A", 1}});
    const int novak = project.teacher("NA", "Ana", "", "Novak");
    const int unit = project.unit("1A");
    const int maths = project.subject("MAT");
    const int row = int(project.insert("RAZPORED", {{"ID_PREDMETNIKA", arrangement},
                                                    {"ID_UCITELJA", novak},
                                                    {"ID_SKUPINE_ODDELKOV", unit},
                                                    {"ID_SKUPINE_PREDMETOV", maths},
                                                    {"ID_PREDMETA", maths},
                                                    {"ID_TURNUSA", 1}}));
    project.insert("TERMINI", {{"ID_URNIKA", timetable}, {"ID_RAZPOREDA", row}, {"DAN", 3},
                               {"URA", 2}, {"TIP", "a"}, {"ID_TURNUSA", 1}});
    project.insert("ODSOTNOSTI_UCITELJEV",
                   {{"ID_UCITELJA", novak}, {"OD_DNE", wednesday}, {"OD_URE", 1}, {"DO_URE", 3}});
    core::CurrentDate() = wednesday;

    FIzpisOsnovnihNastavitve* page = show(kPageReplacementUnits);
    ASSERT_NE(page, nullptr);
    int previews = 0;
    QStringList texts;
    page->setPreviewFunction([&](int) {
        ++previews;
        texts = documentTexts();
        return false;
    });
    click(page->PodrobnoCB());
    ASSERT_EQ(page->PodrobnoCB()->Value(), 1);
    key(Qt::Key_F5);
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(texts.contains("Replacements in units  -  " + LongDateText(wednesday)));
    EXPECT_TRUE(texts.contains("Unit: 1A"));
    EXPECT_TRUE(texts.contains("free"));
    EXPECT_TRUE(texts.contains("Whom"));

    click(page->PodrobnoCB());
    key(Qt::Key_F5);
    EXPECT_EQ(previews, 2);
    EXPECT_TRUE(texts.contains("free"));
    EXPECT_FALSE(texts.contains("Whom"));
    EXPECT_FALSE(core::Busy());
}

TEST_F(ReportWindowTest, RealizationPagesWarnOnAnEmptyChoiceAndBuildTheChosenObjects) {
    const int novak = project.teacher("NA", "Ana", "", "Novak");
    project.insert("ODSOTNOSTI_UCITELJEV", {{"ID_UCITELJA", novak},
                                            {"OD_DNE", QDate(2025, 1, 6)},
                                            {"OD_URE", 1},
                                            {"DO_URE", 3}});
    FIzpisOsnovnihNastavitve* page = show(kPageAbsencesTeachers);
    ASSERT_NE(page, nullptr);
    int previews = 0;
    QStringList texts;
    page->setPreviewFunction([&](int) {
        ++previews;
        texts = documentTexts();
        return false;
    });
    // The period: 1 December 2024 (the month before the clock's) to today.
    EXPECT_EQ(page->Koledar()->GetDate(), QDate(2024, 12, 1));
    EXPECT_EQ(page->KoledarDo()->GetDate(), QDate(2025, 1, 15));

    key(Qt::Key_F5);
    EXPECT_EQ(previews, 0);
    ASSERT_FALSE(messages.shown.isEmpty());
    EXPECT_EQ(messages.shown.last(), "Nothing was selected for output.");
    EXPECT_FALSE(core::Busy());

    page->IzborMTB()->AddItem(novak);
    key(Qt::Key_F5);
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(texts.contains("Absent teachers  -  " + LongDateText(QDate(2024, 12, 1)) + " - " +
                               LongDateText(QDate(2025, 1, 15))));
    EXPECT_TRUE(texts.contains("Novak Ana"));
    EXPECT_EQ(page->ReportTable().size(), 4u);

    // Page 111 needs no choice.
    show(kPageRealizationTimetables);
    key(Qt::Key_F5);
    EXPECT_EQ(previews, 2);
    EXPECT_FALSE(texts.filter("Realization of timetables  -  ").isEmpty());
}

// Each picker a dated page shows stands on its date's cell, so the first arrow key counts
// from there: Up on the working date's picker goes back a week.
TEST_F(ReportWindowTest, ThePickersStandOnTheirDatesWhenAPageShows) {
    const QDate wednesday(2025, 1, 8);
    for (const int pageId :
         {int(core::page::kReportReplacementsForTeachers), int(kPageRealizationTimetables),
          int(kPageRealizationTeachers), int(kPageRealizationUnits)}) {
        core::CurrentDate() = wednesday;
        FIzpisOsnovnihNastavitve* page = show(pageId);
        ASSERT_NE(page, nullptr);
        for (controls::VoKoledar* picker : {page->Koledar(), page->KoledarDo()}) {
            if (!picker->isVisible()) continue;
            const QDate date = picker->GetDate();
            const QTableWidget* grid = picker->Grid();
            EXPECT_EQ(grid->currentColumn(), date.dayOfWeek() - 1) << pageId;
            EXPECT_EQ(grid->item(grid->currentRow(), grid->currentColumn())->text(),
                      QString::number(date.day()))
                << pageId;
        }
    }
    controls::VoKoledar* picker = show(core::page::kReportReplacementsForTeachers)->Koledar();
    picker->SetFocus1();
    QTest::keyClick(picker->Grid(), Qt::Key_Up);
    EXPECT_EQ(core::CurrentDate(), wednesday.addDays(-7));
}

// A dated page moved a month back and forth by keys: PgUp and PgDn on the picker that has the
// focus step its date to the 1st of a month, the working date of a day page and each end of a
// period page, and F5 builds the period its pickers then show.
TEST_F(ReportWindowTest, PgUpAndPgDnOnAPickerMoveADatedPageAMonth) {
    FIzpisOsnovnihNastavitve* page = show(core::page::kReportReplacementsForTeachers);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(QApplication::focusWidget(), page->Koledar()->Grid());
    key(Qt::Key_PageUp);
    EXPECT_EQ(core::CurrentDate(), QDate(2024, 12, 1));
    key(Qt::Key_PageDown);
    key(Qt::Key_PageDown);
    EXPECT_EQ(page->Koledar()->GetDate(), QDate(2025, 2, 1));
    EXPECT_EQ(core::CurrentDate(), QDate(2025, 2, 1));

    page = show(kPageRealizationTimetables);
    ASSERT_EQ(QApplication::focusWidget(), page->Koledar()->Grid());
    key(Qt::Key_PageDown);
    EXPECT_EQ(core::RealizationStart(), QDate(2025, 1, 1));
    page->KoledarDo()->SetFocus1();
    key(Qt::Key_PageUp);
    EXPECT_EQ(core::RealizationEnd(), QDate(2024, 12, 1));
    int previews = 0;
    QStringList texts;
    page->setPreviewFunction([&](int) {
        ++previews;
        texts = documentTexts();
        return false;
    });
    key(Qt::Key_F5);
    EXPECT_EQ(previews, 1);
    EXPECT_TRUE(texts.contains("Realization of timetables  -  " +
                               LongDateText(QDate(2025, 1, 1)) + " - " +
                               LongDateText(QDate(2024, 12, 1))));
}

}  // namespace
}  // namespace dd::reports::test
