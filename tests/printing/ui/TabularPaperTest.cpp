// The tabular timetables on A4 paper, laid out with the PDF printer's metrics: periods 0 to
// 15 every day and labels as long as a label may be. Every sheet holds words, no word comes
// near the paper's edge or is cut by it, and no two objects print alike. The individual
// timetables of units on the same paper write their teachers' names whole.

#include <gtest/gtest.h>
#include <QDir>
#include <QMarginsF>
#include <algorithm>
#include <map>
#include <memory>

#include "core/MGlavni.h"
#include "platform/gui/DialogBackend.h"
#include "platform/text/TextFit.h"
#include "printing/PrintoutDocument.h"
#include "printing/PrintoutSchool.h"
#include "printing/RecordingSurface.h"
#include "printing/ReportLayout.h"
#include "printing/ReportStyles.h"
#include "printing/TimetableBuilder.h"
#include "printing/TimetablePrintouts.h"
#include "printing/ui/PdfReportPrinter.h"
#include "printing/ui/ReportPrinter.h"
#include "support/ScriptedMessages.h"

namespace dd::printing {
namespace {

constexpr double kFiveMillimetres = 5 * 1440 / 25.4;

class TabularPaperTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dd::test::StartOnThePdfPrinter();
        recorder = std::make_unique<RecordingSurface>(CurrentPrinter());
        SetReportPrinter(recorder.get());

        s.teacher(1, "WWWWWWWWQ1");
        s.teacher(2, "WWWWWWWWQ2");
        s.teacher(3, "CARLES  Q1");
        s.unit(11, "WWWWWWWW5A");
        s.unit(12, "5B");
        s.room(21, "WWWWWWWWR1");
        s.room(22, "R2");
        s.subject(31, "GEOGRAPHY");
        s.subject(32, "MMMMMMMMMM");
        s.row(1, 11, 31, 1);
        s.row(2, 12, 32, 2);
        s.row(3, 11, 32, 3);
        for (int d = 1; d <= 5; ++d) {
            for (int p : {0, 3, 7, 15}) s.lesson(1, 21, d, p);
            for (int p : {1, 8, 14}) s.lesson(2, 22, d, p);
            s.lesson(3, 21, d, 5);
        }
        for (int p = 0; p <= 15; ++p) {
            options.periodNames << QString::number(p);
            options.periodLabels << QString::number(p);
        }
    }
    void TearDown() override {
        SetReportPrinter(nullptr);
        UseNormalFont();
    }

    // Builds the tabular printout of a page with subjects, units or teachers, and rooms or
    // teachers shown, and prints it on the recorder. Where DADA_TABULAR_PDF names a folder,
    // the PDF printer prints it there too, to be looked at.
    void print(int pageId, bool newPageEachDay, bool smallFont) {
        options.pageId = pageId;
        options.box = {};
        options.box[1] = newPageEachDay;
        options.box[2] = smallFont;
        options.box[4] = options.box[6] = options.box[7] = true;
        const ChosenIds ids = pageId == kPageTabularTeachers ? ChosenIds{0, 1, 2, 3}
                              : pageId == kPageTabularUnits  ? ChosenIds{0, 11, 12}
                                                             : ChosenIds{0, 21, 22};
        ASSERT_FALSE(BuildPrintoutDocument(options, ids).refused());
        PageState() = ReportPageState{};
        ASSERT_TRUE(PrintDocument());
        const QString folder = qEnvironmentVariable("DADA_TABULAR_PDF");
        if (folder.isEmpty()) return;
        gui::ScopedScriptedDialogs dialogs;
        const QString name = QString("tabular-%1%2%3.pdf")
                                 .arg(pageId)
                                 .arg(newPageEachDay ? "-days" : "")
                                 .arg(smallFont ? "-small" : "");
        dialogs->answerPath(QDir(folder).filePath(name));
        SetReportPrinter(&CurrentPrinter());
        PageState() = ReportPageState{};
        PrintDocument();
        SetReportPrinter(recorder.get());
    }

