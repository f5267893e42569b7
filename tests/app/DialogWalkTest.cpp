// The dialog walk: every dialog and secondary window opened as the planner opens it, by its
// key on its page in the program's navigation, and tried through its own controls. Each one
// is wide enough for its title and holds every control whole inside its frame (a combo with
// its arrow), as it opens and after its keys; every control the planner is to change takes
// the focus by Tab and changes by its keys (a field by typing, a combo by its list, a list by
// the arrows, a box by Space); a combo's list dropped and closed by Esc leaves the dialog
// open, and Esc then closes the dialog; a dialog closed by Cancel with its list open goes, and
// the program goes on.
//
// The board's dialogs open over the lesson under the pointer (F2) and the unit shown (F10); the
// absences' confirmation over a period of a teacher who substitutes then; the printer choice
// (F12) and the preview (F5, once F2 chose the units not yet printed) from a printout page.
// The about window and the import page hang from the main window's menus, which the
// navigation of these tests does not build: MainMenuWalk below starts the main window for them.
// The progress window of the construction's third round is no dialog: it is opened by F5 on
// the construction page of a school where the round searches on, and ended by its own key.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/ControlsInside.h"
#include "app/MainWindowStart.h"
#include "app/ProgramPagesFixture.h"
#include "board/ui/FUrnikRocno.h"
#include "board/ui/VoTermin.h"
#include "board/ui/VoUrnik.h"
#include "controls/VoCBText.h"
#include "controls/VoCheckBox.h"
#include "controls/VoComboBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoLabel.h"
#include "controls/VoStatusLine.h"
#include "controls/VoTipka.h"
#include "core/Context.h"
#include "core/IniFile.h"
#include "core/MBaza.h"
#include "core/MainWindowState.h"
#include "core/PageMap.h"
#include "core/ProjectFiles.h"
#include "core/Schema.h"
#include "platform/db/Connection.h"
#include "platform/gui/DialogBackend.h"
#include "printing/ui/voPreview.h"
#include "shell/FGlavna.h"
#include "shell/FIskanje.h"
#include "shell/FUvoz.h"
#include "shell/LongRun.h"
#include "shell/ModalDialog.h"
#include "shell/Navigation.h"
#include "substitutions/ui/FOdsotnosti.h"
#include "timetable/ui/FAvtomatskoTretjiKrog.h"
#include "timetable/ui/FUrnikAvtomatsko.h"

using namespace dd;

namespace {

// Room a window manager's title bar takes beside the title: the icon, three buttons and the
// margins; the title itself in a bold face a little larger than the dialog's.
constexpr int kTitleBarExtra = 100;

int titleRoom(const QWidget* dialog) {
    QFont font = dialog->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    return QFontMetrics(font).horizontalAdvance(dialog->windowTitle()) + kTitleBarExtra;
}

// A control by its class and the name of the field it is the text box of.
QString nameOf(const QWidget* w) {
    const QWidget* named = w;
    while (named->parentWidget() &&
           (named->objectName().isEmpty() || named->objectName() == QLatin1String("TextE")))
        named = named->parentWidget();
    return QString("%1 '%2'").arg(w->metaObject()->className(), named->objectName());
}

// The combo a field belongs to, if any.
controls::VoComboBox* comboOf(QWidget* w) {
    for (QObject* o = w; o; o = o->parent())
        if (auto* combo = qobject_cast<controls::VoComboBox*>(o)) return combo;
    return nullptr;
}

// What the planner changes in a dialog (or a page): editable text fields (a combo counts once,
// by its field), lists, drop-down lists and check boxes that are shown and enabled, whether or
// not they take the focus: one that does not is not reached by Tab, and the walk says so.
std::vector<QWidget*> plannerControls(QWidget* dialog) {
    std::vector<QWidget*> out;
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(dialog) || !w->isEnabled()) continue;
        if (auto* edit = qobject_cast<QLineEdit*>(w)) {
            // Not a field shown: a focus holder placed outside its window.
            const QRect shown(edit->mapTo(edit->window(), QPoint()), edit->size());
            if (edit->isReadOnly() || !shown.intersects(edit->window()->rect())) continue;
        } else if (qobject_cast<QAbstractItemView*>(w)) {
            if (w->window() != dialog->window()) continue;
        } else if (!qobject_cast<QComboBox*>(w) && !qobject_cast<QCheckBox*>(w)) {
            continue;
        }
        out.push_back(w);
    }
    return out;
}

