/*
 * Drives Navigation inside a real client widget and checks what the user would see after choosing
 * a group or tab: the page, the header text, the geometry, the stacking order and the number of
 * loaded windows. Tests enter through ShowTabGroup, then click the tab strip or send keys, and
 * read the result back through the fixture's helpers. Pages come from the page registry: a test
 * may register its own page class, and other names give a PlaceholderPage. Remembered tabs, loaded
 * marks and the refuse flag outlive a single test, so SetUp resets them, and TearDown removes the
 * registrations.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "controls/VoComndBar.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoFrame.h"
#include "controls/VoTabStrip.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"
#include "platform/gui/Twips.h"
#include "shell/KeyDispatch.h"
#include "shell/Navigation.h"
#include "shell/PageRegistry.h"
#include "shell/PlaceholderPage.h"

using namespace dd;
using namespace dd::core;
using namespace dd::shell;
using dd::gui::twipsToPixels;

namespace {

// A page whose unload can be refused, as a page with a pending edit that cannot be saved.
class RefusingPage : public PageWindow {
  public:
    using PageWindow::PageWindow;
    // Leaves the busy state on, unlike KeyedPage, so a test that needs the command bar to react
    // must switch it off itself.
    void PrikaziForm(int pageId) override {
        shown = pageId;
        show();
    }
    // The flag is asked first; while it is off the decision stays with PageWindow.
    bool RefuseUnload() override { return refuse || PageWindow::RefuseUnload(); }
    // Static, because Navigation creates the page through the registry and the test can set the
    // flag without holding the page. SetUp must clear it, or a refusal would carry over into the
    // next test.
    static inline bool refuse = false;
    int shown = -1;
};

// A data page as the planner meets it: its keys pass its key preview, and a field of it
// holds the focus.
class KeyedPage : public PageWindow {
  public:
    explicit KeyedPage(QWidget* parent) : PageWindow(parent), field(new QLineEdit(this)) {
        new KeyPreview(this);
    }
    // Focus is set after show() so that the field holds it once the page is up, and the busy state
    // ends last.
    void PrikaziForm(int pageId) override {
        shown = pageId;
        show();
        field->setFocus();
        core::SetBusy(false);
    }
    QLineEdit* field;
    int shown = -1;
};

class NavigationTest : public ::testing::Test {
  protected:
    // The shared state is cleared before Navigation is built. The three windows registered here
    // come first in the list of loaded windows, and they are the ones CloseChildForms must leave,
    // so their number and order matter to the counts below.
    void SetUp() override {
        ResetTabGroups();
        ClearTabLoaded();
        RefusingPage::refuse = false;
        main.resize(1000, 667);
        client = new QWidget(&main);
        client->setGeometry(0, 0, 1000, 647);
        nav = new Navigation(client);
        nav->RegisterLoadedWindow(&main);
        nav->RegisterLoadedWindow(new QWidget(client));  // background
        nav->RegisterLoadedWindow(new QWidget(client));  // dialog holder
        nav->SetHeaderSink([this](const QString& text) { header = text; });
        // Both sources read the fixture's members at the time of the call, so a test can change
        // timetableCurrent between two displays.
        nav->SetContextSource([this] { return context; }, [this] { return timetableCurrent; });
        main.show();
    }
    // The registry is shared by the tests of the program. A factory left in it would replace the
    // placeholder that EveryMappedPageOpensAWindowThatNamesIt expects for each mapped page.
    void TearDown() override {
        UnregisterPageWindow(core::window::kFIzpisOsnovnihNastavitve);
        UnregisterPageWindow(core::window::kFStavbe);
        UnregisterPageWindow(core::window::kFUrnikRocno);
    }

    QWidget* current() const { return nav->CurrentChildForm(); }
    // Knows PlaceholderPage and RefusingPage. With no page, or with a KeyedPage, it gives -1, so
    // tests with a KeyedPage read its shown member directly.
    int currentPage() const {
        if (auto* p = qobject_cast<PlaceholderPage*>(current())) return p->ShownPageId();
        if (auto* p = dynamic_cast<RefusingPage*>(current())) return p->shown;
        return -1;
    }
    // Asked anew on each call, because displaying a group can replace the strip window and a kept
    // pointer would then dangle.
    dd::controls::VoTabStrip* strip() const { return nav->TabStripWindow()->TabStrip(); }
    void registerRefusingBuildings() {
        RegisterPageWindow(core::window::kFStavbe,
                           [](QWidget* parent) { return new RefusingPage(parent); });
    }

    QWidget main;
    QWidget* client = nullptr;
    Navigation* nav = nullptr;
    QString header;
    HeaderContext context{"Arr 1", "Spring", "I"};
    bool timetableCurrent = false;
};

TEST_F(NavigationTest, GroupDisplayShowsItsRememberedPageAboveTheCommandBar) {
    nav->ShowTabGroup(2, "&Elementary data");
    EXPECT_EQ(header, "Elementary data");
    ASSERT_NE(current(), nullptr);
    EXPECT_EQ(current()->objectName(), core::window::kFStavbe);
    EXPECT_EQ(currentPage(), 7);
    EXPECT_TRUE(current()->isVisible());
    QSize inner(dd::gui::pixelsToTwips(1000), dd::gui::pixelsToTwips(647));
    // In twips the page starts at 800 and is 2220 shorter than the client, so it ends 1420 above
    // the client's lower edge. The command bar starts 1300 above that edge, which leaves a gap of
    // 120 between them.
    EXPECT_EQ(current()->geometry(),
              twipsToPixels(QRect(150, 800, inner.width() - 300, inner.height() - 2220)));
    EXPECT_EQ(nav->CommandBarWindow()->geometry(),
              twipsToPixels(QRect(150, inner.height() - 1300, inner.width() - 300, 1150)));
    EXPECT_TRUE(nav->CommandBarWindow()->isVisible());
    EXPECT_TRUE(nav->TabStripWindow()->isVisible());
    EXPECT_TRUE(nav->TabStripWindow()->isEnabled());
    EXPECT_TRUE(nav->TabStripBackground()->isVisible());
    EXPECT_EQ(nav->LoadedWindowCount(), 7);  // 3 + tab strip, command bar, frame, page
}

TEST_F(NavigationTest, TimetableGroupOpensOnSelectionWhileNoTimetableIsCurrent) {
    struct Case {
        bool timetableCurrent;
        RememberedTab remembered;
        int page;
    };
    // Without a current timetable the remembered tab is ignored and page 44 opens. With one, {3,
    // 48} keeps main tab 3 but opens page 47, not the remembered 48, while {2, 46} opens 46.
    const Case cases[] = {{false, {3, 48}, 44}, {true, {3, 48}, 47}, {true, {2, 46}, 46}};
    for (const Case& c : cases) {
        timetableCurrent = c.timetableCurrent;
        // RememberedTabs returns a reference, so this assignment sets what the next ShowTabGroup
        // starts from.
        RememberedTabs(kTimetableGroup) = c.remembered;
        nav->ShowTabGroup(kTimetableGroup, "&Time tables");
        EXPECT_EQ(currentPage(), c.page) << c.timetableCurrent;
    }
}

TEST_F(NavigationTest, BoardPagesHaveTheTimetableHeaderAndNoCommandBar) {
    timetableCurrent = true;
    RememberedTabs(kTimetableGroup) = {3, 47};
    nav->ShowTabGroup(kTimetableGroup, "&Time tables");
    EXPECT_EQ(header, "Time table:  Arr 1 - Spring - I");
    EXPECT_FALSE(nav->CommandBarWindow()->isVisible());
    QSize inner(dd::gui::pixelsToTwips(1000), dd::gui::pixelsToTwips(647));
    // The board is only 890 twips shorter than the client, against 2220 for a page above the
    // command bar, so it gains 1330 where the bar would stand.
    EXPECT_EQ(current()->height(), twipsToPixels(inner.height() - 890));
    EXPECT_TRUE(nav->TabStripBackground()->InnerFrameVisible());
    // A page with the bar shown later in the same display shows it; the board then keeps it.
    strip()->ClickMainTab(0);
    EXPECT_EQ(header, "Time tables");
    EXPECT_TRUE(nav->CommandBarWindow()->isVisible());
    EXPECT_FALSE(nav->TabStripBackground()->InnerFrameVisible());
}

TEST_F(NavigationTest, BoardLiesOverACommandBarShownEarlierInTheGroup) {
    RegisterPageWindow(core::window::kFUrnikRocno,
                       [](QWidget* parent) { return new RefusingPage(parent); });
    timetableCurrent = true;
    // Starts on a page that shows the command bar; the click on main tab 3 then brings the board
    // over it.
    RememberedTabs(kTimetableGroup) = {2, 46};
    nav->ShowTabGroup(kTimetableGroup, "&Time tables");
    ASSERT_TRUE(nav->CommandBarWindow()->isVisible());
    strip()->ClickMainTab(3);
    EXPECT_EQ(current()->objectName(), core::window::kFUrnikRocno);
    EXPECT_TRUE(nav->CommandBarWindow()->isVisible());
    // Qt keeps sibling widgets in children() in stacking order, the front one last, so a higher
    // index means nearer to the user. The bar stays visible here and is covered only because the
    // board is raised above it.
    QObjectList stack = client->children();
    EXPECT_GT(stack.indexOf(current()), stack.indexOf(nav->CommandBarWindow()));
}

// The header is worked out for each page, not once for the group: page 28 takes the arrangement's
// name from the context, and going back to the first tab restores the group's caption.
TEST_F(NavigationTest, ArrangementHeaderFollowsThePage) {
    nav->ShowTabGroup(3, "&Arrangements");
    EXPECT_EQ(header, "Arrangements");
    strip()->ClickMainTab(1);  // mentors and shifts
    EXPECT_EQ(currentPage(), 28);
    EXPECT_EQ(header, "Arrangement:  Arr 1");
    strip()->ClickMainTab(0);
    EXPECT_EQ(header, "Arrangements");
}

TEST_F(NavigationTest, AnotherTabOfTheGroupHidesThePageWithoutClosingIt) {
    nav->ShowTabGroup(2, "Elementary data");
    QPointer<QWidget> buildings = current();
    strip()->ClickMainTab(1);
    // Widgets given to deleteLater go only when this event is delivered. Without the flush a page
    // that had been closed would still look alive, and the check below would prove nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(buildings.isNull());
    EXPECT_FALSE(buildings->isVisible());
    EXPECT_EQ(current()->objectName(), core::window::kFProstori);
    strip()->ClickMainTab(0);
    // The same pointer comes back, so the hidden window is shown again instead of a second one
    // being created.
    EXPECT_EQ(current(), buildings.data());
    EXPECT_TRUE(buildings->isVisible());
    // The page and the command bar stay in front of the frame behind the pages.
    QObjectList stack = client->children();
    int frame = stack.indexOf(nav->TabStripBackground());
    EXPECT_GT(stack.indexOf(buildings.data()), frame);
    EXPECT_GT(stack.indexOf(nav->CommandBarWindow()), frame);
}

TEST_F(NavigationTest, PageThatRefusesToCloseKeepsItsGroup) {
    registerRefusingBuildings();
    nav->ShowTabGroup(2, "Elementary data");
    strip()->ClickMainTab(1);  // FStavbe stays loaded behind Rooms
    strip()->ClickMainTab(0);
    RefusingPage::refuse = true;
    auto* stripWindow = nav->TabStripWindow();
    // The refusal has to stop the change before anything is replaced: the header, the strip window
    // and the page all stay as they were.
    nav->ShowTabGroup(0, "Infrastructure");
    EXPECT_EQ(header, "Elementary data");
    EXPECT_EQ(nav->TabStripWindow(), stripWindow);
    EXPECT_EQ(currentPage(), 7);
    EXPECT_FALSE(CloseChildForms());
    RefusingPage::refuse = false;
    nav->ShowTabGroup(0, "Infrastructure");
    EXPECT_EQ(header, "Infrastructure");
    EXPECT_EQ(current()->objectName(), core::window::kFInfrastruktura);
}

TEST_F(NavigationTest, PendingEditThatCannotBeAcceptedKeepsTabAndGroup) {
    registerRefusingBuildings();
    nav->ShowTabGroup(2, "Elementary data");
    bool accepts = false;
    // This local hides the fixture's client widget for the rest of the test.
    dd::controls::VoComndBarClient client;
    dd::controls::VoFrame frame;
    // The handler captures accepts by reference, so flipping that variable later lets the same
    // pending edit through.
    QObject::connect(&client, &dd::controls::VoComndBarClient::AcceptEdit,
                     [&](bool& cancel) { cancel = !accepts; });
    dd::controls::VoComndBar* bar = nav->CommandBar();
    SetBusy(false);  // the page above does not switch it off when shown
    // The steps up to SetDataChanged must keep this order: the bar gets its client and commands,
    // is put into its browsing status, enters the edit and only then has something changed to
    // lose.
    bar->Init(&client, &frame, {CommandId::Edit, CommandId::Save});
    bar->UpdateStatus(false);
    bar->ButtonPress(true, {CommandId::Edit});
    bar->SetDataChanged();
    ASSERT_EQ(bar->State(), dd::controls::VoComndBar::kEdit);
    strip()->ClickMainTab(2);
    EXPECT_EQ(currentPage(), 7);
    nav->ShowTabGroup(5, "Management");
    EXPECT_EQ(currentPage(), 7);
    accepts = true;
    // With the edit accepted the same click goes through: page 11 opens and the bar is back in
    // browse state.
    strip()->ClickMainTab(2);
    EXPECT_EQ(currentPage(), 11);
    EXPECT_EQ(bar->State(), dd::controls::VoComndBar::kBrowse);
}

TEST_F(NavigationTest, CloseChildFormsKeepsOnlyTheFirstThreeWindows) {
    nav->ShowTabGroup(2, "Elementary data");
    strip()->ClickMainTab(3);
    EXPECT_FALSE(TabLoaded(14, true));
    ASSERT_TRUE(CloseChildForms());
    EXPECT_EQ(nav->LoadedWindowCount(), 3);
    EXPECT_EQ(current(), nullptr);
    EXPECT_EQ(header, "");
    // No loaded mark for page 14 may outlive the windows, or the page would count as loaded when
    // its group is opened again.
    EXPECT_FALSE(TabLoaded(14, false));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(client->findChildren<PageWindow*>().isEmpty());
}

TEST_F(NavigationTest, ChoosingAGroupAgainShowsItsMainTabWithTheFirstSubTab) {
    nav->ShowTabGroup(2, "Elementary data");
    strip()->ClickMainTab(4);
    strip()->ClickSubTab(3);
    EXPECT_EQ(currentPage(), 26);
    // A QPointer becomes null when its object is deleted, which shows that the second display
    // built a new strip and dropped this one.
    QPointer<FTabStrip> first = nav->TabStripWindow();
    nav->ShowTabGroup(2, "Elementary data");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(strip()->CurrentMainTab(), 4);
    // Main tab 4 is remembered but its sub tab is not: page 26 on sub tab 3 gives way to page 18
    // on the first.
    EXPECT_EQ(currentPage(), 18);
}

TEST_F(NavigationTest, CtrlDigitReachesTheTabStripOfTheGroup) {
    nav->ShowTabGroup(10, "Realization");
    int key = Qt::Key_3;
    // This group does not take the digit 3, so the call reports the key as not handled and page
    // 111 stays; the digit 2 below opens page 114.
    EXPECT_FALSE(CheckTabSelect(key, 2));
    EXPECT_EQ(currentPage(), 111);
    key = Qt::Key_2;
    EXPECT_TRUE(CheckTabSelect(key, 2));
    EXPECT_EQ(currentPage(), 114);
    // The same keys typed on a page: Ctrl+Shift+3 picks the third sub tab.
    QTest::keyClick(current(), Qt::Key_NumberSign, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(currentPage(), 116);
    QTest::keyClick(current(), Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(currentPage(), 111);
}

// With Shift held the digit keys report their symbols; on a data page Ctrl+Shift+digit
// still chooses the sub tab of that number.
TEST_F(NavigationTest, CtrlShiftDigitOnADataPageChoosesTheSubTab) {
    RegisterPageWindow(core::window::kFIzpisOsnovnihNastavitve,
                       [](QWidget* parent) { return new KeyedPage(parent); });
    nav->ShowTabGroup(10, "Realization");
    int key = Qt::Key_2;
    ASSERT_TRUE(CheckTabSelect(key, 2));
    auto* page = dynamic_cast<KeyedPage*>(current());
    ASSERT_NE(page, nullptr);
    // Qt reports a focus widget only for the active window, so activation has to come before
    // setFocus and the check on it.
    QApplication::setActiveWindow(&main);
    page->field->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), page->field);
    const struct {
        // On a US keyboard these are the symbols over 3, 2 and 1. The sub tabs of this main tab
        // start at page 114, so the third is 116, the second 115 and the first 114.
        Qt::Key key;
        int page;
    } cases[] = {{Qt::Key_NumberSign, 116}, {Qt::Key_At, 115}, {Qt::Key_Exclam, 114}};
    for (const auto& c : cases) {
        QTest::keyClick(QApplication::focusWidget(), c.key,
                        Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(page->shown, c.page) << c.key;
    }
    // The digits chose sub tabs only; the main tab is still the one picked with Ctrl+2.
    EXPECT_EQ(strip()->CurrentMainTab(), 1);
    // The key preview takes the keys before the focused field sees them, so no symbol is typed
    // into it.
    EXPECT_TRUE(page->field->text().isEmpty());
}

TEST_F(NavigationTest, EveryMappedPageOpensAWindowThatNamesIt) {
    nav->ShowTabGroup(0, "Infrastructure");
    for (int id = 0; id < kPageIdCount; ++id) {
        // Ids may have gaps: one without a row gives null, and ShowPageWindow must then return
        // false.
        const PageRow* row = PageRowOf(id);
        EXPECT_EQ(nav->ShowPageWindow(id), row != nullptr) << id;
        if (!row) continue;
        auto* page = qobject_cast<PlaceholderPage*>(current());
        ASSERT_NE(page, nullptr) << id;
        // Several ids can share one window, so the page is told its id here before its text is
        // compared.
        page->PrikaziForm(id);
        EXPECT_TRUE(page->Text().contains(row->window)) << id;
        EXPECT_TRUE(page->Text().contains(QString("Page %1:").arg(id))) << id;
    }
}

}  // namespace
