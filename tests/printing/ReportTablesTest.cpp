// The ready-made tables and headers: what each builder appends to the current document.

#include <QDateTime>

#include "core/MBaza.h"
#include "core/MainWindowState.h"
#include "core/ProjectFiles.h"
#include "core/Tables.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Clock.h"
#include "printing/LineTexts.h"
#include "printing/ReportFixture.h"
#include "printing/ReportTables.h"

namespace dd::printing::test {
namespace {

// The values of a row's cells (first item of the first line of each).
QStringList cellTexts(const ReportRow& row) {
    QStringList out;
    for (const ReportColumn& c : row.Columns)
        out << (c.Lines.empty() || c.Lines[0].Items.empty() ? QString("-")
                                                            : c.Lines[0].Items[0].Value.toString());
    return out;
}

QList<int> widths(const ReportRow& row) {
    QList<int> out;
    for (const ReportColumn& c : row.Columns) out << c.Width;
    return out;
}

// The texts of every line of a cell, each line's items joined with "|".
QStringList lineTexts(const ReportColumn& cell) {
    QStringList out;
    for (const ReportLine& line : cell.Lines) {
        QStringList items;
        for (const ReportItem& item : line.Items) items << item.Value.toString();
        out << items.join('|');
    }
    return out;
}

class ReportTablesTest : public ReportFixture {
  protected:
    void SetUp() override {
        ReportFixture::SetUp();
        sys::setFixedNow(QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
        core::InitTextTables();
        core::Project().schoolName = "Gimnazija";
        core::Project().projectFileName = "school.plr";
        core::SetVersionText("3.1.4");
    }
    void TearDown() override {
        sys::setFixedNow(QDateTime());
        core::current() = core::CurrentContext{};
        core::Project() = core::ProjectState{};
        ReportFixture::TearDown();
    }
    const ReportDocument& doc() const { return CurrentReport(); }
};

TEST_F(ReportTablesTest, PlainArrayTableTakesMissingFormatsFromTheDefaults) {
    AddBlock(false, 0, false, -1, "", false);
    const ReportArray data = {{"Name", "Ana", "Bor"}, {"Hours", 5, 7}, {"Room", "A1", "B2"}};
    PrintArrayTable(0, 1000, data, {4, 2500, 1});  // column 1 has a style but no width
    const auto& rows = doc().Blocks[0].Rows;
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(rows[0].RepeatAsHeader);
    EXPECT_EQ(cellTexts(rows[0]), QStringList({"Name", "Hours", "Room"}));
    EXPECT_EQ(rows[0].Columns[1].BoxStyle, 4);
    EXPECT_EQ(rows[0].Columns[1].Lines[0].Items[0].TextStyle, 2);
    EXPECT_FALSE(rows[2].RepeatAsHeader);
    EXPECT_EQ(cellTexts(rows[2]), QStringList({"Bor", "7", "B2"}));
    EXPECT_EQ(widths(rows[2]), QList<int>({2500, 1000, 1000}));
    QList<int> styles;
    for (const ReportColumn& c : rows[2].Columns) {
        EXPECT_EQ(c.BoxStyle, 2);
        EXPECT_EQ(c.Lines[0].Height, 240);
        styles << c.Lines[0].Items[0].TextStyle;
    }
    EXPECT_EQ(styles, QList<int>({4, 1, 0}));
}

TEST_F(ReportTablesTest, GroupedArrayTableStartsABlockPerKey) {
    const ReportArray data = {
        {"Teacher: ", "A", "A", "B"}, {"Day", "Mon", "Tue", "Wed"}, {"Hours", 1, 2, 3}};
    PrintArrayTable(0, 1000, data, {0, 0, 0, 1500});
    ASSERT_EQ(doc().Blocks.size(), 2u);
    const ReportBlock& a = doc().Blocks[0];
    EXPECT_TRUE(a.KeepTogether);
    EXPECT_EQ(a.SpacingAfter, 180);
    EXPECT_EQ(a.HeaderRows, 2);
    EXPECT_FALSE(a.NewPage);
    ASSERT_EQ(a.Rows.size(), 4u);
    EXPECT_EQ(cellTexts(a.Rows[0]), QStringList({"Teacher: A"}));
    EXPECT_EQ(widths(a.Rows[0]), QList<int>({2500}));
    EXPECT_EQ(a.Rows[0].Columns[0].BoxStyle, 5);
    EXPECT_EQ(cellTexts(a.Rows[1]), QStringList({"Day", "Hours"}));
    EXPECT_TRUE(a.Rows[0].RepeatAsHeader && a.Rows[1].RepeatAsHeader);
    EXPECT_EQ(cellTexts(a.Rows[3]), QStringList({"Tue", "2"}));
    EXPECT_FALSE(a.Rows[3].RepeatAsHeader);
    const ReportBlock& b = doc().Blocks[1];
    ASSERT_EQ(b.Rows.size(), 3u);
    EXPECT_EQ(cellTexts(b.Rows[0]), QStringList({"Teacher: B"}));
    EXPECT_EQ(cellTexts(b.Rows[2]), QStringList({"Wed", "3"}));
}

TEST_F(ReportTablesTest, GroupedArrayTableWithEmptyFirstKeys) {
    const ReportArray data = {{"K", "", "", "B"}, {"V", "1", "2", "3"}};
    // With a block of the caller's the rows of the empty key go to it.
    AddBlock(false, 0, false, -1, "caller", false);
    PrintArrayTable(0, 1000, data, {0, 0});
    ASSERT_EQ(doc().Blocks.size(), 2u);
    EXPECT_EQ(doc().Blocks[0].Rows.size(), 2u);
    EXPECT_EQ(cellTexts(doc().Blocks[1].Rows[0]), QStringList({"KB"}));

    // Without one they get a block of their own instead of being lost.
    BeginReport(false, false);
    PrintArrayTable(0, 1000, data, {0, 0});
    ASSERT_EQ(doc().Blocks.size(), 2u);
    EXPECT_EQ(cellTexts(doc().Blocks[0].Rows[0]), QStringList({"K"}));
    EXPECT_EQ(doc().Blocks[0].Rows.size(), 4u);
}

TEST_F(ReportTablesTest, RecordsetTableShowsDisplayTextsFromTheCurrentRecord) {
    db::Recordset rs;
    rs.appendField("IME", db::FieldType::VarWChar, 20);
    rs.appendField("DELEZ", db::FieldType::Double);
    rs.appendField("AKTIVEN", db::FieldType::Boolean);
    rs.openInMemory();
    AddBlock(false, 0, false, -1, "", false);
    const QVariantList columns = {"Name", 2000, 0, "Share", 1000, 4, "Active", 800, 2};
    PrintRecordsetTable(rs, 3, columns);
    ASSERT_EQ(doc().Blocks[0].Rows.size(), 1u);  // an empty recordset: the header alone

    const std::tuple<QString, QVariant, QVariant> rows[] = {
        {"Ana", 1.5, true}, {"Bor", QVariant(), QVariant()}, {"Cene", -2.0, false}};
    for (const auto& [name, share, active] : rows) {
        rs.addNew();
        rs.setValue("IME", name);
        rs.setValue("DELEZ", share);
        rs.setValue("AKTIVEN", active);
        rs.update();
    }
    rs.moveFirst();
    rs.moveNext();
    BeginReport(false, false);
    AddBlock(false, 0, false, -1, "", false);
    PrintRecordsetTable(rs, 3, columns);
    const auto& out = doc().Blocks[0].Rows;
    ASSERT_EQ(out.size(), 3u);
    EXPECT_TRUE(out[0].RepeatAsHeader);
    EXPECT_EQ(out[0].Columns[0].Lines[0].Items[0].TextStyle, 13);
    EXPECT_EQ(cellTexts(out[1]), QStringList({"Bor", "", "No"}));
    EXPECT_EQ(cellTexts(out[2]), QStringList({"Cene", "-2", "No"}));
    EXPECT_EQ(out[2].Columns[1].Lines[0].Items[0].TextStyle, 4);
    EXPECT_EQ(out[2].Columns[0].Lines[0].Height, 210);
    EXPECT_TRUE(rs.eof());
}

// The ready-made tables lay out their columns over all their rows by the one column rule
// (recorder metrics: 100 twips a character at 10 points, 90 of padding a side): a column
// keeps the width asked while the page holds them all, a room group longer than its column
// gets its need, a column without a text its caption's; on a narrow page the columns share it
// by need, alike in every block; a group's caption row spans its table, which widens for a
// caption longer than its columns (its need shared among theirs).
TEST_F(ReportTablesTest, ReadyMadeTablesLayOutTheirColumnsByTheirTexts) {
    const int note = MeasureBoxedItemWidth("Note", 2, true);
    AddBlock(false, 0, false, -1, "", false);
    PrintArrayTable(0, 1000,
                    {{"Name", "Ana", "Bor"}, {"Room", "$tn1+tn2+tn3", "B2"}, {"Note", "", ""}},
                    {0, 3000, 0, 800, 0, 2000});
    EXPECT_EQ(widths(doc().Blocks[0].Rows[0]), QList<int>({3000, 1380, note})) << "captions";
    EXPECT_EQ(widths(doc().Blocks[0].Rows[1]), QList<int>({3000, 1380, note}));

    printer.setSize(3000 + 800, kHeight);  // the columns' room: 3000
    BeginReport(false, false);
    PrintArrayTable(
        0, 1000,
        {{"Unit: ", "A", "B"}, {"Name", "Ana Marija Novak", "Bor"}, {"Room", "B2", "$tn1+tn2+tn3"}},
        {0, 0, 0, 3000, 0, 800});
    ASSERT_EQ(doc().Blocks.size(), 2u);
    for (const ReportBlock& block : doc().Blocks) {
        EXPECT_EQ(widths(block.Rows[0]), QList<int>{3000}) << "the group's caption";
        EXPECT_EQ(widths(block.Rows[1]), QList<int>({1620, 1380})) << "captions";
        EXPECT_EQ(widths(block.Rows[2]), QList<int>({1620, 1380}));
    }

    printer.setSize(kWidth, kHeight);
    BeginReport(false, false);
    PrintArrayTable(0, 1000, {{"Unit: ", "Third grade C"}, {"Name", "Ana"}, {"Room", "B2"}},
                    {0, 0, 0, 1000, 0, 800});
    ASSERT_EQ(doc().Blocks.size(), 1u);
    // The caption (2080) asks the columns for what their needs (480 and 460) miss, evenly.
    EXPECT_EQ(widths(doc().Blocks[0].Rows[0]), QList<int>{2080});
    EXPECT_EQ(widths(doc().Blocks[0].Rows[2]), QList<int>({1050, 1030}));

    db::Recordset rs;
    rs.appendField("IME", db::FieldType::VarWChar, 20);
    rs.appendField("PROSTOR", db::FieldType::VarWChar, 20);
    rs.openInMemory();
    for (const char* room : {"B2", "$tn1+tn2+tn3"}) {
        rs.addNew();
        rs.setValue("IME", "Ana");
        rs.setValue("PROSTOR", room);
        rs.update();
    }
    rs.moveFirst();
    BeginReport(false, false);
    AddBlock(false, 0, false, -1, "", false);
    PrintRecordsetTable(rs, 2, {"Name", 3000, 0, "Room", 800, 0});
    ASSERT_EQ(doc().Blocks[0].Rows.size(), 3u);
    EXPECT_EQ(widths(doc().Blocks[0].Rows[0]), QList<int>({3000, 1380})) << "captions";
    EXPECT_EQ(widths(doc().Blocks[0].Rows[2]), QList<int>({3000, 1380}));
}

TEST_F(ReportTablesTest, GroupedListJoinsAndWrapsItemsPerKey) {
    db::Recordset rs;
    rs.appendField("K", db::FieldType::VarWChar, 20);
    rs.appendField("V", db::FieldType::VarWChar, 200);
    rs.openInMemory();
    // Items column: 10000 - 800 - 1200 = 8000 wide; an item of 90 characters needs 9180 with
    // its padding and takes what the short keys leave of their column: 8840, 8660 less the
    // padding, 86 characters.
    const QString thirty(30, 'a');
    const std::pair<QString, QString> rows[] = {{"x", "one"},           {"x", "two"},
                                                {"B", thirty},          {"B", thirty},
                                                {"B", thirty},          {"C", QString(80, 'w')},
                                                {"D", QString(90, 'w')}};
    for (const auto& [k, v] : rows) {
        rs.addNew();
        rs.setValue("K", k);
        rs.setValue("V", v);
        rs.update();
    }
    rs.moveFirst();
    AddBlock(false, 0, false, -1, "", false);
    PrintGroupedList(rs, "Key", "Items", 1200);
    const auto& out = doc().Blocks[0].Rows;
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(widths(out[0]), QList<int>({360, 8840}));
    EXPECT_EQ(widths(out[4]), QList<int>({360, 8840}));
    EXPECT_EQ(lineTexts(out[0].Columns[1]), QStringList({"Items"}));
    // A first key "x" is a key like any other.
    EXPECT_EQ(cellTexts(out[1]), QStringList({"x", "one, two"}));
    EXPECT_EQ(lineTexts(out[2].Columns[1]), QStringList({thirty + ", " + thirty, thirty}));
    EXPECT_EQ(out[2].Columns[1].Lines[1].Height, 270);
    EXPECT_EQ(lineTexts(out[3].Columns[1]), QStringList({QString(80, 'w')}));
    // An item wider than the column on its own leaves the first line empty.
    EXPECT_EQ(lineTexts(out[4].Columns[1]), QStringList({"", QString(90, 'w')}));
}

TEST_F(ReportTablesTest, ReportHeaderWithSchoolRowTitleAndPrintDate) {
    AddReportHeader("Teachers", "all of them", true, true, "1. 9. 2026");
    EXPECT_TRUE(doc().NoContinuationMarks);
    ASSERT_EQ(doc().Blocks.size(), 1u);
    const ReportBlock& block = doc().Blocks[0];
    EXPECT_TRUE(block.KeepTogether);
    EXPECT_FALSE(block.NewPage);
    EXPECT_EQ(block.HeaderRows, 3);
    ASSERT_EQ(block.Rows.size(), 2u);
    const ReportRow& school = block.Rows[0];
    EXPECT_EQ(cellTexts(school), QStringList({"Gimnazija", "", "DadadeDeziv 3.1.4"}));
    EXPECT_EQ(widths(school), QList<int>({7000, 10000 - 14950, 7000}));  // a negative width stays
    EXPECT_EQ(school.Columns[0].Lines[0].Items[0].XmlTag, "SchoolName");
    EXPECT_EQ(school.Columns[2].Lines[0].Items[0].XmlTag, "CreatedBy");
    EXPECT_TRUE(school.Columns[1].RepeatFirstColumn);
    EXPECT_FALSE(school.Columns[1].Lines[0].Items[0].Padding);
    const ReportRow& title = block.Rows[1];
    EXPECT_EQ(lineTexts(title.Columns[0]), QStringList({"Teachers|1. 9. 2026"}));
    EXPECT_EQ(title.Columns[0].Lines[0].Items[1].XmlTag, "Date");
    EXPECT_EQ(title.Columns[0].Lines[0].Items[0].TextStyle, 21);
    EXPECT_EQ(title.Columns[1].Lines[0].Items[0].TextStyle, 17);
    EXPECT_EQ(cellTexts(title)[2], "5. March 2026");
    EXPECT_EQ(title.Columns[2].Lines[0].Items[0].XmlTag, "PrintDate");

    // Added to the existing document: a new page, the plain title style, no date item.
    AddReportHeader("Rooms", "", false, false, "");
    ASSERT_EQ(doc().Blocks.size(), 2u);
    EXPECT_TRUE(doc().NoContinuationMarks);
    EXPECT_TRUE(doc().Blocks[1].NewPage);
    EXPECT_EQ(lineTexts(doc().Blocks[1].Rows[1].Columns[0]), QStringList({"Rooms"}));
    EXPECT_EQ(doc().Blocks[1].Rows[1].Columns[0].Lines[0].Items[0].TextStyle, 19);
}

TEST_F(ReportTablesTest, TabularHeaderNamesTheTurnOnlyWhenOneIsCurrent) {
    struct Case {
        int turnId;
        QString label;
        QString title;
    };
    for (const Case& c : {Case{0, "0", "Units        Gimnazija"},
                          Case{3, "II", "Units - turn II        Gimnazija"}}) {
        core::current().turnId = c.turnId;
        core::current().turnLabel = c.label;
        AddTabularHeader("Units", false);
        ASSERT_EQ(doc().Blocks.size(), 1u);
        const auto& rows = doc().Blocks[0].Rows;
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(cellTexts(rows[0]),
                  QStringList({"DadadeDeziv 3.1.4     school.plr, 5. March 2026"}));
        EXPECT_EQ(cellTexts(rows[1]), QStringList({c.title}));
        EXPECT_EQ(rows[1].Columns[0].Lines[0].Height, 300);
        EXPECT_EQ(rows[1].Columns[0].Lines[0].Items[0].TextStyle, 21);
    }
}

TEST_F(ReportTablesTest, TimetableHeaderEndsWithTheDayGridHead) {
    BeginReport(false, false);
    AddTimetableHeader("Unit ", "1.A", "Turn I", true, "Mentor: Ana");
    const ReportBlock& block = doc().Blocks[0];
    EXPECT_EQ(block.Name, "1.A");
    EXPECT_TRUE(block.NewPage);
    EXPECT_EQ(block.SpacingAfter, 300);
    ASSERT_EQ(block.Rows.size(), 3u);
    EXPECT_EQ(cellTexts(block.Rows[1]), QStringList({"Unit 1.A", "Mentor: Ana", "5. March 2026"}));
    const ReportRow& grid = block.Rows[2];
    EXPECT_TRUE(grid.RepeatAsHeader && grid.NewTable);
    // Without the grid's widths the head shares the page's 9200 where the kind's widths
    // (10650) do not fit, and keeps those where they do.
    EXPECT_EQ(widths(grid), QList<int>({1534, 1534, 1533, 1533, 1533, 1533}));
    EXPECT_EQ(cellTexts(grid),
              QStringList({"Turn I", core::DayNames(1), core::DayNames(2), core::DayNames(3),
                           core::DayNames(4), core::DayNames(5)}));
    EXPECT_EQ(core::DayNames(1), "Monday");
    EXPECT_TRUE(grid.Columns[0].RepeatFirstColumn);
    EXPECT_EQ(grid.Columns[0].Lines[0].Height, 240);
    EXPECT_EQ(grid.Columns[1].Lines[0].Height, 210);
    EXPECT_TRUE(grid.Columns[3].Lines[0].Items[0].Padding);
    printer.setSize(10650 + 800, kHeight);
    BeginReport(false, false);
    AddTimetableHeader("Unit ", "1.A", "Turn I", true, "Mentor: Ana");
    EXPECT_EQ(widths(doc().Blocks[0].Rows[2]), QList<int>({1650, 1800, 1800, 1800, 1800, 1800}));
}

}  // namespace
}  // namespace dd::printing::test