void hit(QWidget* w, Qt::Key k, Qt::KeyboardModifiers m = {}) {
    QTest::keyClick(w, k, m);
}

// Every planner control is reached from the first by Tab (at most twice around).
void tabsReachEveryControl(QWidget& d, const std::vector<QWidget*>& controls) {
    if (controls.empty()) return;
    std::set<QWidget*> reached;
    QWidget* focus = QApplication::focusWidget();
    ASSERT_TRUE(focus && d.isAncestorOf(focus)) << "the dialog opens with the focus in it";
    for (std::size_t i = 0; i < 2 * controls.size() + 2; ++i) {
        reached.insert(QApplication::focusWidget());
        hit(QApplication::focusWidget(), Qt::Key_Tab);
        if (!d.isVisible()) break;
    }
    for (QWidget* c : controls)
        EXPECT_TRUE(reached.count(c)) << nameOf(c).toStdString() << " is not reached by Tab";
}

// A combo's list drops by F4 and by a typed first letter, moves by Down, and Esc closes it
// with the text of before, leaving the dialog open.
void comboKeys(QWidget& d, controls::VoComboBox* combo) {
    QLineEdit* edit = combo->inner()->textBox();
    const auto& rows = combo->inner()->rowValues();
    if (rows.empty()) return;
    const QString before = combo->Text();
    hit(edit, Qt::Key_F4);
    ASSERT_TRUE(combo->ListDropped()) << "F4 drops the list";
    hit(edit, Qt::Key_Down);
    hit(edit, Qt::Key_Escape);
    EXPECT_FALSE(combo->ListDropped());
    EXPECT_EQ(combo->Text(), before) << "Esc takes back what the list chose";
    EXPECT_TRUE(d.isVisible()) << "Esc closes the list only";
    edit->selectAll();
    QTest::keyClicks(edit, rows.front().left(1));
    ASSERT_TRUE(combo->ListDropped()) << "a typed first letter drops the list";
    hit(edit, Qt::Key_Escape);
    EXPECT_FALSE(combo->ListDropped());
    EXPECT_TRUE(d.isVisible());
    // Enter in the open list chooses its row.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, rows.back().left(1));
    ASSERT_TRUE(combo->ListDropped());
    hit(edit, Qt::Key_Return);
    EXPECT_FALSE(combo->ListDropped());
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(std::find(rows.begin(), rows.end(), combo->Text()) != rows.end())
        << "Enter chose '" << combo->Text().toStdString() << "'";
}

// Each control changes by its keys and is then put back as it was.
void keysChangeEveryControl(QWidget& d, const std::vector<QWidget*>& controls) {
    for (QWidget* c : controls) {
        if (!d.isVisible()) return;
        SCOPED_TRACE(nameOf(c).toStdString());
        c->setFocus();
        if (controls::VoComboBox* combo = comboOf(c)) {
            comboKeys(d, combo);
        } else if (auto* edit = qobject_cast<QLineEdit*>(c)) {
            const QString before = edit->text();
            hit(edit, Qt::Key_End);
            if (before.isEmpty()) {
                QTest::keyClicks(edit, "1");
                EXPECT_FALSE(edit->text().isEmpty()) << "typing changes the field";
                hit(edit, Qt::Key_Backspace);
            } else {
                hit(edit, Qt::Key_Backspace);
                EXPECT_NE(edit->text(), before) << "Backspace changes the field";
                QTest::keyClicks(edit, before.right(1));
            }
            EXPECT_EQ(edit->text().toUpper(), before.toUpper());
        } else if (auto* box = qobject_cast<QComboBox*>(c)) {
            if (box->count() < 2) continue;
            const int before = box->currentIndex();
            hit(box, before + 1 < box->count() ? Qt::Key_Down : Qt::Key_Up);
            EXPECT_NE(box->currentIndex(), before);
            box->setCurrentIndex(before);
        } else if (auto* check = qobject_cast<QCheckBox*>(c)) {
            const bool before = check->isChecked();
            hit(check, Qt::Key_Space);
            EXPECT_NE(check->isChecked(), before);
            hit(check, Qt::Key_Space);
        } else if (auto* view = qobject_cast<QAbstractItemView*>(c)) {
            if (!view->model() || view->model()->rowCount() < 2) continue;
            const int before = view->currentIndex().row();
            hit(view, before + 1 < view->model()->rowCount() ? Qt::Key_Down : Qt::Key_Up);
            EXPECT_NE(view->currentIndex().row(), before);
        }
    }
}

