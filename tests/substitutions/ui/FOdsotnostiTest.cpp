// The absence register driven by keys: the day label and the keys on a holiday and without a
// timetable, a range added over the grid with the confirmation of voided substitutions, the
// keys doing nothing while column 0 is current, and a failing change reported with the
// stored state shown.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <utility>

#include "controls/VoFrame.h"
#include "controls/VoKoledar.h"
#include "controls/VoText.h"
#include "controls/VoTipka.h"
#include "core/PageMap.h"
#include "core/WorkingDates.h"
#include "platform/gui/Twips.h"
#include "shell/PageLayout.h"
#include "substitutions/SubstitutionSchool.h"
#include "substitutions/ui/FOdsotnosti.h"
#include "substitutions/ui/FPotrdiOdsotnosti.h"
#include "support/ModalLoop.h"
#include "support/PageDriver.h"
#include "support/Scoped.h"

namespace dd::substitutions::ui {
namespace {

using test::kMonday;

// Runs act on the confirmation once it shows; closes it when act left it open.
void OnConfirmation(std::function<void(FPotrdiOdsotnosti&)> act, bool* seen) {
    test::AtNextTurn([act, seen] {
        auto* dialog = qobject_cast<FPotrdiOdsotnosti*>(QApplication::activeModalWidget());
        *seen = dialog != nullptr;
        if (!dialog) return;
        QApplication::setActiveWindow(dialog);
        (void)QTest::qWaitForWindowActive(dialog);
        act(*dialog);
        if (dialog->isVisible()) dialog->reject();
    });
}
void Press(QWidget& w, Qt::Key key) {
    QTest::keyClick(w.focusWidget() ? w.focusWidget() : &w, key);
}

class AbsencePage : public ::testing::Test {
  protected:
    AbsencePage() : clock(kMonday) {
        absent = school.teacher("ABS", "Ann", "", "Absent");
        sub = school.teacher("SUB", "Sam", "", "Sub");
        const int lessonId = school.lesson(absent, school.unit("1A"), school.subject("MAT"), 1, 3);
        substitutionId = school.substitution(lessonId, kMonday, 3, sub);
        school.insert(
            "PROSTI_DNEVI",
            {{"DATUM_OD", "2026-12-24"}, {"DATUM_DO", "2026-12-26"}, {"RAZLOG", "Christmas"}});
        page = driver.place(new FOdsotnosti);
        driver.show(core::page::kTeacherAbsences);
    }
    // Selects periods od..to of grid row `row` with the arrow keys, as the planner does.
    void select(int row, int od, int to) {
        QTableWidget* grid = page->UreFG();
        grid->setFocus();
        grid->setCurrentCell(row, od + 1);
        for (int p = od; p < to; ++p) QTest::keyClick(grid, Qt::Key_Right, Qt::ShiftModifier);
    }
    QString intervals(int teacher) {
        return school.db()
            .scalar(
                "SELECT group_concat(OD_URE || '-' || DO_URE, ' ') FROM (SELECT * FROM "
                "ODSOTNOSTI_UCITELJEV WHERE ID_UCITELJA = ? ORDER BY OD_URE)",
                {teacher})
            .toString();
    }

