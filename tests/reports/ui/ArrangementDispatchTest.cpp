// The report window's dispatch of the arrangement reports: the pages that report on chosen
// objects refuse to start without them, the forms begin their own documents, and the rest
// open with the arrangement's header, built from what the window's inputs hold.

#include "core/Context.h"
#include "core/MGlavni.h"
#include "core/ProjectFiles.h"
#include "printing/ReportDocument.h"
#include "reports/ReportPages.h"
#include "reports/ui/ReportWindowFixture.h"

namespace dd::reports::test {
namespace {

class ArrangementDispatchTest : public ReportWindowTest {
  protected:
    void SetUp() override {
        ReportWindowTest::SetUp();
        arrangement = project.arrangement("2026");
        core::current().arrangementId = arrangement;
        core::current().arrangementName = "2026";
        core::Project().projectFileName = "school.plr";
    }
    FIzpisOsnovnihNastavitve* open(int pageId) {
        FIzpisOsnovnihNastavitve* page = show(pageId);
        // The run gives its document back when it ends: what the preview shows is kept.
        page->setPreviewFunction([this](int) {
            ++previews;
            shown = texts();
            footerLeft = printing::CurrentReport().FooterLeft;
            footerOn = printing::CurrentReport().FooterOn;
            return false;
        });
        return page;
    }
    static QStringList texts() {
        QStringList out;
        for (const printing::ReportBlock& block : printing::CurrentReport().Blocks)
            for (const printing::ReportRow& row : block.Rows)
                for (const printing::ReportColumn& cell : row.Columns)
                    for (const printing::ReportLine& line : cell.Lines)
                        for (const printing::ReportItem& item : line.Items)
                            out << item.Value.toString();
        return out;
    }

    int arrangement = 0;
    int previews = 0;
    QStringList shown;
    QString footerLeft;
    bool footerOn = false;
};

TEST_F(ArrangementDispatchTest, PagesOfChosenObjectsStopWithoutAChoice) {
    for (int pageId :
         {int(kPageStudentsOfGroup), int(kPageStudentsOfUnit), int(kPageSelectionForms),
          int(kPageUnassignedForms), int(kPageAssignmentForms)}) {
        open(pageId);
        messages.shown.clear();
        key(Qt::Key_F5);
        ASSERT_FALSE(messages.shown.isEmpty()) << pageId;
        EXPECT_EQ(messages.shown.last(), "Nothing was selected for output.") << pageId;
        EXPECT_EQ(previews, 0) << pageId;
        EXPECT_TRUE(printing::CurrentReport().Blocks.empty()) << pageId;
    }
}

TEST_F(ArrangementDispatchTest, ReportsOpenWithTheArrangementsHeaderAndFormsWithTheirOwn) {
    for (int pageId : {int(kPageElectivesReport), int(kPageSelectionReport)}) {
        open(pageId);
        key(Qt::Key_F5);
        EXPECT_TRUE(shown.contains("Arrangement: 2026")) << pageId;
        EXPECT_EQ(footerLeft, "school.plr") << pageId;
    }
    EXPECT_EQ(previews, 2);

    // The selection forms of a chosen unit without students: the forms' own header, whose
    // title is the form's.
    const int unit = project.unit("1A");
    const qint64 set =
        project.insert("IZBIRNI_NABORI", {{"IME", "Arts"}, {"ID_RAZ_PREDMETNIKA", arrangement}});
    project.insert("IZBIRNI_NABORI_ODDELKI", {{"ID_IZBIRNEGA_NABORA", set}, {"ID_ODDELKA", unit}});
    FIzpisOsnovnihNastavitve* page = open(kPageSelectionForms);
    page->IzborMTB()->AddItem(unit);
    footerOn = true;
    key(Qt::Key_F5);
    EXPECT_TRUE(shown.contains("Selection of elective subjects"));
    EXPECT_FALSE(footerOn);
    EXPECT_EQ(previews, 3);
}

}  // namespace
}  // namespace dd::reports::test