// Every control of the window lies whole inside its frame and the window (ControlsInside.h);
// a preview's sheet scrolls over its backdrop.
void expectControlsInside(const QWidget* window, const char* when) {
    QList<const QWidget*> viewports;
    for (const auto* preview : window->findChildren<printing::voPreview*>())
        viewports << preview->Ozadje();
    QStringList faults;
    test::checkControlsInside(window, window, faults, viewports);
    EXPECT_TRUE(faults.isEmpty()) << when << ":\n" << faults.join("\n").toStdString();
}

// Runs act on the next dialog that opens while open runs; true when one opened. A dialog
// that act leaves open is cancelled, so the walk never hangs.
bool withDialog(const std::function<void()>& open, const std::function<void(QDialog&)>& act) {
    bool seen = false;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible()) return;
        poll.stop();
        seen = true;
        QApplication::setActiveWindow(dialog);
        (void)QTest::qWaitForWindowActive(dialog);
        QPointer<QDialog> guard(dialog);
        act(*dialog);
        if (guard && guard->isVisible()) guard->reject();
    });
    poll.start();
    open();
    poll.stop();
    return seen;
}

class DialogWalkTest : public test::ProgramPagesFixture {
  protected:
    void SetUp() override {
        ProgramPagesFixture::SetUp();
        seed();
        ASSERT_TRUE(openNavigation(1100, 760));
    }

    // A school of two turns with a timetable of the current arrangement (not scheduled, so
    // that its turns may be copied) and a scheduled one, a lesson of 1A with Anne Abel in each
    // turn, a holiday, students of two years and a program.
    void seed() {
        project.insert("TURNUSI", {{"ID", 2}, {"OZNAKA", "II"}});
        const int arrangement = project.arrangement("2026/27");
        const int timetable = project.timetable(arrangement, "Autumn");
        project.timetable(arrangement, "Spring", /*scheduled=*/true);
        core::current() = {arrangement, "2026/27", timetable, "Autumn", 1, "I"};
        teacher = project.teacher("ABE", "Anne", "", "Abel");
        unit = project.unit("1A", "Class 1A");
        const int subject = project.subject("MAT", "Mathematics");
        project.room("R1", "Room 1");
        project.insert("STAVBE", {{"OZNAKA", "A"}, {"IME", "Main building"}});
        project.insert("STAVBE", {{"OZNAKA", "B"}, {"IME", "Annex"}});
        project.insert("ODDELKI_V_PREDMETNIKU",
                       {{"ID_ODDELKA", unit}, {"ID_PREDMETNIKA", arrangement}, {"ID_IZMENE", 1}});
        const int row = project.arrangementRow(arrangement, teacher, unit, subject);
        for (int turn : {1, 2})
            lesson[turn] = int(project.insert("TERMINI", {{"ID_URNIKA", timetable},
                                                          {"ID_RAZPOREDA", row},
                                                          {"DAN", turn},
                                                          {"URA", 1},
                                                          {"TIP", "a"},
                                                          {"ID_TURNUSA", turn}}));
        project.insert("PROSTI_DNEVI", {{"RAZLOG", "Winter"},
                                        {"DATUM_OD", QDate(2026, 12, 24)},
                                        {"DATUM_DO", QDate(2026, 12, 31)}});
        for (int i = 0; i < 4; ++i)
            project.insert("KSV_UCENEC", {{"OZNAKA", QString("S%1").arg(i)},
                                          {"PRIIMEK", "Novak"},
                                          {"SPOL", "M"},
                                          {"LETOVPISA", i < 2 ? 2024 : 2025}});
        program = int(project.insert(
            "PROGRAMI", {{"OZNAKA", "P1"}, {"IME", "First"}, {"ID_RAZ_PREDMETNIKA", arrangement}}));
        // The lesson's row belongs to the program, which gives its subject two hours a week:
        // so the board loads it.
        project.db().execute("UPDATE RAZPORED SET ID_PROGRAMA = ? WHERE ID = ?", {program, row});
        project.insert("PREDMETI_V_PROGRAMU", {{"ID_PROGRAMA", program},
                                               {"ID_SKUPINE_PREDMETOV", subject},
                                               {"ID_TURNUSA", 0},
                                               {"STEVILO_UR", 2},
                                               {"DOLZINA_TERMINA", 1},
                                               {"ZAHTEVNOST", 2}});
        core::UpdateSingleTurnFlag();
        shell::ui::InstallFindPopup();
    }