    test::SubstitutionSchool school;
    test::ScopedClock clock;
    test::PageDriver driver;
    FOdsotnosti* page = nullptr;
    int absent = 0;
    int sub = 0;
    int substitutionId = 0;
};

TEST_F(AbsencePage, OpensOnTodayAndSharesTheWorkingDate) {
    EXPECT_EQ(core::CurrentDate(), kMonday);
    EXPECT_EQ(page->Kol()->GetDate(), kMonday);
    EXPECT_EQ(page->Frame()->Caption(), QLocale().toString(kMonday, QLocale::LongFormat));
    EXPECT_TRUE(page->InformacijaL()->text().contains("Time table: Autumn"));
    ASSERT_EQ(page->ObjectRowIds(), (QVector<int>{-1, absent, sub}));
    EXPECT_EQ(page->UreFG()->item(0, 4)->background().color(), QColor(255, 255, 128));

    core::CurrentDate() = QDate(2026, 12, 25);
    driver.show(core::page::kRoomAbsences);
    EXPECT_EQ(page->Kol()->GetDate(), QDate(2026, 12, 25));
    EXPECT_EQ(page->InformacijaL()->text(), "\nChristmas");
    EXPECT_EQ(page->UreFG()->horizontalHeaderItem(0)->text(), "Room");
}

// The page's frame ends where every page's last column does: the page's margin before the edge.
TEST_F(AbsencePage, TheFrameKeepsThePagesMarginOnTheRight) {
    const QRect frame = page->Frame()->geometry();
    EXPECT_EQ(page->width() - 1 - frame.right(), gui::twipsToPixels(shell::ui::kFirstColumnX));
}

TEST_F(AbsencePage, OnAHolidayOrWithoutATimetableTheKeysDoNothing) {
    for (const QDate& date : {QDate(2026, 12, 25), QDate(2027, 7, 5)}) {
        page->Kol()->SetDate(date);
        select(0, 2, 4);
        driver.key(Qt::Key_Insert);
        EXPECT_EQ(school.count("ODSOTNOSTI_UCITELJEV"), 0);
        for (int c = 1; c <= kPeriodCount; ++c)
            EXPECT_EQ(page->UreFG()->item(0, c)->background().style(), Qt::NoBrush);
    }
    EXPECT_EQ(page->InformacijaL()->text(), "\nNo timetable is scheduled.");
}

TEST_F(AbsencePage, ColumnZeroCurrentMeansNoPeriodSelected) {
    school.teacherAbsence(absent, kMonday, 0, 6);
    page->Kol()->SetDate(kMonday);  // a refresh: column 0 current
    page->UreFG()->setFocus();
    driver.key(Qt::Key_Insert);
    driver.key(Qt::Key_F9);
    EXPECT_EQ(intervals(absent), "0-6");
}

// A choice that takes in the names acts on the periods it covers: Shift+Home from period 7
// leaves the name's cell current, and Ins records periods 0 to 7; a Shift+click back onto a
// name does the same for the periods the choice spans.
TEST_F(AbsencePage, AChoiceThatTakesInTheNamesActsOnItsPeriods) {
    school.db().execute("DELETE FROM SUPLENCE");  // no change asks
    QTableWidget* grid = page->UreFG();
    select(0, 7, 7);
    QTest::keyClick(grid, Qt::Key_Home, Qt::ShiftModifier);
    ASSERT_EQ(grid->currentColumn(), 0);
    driver.key(Qt::Key_Insert);
    EXPECT_EQ(intervals(absent), "0-7");
    EXPECT_EQ(driver.status(), grid->item(0, 0)->text() + " is absent in periods 0 to 7.");

    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualItemRect(grid->item(0, 3)).center());
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                      grid->visualItemRect(grid->item(1, 0)).center());
    ASSERT_EQ(grid->currentColumn(), 0);
    driver.key(Qt::Key_F9);
    EXPECT_EQ(intervals(absent), "3-7");
    EXPECT_EQ(driver.status(), "2 teachers are not absent in periods 0 to 2.");
}

// Two teachers of one name are told apart by their labels, in the grid and on the status
// line; a name no one else bears stands alone.
TEST_F(AbsencePage, TwoTeachersOfOneNameShowTheirLabels) {
    const int slo3 = school.teacher("SLO3", "Marko", "", "Golob");
    const int slo4 = school.teacher("SLO4", "Marko", "", "golob");
    driver.show(core::page::kTeacherAbsences);
    ASSERT_EQ(page->ObjectRowIds(), (QVector<int>{-1, absent, slo3, slo4, sub}));
    QTableWidget* grid = page->UreFG();
    EXPECT_EQ(grid->item(0, 0)->text(), "Absent Ann");
    EXPECT_EQ(grid->item(1, 0)->text(), "Golob Marko (SLO3)");
    EXPECT_EQ(grid->item(2, 0)->text(), "golob Marko (SLO4)");
    EXPECT_EQ(grid->item(3, 0)->text(), "Sub Sam");
    select(2, 1, 1);
    driver.key(Qt::Key_Insert);
    EXPECT_EQ(intervals(slo4), "1-1");
    EXPECT_EQ(intervals(slo3), "");
    EXPECT_EQ(driver.status(), "golob Marko (SLO4) is absent in period 1.");
}