    // The texts of the print by sheet, with their left and right edges on the paper.
    struct PaperText {
        QString text;
        double left = 0;
        double right = 0;
    };
    std::map<int, std::vector<PaperText>> sheets() {
        const double margin =
            CurrentPrinter().printer().pageLayout().paintRectPoints().left() * 20.0;
        std::map<int, std::vector<PaperText>> out;
        for (int sheet = 1; sheet <= recorder->sheets(); ++sheet) out[sheet];
        for (const RecordingSurface::Op& op : recorder->texts()) {
            if (op.text.trimmed().isEmpty()) continue;
            recorder->setFont(op.font);
            const double left = margin + op.x1;
            out[op.sheet].push_back({op.text, left, left + recorder->textWidth(op.text)});
        }
        return out;
    }

    // Every sheet holds words, none within 5 mm of the paper's left or right edge.
    void expectWordsWhollyOnEverySheet(const QString& what) {
        const double paper = PaperSizeTwips().width();
        for (const auto& [sheet, texts] : sheets()) {
            EXPECT_FALSE(texts.empty()) << what.toStdString() << ": sheet " << sheet;
            for (const PaperText& t : texts) {
                EXPECT_GE(t.left, kFiveMillimetres)
                    << what.toStdString() << ": '" << t.text.toStdString() << "' on sheet "
                    << sheet;
                EXPECT_LE(t.right, paper - kFiveMillimetres)
                    << what.toStdString() << ": '" << t.text.toStdString() << "' on sheet "
                    << sheet;
            }
        }
    }

    // How often each text is printed, over all sheets.
    std::map<QString, int> printed() {
        std::map<QString, int> count;
        for (const auto& [sheet, texts] : sheets())
            for (const PaperText& t : texts) ++count[t.text];
        return count;
    }

    std::unique_ptr<RecordingSurface> recorder;
    test::PrintoutSchool s;
    PrintoutOptions options;
    dd::test::ScriptedMessages messages;
};

TEST_F(TabularPaperTest, EachDayOnSheetsOfItsOwnWithoutBlankSheets) {
    for (int pageId : {kPageTabularUnits, kPageTabularTeachers, kPageTabularRooms}) {
        for (bool small : {false, true}) {
            const QString what = QString("page %1%2").arg(pageId).arg(small ? " small" : "");
            print(pageId, true, small);
            // In the small font a day's texts fit its sheet; in the normal one the day goes on
            // over two, as at the kind's widths (nine periods of 1000 twips a sheet).
            EXPECT_EQ(recorder->sheets(), small ? 5 : 10) << what.toStdString();
            expectWordsWhollyOnEverySheet(what);
            const auto count = printed();
            for (int p = 0; p <= 15; ++p)
                EXPECT_EQ(count.count(QString::number(p)) ? count.at(QString::number(p)) : 0, 5)
                    << what.toStdString() << ": period " << p << " heads each day's column";
        }
    }
}

TEST_F(TabularPaperTest, WithoutAPageForEachDayPagesEndBetweenColumns) {
    for (int pageId : {kPageTabularUnits, kPageTabularTeachers, kPageTabularRooms}) {
        const QString what = QString("page %1").arg(pageId);
        print(pageId, false, false);
        ASSERT_GT(recorder->sheets(), 1);
        expectWordsWhollyOnEverySheet(what);
        const auto count = printed();
        for (int p = 0; p <= 15; ++p)
            EXPECT_EQ(count.at(QString::number(p)), 5)
                << what.toStdString() << ": period " << p << " printed whole, once a day";
        // Each sheet begins with the first column: every object's name is on every sheet.
        const QString name = pageId == kPageTabularTeachers ? "WWWWWWWWQ1"
                             : pageId == kPageTabularUnits  ? "WWWWWWWW5A"
                                                            : "WWWWWWWWR1";
        for (const auto& [sheet, texts] : sheets()) {
            const bool found = std::any_of(texts.begin(), texts.end(),
                                           [&](const PaperText& t) { return t.text == name; });
            EXPECT_TRUE(found) << what.toStdString() << ": sheet " << sheet;
        }
    }
}

TEST_F(TabularPaperTest, TeachersWhoseLabelsDifferAtTheEndPrintWholeAndApart) {
    for (bool newPageEachDay : {false, true}) {
        for (bool small : {false, true}) {
            print(kPageTabularTeachers, newPageEachDay, small);
            const auto count = printed();
            for (const char* label : {"WWWWWWWWQ1", "WWWWWWWWQ2", "CARLES  Q1"})
                EXPECT_EQ(count.count(label) ? count.at(label) : 0, recorder->sheets())
                    << label << " whole on every sheet, small " << small << ", days "
                    << newPageEachDay;
        }
    }
}