    // The program gives 1A a subject that no teacher teaches, and the selection page is to
    // warn of it.
    void untaughtSubject() {
        const int arrangement = core::current().arrangementId;
        const int units = int(project.insert(
            "SKUPINE_ODDELKOV", {{"OZNAKA", "$1A"}, {"ID_RAZ_PREDMETNIKA", arrangement}}));
        project.insert("ODDELKI_V_SKUPINI", {{"ID_ODDELKA", unit}, {"ID_SKUPINE", units}});
        const int subjects = int(project.insert(
            "SKUPINE_PREDMETOV", {{"OZNAKA", "$X"}, {"ID_RAZ_PREDMETNIKA", arrangement}}));
        const int english = int(project.insert("PREDMETI", {{"OZNAKA", "ENG"}}));
        project.insert("PREDMETI_V_SKUPINI", {{"ID_SKUPINE", subjects}, {"ID_PREDMETA", english}});
        project.insert("PROGRAM_SKUPINE", {{"ID_PREDMETNIKA", arrangement},
                                           {"ID_PROGRAMA", program},
                                           {"ID_SKUPINE_ODDELKOV", units}});
        project.insert(
            "PREDMETI_V_PROGRAMU",
            {{"ID_PROGRAMA", program}, {"ID_SKUPINE_PREDMETOV", subjects}, {"ID_TURNUSA", 0}});
        core::Settings().constructionOptions = QStringList({"Y", "N", "N", "N", "N"});
    }

    int unit = 0;
    int program = 0;
    int teacher = 0;
    int lesson[3] = {};

    // The current timetable scheduled for the school year.
    void scheduleTimetable() {
        project.insert("VELJAVNOST_URNIKA", {{"ID_URNIKA", core::current().timetableId},
                                             {"VELJA_OD", "2026-09-01"},
                                             {"VELJA_DO", "2027-06-24"},
                                             {"STEVILO_TURNUSOV", 2},
                                             {"ZACETNI_TURNUS_IZMENE_A", 1}});
    }

    // The pointer rests on the board's lesson of Monday, period 1, as the planner leaves it
    // before F2.
    void pointAtTheBoardsLesson() {
        auto* board = qobject_cast<board::FUrnikRocno*>(nav->CurrentChildForm());
        ASSERT_TRUE(board);
        board::VoTermin* cell = board->Urnik()->cell(1, 1);
        // From outside, as the pointer comes back after a dialog the board lost it to.
        QCursor::setPos(-10, -10);
        QCoreApplication::processEvents();
        QCursor::setPos(cell->mapToGlobal(cell->labelRect().center()));
        QCoreApplication::processEvents();
    }

    // The absence grid's cell of Anne Abel in period 1, where Ins records her absence.
    void selectTheTeachersFirstPeriod() {
        auto* absences = qobject_cast<substitutions::ui::FOdsotnosti*>(nav->CurrentChildForm());
        ASSERT_TRUE(absences);
        const int row = int(absences->ObjectRowIds().indexOf(teacher)) - 1;
        ASSERT_GE(row, 0);
        QTableWidget* grid = absences->UreFG();
        grid->setFocus();
        grid->setCurrentCell(row, 2);
    }

