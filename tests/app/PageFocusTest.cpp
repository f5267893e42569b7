// Every page of every menu group, reached by its tab keys as the planner reaches it, gives the
// focus to its first control, or to the control its page names, so that the first key acts:
// the record pages rest on their focus holder (their grid's place) and an arrow key moves the
// grid, the calendar's year grid moves its date, the month pickers, the report pages'
// selection lists and the other tools hold the focus. The same holds when a tab is chosen
// again by its key, which hands the focus back to the page.

#include <gtest/gtest.h>

#include <QApplication>
#include <QStringList>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <functional>
#include <set>
#include <string>

#include "app/Pages.h"
#include "calendar/ui/FKoledar.h"
#include "calendar/ui/YearCalendarView.h"
#include "controls/MoverList.h"
#include "controls/VoComndBar.h"
#include "controls/VoDataGrid.h"
#include "controls/VoKoledar.h"
#include "controls/VoTabStrip.h"
#include "controls/VoTextMov.h"
#include "controls/VoText.h"
#include "core/Context.h"
#include "core/PageMap.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "printing/ReportStyles.h"
#include "printing/ui/FIzpisUrnikovNastavitve.h"
#include "printing/ui/ReportPrinter.h"
#include "reports/ui/FIzpisOsnovnihNastavitve.h"
#include "shell/Navigation.h"
#include "shell/RecordPage.h"
#include "students/ui/AvtomatskoFrame.h"
#include "students/ui/FIzbirni.h"
#include "substitutions/ui/FOdsotnosti.h"
#include "substitutions/ui/FSestavljanjeSuplenc.h"
#include "app/ProgramPagesFixture.h"

using namespace dd;

namespace {

class PageFocusTest : public test::ProgramPagesFixture {
  protected:
    void SetUp() override {
        ProgramPagesFixture::SetUp();
        const int arrangement = project.arrangement("2026");
        project.arrangement("2027");
        core::current().arrangementId = arrangement;
        core::current().arrangementName = "2026";
        for (const char* unit : {"1A", "1B"}) {
            const int id = project.unit(unit);
            project.insert("ODDELKI_V_PREDMETNIKU",
                           {{"ID_ODDELKA", id}, {"ID_PREDMETNIKA", arrangement}});
        }
        project.teacher("JS", "John", "", "Smith");
        project.teacher("KT", "Kate", "", "Turner");
        project.subject("MA", "Mathematics");
        project.subject("PH", "Physics");
        project.room("R1");
        project.room("R2");
        project.insert("STAVBE", {{"OZNAKA", "A"}, {"IME", "Main"}});
        project.insert("STAVBE", {{"OZNAKA", "B"}, {"IME", "Annex"}});
        ASSERT_TRUE(openNavigation(1040, 700));
    }

    // Ctrl+digit, with Shift for a sub tab (Shift makes the digit key report its symbol).
    QWidget* page() const { return nav->CurrentChildForm(); }
    static QString describe(const QWidget* w) {
        QStringList names;
        for (; w; w = w->parentWidget())
            names << QString("%1 '%2'").arg(w->metaObject()->className(), w->objectName());
        return names.join(" in ");
    }

    // What the page puts the focus on: the control its page names, else its first control.
    // Null where the page has no control that takes the focus: the page itself keeps it.
    struct Expected {
        QWidget* control = nullptr;      // the focus is on it or inside it
        std::function<QString()> where;  // where the page stands; an arrow key changes it
        Qt::Key forth = Qt::Key_Down;    // and the opposite key brings it back
        Qt::Key back = Qt::Key_Up;
        std::function<bool()> atEnd = [] { return false; };  // forth cannot move
    };
    Expected expected(int pageId) {
        QWidget* p = page();
        if (auto* calendar = qobject_cast<calendar::ui::FKoledar*>(p)) {
            auto* view = calendar->Calendar();
            return {view->KoledarFG(),
                    [view] { return view->calendar().startdate.toString(Qt::ISODate); },
                    Qt::Key_Right, Qt::Key_Left};
        }
        const auto picker = [](controls::VoKoledar* kol) {
            return Expected{kol, [kol] { return kol->GetDate().toString(Qt::ISODate); },
                            Qt::Key_Right, Qt::Key_Left};
        };
        if (auto* absences = qobject_cast<substitutions::ui::FOdsotnosti*>(p))
            return picker(absences->Kol());
        // The planner's and the reports' month pickers: their arrow keys follow the picker's
        // own current cell, so the focus is checked.
        if (auto* planner = qobject_cast<substitutions::ui::FSestavljanjeSuplenc*>(p))
            return {planner->Kol()};
        // The selection lists are movers: their keys are the mover's own, the focus is checked.
        if (auto* report = qobject_cast<reports::ui::FIzpisOsnovnihNastavitve*>(p)) {
            if (report->IzborMTB()->isVisible()) return {report->IzborMTB()->List(1)};
            if (report->Koledar()->isVisible()) return {report->Koledar()};
            return {};
        }
        if (auto* printout = qobject_cast<printing::FIzpisUrnikovNastavitve*>(p))
            return {printout->IzborMTB()->isVisible() ? printout->IzborMTB()->List(1) : nullptr};
        if (auto* electives = qobject_cast<students::ui::FIzbirni*>(p);
            electives && pageId == core::page::kAutomaticAssignment)
            return {electives->Avtomatsko()->AvtomatskoSteviloPredmetovE()};
        if (auto* records = qobject_cast<shell::RecordPage*>(p)) {
            // The grid never keeps the focus: the page's holder stands in its place.
            const auto rows = [] {
                controls::VoDataGrid* grid = controls::CommandBar()->DataGrid();
                db::Recordset* rs = grid ? grid->DataSource() : nullptr;
                return rs && rs->isOpen() && rs->recordCount() >= 2 ? rs : nullptr;
            };
            Expected e{records->Past(), [rows] {
                           db::Recordset* rs = rows();
                           return rs ? QString::number(rs->absolutePosition()) : QString();
                       }};
            e.atEnd = [rows] { return rows()->absolutePosition() == rows()->recordCount(); };
            return e;
        }
        return {nullptr};
    }