TEST_F(AbsencePage, AddingOverASubstitutionAsksAndDeletesItOnConfirmation) {
    bool seen = false;
    // Esc: neither table changes.
    select(1, 2, 4);
    OnConfirmation([](FPotrdiOdsotnosti& d) { Press(d, Qt::Key_Escape); }, &seen);
    driver.key(Qt::Key_Insert);
    ASSERT_TRUE(seen);
    EXPECT_EQ(school.count("ODSOTNOSTI_UCITELJEV"), 0);
    EXPECT_EQ(school.count("SUPLENCE"), 1);
    EXPECT_EQ(driver.status(), kTextNothingChanged);

    select(1, 2, 4);
    OnConfirmation(
        [](FPotrdiOdsotnosti& d) {
            EXPECT_EQ(d.windowTitle(), "DadadeDeziv");
            EXPECT_EQ(d.Podlaga()->Caption(), "Add absences of teacher");
            EXPECT_EQ(d.VeljaOdE()->Text(), "2");
            EXPECT_EQ(d.VeljaDoE()->Text(), "4");
            EXPECT_EQ(d.StatusText(), kTextReplacementsDeleted);
            EXPECT_EQ(d.Gumb(0)->KeyCaption(), "Ins");
            Press(d, Qt::Key_Insert);
        },
        &seen);
    driver.key(Qt::Key_Insert);
    ASSERT_TRUE(seen);
    EXPECT_EQ(intervals(sub), "2-4");
    EXPECT_EQ(school.count("SUPLENCE"), 0);
    EXPECT_EQ(driver.status(), page->UreFG()->item(1, 0)->text() + " is absent in periods 2 to 4.");
    EXPECT_EQ(page->UreFG()->item(1, 3)->background().color(), QColor(176, 255, 176));
    // The range shrinks to its current cell, and the grid has the focus once the window is active
    // again.
    EXPECT_EQ(page->UreFG()->currentColumn(), 5);
    EXPECT_EQ(page->UreFG()->selectedRanges().size(), 1);
    EXPECT_EQ(page->UreFG()->selectedRanges()[0].columnCount(), 1);
    driver.regainActivation();
    EXPECT_EQ(QApplication::focusWidget(), page->UreFG());

    // Removing where nothing is voided asks nothing.
    select(1, 3, 3);
    seen = false;
    OnConfirmation([](FPotrdiOdsotnosti&) {}, &seen);
    driver.key(Qt::Key_F9);
    EXPECT_FALSE(seen);
    EXPECT_EQ(intervals(sub), "2-2 4-4");
}

// The month picker shows all seven weekdays whole, and the planner reaches a Monday with the
// mouse and with the Left key without losing Sunday from view.
TEST_F(AbsencePage, TheMonthPickerShowsAndTakesAMonday) {
    controls::VoKoledar* kol = page->Kol();
    QTableWidget* grid = kol->Grid();
    const QDate tuesday(2026, 12, 15), monday(2026, 12, 14);
    const int mondayRow = 3;
    const auto wholeInView = [grid](int row, int col) {
        const QRect cell = grid->visualRect(grid->model()->index(row, col));
        return grid->viewport()->rect().contains(cell) &&
               cell.width() > QFontMetrics(grid->font()).horizontalAdvance("28");
    };
    const auto showTuesday = [&] {
        kol->SetDate(tuesday, true);
        ASSERT_EQ(grid->item(mondayRow, 0)->text(), "14");
        for (int col = 0; col < 7; ++col) EXPECT_TRUE(wholeInView(mondayRow, col)) << col;
    };

    showTuesday();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(grid->model()->index(mondayRow, 0)).center());
    EXPECT_EQ(kol->GetDate(), monday);
    EXPECT_EQ(page->Frame()->Caption(), QLocale().toString(monday, QLocale::LongFormat));

    showTuesday();
    kol->SetFocus1();
    QTest::keyClick(grid, Qt::Key_Left);
    EXPECT_EQ(kol->GetDate(), monday);
    EXPECT_TRUE(wholeInView(mondayRow, 0));
    EXPECT_TRUE(wholeInView(mondayRow, 6));
}

// One Tab leads from the picker to the absence grid, whose keys then add an absence; the
// month buttons take no stop on the way, and Shift+Tab leads back to the picker.
TEST_F(AbsencePage, OneTabLeadsFromThePickerToTheAbsenceGrid) {
    page->Kol()->SetFocus1();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), page->UreFG());
    QTest::keyClick(page->UreFG(), Qt::Key_Backtab);
    ASSERT_EQ(QApplication::focusWidget(), page->Kol()->Grid());
    QTest::keyClick(page->Kol()->Grid(), Qt::Key_Backtab);
    EXPECT_FALSE(page->Kol()->isAncestorOf(QApplication::focusWidget()));
    page->Kol()->SetFocus1();
    QTest::keyClick(page->Kol()->Grid(), Qt::Key_Tab);
    QTest::keyClick(page->UreFG(), Qt::Key_Right);
    driver.key(Qt::Key_Insert);
    EXPECT_EQ(intervals(absent), "0-0");
}