    // The whole trial of one dialog, opened by its key on its page (or, without a key, by the
    // showing of the page); then, when it has a combo, the dialog is opened again and closed
    // by a click on Cancel while the combo's list is open.
    // atPage, when given, readies the page before the key (the pointer, the selection).
    void walk(int pageId, Qt::Key key, const char* expectedClass,
              const std::function<void()>& atPage = {}) {
        SCOPED_TRACE(expectedClass);
        const std::function<void()> open = [&] {
            if (key == Qt::Key_unknown) {
                EXPECT_TRUE(showPage(pageId)) << pageId;
                return;
            }
            ASSERT_TRUE(showPage(pageId)) << pageId;
            if (atPage) atPage();
            this->key(key);
        };
        QString shownClass;
        controls::VoComboBox* firstCombo = nullptr;
        const bool opened = withDialog(open, [&](QDialog& d) {
            shownClass = d.metaObject()->className();
            EXPECT_GE(d.width(), titleRoom(&d))
                << "the title '" << d.windowTitle().toStdString() << "' is cut";
            const std::vector<QWidget*> controls = plannerControls(&d);
            if (qEnvironmentVariableIsSet("DADA_WALK_TRACE")) {
                QStringList names;
                for (QWidget* c : controls) names << nameOf(c);
                qInfo("%s (%d of %d): %s", qPrintable(d.metaObject()->className()), titleRoom(&d),
                      d.width(), qPrintable(names.join(", ")));
            }
            expectControlsInside(&d, "as it opens");
            tabsReachEveryControl(d, controls);
            keysChangeEveryControl(d, controls);
            if (d.isVisible()) expectControlsInside(&d, "after its keys");
            for (QWidget* c : controls)
                if (!firstCombo) firstCombo = comboOf(c);
            // Esc with a list open closes the list; the next Esc the dialog.
            if (firstCombo && !firstCombo->inner()->rowValues().empty()) {
                firstCombo->inner()->textBox()->setFocus();
                hit(firstCombo->inner()->textBox(), Qt::Key_F4);
                EXPECT_TRUE(firstCombo->ListDropped());
                hit(firstCombo->inner()->textBox(), Qt::Key_Escape);
                EXPECT_TRUE(d.isVisible());
            }
            QWidget* focus = QApplication::focusWidget();
            hit(focus && d.isAncestorOf(focus) ? focus : &d, Qt::Key_Escape);
            EXPECT_FALSE(d.isVisible()) << "Esc closes the dialog";
        });
        ASSERT_TRUE(opened);
        EXPECT_TRUE(shownClass.endsWith(QLatin1String(expectedClass))) << shownClass.toStdString();
        if (!firstCombo) return;
        EXPECT_TRUE(withDialog(open, [&](QDialog& d) {
            auto* modal = qobject_cast<shell::ModalDialog*>(&d);
            ASSERT_TRUE(modal);
            for (auto* combo : d.findChildren<controls::VoComboBox*>()) {
                if (!combo->isVisible() || !combo->isEnabled()) continue;
                combo->inner()->textBox()->setFocus();
                hit(combo->inner()->textBox(), Qt::Key_F4);
                EXPECT_TRUE(combo->ListDropped());
                break;
            }
            QTest::mouseClick(modal->Gumb(1), Qt::LeftButton);
            EXPECT_FALSE(d.isVisible()) << "Cancel closes the dialog with its list open";
        }));
        EXPECT_TRUE(main.isVisible()) << "the program goes on";
    }
};

struct Route {
    const char* dialog;
    int pageId;
    Qt::Key key;
    std::function<void()> before = {};
    std::function<void()> atPage = {};
};

