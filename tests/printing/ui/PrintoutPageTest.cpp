// The timetable printout page driven by its keys and boxes under the offscreen platform:
// captions, keys, the order Tab takes through the options, the rules of the boxes and the
// option arrays they write.

#include <gtest/gtest.h>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "controls/MoverList.h"
#include "controls/VoCheckBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoFGPrepovedi.h"
#include "controls/VoFrame.h"
#include "controls/VoLabel.h"
#include "controls/VoNapis.h"
#include "controls/VoText.h"
#include "controls/VoTextMov.h"
#include "controls/VoTipka.h"
#include "core/IniFile.h"
#include "core/MGlavni.h"
#include "printing/PrintoutSchool.h"
#include "printing/ReportStyles.h"
#include "printing/ui/FIzpisUrnikovNastavitve.h"
#include "printing/ui/PrintoutPageFixture.h"
#include "printing/ui/ReportPrinter.h"

namespace dd::printing {
namespace {

using test::PrintoutPageFixture;

// The keys are compared by position, so both the set of keys and their order on the command bar
// are fixed for each kind of page. Captions are read twice, once before any turn is set and once
// in turn I, because the frame names the turn and the first key's wording is checked in both
// places.
TEST_F(PrintoutPageFixture, CaptionsPrinterLineAndKeysOfEachKind) {
    struct Case {
        int page;
        QString caption;
        std::vector<int> keys;
    };
    const Case cases[] = {
        {kPageUnits, "2024/25 A - Main - Turnus 0", {28, 22, 26, 25}},
        {kPageStudents, "2024/25 A - Main - Turnus 0", {1, 22, 26, 25}},
        {kPageRooms, "2024/25 A - Main - Turnus 0", {28, 22, 26, 25}},
        {kPageFreeStudents, "2024/25 A - Main - Turnus 0", {22, 25}},
        {kPageTabularTeachers, "2024/25 A - Main - Turnus 0", {22, 25}},
        {kPageTeacherReservations, "Reservations", {22, 25}},
    };
    for (const Case& c : cases) {
        show(c.page);
        EXPECT_EQ(page.Frame()->Caption(), c.caption) << c.page;
        // An assertion, not an expectation: the loop below indexes c.keys by the bar's own count
        // and would run past its end if the bar had more keys.
        ASSERT_EQ(bar.KeyCount(), int(c.keys.size())) << c.page;
        for (int i = 0; i < bar.KeyCount(); ++i) {
            EXPECT_EQ(bar.KeyId(i), c.keys[i]) << c.page;
            EXPECT_TRUE(bar.Button(i)->Enabled()) << c.page;
        }
    }
    // The last case left the reservations page up, whose keys are 22 and 25, so button 0 is key 22
    // here. On the units page below, button 0 is key 28, and 22 has moved to button 1.
    EXPECT_EQ(bar.Button(0)->Caption(), "To printer");
    // Compared with the name the program reports, so the test holds whatever the PDF printer
    // chosen in SetUp is called.
    EXPECT_EQ(page.TiskalnikL()->Caption(), "Printer:   " + CurrentPrinterName());
    school.setTurn(1);
    // The page is shown again after the turn changes, and the captions below are those of this new
    // showing.
    show(kPageUnits);
    EXPECT_EQ(page.Frame()->Caption(), "2024/25 A - Main - Turnus I");
    EXPECT_EQ(bar.Button(0)->Caption(), "Unprinted");
    EXPECT_EQ(bar.Button(2)->Caption(), "HTML");
    EXPECT_EQ(bar.Button(3)->Caption(), "Sel. print.");
}

TEST_F(PrintoutPageFixture, ListsBoxesAndFieldsOfTheIndividualUnitsPage) {
    // The array does not follow the box numbers. Index 0 is box 1, index 1 is box 3, indexes 4 and
    // 5 are the two period fields, and index 6 is box 5. So "2" lands in SturE, and the "N" at
    // index 5 leaves ZadnjaUraE empty.
    core::Settings().individualUnitsOptions = {"Y", "N", "Y", "Y", "2", "N", "N"};
    show(kPageUnits);
    EXPECT_EQ(available(), (QStringList{"5a", "5b"}));
    // List 0 holds the chosen objects and list 1 the available ones; a freshly shown page has
    // nothing chosen.
    EXPECT_EQ(page.IzborMTB()->List(0)->count(), 0);
    struct Box {
        int n;
        QString caption;
        bool ticked;
    };
    for (const Box& b :
         {Box{1, "Truncate empty periods", true}, Box{2, "New page for each timetable", true},
          Box{3, "Include subject groups", false}, Box{4, "Include teachers", true},
          Box{5, "Small font", false}}) {
        EXPECT_TRUE(page.Check(b.n)->isVisible()) << b.n;
        EXPECT_EQ(page.Check(b.n)->Caption(), b.caption);
        EXPECT_EQ(page.Check(b.n)->Value() == 1, b.ticked) << b.n;
    }
    EXPECT_FALSE(page.Check(6)->isVisible());
    EXPECT_EQ(page.SturE()->Text(), "2");
    EXPECT_EQ(page.ZadnjaUraE()->Text(), "");  // "N" shows an empty field
    // Box 1 is ticked by the "Y" at index 0, and that tick is what keeps the period fields open.
    EXPECT_FALSE(page.SturE()->Locked());
    EXPECT_FALSE(page.IzbiraTerminovFG()->isVisible());
    EXPECT_EQ(page.PeriodNames().size(), 16);

    // Clearing "Truncate empty periods" locks both fields and is stored.
    click(1);
    EXPECT_TRUE(page.SturE()->Locked());
    EXPECT_TRUE(page.ZadnjaUraE()->Locked());
    EXPECT_EQ(core::Settings().individualUnitsOptions[0], "N");
    // Ticks the box again, so that the typing below goes into open fields. An emptied field is
    // stored as "N", never as an empty string, which matches how "N" is shown on loading.
    click(1);
    type(page.ZadnjaUraE(), "7");
    EXPECT_EQ(core::Settings().individualUnitsOptions[5], "7");
    type(page.ZadnjaUraE(), "");
    EXPECT_EQ(core::Settings().individualUnitsOptions[5], "N");
    type(page.SturE(), "");
    EXPECT_EQ(core::Settings().individualUnitsOptions[4], "N");
}

// Guards the row of period fields on both an individual and a tabular page: each caption must fit
// its label, and label, field, label, field must follow one another without overlapping.
TEST_F(PrintoutPageFixture, PeriodLabelsKeepTheirCaptionOnOneLineBesideTheirFields) {
    for (int pageId : {kPageUnits, kPageTabularUnits}) {
        show(pageId);
        for (const char* name : {"StUrL", "ZadnjaUraL"}) {
            auto* label = page.findChild<controls::VoNapis*>(name);
            ASSERT_TRUE(label) << name;
            // Measured with the font of the element that draws the text, as another font would
            // give another width.
            const QFontMetrics metrics(label->textElement()->font());
            EXPECT_LE(metrics.horizontalAdvance(label->Caption()), label->width()) << name;
        }
        const auto* from = page.findChild<controls::VoNapis*>("StUrL");
        const auto* to = page.findChild<controls::VoNapis*>("ZadnjaUraL");
        // QRect::right() is the last pixel inside the rectangle, so "greater than" lets the
        // neighbour start on the very next one. These positions are relative to the parent widget,
        // so the comparison means something only while labels and fields share one.
        EXPECT_GT(page.SturE()->x(), from->geometry().right());
        EXPECT_GT(to->x(), page.SturE()->geometry().right());
        EXPECT_GT(page.ZadnjaUraE()->x(), to->geometry().right());
    }
}

// Box 1 implies box 2 and cannot stand without it; on the teachers page boxes 1 and 8 exclude each
// other. Each rule must reach the stored arrays as well as the boxes, where index 0 is box 1,
// index 2 is box 2 and index 6 is box 8.
TEST_F(PrintoutPageFixture, TabularBoxesImplyAndExcludeEachOther) {
    // Nine "N" values start both pages with nothing ticked, so each click below is known to tick
    // or to clear.
    core::Settings().tabularUnitsOptions = QStringList(9, "N");
    core::Settings().tabularTeachersOptions = QStringList(9, "N");
    show(kPageTabularUnits);
    click(1);  // "New page for each day (A4 format)"
    EXPECT_EQ(page.Check(2)->Value(), 1);
    EXPECT_EQ(core::Settings().tabularUnitsOptions[0], "Y");
    EXPECT_EQ(core::Settings().tabularUnitsOptions[2], "Y");
    click(2);  // clearing "Small font" clears the new page again
    EXPECT_EQ(page.Check(1)->Value(), 0);
    EXPECT_EQ(core::Settings().tabularUnitsOptions[0], "N");
    EXPECT_EQ(core::Settings().tabularUnitsOptions[2], "N");

    show(kPageTabularTeachers);
    EXPECT_EQ(page.Check(8)->Caption(), "Teachers with whole names");
    click(8);
    click(1);
    EXPECT_EQ(page.Check(8)->Value(), 0);
    // Box 8 takes its turn back and clears box 1, yet index 2 is still "Y" below: losing the new
    // page this way does not clear the small font with it.
    click(8);
    EXPECT_EQ(page.Check(1)->Value(), 0);
    EXPECT_EQ(core::Settings().tabularTeachersOptions[6], "Y");
    EXPECT_EQ(core::Settings().tabularTeachersOptions[0], "N");
    EXPECT_EQ(core::Settings().tabularTeachersOptions[2], "Y");
}

// The pages share one set of boxes and fields, so values could leak from one to the other. The two
// arrays differ at every index from 1 to 8, which makes a leaked value visible.
TEST_F(PrintoutPageFixture, EachTabularPageShowsItsOwnStoredValues) {
    core::Settings().tabularUnitsOptions = {"N", "Y", "N", "Y", "N", "Y", "N", "3", "9"};
    core::Settings().tabularTeachersOptions = {"N", "N", "Y", "N", "Y", "N", "Y", "N", "N"};
    show(kPageTabularUnits);
    show(kPageTabularTeachers);
    // The first page is shown a second time, since only then have the boxes held the other page's
    // values in between.
    show(kPageTabularUnits);
    EXPECT_EQ(page.Check(5)->Value(), 1);
    EXPECT_EQ(page.Check(2)->Value(), 0);
    EXPECT_EQ(page.Check(4)->Value(), 1);
    EXPECT_EQ(page.Check(6)->Value(), 1);
    EXPECT_EQ(page.SturE()->Text(), "3");
    EXPECT_EQ(page.ZadnjaUraE()->Text(), "9");
    // Filling the boxes must not count as a change by the planner. If showing a page wrote back
    // what the boxes held before, one of these arrays would differ.
    EXPECT_EQ(core::Settings().tabularUnitsOptions,
              (QStringList{"N", "Y", "N", "Y", "N", "Y", "N", "3", "9"}));
    EXPECT_EQ(core::Settings().tabularTeachersOptions,
              (QStringList{"N", "N", "Y", "N", "Y", "N", "Y", "N", "N"}));
    show(kPageTabularTeachers);
    EXPECT_EQ(page.Check(5)->Value(), 0);
    // With box 5 clear the fields are locked, and the stored "N" replaces the 9 and 3 of the units
    // page with empty text.
    EXPECT_TRUE(page.SturE()->Locked());
    EXPECT_EQ(page.SturE()->Text(), "");
}

TEST_F(PrintoutPageFixture, FreeStudentsGridFollowsPrintFreePeriods) {
    // "Include subject groups" of the units page leaves the shared box ticked.
    core::Settings().individualUnitsOptions = {"N", "Y", "N", "N", "N", "N", "N"};
    show(kPageUnits);
    // A precondition: unless the box is ticked now, finding it clear on the next page would prove
    // nothing.
    ASSERT_EQ(page.Check(3)->Value(), 1);
    core::Settings().freeStudentsOptions = {"Y", "N"};
    show(kPageFreeStudents);
    EXPECT_TRUE(page.IzbiraTerminovFG()->isVisible());
    EXPECT_EQ(page.Check(3)->Value(), 0);
    EXPECT_EQ(core::Settings().freeStudentsOptions, (QStringList{"Y", "N"}));
    // The first index runs one ahead of the period number, 16 reading "15", because index 0 is
    // taken by the day names, as the next line shows.
    EXPECT_EQ(page.IzbiraTerminovFG()->heading(16, 0), "15");
    EXPECT_EQ(page.IzbiraTerminovFG()->heading(0, 1), "MON");
    EXPECT_TRUE(page.IzbiraTerminovFG()->Smallsize());
    // One click does three things: it hides the grid, clears box 1 and swaps the stored pair from
    // Y, N to N, Y.
    click(3);
    EXPECT_FALSE(page.IzbiraTerminovFG()->isVisible());
    EXPECT_EQ(page.Check(1)->Value(), 0);
    EXPECT_EQ(core::Settings().freeStudentsOptions, (QStringList{"N", "Y"}));
}

// A page whose list is empty still shows and keeps its own stored values.
TEST_F(PrintoutPageFixture, EmptyListsNeverTakeAnotherPagesValues) {
    // The units page is filled with "Y" and numbers while the other two hold only "N", so anything
    // carried over shows up as a tick, a text or a changed array.
    core::Settings().individualUnitsOptions = {"Y", "Y", "Y", "Y", "1", "8", "Y"};
    core::Settings().individualRoomsOptions = {"N", "N", "N", "N", "N", "N"};
    core::Settings().individualTeachersOptions = {"N", "N", "N", "N", "N"};
    show(kPageUnits);
    school.setTurn(3);  // no lessons in turn III: empty lists
    show(kPageRooms);
    EXPECT_TRUE(available().isEmpty());
    EXPECT_EQ(page.Check(1)->Value(), 0);
    EXPECT_EQ(page.Check(2)->Value(), 0);
    EXPECT_EQ(page.SturE()->Text(), "");
    EXPECT_EQ(core::Settings().individualRoomsOptions, QStringList(6, "N"));
    show(kPageTeachers);
    EXPECT_EQ(core::Settings().individualTeachersOptions, QStringList(5, "N"));
}

// Renaming a table makes the page's queries fail on a real database error. The page must report it
// and stay visible, and work again once the table is back, without being built anew.
TEST_F(PrintoutPageFixture, ADatabaseErrorWhilePreparingIsReportedAndThePageStaysUsable) {
    school.project.db().execute("ALTER TABLE URE RENAME TO URE_AWAY");
    show(kPageUnits);
    // Stops here if nothing was reported, because last() must not be called on an empty list.
    ASSERT_FALSE(messages.modes.isEmpty());
    EXPECT_EQ(messages.modes.last(), core::kMsgCurrentError);
    EXPECT_TRUE(page.isVisible());
    school.project.db().execute("ALTER TABLE URE_AWAY RENAME TO URE");
    show(kPageUnits);
    EXPECT_EQ(available(), (QStringList{"5a", "5b"}));
}

// Tab goes from the object list through the options as they stand on the page, top to bottom,
// the period fields where they stand among the boxes; the boxes were made in the order of
// their names, which is not the order in which every page shows them.
TEST_F(PrintoutPageFixture, TabGoesThroughTheOptionsAsTheyStandOnThePage) {
    struct Case {
        int pageId;
        int truncate;  // the box that opens the period fields, ticked first; 0 for none
        QStringList order;
    };
    const Case cases[] = {
        {kPageUnits,
         1,
         {"New page for each timetable", "Truncate empty periods", "SturE", "ZadnjaUraE",
          "Include subject groups", "Include teachers", "Small font"}},
        {kPageStudents,
         1,
         {"New page for each timetable", "Truncate empty periods", "SturE", "ZadnjaUraE",
          "Include subject groups", "Include teachers", "Print unit and students name"}},
        {kPageFreeStudents, 0, {"Print gaps", "Print free periods"}},
        {kPageTabularUnits,
         5,
         {"New page for each day (A4 format)", "Small font", "Truncate empty periods", "SturE",
          "ZadnjaUraE", "Include subjects", "Include subject groups", "Include rooms",
          "Include teachers"}},
    };
    // Gives the caption of the box, or the object name of the field, that holds the widget, and an
    // empty string for one outside the options. isAncestorOf is false for the widget itself, so
    // this relies on the focus resting on the inner check box or line edit.
    const auto named = [this](QWidget* w) -> QString {
        for (int n = 1; n <= 8; ++n)
            if (page.Check(n)->isAncestorOf(w)) return page.Check(n)->Caption();
        for (controls::VoText* field : {page.SturE(), page.ZadnjaUraE()})
            if (field->isAncestorOf(w)) return field->objectName();
        return {};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pageId);
        show(c.pageId);
        if (c.truncate && page.Check(c.truncate)->Value() != 1) click(c.truncate);
        // Comes after the click, which moves the focus to the box; the walk has to start from the
        // object list.
        page.IzborMTB()->SetInnerFocus(1);
        QStringList order;
        // The longest expected order has 9 stops, so 12 leaves room for extra ones to be caught.
        // The walk ends sooner when Tab leaves the options or returns to one already seen.
        for (int i = 0; i < 12; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            const QString name = named(QApplication::focusWidget());
            if (name.isEmpty() || order.contains(name)) break;
            order << name;
        }
        EXPECT_EQ(order.join(" | ").toStdString(), c.order.join(" | ").toStdString());
    }
}

TEST_F(PrintoutPageFixture, EnterMovesOnAndTheKeysReachTheCommandBar) {
    show(kPageUnits);
    QWidget* before = QApplication::focusWidget();
    ASSERT_NE(before, nullptr);
    QTest::keyClick(before, Qt::Key_Return);
    EXPECT_NE(QApplication::focusWidget(), before);
    // F5 with nothing chosen: the status-line warning and no preview.
    key(Qt::Key_F5);
    EXPECT_EQ(messages.texts.last(), "Nothing was selected for output.");
    EXPECT_EQ(messages.modes.last(), core::kMsgStatusWarning);
    EXPECT_EQ(previews, 0);
}

// Page 97's list tells two students of one name apart by their labels, as every list of
// students does; a name no one else bears stands alone.
TEST_F(PrintoutPageFixture, TheStudentsListTellsStudentsOfOneNameApartByTheirLabels) {
    school.student(41, "Z1", 11, "Zupan", "Tim");
    // Differs from the first student only in the case of the letters: names are matched without
    // regard to case, but each is listed as it was entered.
    school.student(42, "Z2", 11, "zupan", "tim");
    school.student(43, "K1", 12, "Kos", "Ana");
    show(kPageStudents);
    EXPECT_EQ(available(), (QStringList{"5a Zupan Tim (Z1)", "5a zupan tim (Z2)", "5b Kos Ana"}));
}

// F5 on a tabular page with objects chosen but no "Include ..." box ticked names the page's
// own boxes to tick; with nothing chosen it says so.
TEST_F(PrintoutPageFixture, NoIncludeBoxTickedNamesTheBoxesToTick) {
    // The object is an id from the fixture's school that suits the page: unit 11, teacher 1 or
    // room 21.
    struct Case {
        int pageId;
        int object;
        const char* text;
    };
    const Case cases[] = {
        {kPageTabularUnits, 11,
         "Tick at least one of Include subjects, Include subject groups, Include rooms or "
         "Include teachers."},
        {kPageTabularTeachers, 1,
         "Tick at least one of Include subjects, Include units or Include rooms."},
        {kPageTabularRooms, 21,
         "Tick at least one of Include subjects, Include units or Include teachers."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pageId);
        show(c.pageId);
        // Clears whatever "Include" boxes the stored options ticked. Hidden boxes are skipped, as
        // they do not belong to this page, and only ticked ones are clicked, since a click on a
        // clear box would tick it.
        for (int n = 1; n <= 8; ++n)
            if (page.Check(n)->isVisible() &&
                page.Check(n)->Caption().startsWith(QLatin1String("Include ")) &&
                page.Check(n)->Value() == 1)
                click(n);
        key(Qt::Key_F5);
        // Both conditions fail at this point, and the empty choice is the one reported. It also
        // shows that the object chosen in the previous case did not stay chosen on this page.
        EXPECT_EQ(messages.texts.last(), "Nothing was selected for output.");
        choose(c.object);
        key(Qt::Key_F5);
        EXPECT_EQ(messages.texts.last(), c.text);
        EXPECT_EQ(messages.modes.last(), core::kMsgStatusWarning);
        // The count is not reset between cases, so it proves that no F5 so far has reached the
        // preview.
        EXPECT_EQ(previews, 0);
    }
}

}  // namespace
}  // namespace dd::printing
