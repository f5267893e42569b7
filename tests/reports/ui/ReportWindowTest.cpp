// The report window's pages: caption and proposed file name, the printer line, the object
// list, the dates that follow the clock, the option boxes with their "[print]" slots, and the
// directions of pages 90 to 92.

#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>

#include "controls/VoFrame.h"
#include "controls/VoKoledar.h"
#include "controls/VoLabel.h"
#include "controls/VoNapis.h"
#include "controls/VoTextMov.h"
#include "core/Context.h"
#include "core/MGlavni.h"
#include "core/WorkingDates.h"
#include "reports/PrintOptions.h"
#include "reports/ReportPages.h"
#include "reports/ui/ReportWindowFixture.h"

namespace dd::reports::test {
namespace {

TEST_F(ReportWindowTest, APageWithTheArrangementNamesItInCaptionAndFileName) {
    core::current().arrangementId = project.arrangement("2024/25");
    core::current().arrangementName = "2024/25";
    FIzpisOsnovnihNastavitve* page = show(kPageUnitGroups);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Frame()->Caption(), "Unit groups  -  Arrangement: 2024/25");
    EXPECT_EQ(page->DefaultExportName(), "Unit_groups-2024_25");
    EXPECT_EQ(page->ExportFolderSlot(), kArrangementsFolder);
    EXPECT_EQ(page->TiskalnikL()->Caption(), "Printer:   " + printing::CurrentPrinterName());
    EXPECT_FALSE(page->IzborMTB()->isVisible());
    EXPECT_FALSE(page->Koledar()->isVisible());
    // The bar offers the three output keys (printer, file, printer choice) and tracks no
    // changes.
    controls::VoComndBar* bar = nav->CommandBar();
    EXPECT_EQ(bar->KeyCount(), 3);

