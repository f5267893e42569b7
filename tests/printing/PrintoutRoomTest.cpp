// Every timetable printout, with each of its options, on a school whose labels are as wide as
// labels get and whose days leave periods empty: no text is made smaller or cut while its box
// and the page's unused width could hold it, or while another column of its table on its
// sheet is wider than its own texts need; nothing is drawn past the printable area, and every
// text of every object is printed. A tabular timetable across the days takes no more sheets
// than at the kind's widths, and a sheet holds at least the periods those widths give. Its
// objects fill pages whose rows need the room in different periods (a long subject on Monday
// in the first rows, on Wednesday in the last, nothing on Friday): every sheet shows a lesson,
// and no sheet keeps more width unused than the first period of the next sheet of its page
// (by days, of its day) needs.

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/MBaza.h"
#include "printing/PrintoutDocument.h"
#include "printing/PrintoutSchool.h"
#include "printing/RecordingSurface.h"
#include "printing/ReportBands.h"
#include "printing/ReportLayout.h"
#include "printing/ReportStyles.h"
#include "printing/TimetableBuilder.h"
#include "printing/TimetablePrintouts.h"
#include "support/PrintedRoom.h"
#include "support/PrintedSheets.h"
#include "support/ScriptedMessages.h"

namespace dd::printing {
namespace {

class PrintoutRoomTest : public ::testing::Test {
  protected:
    void SetUp() override {
        InitReportStyles();
        s.teacher(1, "WWWWWWWWQ1", "Kovačič-Novak", "Ana Marija");
        s.teacher(2, "KOS", "Kos", "Bor");
        s.unit(11, "WWWWWWWW5A", 1);
        s.unit(12, "5B");
        s.unitGroup(13, "WWWWW5A5B", {11, 12});
        s.room(21, "WWWWWWWWR1", "Chemistry laboratory");
        s.room(22, "R2");
        s.subject(31, "MMMMMMMMMM");
        s.subject(32, "GEO");
        s.subject(33, "WWWWWWWWWW");
        s.subjectGroup(41, "$matematika+biológia~2");
        s.row(1, 11, 31, 1);
        s.row(2, 12, 32, 2);
        s.row(3, 13, 33, 1, 1, 41);
        s.row(4, 13, 32, 2, 1, 41);
        // The wide group lessons on the first three days only: the days need unequal room.
        for (int d = 1; d <= 5; ++d) {
            s.lesson(1, 21, d, 1);
            s.lesson(2, 22, d, 2);
            if (d <= 3) s.lesson(3, 21, d, 3);
            if (d <= 3) s.lesson(4, 22, d, 3);
            if (d % 2) s.lesson(1, 0, d, 6);
        }
        // The rows of the tabular timetables: a long subject on Monday in the first of them, on
        // Wednesday in the last, short ones on Tuesday and Thursday.
        s.subject(34, QString(20, 'W') + "MON");
        s.subject(35, QString(20, 'W') + "WED");
        for (int k = 0; k < kBandObjects; ++k) {
            const QString n = QString("%1").arg(k, 2, 10, QChar('0'));
            s.teacher(100 + k, "T" + n);
            s.unit(200 + k, "U" + n);
            s.room(300 + k, "R" + n);
            const bool first = k < kBandObjects / 2;
            s.row(400 + 2 * k, 200 + k, first ? 34 : 35, 100 + k);
            s.row(401 + 2 * k, 200 + k, 32, 100 + k);
            s.lesson(400 + 2 * k, 300 + k, first ? 1 : 3, first ? 1 : 5);
            s.lesson(401 + 2 * k, 300 + k, 2, 2);
            s.lesson(401 + 2 * k, 300 + k, 4, 7);
        }
        // Unit 11's timetable (and those of KOS, R2 and the students of 11) is taller than a
        // page: twelve lessons in each of Monday's periods 4 to 11. Its long texts stand in the
        // first periods (Tuesday, Thursday, Friday), on its first sheet, and in its last lesson
        // (Wednesday, period 12), on its second; the periods after it hold none.
        s.row(60, 11, 34, 2);
        s.row(61, 11, 35, 2);
        for (int j = 0; j < kTallLessons; ++j) s.row(62 + j, 11, 32, 2);
        for (int d : {2, 4, 5}) s.lesson(60, 22, d, 0);
        s.lesson(61, 22, 3, 12);
        for (int p = 4; p <= 11; ++p)
            for (int j = 0; j < kTallLessons; ++j) s.lesson(62 + j, 22, 1, p);
        s.student(51, "S1", 11, "Novak Kovačič", "Ana Marija");
        s.student(52, "S2", 12);
        for (int p = 0; p <= 15; ++p) {
            options.periodNames << QString("Period %1").arg(p);
            options.periodLabels << QString::number(p);
        }
        options.fromText = "1";
        options.toText = "3";
    }
    void TearDown() override {
        SetReportPrinter(nullptr);
        UseNormalFont();
    }