TEST_F(DialogWalkTest, EveryDialogWorksThroughItsOwnControls) {
    const Route routes[] = {
        {"FBrisanjeLetnika", core::page::kStudentRegister, Qt::Key_F10},
        {"FKopirajUrnik", core::page::kTimetableSelection, Qt::Key_F7},
        {"FKopirajTurnus", core::page::kTimetableSelection, Qt::Key_F8},
        {"FKopirajRazpored", core::page::kArrangementSelection, Qt::Key_F7},
        {"FKopirajPredmetnik", core::page::kPrograms, Qt::Key_F7},
        {"FDodajVeljavnost", core::page::kSchedule, Qt::Key_Insert},
        {"FBrisiVeljavnostBloka", core::page::kSchedule, Qt::Key_F11},
        // The unscheduling of the current turn (refused once the timetable is scheduled).
        {"FBrisanjeUrnikaOddelka", core::page::kTimetableSelection, Qt::Key_F10},
        // The board: the rooms of the lesson under the pointer, and the unscheduling of the
        // unit shown.
        {"FDolocitevProstora",
         core::page::kAllTimetables,
         Qt::Key_F2,
         {},
         [this] { pointAtTheBoardsLesson(); }},
        {"FBrisanjeUrnikaOddelka", core::page::kAllTimetables, Qt::Key_F10},
        // The current timetable scheduled (after its turn was copied).
        {"FBrisiVeljavnost", core::page::kSchedule, Qt::Key_F9, [this] { scheduleTimetable(); }},
        {"FBrisiProsteDni", core::page::kHolidays, Qt::Key_F9},
        {"FDodajProsteDni", core::page::kHolidays, Qt::Key_Insert},
        {"FSpremeniDan", core::page::kDayChange, Qt::Key_Insert},
        {"FIskanje", core::page::kBuildings, Qt::Key_F3},
        // Anne Abel, who substitutes on Monday in period 1, is recorded absent then.
        {"FPotrdiOdsotnosti", core::page::kTeacherAbsences, Qt::Key_Insert,
         [this] {
             project.insert("SUPLENCE", {{"VELJA_OD", QDate(2026, 12, 14)},
                                         {"ID_TERMINA", lesson[1]},
                                         {"URA", 1},
                                         {"DAN", 1},
                                         {"ZASEDEN", 0},
                                         {"SPROSCEN", 0},
                                         {"ID_UCITELJA", teacher}});
         },
         [this] { selectTheTeachersFirstPeriod(); }},
        // A printout page: the printer choice, and the preview of the units with lessons not
        // yet printed (F2 chooses them).
        {"FIzbiraTiskalnika", core::page::kPrintUnits, Qt::Key_F12},
        {"Fpreview", core::page::kPrintUnits, Qt::Key_F5, {}, [this] { key(Qt::Key_F2); }},
        // The warning of subjects without a teacher, shown as the selection page shows.
        {"FOpozoriloNerazporejenih", core::page::kTimetableSelection, Qt::Key_unknown,
         [this] { untaughtSubject(); }},
    };
    for (const Route& r : routes) {
        if (r.before) r.before();
        walk(r.pageId, r.key, r.dialog, r.atPage);
    }
    QCursor::setPos(-10, -10);
}

