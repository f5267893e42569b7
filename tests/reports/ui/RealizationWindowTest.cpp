// The realization pages from the report window, reached as a tab reaches them: an empty
// choice warns and shows nothing; a choice builds the page's report over the period that
// the pickers show.

#include "controls/VoKoledar.h"
#include "core/MGlavni.h"
#include "core/WorkingDates.h"
#include "printing/ReportDocument.h"
#include "reports/CalendarReports.h"
#include "reports/ReportPages.h"
#include "reports/ui/ReportWindowFixture.h"

namespace dd::reports::test {
namespace {

QStringList documentTexts() {
    QStringList out;
    for (const printing::ReportBlock& block : printing::CurrentReport().Blocks)
        for (const printing::ReportRow& row : block.Rows)
            for (const printing::ReportColumn& cell : row.Columns)
                for (const printing::ReportLine& line : cell.Lines)
                    for (const printing::ReportItem& item : line.Items) out << item.Value.toString();
    return out;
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
    page->setPreviewFunction([&](int) {
        ++previews;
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
    const QStringList texts = documentTexts();
    EXPECT_TRUE(texts.contains("Absent teachers  -  " + LongDateText(QDate(2024, 12, 1)) + " - " +
                               LongDateText(QDate(2025, 1, 15))));
    EXPECT_TRUE(texts.contains("Novak Ana"));
    EXPECT_EQ(page->ReportTable().size(), 4u);

    // Page 111 needs no choice.
    show(kPageRealizationTimetables);
    key(Qt::Key_F5);
    EXPECT_EQ(previews, 2);
    EXPECT_FALSE(documentTexts().filter("Realization of timetables  -  ").isEmpty());
}

}  // namespace
}  // namespace dd::reports::test