// By keys alone on a day of the next month: the page shows with the picker's grid focused,
// PgDn goes to the 1st of October, an arrow to the 2nd, Tab to the absence grid, an arrow to
// period 0 and Ins stores the absence on that day; PgUp goes back to the 1st of September.
TEST_F(AbsencePage, PgDnOnThePickerLeadsToTheNextMonthByKeys) {
    ASSERT_EQ(QApplication::focusWidget(), page->Kol()->Grid());
    driver.key(Qt::Key_PageDown);
    EXPECT_EQ(page->Kol()->GetDate(), QDate(2026, 10, 1));
    EXPECT_EQ(core::CurrentDate(), QDate(2026, 10, 1));
    driver.key(Qt::Key_Right);
    EXPECT_EQ(page->Frame()->Caption(),
              QLocale().toString(QDate(2026, 10, 2), QLocale::LongFormat));
    driver.key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), page->UreFG());
    driver.key(Qt::Key_Right);
    driver.key(Qt::Key_Insert);
    EXPECT_EQ(school.db()
                  .scalar("SELECT OD_DNE || ' ' || OD_URE || '-' || DO_URE FROM "
                          "ODSOTNOSTI_UCITELJEV WHERE ID_UCITELJA = ?",
                          {absent})
                  .toString(),
              "2026-10-02 0-0");

    page->Kol()->SetFocus1();
    driver.key(Qt::Key_PageUp);
    EXPECT_EQ(core::CurrentDate(), QDate(2026, 9, 1));
    EXPECT_EQ(QApplication::focusWidget(), page->Kol()->Grid());
}

// Object after object by keys, on each of the three pages: Tab to the grid, an arrow to
// period 1, Ins stores the first object's absence, Down and Ins the next one's on the same
// date; F9 then removes the second, Up and F9 the first. The grid keeps the focus and the
// period through each change, the picker its date.
TEST_F(AbsencePage, InsAndDownRecordObjectAfterObjectOnOneDate) {
    const int unit1A = school.db().scalar("SELECT ID FROM ODDELKI").toInt();
    const int unit1B = school.unit("1B");
    const int r1 = school.room("R1");
    const int r2 = school.room("R2");
    const struct {
        int pageId;
        const char* table;
        const char* column;
        int first, second;
    } pages[] = {
        {core::page::kTeacherAbsences, "ODSOTNOSTI_UCITELJEV", "ID_UCITELJA", absent, sub},
        {core::page::kRoomAbsences, "ODSOTNOSTI_PROSTOROV", "ID_PROSTORA", r1, r2},
        {core::page::kUnitAbsences, "ODSOTNOSTI_ODDELKOV", "ID_ODDELKA", unit1A, unit1B},
    };
    for (const auto& p : pages) {
        SCOPED_TRACE(p.table);
        driver.show(p.pageId);
        ASSERT_EQ(page->ObjectRowIds(), (QVector<int>{-1, p.first, p.second}));
        const auto absences = [&] {
            return school.db()
                .scalar(QString("SELECT group_concat(%1 || ' ' || OD_DNE || ' ' || OD_URE || '-' "
                                "|| DO_URE, ', ') FROM (SELECT * FROM %2 ORDER BY ID)")
                            .arg(p.column, p.table))
                .toString();
        };
        page->Kol()->SetFocus1();
        driver.key(Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), page->UreFG());
        driver.key(Qt::Key_Right);
        driver.key(Qt::Key_Right);
        driver.key(Qt::Key_Insert);
        EXPECT_EQ(QApplication::focusWidget(), page->UreFG());
        EXPECT_EQ(page->UreFG()->currentRow(), 0);
        EXPECT_EQ(page->UreFG()->currentColumn(), 2);
        driver.key(Qt::Key_Down);
        driver.key(Qt::Key_Insert);
        EXPECT_EQ(core::CurrentDate().toString(Qt::ISODate), "2026-09-07");
        EXPECT_EQ(QApplication::focusWidget(), page->UreFG());
        EXPECT_EQ(absences(),
                  QString("%1 2026-09-07 1-1, %2 2026-09-07 1-1").arg(p.first).arg(p.second));
        EXPECT_EQ(page->UreFG()->item(1, 2)->background().color(), QColor(176, 255, 176));

        driver.key(Qt::Key_F9);
        EXPECT_EQ(QApplication::focusWidget(), page->UreFG());
        driver.key(Qt::Key_Up);
        driver.key(Qt::Key_F9);
        EXPECT_EQ(QApplication::focusWidget(), page->UreFG());
        EXPECT_EQ(absences(), "");
        EXPECT_EQ(core::CurrentDate().toString(Qt::ISODate), "2026-09-07");
    }
}