    show(kPageBuildings);
    EXPECT_EQ(page->Frame()->Caption(), "Buildings");
    EXPECT_EQ(page->ExportFolderSlot(), kBasicListsFolder);
}

TEST_F(ReportWindowTest, AnObjectListOffersItsRowsWithTheFocusOnAvailable) {
    project.unit("2A");
    project.unit("1A");
    FIzpisOsnovnihNastavitve* page = show(kPageAbsencesUnits);
    controls::VoTextMov* list = page->IzborMTB();
    ASSERT_TRUE(list->isVisible());
    EXPECT_EQ(items(list, 1), (QStringList{"1A", "2A"}));
    EXPECT_EQ(QApplication::focusWidget(), list->List(1));
    bool cancel = false;
    QStringList chosen;
    EXPECT_FALSE(page->CheckSelection(chosen, cancel));
    EXPECT_TRUE(cancel);
    ASSERT_FALSE(messages.shown.isEmpty());
    EXPECT_EQ(messages.shown.last(), "Nothing was selected for output.");
    EXPECT_EQ(messages.modes.last(), core::kMsgStatusWarning);
    list->AddItem(int(project.db().scalar("SELECT ID FROM ODDELKI WHERE OZNAKA = '2A'").toInt()));
    cancel = false;
    EXPECT_TRUE(page->CheckSelection(chosen, cancel));
    EXPECT_FALSE(cancel);
    EXPECT_EQ(chosen.size(), 2);
}

// The picker of page 88 by keys alone: the arrows move the selection, Ins and Shift+Ins move
// from the list the keys reached, Left and Right pass between the lists, and Tab comes round
// to each list that has items.
TEST_F(ReportWindowTest, ThePickerOfUnitsWorksByKeysAlone) {
    for (const char* unit : {"1A", "1B", "2A"}) project.unit(unit);
    FIzpisOsnovnihNastavitve* page = show(kPageStudentsOfUnit);
    controls::VoTextMov* list = page->IzborMTB();
    const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = {}) {
        QTest::keyClick(QApplication::focusWidget(), k, m);
    };
    ASSERT_EQ(QApplication::focusWidget(), list->List(1));
    key(Qt::Key_Down);
    key(Qt::Key_Insert);  // 1B
    key(Qt::Key_Insert);  // 2A, now where 1B stood
    EXPECT_EQ(items(list, 0), (QStringList{"1B", "2A"}));
    key(Qt::Key_Left);
    key(Qt::Key_Down);
    key(Qt::Key_Insert);  // 2A back
    key(Qt::Key_Right);
    key(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(items(list, 0), (QStringList{"1A", "1B", "2A"}));
    EXPECT_EQ(list->GetListNum().size(), 4);

    // Tab from the emptied right list comes round to the chosen list, never back into the
    // empty one.
    QList<QWidget*> reached;
    for (int i = 0; i < 12 && !reached.contains(list->List(0)); ++i) {
        key(Qt::Key_Tab);
        reached << QApplication::focusWidget();
    }
    EXPECT_TRUE(reached.contains(list->List(0)));
    EXPECT_FALSE(reached.contains(list->List(1)));
}

// The one-date pages share the working date, starting on today, and resolve it whenever it
// changes; the school-year pages follow today; the realization period starts on the first
// of the previous month and keeps what the planner sets for the rest of the run.
TEST_F(ReportWindowTest, DatePagesStartFromTheClockAndKeepWhatThePlannerSets) {
    project.insert("URNIK_DAN", {{"DATUM", QDate(2025, 1, 18)}, {"DAN", 2}});
    FIzpisOsnovnihNastavitve* page = show(kPageAbsentTeachers);
    EXPECT_EQ(page->OdL()->Caption(), "Date:");
    EXPECT_FALSE(page->KoledarDo()->isVisible());
    EXPECT_EQ(page->Koledar()->GetDate(), QDate(2025, 1, 15));
    EXPECT_EQ(core::CurrentDate(), QDate(2025, 1, 15));
    EXPECT_EQ(page->DateWeekday(), 3);
    EXPECT_EQ(page->DateTimetableId(), -1);
    page->Koledar()->SetDate(QDate(2025, 1, 18));  // a Saturday that follows Tuesday
    EXPECT_EQ(core::CurrentDate(), QDate(2025, 1, 18));
    EXPECT_EQ(page->DateWeekday(), 2);
    show(kPageReplacementUnits);
    EXPECT_EQ(page->Koledar()->GetDate(), QDate(2025, 1, 18));

    show(kPageHolidays);
    EXPECT_EQ(page->OdL()->Caption(), "From:");
    EXPECT_EQ(page->Koledar()->GetDate(), QDate(2024, 9, 1));
    EXPECT_EQ(page->KoledarDo()->GetDate(), QDate(2025, 6, 30));
    EXPECT_EQ(core::CurrentDate(), QDate(2025, 1, 18));

    show(kPageRealizationTeachers);
    EXPECT_EQ(page->Koledar()->GetDate(), QDate(2024, 12, 1));
    EXPECT_EQ(page->KoledarDo()->GetDate(), QDate(2025, 1, 15));
    EXPECT_TRUE(page->IzborMTB()->isVisible());
    page->Koledar()->SetDate(QDate(2024, 11, 4));
    show(kPageRealizationUnits);
    EXPECT_EQ(page->Koledar()->GetDate(), QDate(2024, 11, 4));
    EXPECT_EQ(core::RealizationStart(), QDate(2024, 11, 4));
    EXPECT_EQ(core::RealizationEnd(), QDate(2025, 1, 15));
}

TEST_F(ReportWindowTest, OnPage113SeparateGroupsCannotStayTickedWithoutDetails) {
    core::Settings().printOptions = {"N", "N", "N", "Y", "", ""};
    FIzpisOsnovnihNastavitve* page = show(kPageRealizationUnits);
    ASSERT_TRUE(page->PodrobnoCB()->isVisible());
    ASSERT_TRUE(page->LoceneSkupineCB()->isVisible());
    EXPECT_EQ(page->PodrobnoCB()->Value(), 0);
    click(page->LoceneSkupineCB());
    EXPECT_EQ(page->PodrobnoCB()->Value(), 1);
    EXPECT_TRUE(PrintOption(kDetails113));
    EXPECT_TRUE(PrintOption(kSeparateGroups));
    click(page->PodrobnoCB());
    EXPECT_EQ(page->LoceneSkupineCB()->Value(), 0);
    EXPECT_FALSE(PrintOption(kDetails113));
    EXPECT_FALSE(PrintOption(kSeparateGroups));
    click(page->LoceneSkupineCB());
    // Page 108 shows "Details" from its own slot and the whole timetable box.
    show(kPageReplacementTeachers);
    EXPECT_EQ(page->PodrobnoCB()->Value(), 0);
    EXPECT_EQ(page->CelUrnikCB()->Value(), 1);
    EXPECT_FALSE(page->LoceneSkupineCB()->isVisible());
    click(page->CelUrnikCB());
    ASSERT_TRUE(nav->CloseChildForms());
    EXPECT_EQ(core::ReadIniSection("[print]"), (QStringList{"N", "N", "Y", "N", "", "Y"}));
}

TEST_F(ReportWindowTest, StoredOptionsThatBreakTheCouplingAreMendedWhenPage113Shows) {
    core::Settings().printOptions = {"N", "N", "N", "Y", "", "Y"};
    FIzpisOsnovnihNastavitve* page = show(kPageRealizationUnits);
    EXPECT_EQ(page->PodrobnoCB()->Value(), page->LoceneSkupineCB()->Value());
    EXPECT_EQ(PrintOption(kDetails113),
              PrintOption(kSeparateGroups));
}

TEST_F(ReportWindowTest, DirectionsAreStoredAsTypedWhenTheTextLosesTheFocus) {
    const int arrangement = project.arrangement("2024/25");
    core::current().arrangementId = arrangement;
    core::current().arrangementName = "2024/25";
    FIzpisOsnovnihNastavitve* page = show(kPageSelectionForms);
    QPlainTextEdit* memo = page->MemoE();
    ASSERT_TRUE(memo->isVisible());
    EXPECT_EQ(page->MemoL()->Caption(), "Directions");
    memo->setFocus();
    QTest::keyClicks(memo, "Pick 'two' of \"these\"");
    QTest::keyClick(memo, Qt::Key_Return);
    QTest::keyClicks(memo, "Sign");
    const QString typed = "Pick 'two' of \"these\"\nSign";
    EXPECT_EQ(memo->toPlainText(), typed);
    EXPECT_TRUE(page->MemoHasFocus());
    EXPECT_EQ(project.count("PREDMETNIKI", "NAVODILO_IZBIRA IS NOT NULL"), 0);
    page->IzborMTB()->SetInnerFocus(1);
    EXPECT_FALSE(page->MemoHasFocus());
    EXPECT_EQ(project.count("PREDMETNIKI", "NAVODILO_IZBIRA = ?", {typed}), 1);

    // Enter elsewhere moves the focus on and adds nothing.
    QWidget* before = QApplication::focusWidget();
    key(Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), before);

    // Text still being typed when the planner moves to the next page goes to its own column.
    show(kPageUnassignedForms);
    EXPECT_EQ(memo->toPlainText(), "");
    memo->setFocus();
    QTest::keyClicks(memo, "Late");
    show(kPageSelectionForms);
    EXPECT_EQ(memo->toPlainText(), typed);
    EXPECT_EQ(project.count("PREDMETNIKI", "NAVODILO_NEDODELJENI = 'Late'"), 1);
}

}  // namespace
}  // namespace dd::reports::test