// Round three of the construction, which searches on until it is stopped (Anne Abel may teach
// only on Monday, and 1A has fifteen hours of mathematics with her): F5 on the construction
// page shows its progress window with the focus in it, its title whole, and its own key,
// Finish (F5), ends the round, the program going on.
TEST_F(DialogWalkTest, ThirdRoundWindowOpensByTheConstructionKeyAndFinishesByItsOwn) {
    for (int day = 2; day <= 5; ++day)
        for (int period = 0; period <= 15; ++period)
            project.insert("PREPOVEDI_UCITELJEV",
                           {{"ID_UCITELJA", teacher}, {"DAN", day}, {"URA", period}});
    // Three subjects of five hours each, in 1A and 1B.
    const int arrangement = core::current().arrangementId;
    const int unitB = project.unit("1B", "Class 1B");
    project.insert("ODDELKI_V_PREDMETNIKU",
                   {{"ID_ODDELKA", unitB}, {"ID_PREDMETNIKA", arrangement}, {"ID_IZMENE", 1}});
    for (const char* label : {"PHY", "CHE"}) {
        const int subject = project.subject(label);
        project.insert("PREDMETI_V_PROGRAMU", {{"ID_PROGRAMA", program},
                                               {"ID_SKUPINE_PREDMETOV", subject},
                                               {"ID_TURNUSA", 0},
                                               {"STEVILO_UR", 5},
                                               {"DOLZINA_TERMINA", 1},
                                               {"ZAHTEVNOST", 2}});
        const int row = project.arrangementRow(arrangement, teacher,
                                               label == std::string("PHY") ? unitB : unit, subject);
        project.db().execute("UPDATE RAZPORED SET ID_PROGRAMA = ? WHERE ID = ?", {program, row});
    }
    project.db().execute("UPDATE PREDMETI_V_PROGRAMU SET STEVILO_UR = 5");
    project.db().execute("UPDATE RAZPORED SET ID_PREDMETA = ID_SKUPINE_PREDMETOV");
    core::Settings().constructionOptions = QStringList({"N", "N", "N", "Y", "N"});
    ASSERT_TRUE(showPage(core::page::kAutomatic));
    auto* page = qobject_cast<timetable::ui::FUrnikAvtomatsko*>(nav->CurrentChildForm());
    ASSERT_TRUE(page);
    bool seen = false;
    QTimer watch;
    watch.setInterval(0);
    QObject::connect(&watch, &QTimer::timeout, page, [&] {
        timetable::ui::FAvtomatskoTretjiKrog* window = page->ProgressWindow();
        if (!window || seen) return;
        seen = true;
        watch.stop();
        EXPECT_TRUE(window->isVisible());
        QWidget* focus = QApplication::focusWidget();
        EXPECT_TRUE(focus && (focus == window || window->isAncestorOf(focus)))
            << "the focus is in the window";
        for (int i = 0; i < 3; ++i) {
            const QRect title(window->NaslovL(i)->pos(), window->NaslovL(i)->size());
            EXPECT_TRUE(window->rect().contains(title)) << "the title is cut";
        }
        expectControlsInside(window, "the third round's window");
        // The page and the main window wait for the round, its Finish does not: a tab waits
        // for the round's end, a close of the main window is refused with a word.
        hit(page, Qt::Key_1, Qt::ControlModifier);
        EXPECT_TRUE(core::InputWaiting()) << "the tab's key waits";
        EXPECT_FALSE(main.close()) << "the main window closed under the round";
        EXPECT_EQ(nav->CurrentChildForm(), page);
        EXPECT_EQ(controls::CommandBar()->StatusLine()->textBox(0)->Caption().trimmed(),
                  shell::kWaitForRunText);
        hit(focus ? focus : window, Qt::Key_F5);
        EXPECT_FALSE(core::ThirdRoundRunning()) << "Finish (F5) ends the round";
        // A key that failed must not leave the run going on.
        if (core::ThirdRoundRunning()) window->Finish();
    });
    watch.start();
    key(Qt::Key_F5);
    watch.stop();
    EXPECT_TRUE(seen);
    EXPECT_EQ(page->ProgressWindow(), nullptr);
    EXPECT_FALSE(core::ThirdRoundRunning());
    EXPECT_TRUE(page->isEnabled());
    EXPECT_TRUE(main.isVisible()) << "the program goes on";
    // Once the round has ended, the key typed during it acts: the group's first tab.
    QElapsedTimer clock;
    clock.start();
    while (core::InputWaiting() && clock.elapsed() < 20000) QTest::qWait(10);
    EXPECT_FALSE(core::InputWaiting());
    EXPECT_NE(nav->CurrentChildForm(), page);
}