// Whether a painted colour is the one meant, under the light tint of the focus rectangle.
bool Near(const QColor& painted, const QColor& meant) {
    return std::abs(painted.red() - meant.red()) <= 12 &&
           std::abs(painted.green() - meant.green()) <= 12 &&
           std::abs(painted.blue() - meant.blue()) <= 12;
}

// A chosen period shows what it holds inside the selection's frame, so that after Ins or F9
// the planner sees whether it is absent now, and the status line says what the key left
// stored; on the names' column the keys change nothing and say so.
TEST_F(AbsencePage, AChosenPeriodShowsItsStateAndTheStatusLineTheChange) {
    school.db().execute("DELETE FROM SUPLENCE");  // no change asks
    const QColor free = page->UreFG()->palette().color(QPalette::Base);
    const QString ann = page->UreFG()->item(0, 0)->text();
    const struct Case {
        const char* what;
        int row, rows, od, to;  // the chosen periods of the rows (-1: the name's cell alone)
        Qt::Key key;
        QColor shown;  // inside the frame of the current cell after the key
        QString status;
        const char* stored;
    } cases[] = {
        {"Ins on a free period", 0, 1, 5, 5, Qt::Key_Insert, QColor(176, 255, 176),
         ann + " is absent in period 5.", "5-5"},
        {"Ins over a lesson", 0, 1, 2, 3, Qt::Key_Insert, QColor(255, 176, 176),
         ann + " is absent in periods 2 to 3.", "2-3 5-5"},
        {"F9 on the lesson", 0, 1, 3, 3, Qt::Key_F9, QColor(255, 255, 128),
         ann + " is not absent in period 3.", "2-2 5-5"},
        {"F9 over both rows", 0, 2, 1, 2, Qt::Key_F9, QColor(170, 170, 255),
         "2 teachers are not absent in periods 1 to 2.", "5-5"},
        {"Ins on the name", 0, 1, -1, -1, Qt::Key_Insert, QColor(170, 170, 255),
         kTextNoPeriodChosen, "5-5"},
        {"F9 on the name", 1, 1, -1, -1, Qt::Key_F9, QColor(170, 170, 255), kTextNoPeriodChosen,
         "5-5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        select(c.row, c.od, c.to);
        for (int r = 1; r < c.rows; ++r)
            QTest::keyClick(page->UreFG(), Qt::Key_Down, Qt::ShiftModifier);
        driver.key(c.key);
        driver.grab(QStringLiteral("absences-chosen-%1").arg(&c - cases));
        QTableWidget* grid = page->UreFG();
        EXPECT_EQ(driver.status(), c.status);
        EXPECT_EQ(intervals(absent), c.stored);
        const QImage shot = grid->viewport()->grab().toImage();
        const QRect cell = grid->visualItemRect(grid->currentItem());
        ASSERT_EQ(grid->selectedItems(), QList<QTableWidgetItem*>{grid->currentItem()});
        EXPECT_TRUE(Near(shot.pixel(cell.center()), c.shown))
            << QColor(shot.pixel(cell.center())).name().toStdString();
        EXPECT_EQ(QColor(shot.pixel(cell.left() + 1, cell.center().y())), QColor(48, 48, 200));
        EXPECT_EQ(QColor(shot.pixel(cell.center().x(), cell.bottom() - 1)), QColor(48, 48, 200));
        // The planner moves on: the status line no longer speaks of the last key, and the cell
        // left shows its state alone.
        const QTableWidgetItem* left = grid->currentItem();
        driver.key(Qt::Key_Right);
        EXPECT_EQ(driver.status(), "");
        const QImage after = grid->viewport()->grab().toImage();
        const QRect was = grid->visualItemRect(left);
        const QColor state = left->column() == 0 || left->background().style() == Qt::NoBrush
                                 ? free
                                 : left->background().color();
        EXPECT_EQ(QColor(after.pixel(was.left() + 1, was.center().y())), state);
    }
}

TEST_F(AbsencePage, AFailingChangeIsReportedAndTheGridShowsWhatIsStored) {
    school.db().execute(
        "CREATE TRIGGER no_insert BEFORE INSERT ON ODSOTNOSTI_UCITELJEV "
        "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
    select(0, 5, 6);
    driver.key(Qt::Key_Insert);
    ASSERT_FALSE(driver.messages().isEmpty());
    EXPECT_TRUE(driver.messages().last().contains("disk full"));
    EXPECT_EQ(school.count("ODSOTNOSTI_UCITELJEV"), 0);
    EXPECT_EQ(page->UreFG()->item(0, 6)->background().style(), Qt::NoBrush);
}

// The lowest row of dark pixels of a widget's text as the dialog shows it: the line the text
// stands on when it has no descenders.
int InkBottom(const QImage& shot, QWidget* dialog, QWidget* w) {
    const QRect r(w->mapTo(dialog, QPoint()), w->size());
    int bottom = -1;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (qGray(shot.pixel(x, y)) < 100) bottom = y;
    return bottom;
}

// The confirmation's labels stand on the lines of the fields they name: the label's text on
// the line of the field's text.
TEST(AbsenceConfirmation, LabelsStandOnTheirFieldsLines) {
    FPotrdiOdsotnosti dialog(ConfirmationKind::AddTeachers, kMonday, 2, 4);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    const auto label = [&dialog](const QString& text) -> QWidget* {
        for (QLabel* l : dialog.findChildren<QLabel*>())
            if (l->text() == text) return l;
        return nullptr;
    };
    const QImage shot = dialog.grab().toImage();
    // The periods' digits have no descenders; the date's line has, but its label stands as
    // the others do.
    const std::pair<const char*, QWidget*> pairs[] = {
        {"From", dialog.VeljaOdE()},
        {"To", dialog.VeljaDoE()},
    };
    for (const auto& [text, field] : pairs) {
        QWidget* l = label(QString::fromLatin1(text));
        ASSERT_TRUE(l) << text;
        const int labelLine = InkBottom(shot, &dialog, l);
        const int fieldLine = InkBottom(shot, &dialog, field->findChild<QLineEdit*>());
        ASSERT_GE(labelLine, 0) << text;
        ASSERT_GE(fieldLine, 0) << text;
        EXPECT_LE(std::abs(labelLine - fieldLine), 1) << text;
    }
    QWidget* date = label(QStringLiteral("Date"));
    ASSERT_TRUE(date);
    EXPECT_EQ(date->y() - dialog.DanE()->y(),
              label(QStringLiteral("From"))->y() - dialog.VeljaOdE()->y());
}

// Whether a text box shows its whole text: the text's width within the box less its margins
// (the two pixels a line edit keeps on either side of its text included).
bool ShowsWhole(const QLineEdit* box) {
    const QMargins margins = box->textMargins();
    const int room = box->width() - margins.left() - margins.right() - 4;
    return QFontMetrics(box->font()).horizontalAdvance(box->text()) <= room;
}

// The confirmation shows its date whole for the longest names of weekday and month, inside
// its frame, and stands in a fixed frame without minimise and maximise buttons.
TEST(AbsenceConfirmation, ShowsTheDateWholeInAFixedFrame) {
    for (const QDate& date : {QDate(2026, 12, 16), QDate(2026, 9, 30), QDate(2027, 2, 28)}) {
        SCOPED_TRACE(date.toString(Qt::ISODate).toStdString());
        FPotrdiOdsotnosti dialog(ConfirmationKind::AddTeachers, date, 2, 4);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QLineEdit* box = dialog.DanE()->textBox();
        EXPECT_EQ(box->text(), QLocale().toString(date, "dddd, d. MMMM yyyy"));
        EXPECT_TRUE(ShowsWhole(box)) << box->text().toStdString();
        const QRect field(dialog.DanE()->mapTo(&dialog, QPoint()), dialog.DanE()->size());
        const QRect frame = dialog.Podlaga()->geometry();
        EXPECT_TRUE(frame.contains(field)) << field.right() << " " << frame.right();
        EXPECT_TRUE(dialog.rect().contains(frame));
        for (QWidget* key :
             {static_cast<QWidget*>(dialog.Gumb(0)), static_cast<QWidget*>(dialog.Gumb(1))})
            EXPECT_TRUE(dialog.rect().contains(key->geometry()));
        const Qt::WindowFlags flags = dialog.windowFlags();
        EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
        EXPECT_FALSE(flags & Qt::WindowCloseButtonHint);
        EXPECT_TRUE(flags & Qt::MSWindowsFixedSizeDialogHint);
        EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    }
}

}  // namespace
}  // namespace dd::substitutions::ui
