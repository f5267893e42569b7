// Every timetable printout, with each of its options, on a school whose labels are as wide as
// labels get: no text is made smaller or cut while its box and the page's unused width could
// hold it, nothing is drawn past the printable area, and every text of every object is printed.

#include <gtest/gtest.h>
#include <memory>

#include "core/MBaza.h"
#include "printing/PrintoutDocument.h"
#include "printing/PrintoutSchool.h"
#include "printing/RecordingSurface.h"
#include "printing/ReportLayout.h"
#include "printing/ReportStyles.h"
#include "printing/TimetableBuilder.h"
#include "printing/TimetablePrintouts.h"
#include "support/PrintedRoom.h"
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
        for (int d = 1; d <= 5; ++d) {
            s.lesson(1, 21, d, 1);
            s.lesson(2, 22, d, 2);
            s.lesson(3, 21, d, 3);
            s.lesson(4, 22, d, 3);
            if (d % 2) s.lesson(1, 0, d, 6);
        }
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

    static ChosenIds idsOf(int pageId) {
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
            PageState() = ReportPageState{};
            ASSERT_TRUE(PrintDocument()) << what;
            const dd::test::PrintedRoom room = dd::test::CheckPrintedRoom(printer);
            EXPECT_TRUE(room.cutWithRoom.isEmpty()) << what << "\n"
                                                    << room.cutWithRoom.join("\n").toStdString();
            EXPECT_TRUE(room.cutBesideSpare.isEmpty())
                << what << "\n"
                << room.cutBesideSpare.join("\n").toStdString();
            EXPECT_TRUE(room.pastArea.isEmpty()) << what << "\n"
                                                 << room.pastArea.join("\n").toStdString();
            EXPECT_TRUE(room.missing.isEmpty()) << what << "\n"
                                                << room.missing.join("\n").toStdString();
            SetReportPrinter(nullptr);
        }
    }
}

}  // namespace
}  // namespace dd::printing