    static constexpr int kBandObjects = 60;
    static constexpr int kTallLessons = 12;

    static ChosenIds idsOf(int pageId) {
        // A tabular timetable shows the objects of the bands as well.
        const int band = pageId == kPageTabularUnits      ? 200
                         : pageId == kPageTabularTeachers ? 100
                         : pageId == kPageTabularRooms    ? 300
                                                          : 0;
        if (band) {
            ChosenIds ids = pageId == kPageTabularUnits      ? ChosenIds{0, 11, 12}
                            : pageId == kPageTabularTeachers ? ChosenIds{0, 1, 2}
                                                             : ChosenIds{0, 21, 22};
            for (int k = 0; k < kBandObjects; ++k) ids.push_back(band + k);
            return ids;
        }
        switch (pageId) {
            case kPageUnits:
            case kPageTabularUnits:
            case kPageUnitReservations:
            case kPageFreeStudents:
                return {0, 11, 12};
            case kPageTeachers:
            case kPageTabularTeachers:
            case kPageTeacherReservations:
                return {0, 1, 2};
            case kPageStudents:
                return {0, 51, 52};
            default:
                return {0, 21, 22};
        }
    }

    // Prints the document, built for the printer, and checks the room of every sheet; the
    // sheets of a tabular timetable (byDays: with a new page for each day) as well, and that
    // every sheet of individual timetables shows a lesson.
    static void printAndCheck(RecordingSurface& printer, const std::string& what,
                              bool tabular = false, bool byDays = false, bool individual = false) {
        PageState() = ReportPageState{};
        ASSERT_TRUE(PrintDocument()) << what;
        const dd::test::PrintedRoom room = dd::test::CheckPrintedRoom(printer);
        if (tabular)
            expectSheetsWorthTheirPaper(dd::test::ReadPrintedSheets(printer), byDays, what);
        else if (individual)
            for (const auto& [sheet, about] : dd::test::ReadPrintedSheets(printer))
                EXPECT_TRUE(about.lesson) << what << ": sheet " << sheet << " has no lesson";
        EXPECT_TRUE(room.cutWithRoom.isEmpty()) << what << "\n"
                                                << room.cutWithRoom.join("\n").toStdString();
        EXPECT_TRUE(room.cutBesideSpare.isEmpty()) << what << "\n"
                                                   << room.cutBesideSpare.join("\n").toStdString();
        EXPECT_TRUE(room.pastArea.isEmpty()) << what << "\n"
                                             << room.pastArea.join("\n").toStdString();
        EXPECT_TRUE(room.missing.isEmpty()) << what << "\n"
                                            << room.missing.join("\n").toStdString();
    }