// The main window as the program starts it, over an empty option database, for the windows
// its menus open.
class MainMenuWalk : public ::testing::Test {
  protected:
    void SetUp() override {
        window = test::LoadMainWindow(program);
        ASSERT_TRUE(window);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override {
        window.reset();
        core::ProjectConnection().close();
        core::OptionConnection().close();
    }

    static void makeDatabase(const QString& path) {
        db::Connection c;
        c.create(path);
        core::createProjectSchema(c);
    }

    // Alt and the menu's letter, then the letters of the items down to the one chosen.
    void menu(Qt::Key menuLetter, std::initializer_list<Qt::Key> items) {
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        QTest::keyClick(window.get(), menuLetter, Qt::AltModifier);
        for (Qt::Key item : items) {
            QWidget* popup = QApplication::activePopupWidget();
            ASSERT_TRUE(popup) << "no menu open for the item";
            QTest::keyClick(popup, item);
        }
    }

    test::ProgramSettings program{QDate(2026, 12, 14)};
    std::unique_ptr<shell::FGlavna> window;
};

// Help, About: the about window is wide enough for its title and closes by Esc and by Enter.
TEST_F(MainMenuWalk, AboutWindowOpensFromTheHelpMenuAndClosesByItsKeys) {
    for (Qt::Key close : {Qt::Key_Escape, Qt::Key_Return}) {
        QString shownClass;
        EXPECT_TRUE(withDialog([&] { menu(Qt::Key_H, {Qt::Key_A}); },
                               [&](QDialog& d) {
                                   shownClass = d.metaObject()->className();
                                   EXPECT_GE(d.width(), titleRoom(&d));
                                   EXPECT_TRUE(plannerControls(&d).empty());
                                   expectControlsInside(&d, "the about window");
                                   QWidget* focus = QApplication::focusWidget();
                                   hit(focus && d.isAncestorOf(focus) ? focus : &d, close);
                                   EXPECT_FALSE(d.isVisible()) << "closed by " << close;
                               }));
        EXPECT_EQ(shownClass, "dd::shell::FOProgramu");
        EXPECT_TRUE(window->isVisible());
    }
}

// File, New project, Import from...: the import page asks for its source, then every control
// the planner changes takes the focus by Tab and changes by its keys, its list dropped and
// closed by Esc leaves the page, and Cancel (F10) closes it, the program going on.
TEST_F(MainMenuWalk, ImportPageOpensFromTheFileMenuAndWorksThroughItsControls) {
    // A source of two arrangements, the first with a timetable.
    const QString source = program.dir.file("source.plr");
    makeDatabase(source);
    {
        db::Connection c;
        c.open(source);
        c.execute("INSERT INTO ODDELKI VALUES (1, '1a', '')");
        c.execute("INSERT INTO PREDMETNIKI (ID, IME) VALUES (1, 'A1'), (2, 'A2')");
        c.execute("INSERT INTO URNIKI (ID, ID_PREDMETNIKA, IME) VALUES (1, 1, 'U1')");
    }
    gui::ScopedScriptedDialogs dialogs;
    dialogs->answerPath(source);
    menu(Qt::Key_F, {Qt::Key_N, Qt::Key_I});
    auto* page = qobject_cast<shell::FUvoz*>(window->Nav()->CurrentChildForm());
    ASSERT_TRUE(page);
    ASSERT_TRUE(page->isVisible());
    ASSERT_EQ(dialogs->asked().size(), 1u);
    // The arrangement and then the timetable by Space on their boxes, reached by Tab.
    for (int box : {1, 2}) {
        QCheckBox* check = page->box(box)->check();
        for (int i = 0; i < 12 && QApplication::focusWidget() != check; ++i)
            hit(QApplication::focusWidget() ? QApplication::focusWidget() : page, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), check) << "box " << box << " is not reached by Tab";
        hit(check, Qt::Key_Space);
        ASSERT_EQ(page->box(box)->Value(), 1) << box;
    }
    ASSERT_TRUE(page->list(1)->isVisible());
    expectControlsInside(page, "the import page with its lists");
    // The lists first: a box's keys change the lists shown.
    std::vector<QWidget*> controls = plannerControls(page);
    std::stable_partition(controls.begin(), controls.end(),
                          [](QWidget* c) { return comboOf(c) != nullptr; });
    if (qEnvironmentVariableIsSet("DADA_WALK_TRACE")) {
        QStringList names;
        for (QWidget* c : controls) names << nameOf(c);
        qInfo("FUvoz: %s", qPrintable(names.join(", ")));
    }
    EXPECT_TRUE(std::find(controls.begin(), controls.end(), page->list(1)->inner()->textBox()) !=
                controls.end());
    tabsReachEveryControl(*page, controls);
    keysChangeEveryControl(*page, controls);
    EXPECT_EQ(page->box(1)->Value(), 1);
    // Esc with the list open closes the list only.
    QLineEdit* list = page->list(1)->inner()->textBox();
    list->setFocus();
    hit(list, Qt::Key_F4);
    EXPECT_TRUE(page->list(1)->ListDropped());
    hit(list, Qt::Key_Escape);
    EXPECT_FALSE(page->list(1)->ListDropped());
    EXPECT_EQ(window->Nav()->CurrentChildForm(), page);
    // Cancel.
    hit(list, Qt::Key_F10);
    QCoreApplication::processEvents();
    EXPECT_NE(window->Nav()->CurrentChildForm(), page);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(dialogs->asked().size(), 1u) << "nothing else was asked";
}

}  // namespace