// Page 100 by days with empty periods truncated, as a school prints it: a few periods a day
// and ten-character labels. A day's columns widen on its page before a label is made smaller
// or cut, and no word is written under the least size.
TEST_F(TabularPaperTest, ADayOnItsPageWidensItsColumnsBeforeALabelIsMadeSmaller) {
    const QStringList labels = {"KOVAČ MARK", "GACSÁDI OL", "UČILNICA12",
                                "TELOVADNIC", "MATEMATIKA", "GEOGRAFIJA"};
    s.teacher(41, labels[0]);
    s.teacher(42, labels[1]);
    s.unit(51, "1A GIMNAZ");
    s.unit(52, "2B EKONOM");
    s.room(61, labels[2]);
    s.room(62, labels[3]);
    s.subject(71, labels[4]);
    s.subject(72, labels[5]);
    s.row(41, 51, 71, 41);
    s.row(42, 52, 72, 42);
    s.row(43, 51, 72, 42);
    for (int d = 1; d <= 5; ++d) {
        for (int p : {1, 3, 6}) s.lesson(41, 61, d, p);
        for (int p : {2, 3, 5}) s.lesson(42, 62, d, p);
        s.lesson(43, 61, d, 4);
    }
    options.pageId = kPageTabularUnits;
    options.box = {};
    options.box[1] = options.box[2] = options.box[5] = true;  // by days, small font, truncated
    options.box[4] = options.box[6] = options.box[7] = true;  // subjects, teachers, rooms
    ASSERT_FALSE(BuildPrintoutDocument(options, ChosenIds{0, 51, 52}).refused());
    PageState() = ReportPageState{};
    ASSERT_TRUE(PrintDocument());
    EXPECT_EQ(recorder->sheets(), 5);
    const double printable = CurrentPrinter().scaleWidth();
    std::map<int, double> tableRight;
    for (const RecordingSurface::Op& box : recorder->boxes())
        tableRight[box.sheet] = std::max(tableRight[box.sheet], box.x2);
    for (const RecordingSurface::Op& op : recorder->texts()) {
        if (op.text.trimmed().isEmpty()) continue;
        const std::string what = op.text.toStdString() + " on sheet " + std::to_string(op.sheet);
        EXPECT_GE(op.font.size, text::kLeastReadableSize) << what;
        if (tableRight[op.sheet] > printable - 1440) continue;
        EXPECT_FALSE(op.text.endsWith(QChar(0x2026)))
            << what << ", the table ending at " << tableRight[op.sheet] << " of " << printable;
        if (labels.contains(op.text)) EXPECT_EQ(op.font.size, 6) << what << " at its own size";
    }
}

// A unit's timetable writes each lesson's teacher in the right half of a line whose left
// half is empty: a name too long for that half takes the empty half before it is made smaller.
TEST_F(TabularPaperTest, AUnitsTimetableWritesItsTeachersWholeWhereTheirLineHasRoom) {
    const QStringList names = {"Gacsádi Olga", "Kovačič Marjeta", "Szentgyörgyi Ád"};
    for (int i = 0; i < names.size(); ++i) {
        s.teacher(41 + i, names[i]);
        s.row(41 + i, 12, 31, 41 + i);
        s.lesson(41 + i, 22, 2, 9 + i);
    }
    options.pageId = kPageUnits;
    options.box = {};
    options.box[4] = true;  // teachers
    ASSERT_FALSE(BuildPrintoutDocument(options, ChosenIds{0, 12}).refused());
    PageState() = ReportPageState{};
    ASSERT_TRUE(PrintDocument());
    const auto count = printed();
    for (const QString& name : names) {
        EXPECT_EQ(count.count(name) ? count.at(name) : 0, 1) << name.toStdString() << " whole";
        const RecordingSurface::Op* drawn = recorder->findText(name);
        if (drawn) EXPECT_EQ(drawn->font.size, 8) << name.toStdString() << " at its own size";
    }
}

}  // namespace
}  // namespace dd::printing