    // Every sheet shows a lesson; a sheet followed by another of its page (by days: of its
    // day) keeps no more width unused than the first period of that sheet needs.
    static void expectSheetsWorthTheirPaper(const std::map<int, dd::test::SheetRoom>& printed,
                                            bool byDays, const std::string& what) {
        int sheet = 1;
        ASSERT_GT(PageState().PageCount, 1) << what << ": the rows fill more than a page";
        for (int n = 1; n <= PageState().PageCount; ++n) {
            const int sheets = CountPageHorizontalPages(n);
            for (int h = 1; h <= sheets; ++h, ++sheet) {
                const auto& about = printed.at(sheet);
                EXPECT_TRUE(about.lesson) << what << ": sheet " << sheet << " has no lesson";
                if (h == sheets) continue;
                const auto& next = printed.at(sheet + 1);
                if (byDays && !about.lastHead.startsWith(next.firstHead)) continue;
                EXPECT_LE(about.unused, next.firstNeed)
                    << what << ": sheet " << sheet << " keeps what sheet " << sheet + 1
                    << "'s first period (" << next.firstHead.toStdString() << ") needs";
            }
        }
        EXPECT_EQ(int(printed.size()), sheet - 1) << what;
    }

    // A tabular table across the days takes no more sheets for its row (or for each day) than
    // at the kind's widths (names and periods 1000 twips, or 670 in the small font), and no
    // more horizontal pages on any page.
    static void expectTheKindsSheets(bool newPageEachDay, bool small, bool wholeNames,
                                     const std::string& what) {
        const ReportBlock& table = CurrentReport().Blocks.at(0);
        const ReportRow& periods = table.Rows.at(3);
        const int kind = small ? 670 : 1000;
        const int names = wholeNames ? (small ? 2000 : 3000) : kind;
        const int k = std::max(1, (11160 - 2 * 400 - names) / kind);
        std::vector<int> sheets{0};
        std::vector<int> runs{0};
        for (size_t i = 1; i < periods.Columns.size(); ++i) {
            if (periods.Columns[i].PageBreakBefore) sheets.push_back(0);
            if (newPageEachDay && i > 1 && (i - 1) % 16 == 0) runs.push_back(0);
            ++sheets.back();
            ++runs.back();
        }
        int atTheKindsWidths = 0;
        for (int n : runs) atTheKindsWidths += (n + k - 1) / k;
        EXPECT_LE(int(sheets.size()), atTheKindsWidths) << what;
        for (int n = 1; n <= PageState().PageCount; ++n)
            EXPECT_LE(CountPageHorizontalPages(n), atTheKindsWidths) << what << ": page " << n;
    }

