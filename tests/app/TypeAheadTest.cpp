// A fast typist's keys, typed ahead of the pages they choose: every key waits in the queue
// until the page that the keys before it chose has been shown, then acts, in the order typed.
// The keys pass through every menu group of the Edit and Reports menus (the students' among
// them), the About window of the Help menu, and then the tabs, over a school large enough
// that showing a page lets events run. The program lives, and the page of the last key is
// the one shown.

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTest>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "app/MainWindowStart.h"
#include "controls/VoTabStrip.h"
#include "core/Context.h"
#include "core/MBaza.h"
#include "core/PageMap.h"
#include "printing/ReportStyles.h"
#include "printing/ui/ReportPrinter.h"
#include "shell/FGlavna.h"
#include "shell/FTabStrip.h"
#include "shell/Navigation.h"
#include "support/NavigationFixture.h"
#include "support/SeededProject.h"

using namespace dd;

namespace {

// Keys typed ahead: each is posted at once, and when its turn in the queue comes it goes where
// the planner's key would go at that moment (an open menu, else the control with the focus,
// of the modal window or the active window, else that window itself).
class Typist : public QObject {
  public:
    explicit Typist(QWidget* mainWindow) : main_(mainWindow) {}

    void type(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        ++waiting_;
        QCoreApplication::postEvent(this, new QKeyEvent(QEvent::KeyPress, key, modifiers));
    }
    // Alt and a menu's letter, then the item's letter.
    void menu(Qt::Key menuLetter, Qt::Key item) {
        type(menuLetter, Qt::AltModifier);
        type(item);
    }
    bool done() const { return waiting_ == 0; }
    // The pages shown after the keys, each once where it stayed shown over several keys.
    const std::vector<int>& pages() const { return pages_; }

  protected:
    bool event(QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return QObject::event(e);
        const auto* key = static_cast<QKeyEvent*>(e);
        --waiting_;
        QTest::keyClick(target(), Qt::Key(key->key()), key->modifiers());
        notePage();
        return true;
    }

  private:
    QWidget* target() const {
        if (QWidget* popup = QApplication::activePopupWidget()) return popup;
        // This platform has no window manager to give the main window back its activation
        // once a menu or a modal window has closed; the typist does it.
        QWidget* active = QApplication::activeWindow();
        if (!active || !active->isVisible()) QApplication::setActiveWindow(main_);
        QWidget* window = QApplication::activeModalWidget();
        if (!window) window = QApplication::activeWindow();
        if (!window) window = main_;
        QWidget* focus = QApplication::focusWidget();
        return focus && focus->isVisible() && focus->window() == window ? focus : window;
    }

    void notePage() {
        shell::Navigation* nav = shell::Navigation::Current();
        if (!nav || !nav->TabStripWindow()) return;
        const int page = nav->TabStripWindow()->TabStrip()->CurrentPageId();
        if (pages_.empty() || pages_.back() != page) pages_.push_back(page);
    }

    QWidget* main_;
    int waiting_ = 0;
    std::vector<int> pages_;
};

class TypeAheadTest : public test::ShownMainWindowTest {
  protected:
    TypeAheadTest() { windowSize = QSize(1040, 700); }

    // A hundred and twenty units of five lessons each, and four hundred students in them.
    void seed() override {
        const int arrangement = project->arrangement("2026/27");
        const int timetable = project->timetable(arrangement, "Autumn", true);
        core::CurrentContext& c = core::current();
        c.arrangementId = arrangement;
        c.arrangementName = "2026/27";
        c.timetableId = timetable;
        c.timetableName = "Autumn";
        const int teacher = project->teacher("ABE", "Anne", "", "Abel");
        const int subject = project->subject("MAT", "Mathematics");
        project->db().execute("BEGIN");
        std::vector<int> units;
        for (int i = 1; i <= 120; ++i) {
            units.push_back(project->unit(QString("U%1").arg(i, 3, 10, QLatin1Char('0'))));
            const int row = project->arrangementRow(arrangement, teacher, units.back(), subject);
            for (int day = 1; day <= 5; ++day) project->lesson(timetable, row, day, 1 + i % 8);
        }
        for (int i = 1; i <= 400; ++i) {
            const qint64 student = project->insert(
                "KSV_UCENEC", {{"OZNAKA", QString("S%1").arg(i, 3, 10, QLatin1Char('0'))},
                               {"PRIIMEK", QString("Student %1").arg(i)},
                               {"IME", "Ana"},
                               {"SPOL", i % 2 ? "Z" : "M"}});
            project->insert("KSV_UCENCI_ODDELKA", {{"ID_UCENCA", student},
                                                   {"ID_ODDELKA", units[i % units.size()]},
                                                   {"ID_PREDMETNIKA", arrangement}});
        }
        project->db().execute("COMMIT");
    }
};

// The page that Ctrl+1 to Ctrl+5 and then Ctrl+Shift+1 to Ctrl+Shift+3 leave shown in a
// group: the last main tab of the five that exists, then the last of its first three sub tabs.
int pageOfTheLastTabKeys(int group) {
    const std::vector<core::MainTabDef>& tabs = core::GroupTabs(group);
    const auto& subs = tabs[std::min<size_t>(5, tabs.size()) - 1].subs;
    return subs[std::min<size_t>(3, subs.size()) - 1].pageId;
}

TEST_F(TypeAheadTest, KeysTypedAheadThroughEveryGroupActInOrderAndTheLastOneShowsItsPage) {
    Typist typist(window.get());
    for (Qt::Key item : {Qt::Key_E, Qt::Key_A, Qt::Key_T, Qt::Key_M, Qt::Key_S})
        typist.menu(Qt::Key_E, item);
    for (Qt::Key item : {Qt::Key_E, Qt::Key_A, Qt::Key_S, Qt::Key_T, Qt::Key_M, Qt::Key_R})
        typist.menu(Qt::Key_R, item);
    // About, and Esc closes it.
    typist.menu(Qt::Key_H, Qt::Key_A);
    typist.type(Qt::Key_Escape);
    for (Qt::Key digit : {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5})
        typist.type(digit, Qt::ControlModifier);
    // The shifted digits, as a US keyboard sends them.
    for (Qt::Key digit : {Qt::Key_Exclam, Qt::Key_At, Qt::Key_NumberSign})
        typist.type(digit, Qt::ControlModifier | Qt::ShiftModifier);

    QElapsedTimer clock;
    clock.start();
    while (!typist.done() && clock.elapsed() < 120000) QTest::qWait(10);
    QTest::qWait(50);
    ASSERT_TRUE(typist.done()) << "keys still waiting";

    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    // Each menu key showed its group, in the order typed.
    const int groups[] = {2, 3, 4, 5, 11, 6, 7, 12, 8, 9, 10};
    std::vector<int> groupPages;
    for (int group : groups) groupPages.push_back(core::FirstPageOfGroup(group));
    const std::vector<int>& shown = typist.pages();
    ASSERT_GE(shown.size(), groupPages.size());
    EXPECT_EQ(std::vector<int>(shown.begin(), shown.begin() + groupPages.size()), groupPages);
    shell::Navigation* nav = window->Nav();
    ASSERT_NE(nav->TabStripWindow(), nullptr);
    // Alt+R, R: the realization group.
    EXPECT_EQ(nav->TabStripWindow()->TabStrip()->CurrentPageId(), pageOfTheLastTabKeys(10));
    ASSERT_NE(nav->CurrentChildForm(), nullptr);
    EXPECT_TRUE(nav->CurrentChildForm()->isVisible());
}

}  // namespace
