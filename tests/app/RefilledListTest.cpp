// The lists that a key refills while they keep the focus, on the program's pages reached by
// their tab keys: the movers beside an owner grid that moves, the report windows' object
// lists that a sub tab of the same window fills anew, the choosers' lists that a refill
// empties (a sub tab, F2 "Unprinted"), and the rows grid requeried beside its owners.

#include <gtest/gtest.h>
#include <initializer_list>

#include <QApplication>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

#include "app/ProgramPagesFixture.h"
#include "arrangements/ArrangementByUnitSeed.h"
#include "controls/MoverList.h"
#include "controls/VoDataGrid.h"
#include "controls/VoMoverBox.h"
#include "controls/VoTextMov.h"
#include "core/Context.h"
#include "core/PageMap.h"
#include "support/PageDriver.h"

using namespace dd;

namespace {

// The program's pages, each reached by its tab keys as the planner reaches it.
class PagesByKeys : public test::ProgramPagesFixture {
  protected:
    QWidget* page() const { return nav->CurrentChildForm(); }
};

class RefilledListTest : public PagesByKeys {
  protected:
    // Two of every owner, with at least two items to offer each: units 1A and 1B of the
    // arrangement 2026 (each with three students), two teachers, programs and room choices,
    // and an elective set of FRE, GER and INF for both units.
    void SetUp() override {
        PagesByKeys::SetUp();
        const int arrangement = project.arrangement("2026");
        core::current().arrangementId = arrangement;
        core::current().arrangementName = "2026";
        project.teacher("JS", "John", "", "Smith");
        project.teacher("KT", "Kate", "", "Turner");
        for (const char* subject : {"MA", "PH", "CH"}) project.subject(subject);
        for (const char* room : {"R1", "R2", "R3"}) project.room(room);
        for (const char* program : {"P1", "P2"})
            project.insert("PROGRAMI", {{"OZNAKA", program}, {"ID_RAZ_PREDMETNIKA", arrangement}});
        const int set = int(project.insert(
            "IZBIRNI_NABORI",
            {{"IME", "Languages"}, {"ID_TURNUSA", 1}, {"ID_RAZ_PREDMETNIKA", arrangement}}));
        for (const char* subject : {"FRE", "GER", "INF"})
            project.insert("IZBIRNI_PREDMETI", {{"ID_IZBIRNEGA_NABORA", set},
                                                {"ID_PREDMETA", project.subject(subject)},
                                                {"NORMATIV_MAX", 20},
                                                {"NORMATIV_MIN", 5},
                                                {"STEVILO_UCITELJEV", 1},
                                                {"STEVILO_UR", 1}});
        // A unit of the arrangement with its students, named after it.
        const auto unitWithStudents = [&](const char* label,
                                          std::initializer_list<const char*> names) {
            const int unit = project.unit(label);
            project.insert("ODDELKI_V_PREDMETNIKU",
                           {{"ID_ODDELKA", unit}, {"ID_PREDMETNIKA", arrangement}});
            for (const char* name : names) {
                const QString student = QString(label) + name;
                const int id =
                    int(project.insert("KSV_UCENEC", {{"OZNAKA", student}, {"PRIIMEK", student}}));
                project.insert(
                    "KSV_UCENCI_ODDELKA",
                    {{"ID_UCENCA", id}, {"ID_ODDELKA", unit}, {"ID_PREDMETNIKA", arrangement}});
            }
            return unit;
        };
        for (const char* label : {"1A", "1B"}) {
            const int unit = unitWithStudents(label, {"Abel", "Bolt", "Cene"});
            project.insert("IZBIRNI_NABORI_ODDELKI",
                           {{"ID_IZBIRNEGA_NABORA", set}, {"ID_ODDELKA", unit}});
        }
        // Two units in no set (with two students each), and a set in no unit before the
        // languages: each set offers two units at least.
        project.insert("IZBIRNI_NABORI",
                       {{"IME", "Arts"}, {"ID_TURNUSA", 1}, {"ID_RAZ_PREDMETNIKA", arrangement}});
        for (const char* label : {"1C", "1D"}) unitWithStudents(label, {"Dora", "Emil"});
        ASSERT_TRUE(openNavigation(1040, 700));
    }
};

// A list that a key refills while it keeps the focus (a mover beside the owner grid when the
// grid moves, a report's object list when a sub tab of the same window is chosen) shows the row
// its keys act on highlighted: Down moves on from that row, and Ins moves the row the planner
// sees.
TEST_F(RefilledListTest, ARefilledListShowsItsRowAndDownMovesOnFromIt) {
    const struct Case {
        int page;
        Qt::Key key;  // what refills the list
        Qt::KeyboardModifiers modifiers;
        int subTab;         // with Ctrl+Shift: the sub tab (1-based) that shows the list refilled
        bool left = false;  // the mover's left list is the one refilled (Ins moves out of it)
    } cases[] = {
        {core::page::kRequiredRooms, Qt::Key_PageDown, {}, 0},
        {core::page::kSubjectTeachers, Qt::Key_PageDown, {}, 0},
        {core::page::kUnitRooms, Qt::Key_PageDown, {}, 0},
        {core::page::kPreferredRooms, Qt::Key_PageDown, {}, 0},
        {core::page::kUnitsInPrograms, Qt::Key_PageDown, {}, 0},
        {core::page::kElectiveSetUnits, Qt::Key_PageDown, {}, 0},
        {core::page::kStudentsInUnits, Qt::Key_PageDown, {}, 0, true},
        {core::page::kStudentSelections, Qt::Key_PageDown, Qt::ShiftModifier, 0},
        {core::page::kRealizationTeachers, Qt::Key_unknown, {}, 3},
        {core::page::kRealizationTeacherAbsences, Qt::Key_unknown, {}, 2},
        {core::page::kReportSelectionForms, Qt::Key_unknown, {}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        ASSERT_TRUE(showPage(c.page)) << c.page;
        ASSERT_EQ(shownPage(), c.page);
        controls::MoverList* list = nullptr;
        controls::MoverList* other = nullptr;
        const bool mover = c.subTab == 0;
        if (mover) {
            key(Qt::Key_F5);  // the mover opens for editing
            for (auto* box : page()->findChildren<controls::VoMoverBox*>())
                if (!list && box->isVisible()) {
                    list = c.left ? box->ListLeft() : box->ListRight();
                    other = c.left ? box->ListRight() : box->ListLeft();
                }
        } else {
            for (auto* chooser : page()->findChildren<controls::VoTextMov*>())
                if (!list && chooser->isVisible())
                    list = chooser->List(1), other = chooser->List(0);
        }
        ASSERT_TRUE(list);
        ASSERT_GE(list->count(), 2);
        list->setFocus();
        for (int i = 0; i < 3 && list->ListIndex() != 1; ++i) key(Qt::Key_Down);
        ASSERT_EQ(list->ListIndex(), 1);

        QSignalSpy refilled(list->model(), &QAbstractItemModel::modelReset);
        if (mover)
            key(c.key, c.modifiers);
        else
            press(c.subTab, true);
        ASSERT_GE(refilled.count(), 1);
        ASSERT_EQ(QApplication::focusWidget(), list);
        ASSERT_GE(list->count(), 2);
        const int row = list->ListIndex();
        EXPECT_GE(row, 0);
        EXPECT_EQ(row, list->currentRow());
        const bool last = row == list->count() - 1;
        const QString next =
            controls::MoverList::DisplayPart(list->ItemText(last ? row - 1 : row + 1));
        key(last ? Qt::Key_Up : Qt::Key_Down);
        EXPECT_EQ(list->ListIndex(), last ? row - 1 : row + 1);
        key(Qt::Key_Insert);
        EXPECT_TRUE(test::PageDriver::labels(other).contains(next)) << next.toStdString();
        if (mover) key(Qt::Key_F11);
    }
}

// A chooser's list that a refill empties while it keeps the focus hands the focus to the other
// list with its row highlighted, and Down moves on from it: the chosen list that a sub tab of
// a report window empties, and the object list that F2 "Unprinted" of the timetables'
// printout empties when every object has lessons not printed yet.
TEST_F(RefilledListTest, AListEmptiedByARefillHandsTheFocusOnWithItsRowShown) {
    // JS and KT teach in the timetable in force, nothing of it printed yet.
    const int timetable = project.timetable(core::current().arrangementId, "Autumn", true);
    core::current().timetableId = timetable;
    for (const char* label : {"JS", "KT"}) {
        const QVariant teacher =
            project.db().scalar("SELECT ID FROM UCITELJI WHERE OZNAKA = ?", {label});
        project.lesson(timetable,
                       project.arrangementRow(core::current().arrangementId, teacher.toInt()));
    }
    const struct Case {
        int page;
        int subTab;  // with Ctrl+Shift: the sub tab (1-based) that refills the lists; 0: F2
    } cases[] = {
        {core::page::kRealizationTeachers, 3},
        {core::page::kRealizationTeacherAbsences, 2},
        {core::page::kReportSelectionForms, 2},
        {core::page::kPrintTeachers, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        ASSERT_TRUE(showPage(c.page)) << c.page;
        ASSERT_EQ(shownPage(), c.page);
        controls::VoTextMov* chooser = nullptr;
        for (auto* shown : page()->findChildren<controls::VoTextMov*>())
            if (!chooser && shown->isVisible()) chooser = shown;
        ASSERT_TRUE(chooser);
        const bool unprinted = c.subTab == 0;
        controls::MoverList* objects = chooser->List(1);
        controls::MoverList* chosen = chooser->List(0);
        controls::MoverList* emptied = unprinted ? objects : chosen;
        controls::MoverList* other = unprinted ? chosen : objects;
        objects->setFocus();
        key(Qt::Key_Insert);
        ASSERT_GE(chosen->count(), 1);
        emptied->setFocus();

        if (unprinted)
            key(Qt::Key_F2);
        else
            press(c.subTab, true);
        ASSERT_EQ(emptied->count(), 0);
        ASSERT_GE(other->count(), 2);
        ASSERT_EQ(QApplication::focusWidget(), other);
        const int row = other->ListIndex();
        EXPECT_GE(row, 0);
        EXPECT_EQ(row, other->currentRow());
        const bool last = row == other->count() - 1;
        key(last ? Qt::Key_Up : Qt::Key_Down);
        EXPECT_EQ(other->ListIndex(), last ? row - 1 : row + 1);
    }
}

// The rows of the arrangement by unit beside the units' grid: Shift+PgDn moves the units and
// requeries the rows, while PgDn moves along the rows.
class RefilledRowsGridTest : public PagesByKeys {
  protected:
    void SetUp() override {
        PagesByKeys::SetUp();
        for (int unit : {seed.u1A, seed.u1B})
            for (int subject : {seed.mat, seed.slo, seed.fiz})
                seed.record(unit, subject, 0, seed.t2);
        ASSERT_TRUE(openNavigation(1040, 700));
    }
    // The rows the grid paints highlighted.
    static QList<int> highlighted(const controls::VoDataGrid* grid) {
        QList<int> rows;
        const QAbstractItemModel* model = grid->View()->model();
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->data(model->index(r, 0), Qt::BackgroundRole).isValid()) rows << r;
        return rows;
    }

    test::ArrangementByUnitSeed seed{project};
};

// After the units move the rows grid shows one row highlighted, in sight, where the keys stand:
// PgDn moves on from it.
TEST_F(RefilledRowsGridTest, TheRequeriedRowsShowTheirRowAndPgDnMovesOnFromIt) {
    core::current().arrangementId = seed.arrangement;
    ASSERT_TRUE(showPage(core::page::kArrangementByUnit));
    ASSERT_EQ(shownPage(), core::page::kArrangementByUnit);
    auto* rows = page()->findChild<controls::VoDataGrid*>("RazpOddPredmetiDG");
    ASSERT_TRUE(rows);
    db::Recordset* records = rows->DataSource();
    const auto shownAt = [&](int row) {
        EXPECT_EQ(highlighted(rows), QList<int>{row});
        EXPECT_EQ(records->absolutePosition(), row + 1);
        const QRect cell = rows->View()->visualRect(rows->View()->model()->index(row, 0));
        EXPECT_TRUE(rows->View()->viewport()->rect().contains(cell)) << row;
    };
    key(Qt::Key_PageDown);
    key(Qt::Key_PageDown);
    shownAt(2);
    for (Qt::Key move : {Qt::Key_PageDown, Qt::Key_PageUp}) {
        SCOPED_TRACE(move);
        const QString caption = rows->Caption();
        key(move, Qt::ShiftModifier);
        ASSERT_NE(rows->Caption(), caption);
        ASSERT_GE(records->recordCount(), 2);
        const int row = records->absolutePosition() - 1;
        ASSERT_GE(row, 0);
        shownAt(row);
        const bool last = row == records->recordCount() - 1;
        key(last ? Qt::Key_PageUp : Qt::Key_PageDown);
        shownAt(last ? row - 1 : row + 1);
    }
}

}  // namespace