    dd::test::ScriptedMessages messages;
    test::PrintoutSchool s;
    PrintoutOptions options;
};

TEST_F(PrintoutRoomTest, EveryPrintoutUsesTheRoomOfItsPageAndPrintsEveryText) {
    const int pages[] = {
        kPageUnits,        kPageTeachers,         kPageStudents,         kPageRooms,
        kPageFreeStudents, kPageRoomReservations, kPageUnitReservations, kPageTeacherReservations,
        kPageTabularUnits, kPageTabularTeachers,  kPageTabularRooms};
    for (int pageId : pages) {
        // No option, each option alone with the content options a tabular printout needs,
        // and every option.
        for (int option = 0; option <= 9; ++option) {
            options.pageId = pageId;
            options.box = {};
            if (option == 9)
                options.box.fill(true);
            else if (option > 0)
                options.box[static_cast<size_t>(option)] = true;
            if (pageId == kPageTabularUnits || pageId == kPageTabularTeachers ||
                pageId == kPageTabularRooms)
                options.box[4] = options.box[6] = true;
            const std::string what =
                "page " + std::to_string(pageId) + " option " + std::to_string(option);
            // A4 with the PDF printer's margins, in twips.
            RecordingSurface printer(11160, 16200, "PDF");
            SetReportPrinter(&printer);
            ASSERT_FALSE(BuildPrintoutDocument(options, idsOf(pageId)).refused()) << what;
            const bool tabular = pageId == kPageTabularUnits || pageId == kPageTabularTeachers ||
                                 pageId == kPageTabularRooms;
            const bool individual = pageId == kPageUnits || pageId == kPageTeachers ||
                                    pageId == kPageStudents || pageId == kPageRooms;
            printAndCheck(printer, what, tabular, options.box[1], individual);
            // Unit 11's timetable goes on over two sheets.
            if (pageId == kPageUnits)
                EXPECT_GE(PageState().PageCount, options.box[2] ? 3 : 2) << what;
            if (tabular && !options.box[5])
                expectTheKindsSheets(options.box[1], options.box[2],
                                     pageId == kPageTabularTeachers && options.box[8], what);
            // Every other printout (a list, a grid of one object) is one table on its page's
            // width: no sheet beside its first.
            if (!tabular) EXPECT_EQ(CountDocumentHorizontalPages(), 1) << what;
            SetReportPrinter(nullptr);
        }
    }
}

// Every period of every day holds a lesson with long labels: a day is too long for a sheet
// at its texts' own size, and goes on over sheets of at least the kind's count of periods,
// by days or across them, in either font.
TEST_F(PrintoutRoomTest, ADayTooLongForASheetGoesOnOverSheetsOfTheKindsCount) {
    s.project.db().execute("DELETE FROM TERMINI");
    for (int d = 1; d <= 5; ++d) {
        for (int p = 0; p <= 15; ++p) {
            s.lesson(1, 21, d, p);
            s.lesson(2, 22, d, p);
        }
    }
    for (bool newPageEachDay : {false, true}) {
        for (bool small : {false, true}) {
            options.pageId = kPageTabularUnits;
            options.box = {};
            options.box[1] = newPageEachDay;
            options.box[2] = small;
            options.box[4] = options.box[6] = options.box[7] = true;
            const std::string what = std::string(small ? "small" : "normal") +
                                     (newPageEachDay ? ", by days" : ", across");
            RecordingSurface printer(11160, 16200, "PDF");
            SetReportPrinter(&printer);
            ASSERT_FALSE(BuildPrintoutDocument(options, idsOf(kPageTabularUnits)).refused());
            printAndCheck(printer, what);
            expectTheKindsSheets(newPageEachDay, small, false, what);
            SetReportPrinter(nullptr);
        }
    }
}

// A timetable of all periods grows a lesson at a time, so that its end comes to every place
// near a page's end: the periods without a lesson after its last lesson never fill a sheet
// alone, and every period is printed.
TEST_F(PrintoutRoomTest, TheEmptyPeriodsAfterATimetablesLastLessonNeverFillASheetAlone) {
    s.project.db().execute("DELETE FROM TERMINI");
    for (int extra = 0; extra < 48; ++extra) {
        s.row(700 + extra, 11, 32, 2);
        s.lesson(700 + extra, 22, 1, extra % 13);
        for (bool newPage : {false, true}) {
            options.pageId = kPageUnits;
            options.box = {};
            options.box[2] = newPage;
            options.box[4] = true;
            const std::string what =
                std::to_string(extra + 1) + " lessons" + (newPage ? ", new page for each" : "");
            RecordingSurface printer(11160, 16200, "PDF");
            SetReportPrinter(&printer);
            ASSERT_FALSE(BuildPrintoutDocument(options, {0, 11}).refused()) << what;
            printAndCheck(printer, what, false, false, true);
            SetReportPrinter(nullptr);
        }
    }
}

// A timetable whose one row with a lesson comes first follows another on the same page; the
// first grows a lesson at a time, so that the second begins at every height of the page: its
// periods without a lesson never go on to a sheet of their own, and every period is printed.
TEST_F(PrintoutRoomTest, ATimetableBegunLowOnAPageLeavesNoSheetOfEmptyPeriods) {
    s.project.db().execute("DELETE FROM TERMINI");
    s.lesson(2, 22, 1, 0);
    for (int extra = 0; extra < 40; ++extra) {
        s.row(700 + extra, 11, 32, 2);
        s.lesson(700 + extra, 22, 1, 3);
        options.pageId = kPageUnits;
        options.box = {};
        options.box[4] = true;
        const std::string what = std::to_string(extra + 1) + " lessons before";
        RecordingSurface printer(11160, 16200, "PDF");
        SetReportPrinter(&printer);
        ASSERT_FALSE(BuildPrintoutDocument(options, {0, 11, 12}).refused()) << what;
        printAndCheck(printer, what, false, false, true);
        SetReportPrinter(nullptr);
    }
}

// A teacher's lesson whose line (a subject of 10 characters beside a unit group of 16) needs
// more than its day's column can have on the page, beside columns that have no room to give:
// its texts are made smaller, both whole, wherever the column holds them at their least size,
// and cut only where it does not.
TEST_F(PrintoutRoomTest, AnIndividualTimetablesTextsAreCutOnlyWhereItsColumnHasNoRoomLeft) {
    s.teacher(3, "T3");
    s.unitGroup(14, QString(16, 'W'), {11, 12});
    s.row(90, 14, 33, 3);
    s.lesson(90, 0, 1, 1);
    options.pageId = kPageTeachers;
    options.box = {};
    // The periods' column takes its heading's width only, and gives no room.
    options.periodNames.clear();
    // Recorder metrics, Courier 8 at its least size of 16/3 points: 53.3 twips a character,
    // and 90 of padding on either side of each text.
    const int lineAtLeast = 714 + 1034;
    struct Printed {
        int monday = 0;  // the width of Monday's column
        int others = 0;  // the other columns' together
        QStringList texts;
    };
    const auto print = [&](int width) {
        RecordingSurface printer(width, 16200, "PDF");
        SetReportPrinter(&printer);
        Printed printed;
        EXPECT_FALSE(BuildPrintoutDocument(options, {0, 3}).refused());
        PageState() = ReportPageState{};
        EXPECT_TRUE(PrintDocument());
        SetReportPrinter(nullptr);
        const auto boxes = printer.boxes();
        const auto texts = printer.texts();
        const auto lesson = std::find_if(texts.begin(), texts.end(), [](const auto& t) {
            return t.text.startsWith("WWW") && t.font.name == "Courier New";
        });
        if (lesson == texts.end()) return printed;
        for (const auto& t : texts)
            if (t.text.startsWith("WWW") && t.font.name == "Courier New") printed.texts << t.text;
        // Monday's cell holds the lesson; the other cells of its row are the other columns.
        const auto cell = std::find_if(boxes.begin(), boxes.end(), [&](const auto& b) {
            return b.x1 <= lesson->x1 && lesson->x1 < b.x2 && b.y1 <= lesson->y1 &&
                   lesson->y1 < b.y2;
        });
        if (cell == boxes.end()) return printed;
        for (const auto& b : boxes)
            if (b.y1 == cell->y1 && b.y2 == cell->y2)
                (&b == &*cell ? printed.monday : printed.others) += int(std::lround(b.x2 - b.x1));
        return printed;
    };
    const int others = print(11160).others;
    ASSERT_GT(others, 0);
    const struct {
        int spare;  // Monday's column less the line at its least size
        bool cut;
    } cases[] = {{-2, true}, {0, false}, {1, false}, {30, false}, {400, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spare);
        const Printed printed = print(2 * kRowLeft + others + lineAtLeast + c.spare);
        ASSERT_EQ(printed.monday, lineAtLeast + c.spare) << "the column takes what is left";
        ASSERT_EQ(printed.texts.size(), 2);
        const bool cut = std::any_of(printed.texts.begin(), printed.texts.end(),
                                     [](const QString& t) { return t.endsWith(QChar(0x2026)); });
        EXPECT_EQ(cut, c.cut) << printed.texts.join(", ").toStdString();
        if (!c.cut)
            EXPECT_EQ(printed.texts.join(", ").toStdString(),
                      QString(10, 'W').toStdString() + ", " + QString(16, 'W').toStdString());
    }
}

}  // namespace
}  // namespace dd::printing
