// The board page and its dialogs as a planner drives them: keys and clicks under the
// offscreen platform, then the rows written.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCursor>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "board/BoardSchool.h"
#include "board/ui/BoardUi.h"
#include "board/ui/FDolocitevProstora.h"
#include "board/ui/FUrnikRocno.h"
#include "board/ui/VoPrenosnik.h"
#include "board/ui/VoSprotniInfo.h"
#include "board/ui/VoTermin.h"
#include "board/ui/VoUrnik.h"
#include "board/ui/VoUrnikInfo.h"
#include "board/ui/VoUrnikOpozorilo.h"
#include "controls/Appearance.h"
#include "controls/VoCBText.h"
#include "controls/VoComboBox.h"
#include "controls/VoDataGrid.h"
#include "controls/VoLabel.h"
#include "controls/VoStatusLine.h"
#include "controls/VoTipka.h"
#include "core/PageMap.h"
#include "platform/text/TextFit.h"
#include "shell/Navigation.h"
#include "shell/PageRegistry.h"
#include "timetable/ui/FBrisanjeUrnikaOddelka.h"

using namespace dd::board;
using dd::board::test::BoardSchool;

namespace {

void Grab(QWidget* w, const char* name) {
    const QByteArray folder = qgetenv("DADA_GRAB_DIR");
    if (!folder.isEmpty()) w->grab().save(QString::fromLocal8Bit(folder) + "/" + name);
}

TEST(BoardPageUi, KeysAndAMoveWithTheMouse) {
    BoardSchool s;
    dd::timetable::TimetableModel& m = dd::timetable::SharedModel();
    FUrnikRocno page;
    page.show();
    QApplication::setActiveWindow(&page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    page.PrikaziForm(kPageAllTimetables);
    EXPECT_EQ(page.FrameCaptionL()->Caption(), "Unit: 5A - shift A");
    EXPECT_EQ(page.Controller().model().Board.ViewedIndex, 1);
    Grab(&page, "board-unit.png");

    // F6 shows the teacher's week, F7 the next label mode, PgDn the next teacher.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    EXPECT_TRUE(m.Board.TeacherView);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
    EXPECT_EQ(m.Board.TeacherLabelMode, 1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    EXPECT_FALSE(m.Board.TeacherView);

    // Monday 1 of 5A: a click on the lesson picks it up, a click on the carrier over
    // Wednesday 5 puts it there and writes it.
    VoTermin* cell = page.Urnik()->cell(1, 1);
    ASSERT_FALSE(cell->labelRect().isEmpty());
    QTest::mouseClick(cell, Qt::LeftButton, {}, cell->labelRect().center());
    ASSERT_EQ(m.ChangeCount, 1);
    EXPECT_TRUE(page.Prenosnik()->isVisible());
    Grab(&page, "board-carrying.png");
    VoTermin* target = page.Urnik()->cell(3, 5);
    const QPoint corner = target->geometry().topLeft() + QPoint(25, 10);
    ASSERT_TRUE(page.Urnik()->OznaciTermin(corner.x() * 15, corner.y() * 15) ||
                page.Urnik()->IzbranDan == 3);
    ASSERT_EQ(page.Urnik()->IzbranDan, 3);
    ASSERT_EQ(page.Urnik()->IzbranaUra, 5);
    QTest::mouseClick(page.Prenosnik(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(m.ChangeCount, 0);
    EXPECT_EQ(s.stored(s.mat, 3, 5, " AND TIP = 'r'"), 1);
    EXPECT_FALSE(page.Prenosnik()->isVisible());
}

// The board hands Ctrl+Shift+digit on to the tab strip, as the data pages do; while a lesson
// is carried the tab strip is disabled and the keys choose nothing.
TEST(BoardPageUi, CtrlShiftDigitChoosesTheSubTabUnlessALessonIsCarried) {
    BoardSchool s;
    dd::core::ResetTabGroups();
    dd::core::ClearTabLoaded();
    QWidget main;
    main.resize(1100, 750);
    auto* client = new QWidget(&main);
    client->setGeometry(0, 0, 1100, 730);
    dd::shell::Navigation nav(client);
    nav.RegisterLoadedWindow(&main);
    nav.RegisterLoadedWindow(new QWidget(client));  // background
    nav.RegisterLoadedWindow(new QWidget(client));  // dialog holder
    nav.SetContextSource(
        [] {
            return dd::core::HeaderContext{"Main", "Autumn", "I"};
        },
        [] { return true; });
    RegisterBoardPage();
    dd::core::RememberedTabs(dd::core::kTimetableGroup) = {3, kPageAllTimetables};
    main.show();
    QApplication::setActiveWindow(&main);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    nav.ShowTabGroup(dd::core::kTimetableGroup, "&Time tables");
    auto* page = qobject_cast<FUrnikRocno*>(nav.CurrentChildForm());
    ASSERT_NE(page, nullptr);
    auto shown = [] { return dd::core::RememberedTabs(dd::core::kTimetableGroup).PageId; };
    ASSERT_EQ(shown(), kPageAllTimetables);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_At,
                    Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(shown(), kPageUnscheduled);
    EXPECT_EQ(nav.CurrentChildForm(), page);

    dd::timetable::TimetableModel& m = dd::timetable::SharedModel();
    const int mat = m.ModelUnits[1].Occupancy(1, 1);
    ASSERT_TRUE(page->Controller().Moves().TerminClick(1, 1, mat, m.ModelTermini[mat].Block));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Exclam,
                    Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(shown(), kPageUnscheduled);
    EXPECT_EQ(m.ChangeCount, 1);
    nav.CloseChildForms();
    dd::shell::UnregisterPageWindow(dd::core::window::kFUrnikRocno);
}

TEST(BoardPageUi, ChainWaitsOnTheBarAndF12Saves) {
    BoardSchool s;
    dd::timetable::TimetableModel& m = dd::timetable::SharedModel();
    FUrnikRocno page;
    page.show();
    QApplication::setActiveWindow(&page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    page.PrikaziForm(kPageAllTimetables);
    BoardController& c = page.Controller();
    const int mat = m.ModelUnits[1].Occupancy(1, 1);
    ASSERT_TRUE(c.Moves().TerminClick(1, 1, mat, m.ModelTermini[mat].Block));
    c.Moves().Drop(3, 2);
    c.Moves().Drop(4, 8);
    EXPECT_TRUE(page.Opozorilo()->isVisible());
    Grab(&page, "board-waiting.png");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F12);
    EXPECT_FALSE(page.Opozorilo()->isVisible());
    EXPECT_EQ(s.stored(s.mat, 3, 2), 1);
    EXPECT_EQ(s.stored(s.slo, 4, 8), 1);
}

// The pointer as the planner moves it: through the platform, in steps of a few pixels, so
// that every widget on the way sees it as it would on a screen.
void Travel(QWidget* page, QPoint from, QPoint to) {
    const QPoint step = to - from;
    const int steps = std::max(1, std::max(std::abs(step.x()), std::abs(step.y())) / 3);
    for (int i = 0; i <= steps; ++i) {
        QCursor::setPos(page->mapToGlobal(from + step * i / steps));
        QCoreApplication::processEvents();
    }
}

// Puts the pointer off every window when a test that moved it ends.
struct PointerAway {
    ~PointerAway() { QCursor::setPos(-10, -10); }
};

QPoint CentreOn(const QWidget* page, const QWidget* w) {
    return w->mapTo(page, w->rect().center());
}

// One notch of the wheel where the pointer is, as the platform delivers it: to the widget
// under the pointer, then to its parents in turn until one has handled and kept it.
void Wheel(int delta) {
    const QPointF global = QCursor::pos();
    for (QWidget* w = QApplication::widgetAt(global.toPoint()); w; w = w->parentWidget()) {
        QWheelEvent wheel(w->mapFromGlobal(global), global, QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        const bool handled = QApplication::sendEvent(w, &wheel);
        if ((handled && wheel.isAccepted()) || w->isWindow()) return;
    }
}

// A large school: sixty free rooms do not all fit the free-rooms box even at the least
// size. The planner takes the pointer from a cell onto the side panel (straight left from
// a cell beside it, or across the teacher list from one high up); the panel keeps showing
// that cell, and the wheel over the box brings the last room into view without turning the
// lists. Leaving the cells anywhere else clears the panel, as ever.
TEST(BoardPageUi, EveryFreeRoomOfACellIsReachedOnTheSidePanel) {
    BoardSchool s;
    for (int i = 1; i <= 60; ++i)
        s.room(200 + i, QStringLiteral("AULA-%1").arg(i, 5, 10, QChar('0')));
    dd::timetable::TimetableModel& m = dd::timetable::SharedModel();
    FUrnikRocno page;
    const PointerAway pointerAway;
    page.show();
    QApplication::setActiveWindow(&page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    page.PrikaziForm(kPageAllTimetables);
    VoSprotniInfo* side = page.SprotniInfo();
    QScrollArea* box = side->prostiProstoriSA();
    QScrollBar* bar = box->verticalScrollBar();
    const QLabel* rooms = side->prostiProstoriL();
    const int viewed = m.Board.ViewedIndex;
    struct Case {
        int day, period;
        const char* to;  // "box", or where else the pointer goes
        bool kept;
    } cases[] = {
        {1, 12, "box", true},        // beside the panel: straight left
        {1, 3, "box", true},         // high up: down and left across the teacher list
        {1, 0, "box", true},         // the top row
        {1, 3, "unit list", false},  // up and left onto the unit list
        {1, 12, "day heads", false}, {5, 3, "info panel", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(
            QStringLiteral("%1/%2 to %3").arg(c.day).arg(c.period).arg(c.to).toStdString());
        VoTermin* cell = page.Urnik()->cell(c.day, c.period);
        // Near the cell's left edge, so that the way out crosses no other cell.
        const QPoint start = cell->mapTo(&page, QPoint(4, cell->height() / 2));
        Travel(&page, start + QPoint(0, 6), start);
        ASSERT_TRUE(rooms->text().contains("AULA-00060"));
        const QString shown = rooms->text();
        QPoint end = CentreOn(&page, box);
        if (QLatin1String(c.to) == "unit list") end = CentreOn(&page, page.OddelekDG());
        if (QLatin1String(c.to) == "day heads")
            end = page.Urnik()->mapTo(&page, QPoint(cell->geometry().center().x(), 12));
        if (QLatin1String(c.to) == "info panel") end = CentreOn(&page, page.UrnikInfo());
        Travel(&page, start, end);
        if (!c.kept) {
            EXPECT_EQ(rooms->text(), QString());
            continue;
        }
        ASSERT_EQ(rooms->text(), shown);
        ASSERT_TRUE(bar->isVisible());
        ASSERT_GT(bar->maximum(), 0);
        bar->setValue(0);
        for (int turn = 0; turn < 40 && bar->value() < bar->maximum(); ++turn) Wheel(-120);
        EXPECT_EQ(bar->value(), bar->maximum());
        // The last room's line is inside the box's view, the cell still shown.
        EXPECT_LE(rooms->mapTo(box->viewport(), rooms->rect().bottomLeft()).y(),
                  box->viewport()->height());
        EXPECT_EQ(rooms->text(), shown);
        // Turns past the end stay with the box: the shown week is not changed under it.
        for (int turn = 0; turn < 3; ++turn) Wheel(-120);
        EXPECT_EQ(m.Board.ViewedIndex, viewed);
        EXPECT_EQ(rooms->text(), shown);
        Grab(&page, "board-free-rooms-reached.png");
        // Back over a cell, the panel shows that cell.
        Travel(&page, end, start);
        EXPECT_EQ(rooms->text(), shown);
    }
    // Once on the panel, the way is done: leaving the panel clears it, even towards the grid.
    for (const QWidget* other :
         {static_cast<QWidget*>(page.UciteljDG()), static_cast<QWidget*>(page.Urnik())}) {
        const QPoint start = page.Urnik()->cell(1, 12)->mapTo(&page, QPoint(4, 10));
        Travel(&page, start + QPoint(0, 6), start);
        Travel(&page, start, CentreOn(&page, box));
        ASSERT_FALSE(rooms->text().isEmpty());
        const QPoint away = other == page.Urnik()
                                ? QPoint(side->geometry().right() + 2, CentreOn(&page, box).y())
                                : CentreOn(&page, other);
        Travel(&page, CentreOn(&page, box), away);
        EXPECT_EQ(rooms->text(), QString()) << (other == page.Urnik() ? "grid" : "teachers");
    }
}

TEST(BoardPageUi, RoomDialogInConfirmationModeStaysOpenUntilARoomIsChosen) {
    BoardSchool s;
    s.show();
    ASSERT_TRUE(s.pick("5A", 1, 1));
    dd::timetable::ModelRoom& g = s.m.ModelRooms[s.roomIx("$G")];
    s.m.PendingChanges[1].Rooms[1] = s.roomIx("$G");
    s.m.PendingChanges[1].RoomsChosen = true;
    s.m.Board.ActiveDay = 3;
    s.m.Board.ActivePeriod = 5;
    ASSERT_TRUE(g.IsGroup);
    FDolocitevProstora dialog(s.m, true);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Room");
    ASSERT_EQ(dialog.Seznam()->count(), 1);
    EXPECT_EQ(dialog.Seznam()->item(0)->text(), "      MAT                   $G");
    Grab(&dialog, "room-dialog.png");
    QTest::keyClick(&dialog, Qt::Key_F2);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.Shrani());
    // "-----", R2, R3 are free at Wednesday 5: R3 typed in the combo.
    QLineEdit* combo = dialog.CbProstori()->inner()->textBox();
    combo->setFocus();
    QTest::keyClicks(combo, "R3");
    QTest::keyClick(combo, Qt::Key_F2);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(dialog.Shrani());
    EXPECT_EQ(s.m.PendingChanges[1].Rooms[1], s.roomIx("R3"));
}

TEST(BoardPageUi, UnschedulingDialogRowsAndAnswers) {
    dd::timetable::ui::FBrisanjeUrnikaOddelka dialog;
    dialog.NapolniTekste({"Main", "Autumn", "I", "T1"}, true);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Unschedule subjects");
    EXPECT_EQ(dialog.Label(3)->text(), "Teacher:");
    EXPECT_TRUE(dialog.Tekst(3)->isVisible());
    Grab(&dialog, "unschedule-dialog.png");
    dialog.IStalno()->setChecked(true);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.DialogConfirmed);
    EXPECT_FALSE(dialog.DialogIncludePermanent);
    dd::timetable::ui::FBrisanjeUrnikaOddelka three;
    three.NapolniTekste({"Main", "Autumn", "I"}, false);
    three.show();
    EXPECT_FALSE(three.Tekst(3)->isVisible());
    EXPECT_EQ(three.Label(3)->text(), "Unit:");
    three.IStalno()->setChecked(false);
    QTest::keyClick(&three, Qt::Key_F10);
    EXPECT_TRUE(three.DialogConfirmed);
    EXPECT_FALSE(three.DialogIncludePermanent);
}

// Where the ink of a text lies in a picture: the first and the last column of the area that
// hold a pixel covered more than half by the ink (darker than 0.5 of the background); {-1, -1}
// for none.
std::pair<int, int> InkColumns(const QImage& picture, const QRect& area, const QColor& back) {
    int first = -1, last = -1;
    for (int x = area.left(); x <= area.right(); ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (qGray(picture.pixel(x, y)) >= qGray(back.rgb()) / 2) continue;
            if (first < 0) first = x;
            last = x;
            break;
        }
    }
    return {first, last};
}

// How many columns a text's ink takes when nothing cuts it: drawn alone on a wide picture of
// the device's resolution, at the same fraction of a pixel.
int WholeInkWidth(const QString& text, const QFont& font, double x, const QPaintDevice* device) {
    QImage picture(600, 60, QImage::Format_RGB32);
    picture.setDotsPerMeterX(qRound(device->logicalDpiX() / 0.0254));
    picture.setDotsPerMeterY(qRound(device->logicalDpiY() / 0.0254));
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QPointF(100 + (x - std::floor(x)), 40), text);
    p.end();
    const auto ink = InkColumns(picture, picture.rect(), Qt::white);
    return ink.second - ink.first + 1;
}

// A label as a control drew it: the whole label at no less than the least size of its own
// font, or, only where even that cannot hold it, its beginning at the least size ending in
// "…"; set from x in the drawn font, it lies within the columns [left, right], and the ink
// grabbed from the control (ink) is as wide as the text's whole ink: no letter cut at an edge.
void ExpectWholeInside(const QString& label, const QString& drawn, const QFont& drawnFont,
                       double ownSize, double x, int left, int right, std::pair<int, int> ink,
                       const QPaintDevice* device) {
    SCOPED_TRACE(label.toStdString() + " drawn as " + drawn.toStdString());
    const double least = dd::text::LeastTextSize(ownSize);
    const double room = right - left + 1;
    if (drawn != label) {
        EXPECT_TRUE(drawn.endsWith(QChar(0x2026)));
        EXPECT_TRUE(label.startsWith(drawn.chopped(1)));
        EXPECT_NEAR(drawnFont.pointSizeF(), least, 0.01);
        // Not cut while the least size would hold the whole label.
        QFont atLeast(drawnFont);
        atLeast.setPointSizeF(least);
        EXPECT_GT(QFontMetricsF(atLeast, device).horizontalAdvance(label), room);
    } else {
        EXPECT_GE(drawnFont.pointSizeF(), least - 0.01);
        EXPECT_LE(drawnFont.pointSizeF(), ownSize);
    }
    const double width = QFontMetricsF(drawnFont, device).horizontalAdvance(drawn);
    EXPECT_GE(x, left);
    EXPECT_LE(x + width, right + 1);
    ASSERT_GE(ink.first, 0);
    EXPECT_GE(ink.first, left);
    EXPECT_LE(ink.second, right);
    EXPECT_EQ(ink.second - ink.first + 1, WholeInkWidth(drawn, drawnFont, x, device))
        << "letters cut at an edge";
}

// Labels of their columns' full length in wide capitals and in accented lower case, in every
// label mode of the unit's week and in the carrier: each is shown whole (in a smaller size
// where the cells' font is too wide) and none loses a letter at either edge of its box.
TEST(BoardPageUi, FullLengthLabelsShowWholeInsideTheirBoxes) {
    BoardSchool s;
    const QStringList subjects = {"MATEMATICA", "WWWWWWWWWW", "TEHNOLOGIE",
                                  "DIRIGENTIE", "történelem", "MMMMMMMMMM"};
    for (int i = 0; i < subjects.size(); ++i) {
        s.f.db().execute("UPDATE SKUPINE_PREDMETOV SET OZNAKA = ? WHERE ID = ?",
                         QVariantList{subjects[i], 100 + i});
        s.f.db().execute("UPDATE PREDMETI SET OZNAKA = ? WHERE ID = ?",
                         QVariantList{subjects[i], 100 + i});
    }
    s.f.db().execute("UPDATE UCITELJI SET OZNAKA = 'WWWWWWWWWW' WHERE ID = 1");
    s.f.db().execute("UPDATE UCITELJI SET OZNAKA = 'DIRIGENTIE' WHERE ID = 2");
    s.f.db().execute("UPDATE UCITELJI SET OZNAKA = 'történelem' WHERE ID = 3");
    for (const char* table : {"PROSTORI", "SKUPINE_PROSTOROV"})
        s.f.db().execute(QStringLiteral("UPDATE %1 SET OZNAKA = 'MMMMMMMMMM' WHERE ID = 10")
                             .arg(QLatin1String(table)));
    dd::timetable::TimetableModel& m = dd::timetable::SharedModel();
    FUrnikRocno page;
    page.show();
    QApplication::setActiveWindow(&page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    page.PrikaziForm(kPageAllTimetables);
    ASSERT_EQ(page.FrameCaptionL()->Caption(), "Unit: 5A - shift A");

    QStringList seen;
    for (int mode = 0; mode < 3; ++mode) {
        SCOPED_TRACE(mode);
        ASSERT_EQ(m.Board.UnitLabelMode, mode);
        Grab(&page, qPrintable(QStringLiteral("board-long-labels-%1.png").arg(mode)));
        for (int day = 1; day <= 5; ++day) {
            for (int period = 0; period < 16; ++period) {
                VoTermin* cell = page.Urnik()->cell(day, period);
                if (!cell->labelShown()) continue;
                seen << cell->Oznaka();
                const VoTermin::DrawnLabel drawn = cell->drawnLabel();
                const QRect box = cell->labelRect();
                // Inside the bevel's white left line and the label's right edge.
                const int left = box.left() + 1, right = box.right() - 1;
                const QImage picture = cell->grab().toImage();
                const auto ink =
                    InkColumns(picture, QRect(box.left(), box.top(), box.width(), box.height() - 1),
                               cell->labelColour());
                ExpectWholeInside(cell->Oznaka(), drawn.text, drawn.font,
                                  dd::controls::FontOfType(kFontCells).pointSizeF(),
                                  drawn.origin.x(), left, right, ink, cell);
            }
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F7);
    }
    for (const char* label :
         {"MATEMATICA", "WWWWWWWWWW", "TEHNOLOGIE", "történelem", "MMMMMMMMMM", "DIRIGENTIE"})
        EXPECT_TRUE(seen.contains(QString::fromUtf8(label))) << label;

    // The carrier shows the label of the lesson in hand the same way.
    ASSERT_EQ(m.Board.UnitLabelMode, 0);
    VoTermin* cell = page.Urnik()->cell(1, 1);
    ASSERT_EQ(cell->Oznaka(), "MATEMATICA");
    QTest::mouseClick(cell, Qt::LeftButton, {}, cell->labelRect().center());
    VoPrenosnik* carrier = page.Prenosnik();
    ASSERT_TRUE(carrier->isVisible());
    ASSERT_EQ(carrier->Oznaka(), "MATEMATICA");
    // Inside the white left line and the two lines on the right.
    const int w = carrier->width();
    const QImage picture = carrier->grab().toImage();
    const auto ink =
        InkColumns(picture, QRect(1, 1, w - 3, carrier->height() - 3), VoPrenosnik::kBackColour);
    ExpectWholeInside(carrier->Oznaka(), carrier->drawnText(), carrier->drawnFont(),
                      dd::controls::FontOfType(kFontCells).pointSizeF(), carrier->labelLeft(), 1,
                      w - 3, ink, carrier);
}

}  // namespace