    // The focus as the page puts it, and one arrow key acting where the page has a place.
    void checkFocus(int pageId, std::set<int>& moved) {
        SCOPED_TRACE("page " + std::to_string(pageId));
        const Expected e = expected(pageId);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus) << "nothing has the focus";
        if (!e.control) {
            // A page without a control of its own: its keys still reach it.
            EXPECT_TRUE(focus == page() || page()->isAncestorOf(focus))
                << describe(focus).toStdString();
            return;
        }
        EXPECT_TRUE(focus == e.control || e.control->isAncestorOf(focus))
            << "the focus is on " << describe(focus).toStdString() << ", not on "
            << describe(e.control).toStdString();
        if (!e.where) return;
        const QString before = e.where();
        if (before.isEmpty()) return;  // nothing to move
        const bool atEnd = e.atEnd();
        key(atEnd ? e.back : e.forth);
        EXPECT_NE(e.where(), before) << "the arrow key did not move " << before.toStdString();
        // Back where it stood: the walk leaves the current arrangement and rows as they were.
        key(atEnd ? e.forth : e.back);
        EXPECT_EQ(e.where(), before);
        moved.insert(pageId);
    }
};

TEST_F(PageFocusTest, EveryPageShownByItsKeysFocusesItsFirstControlAndItsArrowKeyActs) {
    std::set<int> moved;
    forEveryPageByItsKeys([&](int group) {
        SCOPED_TRACE("group " + std::to_string(group));
        checkFocus(shownPage(), moved);
    });
    // The walk moved the grids of the record pages with two rows, the calendar's date and the
    // absences' date.
    for (int pageId : {4, 7, 9, 11, 14, 18, 27, 33, 51, 52, 53, 54, 55, 56})
        EXPECT_TRUE(moved.count(pageId)) << pageId;
}

// Choosing the tab shown again by its key hands the focus back to the page, which gives it
// to its control: the year grid takes Shift+arrows at once.
TEST_F(PageFocusTest, ATabChosenAgainByItsKeyGivesTheFocusBackToThePagesControl) {
    nav->ShowTabGroup(5, "Management");
    auto* calendar = qobject_cast<calendar::ui::FKoledar*>(page());
    ASSERT_TRUE(calendar);
    press(1, false);
    press(1, true);
    EXPECT_EQ(QApplication::focusWidget(), calendar->Calendar()->KoledarFG());
    const QDate start = calendar->Calendar()->calendar().startdate;
    key(Qt::Key_Right, Qt::ShiftModifier);
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(calendar->StopDate(), start.addMonths(1).addDays(1));
}

}  // namespace

// The report of the students of units, chosen again by its keys, starts on its offer:
// Shift+Ins moves every unit into "Selected".
TEST_F(PageFocusTest, AReportChosenAgainByItsKeyTakesShiftInsOnItsOffer) {
    nav->ShowTabGroup(12, "Students and electives");
    auto* report = qobject_cast<reports::ui::FIzpisOsnovnihNastavitve*>(page());
    ASSERT_TRUE(report);
    ASSERT_EQ(shownPage(), core::page::kReportStudentsOfUnit);
    press(1, false);
    press(1, true);
    key(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(report->IzborMTB()->List(0)->ListCount(), 2);
    EXPECT_EQ(report->IzborMTB()->List(1)->ListCount(), 0);
}

// The elective groups, reached by the keys of their tab, ask before F9 deletes a group.
TEST_F(PageFocusTest, F9OnTheElectiveGroupsReachedByTheirKeyAsksAndDeletes) {
    const int arrangement = core::current().arrangementId;
    const qint64 group = project.insert("PROGRAMI", {{"OZNAKA", "$E1"},
                                                     {"IME", "$E1"},
                                                     {"ID_RAZ_PREDMETNIKA", arrangement},
                                                     {"ID_IZBIRNEGA_NABORA", -1}});
    nav->ShowTabGroup(11, "Students and electives");
    press(6, false);
    ASSERT_EQ(shownPage(), core::page::kElectiveGroups);
    press(6, false);  // chosen again
    program->messages.answers.push_back(0);  // "Delete"
    key(Qt::Key_F9);
    ASSERT_EQ(program->messages.asked.size(), 1);
    EXPECT_TRUE(program->messages.asked[0].startsWith("Confirm deletion of elective group"));
    EXPECT_EQ(project.db().scalar("SELECT COUNT(*) FROM PROGRAMI WHERE ID = ?", {group}).toInt(),
              0);
}
