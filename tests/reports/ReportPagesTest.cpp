// The report pages below the window: captions and proposed file names, the page table
// against the page map, the object lists and the directions of the arrangement.

#include <gtest/gtest.h>

#include "core/IniFile.h"
#include "core/PageMap.h"
#include "platform/db/Recordset.h"
#include "reports/PrintOptions.h"
#include "reports/ReportPages.h"
#include "students/StudentsSeed.h"
#include "support/SeededProject.h"

namespace dd::reports {
namespace {

TEST(ReportCaption, JoinsTitleLabelAndValueAndProposesAFileSafeName) {
    EXPECT_EQ(ReportCaption("Unit groups", "Arrangement", "2024/25"),
              "Unit groups  -  Arrangement: 2024/25");
    // The label is left out of the file name, and the slash, which would split a path, becomes an
    // underscore.
    EXPECT_EQ(ReportExportName("Unit groups", "2024/25"), "Unit_groups-2024_25");
    EXPECT_EQ(ReportCaption("Buildings", "", ""), "Buildings");
    EXPECT_EQ(ReportExportName("Buildings", ""), "Buildings");
    // No current arrangement: the label stands without a value.
    EXPECT_EQ(ReportCaption("Groups", "Arrangement", ""), "Groups  -  Arrangement");
    // Each replaced character gives its own underscore, so the colon and the space make two:
    // "Šola: 1/2" turns into "Shola__1_2". The letter Š is written as "Sh", while the apostrophe
    // stays.
    EXPECT_EQ(ReportExportName("Units' arrangements", "Šola: 1/2"), "Units'_arrangements-Shola__1_2");
}

// Every page id the page map gives the report window has its row, and every row an export
// folder (pages 83, 87 and 103 included).
TEST(ReportPageTable, CoversThePageMapOfTheWindow) {
    int served = 0;
    for (int id = 0; id < core::kPageIdCount; ++id) {
        const core::PageRow* row = core::PageRowOf(id);
        // An id without a row in the page map gives a null pointer, which is tested before the
        // window is read.
        const bool ours = row && row->window == core::window::kFIzpisOsnovnihNastavitve;
        EXPECT_EQ(IsReportPage(id), ours) << id;
        if (!ours) continue;
        ++served;
        // The comparison takes kBasicListsFolder as the lowest folder value, so the order of the
        // folder constants matters here.
        EXPECT_GE(ReportPageOf(id)->exportFolder, kBasicListsFolder) << id;
    }
    // The total catches a page that is added or dropped on both sides at once, which the
    // comparison in the loop would let through. The report files test expects the same 39.
    EXPECT_EQ(served, 39);
    EXPECT_EQ(ReportPageOf(kPageByProgram)->exportFolder, kArrangementsFolder);
    EXPECT_EQ(ReportPageOf(kPageStudentsOfGroup)->exportFolder, kArrangementsFolder);
    EXPECT_EQ(ReportPageOf(kPageSchedule)->exportFolder, kManagementFolder);
}

// Reads one field from every record, in the order of the record set. It moves to the first record
// itself, so the same set can be read again for another field.
QStringList column(db::Recordset& rs, const char* field) {
    QStringList out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) out << rs.value(field).toString();
    return out;
}

TEST(ObjectLists, OfferTheObjectsOfEachKind) {
    test::SeededProject project;
    // Teachers and units are added in descending order, so the ascending lists expected below show
    // that the query sorts by label.
    project.teacher("T2");
    project.teacher("T1");
    project.unit("2A");
    project.unit("1A");
    project.room("R1");
    const struct {
        int page;
        QStringList labels;
    } cases[] = {
        {kPageStudentsOfUnit, {"1A", "2A"}},   {kPageRealizationUnits, {"1A", "2A"}},
        {kPageAbsencesUnits, {"1A", "2A"}},    {kPageRealizationTeachers, {"T1", "T2"}},
        {kPageAbsencesTeachers, {"T1", "T2"}}, {kPageAbsencesRooms, {"R1"}},
    };
    for (const auto& c : cases) {
        db::Recordset rs;
        // The -1 stands for no current arrangement; these lists do not depend on one.
        OpenObjectList(project.db(), rs, c.page, -1);
        EXPECT_EQ(column(rs, ObjectListOf(c.page)->listField), c.labels) << c.page;
    }
    // A page without objects to choose from has no list description, so the result must be tested
    // before it is dereferenced.
    EXPECT_FALSE(ObjectListOf(kPageBuildings));
}

// Page 87: each member once per unit group, program and turn that a student attends; the
// elective group's subject marked "S ".
TEST(ObjectLists, Page87OffersAttendedSubjectMembersOnce) {
    test::SeededProject project;
    test::StudentsSeed seed{project};
    seed.attend(seed.s1, seed.u1A, seed.mAng, seed.programP, 1);
    seed.attend(seed.s2, seed.u1A, seed.mAng, seed.programP, 1);  // the same row again
    seed.attend(seed.s3, seed.g12, seed.mNem, seed.programP, 0);
    // The seed gives only the group, so the id of its member is looked up; it is needed both to
    // attend and to build the expected key.
    const int mIz1 = project.db()
                         .scalar("SELECT ID FROM PREDMETI_V_SKUPINI WHERE ID_SKUPINE = ?", {seed.izb})
                         .toInt();
    seed.attend(seed.s1, seed.el, mIz1, seed.programPE, 0);
    db::Recordset rs;
    OpenObjectList(project.db(), rs, kPageStudentsOfGroup, seed.arrangement);
    // Each label holds a mark three characters wide, the group, the subject and the turn. Turn 1
    // appears by its label I, while turn 0 appears as the plain number.
    EXPECT_EQ(column(rs, "PREDMET"),
              (QStringList{"   $JEZ ANG - I", "   $JEZ NEM - 0", "S  $IZB IZ1 - 0"}));
    // The key joins member, unit group, program and turn with dots, the form in which a choice for
    // this page is passed on. The students s1 and s2 share all four parts and so give one row.
    EXPECT_EQ(column(rs, "ID"),
              (QStringList{QString("%1.%2.%3.1").arg(seed.mAng).arg(seed.u1A).arg(seed.programP),
                           QString("%1.%2.%3.0").arg(seed.mNem).arg(seed.g12).arg(seed.programP),
                           QString("%1.%2.%3.0").arg(mIz1).arg(seed.el).arg(seed.programPE)}));
    OpenObjectList(project.db(), rs, kPageStudentsOfGroup, seed.older);
    EXPECT_EQ(rs.recordCount(), 0);
}

TEST(ObjectLists, ElectiveUnitsOfTheArrangementOnly) {
    test::SeededProject project;
    const int mine = project.arrangement("2024/25");
    const int other = project.arrangement("2023/24");
    const int a = project.unit("1A"), b = project.unit("1B"), c = project.unit("2C");
    // Stores one elective set for the arrangement and links the given units to it, so a unit can
    // belong to several sets.
    const auto set = [&](int arrangement, std::initializer_list<int> units) {
        const qint64 id = project.insert("IZBIRNI_NABORI", {{"IME", "Set"}, {"ID_RAZ_PREDMETNIKA", arrangement}});
        for (int unit : units)
            project.insert("IZBIRNI_NABORI_ODDELKI", {{"ID_IZBIRNEGA_NABORA", id}, {"ID_ODDELKA", unit}});
    };
    set(mine, {b, a});
    set(mine, {a});
    set(other, {c});
    for (int page : {kPageSelectionForms, kPageUnassignedForms, kPageAssignmentForms}) {
        db::Recordset rs;
        OpenObjectList(project.db(), rs, page, mine);
        // 1A is in both sets of this arrangement but is listed once, and 1B follows it although it
        // was linked first. 2C belongs to the other arrangement and stays out.
        EXPECT_EQ(column(rs, "OZNAKA"), (QStringList{"1A", "1B"})) << page;
        OpenObjectList(project.db(), rs, page, -1);
        EXPECT_EQ(rs.recordCount(), 0) << page;
    }
}

TEST(Directions, AreStoredExactlyAsTypedInThePagesColumn) {
    test::SeededProject project;
    const int arrangement = project.arrangement("2024/25");
    // Quotes, a semicolon, a line break and a comment mark would break or change a statement built
    // by joining strings, so an exact round trip shows that the text travels as a value.
    const QString text = "Choose two: 'A' or \"B\";\nthen sign. -- DROP TABLE PREDMETNIKI";
    SaveDirections(project.db(), kPageUnassignedForms, arrangement, text);
    EXPECT_EQ(ReadDirections(project.db(), kPageUnassignedForms, arrangement), text);
    // Each form page has its own column, so saving for one leaves the directions of the others
    // empty.
    EXPECT_EQ(ReadDirections(project.db(), kPageSelectionForms, arrangement), "");
    EXPECT_EQ(project.count("PREDMETNIKI", "NAVODILO_NEDODELJENI = ?", {text}), 1);
    // Without a current arrangement nothing is read or written.
    SaveDirections(project.db(), kPageAssignmentForms, -1, "x");
    EXPECT_EQ(ReadDirections(project.db(), kPageAssignmentForms, -1), "");
    // The arrangement made above still has no value in this column, so the save with -1 did not
    // fall through to an existing row.
    EXPECT_EQ(project.count("PREDMETNIKI", "NAVODILO_DODELJENI IS NOT NULL"), 0);
}

TEST(PrintOptionSlots, AlwaysSixAndYMeansTicked) {
    // The settings are shared by the whole process, so the list is kept here and put back at the
    // end for the tests that follow.
    const QStringList saved = core::Settings().printOptions;
    // Only two of the six slots are given: a missing slot must read as not ticked.
    core::Settings().printOptions = {"Y", "y"};
    EXPECT_TRUE(PrintOption(kDetails108));
    EXPECT_FALSE(PrintOption(kDetails109));
    EXPECT_FALSE(PrintOption(kSeparateGroups));
    SetPrintOption(kSeparateGroups, true);
    // Setting the last slot first fills the list up with empty entries to six, and the lower case
    // "y" is kept as it was.
    EXPECT_EQ(core::Settings().printOptions, (QStringList{"Y", "y", "", "", "", "Y"}));
    EXPECT_EQ(DetailsSlot(kPageReplacementTeachers), kDetails108);
    EXPECT_EQ(DetailsSlot(kPageRealizationUnits), kDetails113);
    // A page without a details option gives -1, which must not be used as an index into the slots.
    EXPECT_EQ(DetailsSlot(kPageHolidays), -1);
    core::Settings().printOptions = saved;
}

}  // namespace
}  // namespace dd::reports
