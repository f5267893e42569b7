// The tool page base on a small page of two fields and a key button: the nested busy state
// and a failing step that ends it, the order in which keys reach the page (Enter moving on,
// the page's key buttons, its own keys, the shared bar), and nothing while busy.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <stdexcept>

#include "controls/VoFrame.h"
#include "controls/VoTipka.h"
#include "core/CommandIds.h"
#include "core/MGlavni.h"
#include "platform/gui/MSistFun.h"
#include "shell/ToolPage.h"
#include "support/PageDriver.h"
#include "support/ProjectFixture.h"

namespace dd::shell {
namespace {

constexpr int kF2 = gui::kVkF1 + 1;
constexpr int kF9 = gui::kVkF1 + 8;

// Records what reaches each stage of the key handling: clicks for the key button, ownKeys for the
// page and barTypes for the bar. The frame must stay declared before the fields and the button,
// since members are initialised in that order and those three take it as their parent.
class SmallTool : public ToolPage {
  public:
    explicit SmallTool(Keys keys)
        : ToolPage(nullptr, keys),
          frame(new controls::VoFrame(this)),
          first(new QLineEdit(frame)),
          second(new QLineEdit(frame)),
          button(new controls::VoTipka(frame)) {
        frame->setGeometry(0, 0, 400, 200);
        first->setGeometry(10, 10, 100, 20);
        second->setGeometry(10, 40, 100, 20);
        button->setGeometry(10, 70, 100, 30);
        // The command gives the button its key; the tests click it with F9.
        button->SetNormalButton(core::ToInt(core::CommandId::DeleteSelected));
        QObject::connect(button, &controls::VoTipka::Click, button, [this](bool&) { ++clicks; });
    }

    using ToolPage::step;

    controls::VoFrame* frame;
    QLineEdit* first;
    QLineEdit* second;
    controls::VoTipka* button;
    int clicks = 0;
    std::vector<int> barTypes;
    std::vector<int> ownKeys;
    std::vector<int> released;
    bool busyOnShow = false;

  protected:
    void showPage(int) override {
        // The bar gets a single command, so Insert is the key the tests use to reach it.
        attachBar(frame, {core::CommandId::AddNewIns});
        // Left on: showing the page ends it.
        PokaziDaDelam(true);
        busyOnShow = core::Busy();
        show();
        first->setFocus();
    }
    void barKey(int type, bool&) override { barTypes.push_back(type); }
    std::vector<controls::VoTipka*> keyButtons() const override { return {button}; }
    // Claims F2 alone. For other keys it returns false after recording them, which leaves them to
    // the bar.
    bool keyDown(int keyCode, int, const QKeyEvent&) override {
        ownKeys.push_back(keyCode);
        return keyCode == kF2;
    }
    void keyUp(int keyCode, int, const QKeyEvent&) override { released.push_back(keyCode); }
};

class ToolPageTest : public ::testing::Test {
  protected:
    // The page is built without a parent and handed to the driver, which then shows it, so a test
    // receives it already visible with the focus on the first field.
    SmallTool* place(ToolPage::Keys keys) {
        auto* page = driver.place(new SmallTool(keys));
        driver.show(1);
        return page;
    }

    test::ProjectFixture project;
    // Declared after the project, so it is destroyed first, while the project still exists.
    test::PageDriver driver;
};

TEST_F(ToolPageTest, ShowingEndsTheBusyStateAndStepsNest) {
    SmallTool* page = place({.bar = true, .enterMovesOn = false});
    EXPECT_TRUE(page->busyOnShow);
    EXPECT_FALSE(core::Busy());
    EXPECT_EQ(page->BusyDepth(), 0);

    // The depth runs 1, 2, 1, 0, and the extra call leaves it at 0. A negative depth would swallow
    // the next call that switches the busy state on.
    page->PokaziDaDelam(true);
    page->PokaziDaDelam(true);
    page->PokaziDaDelam(false);
    EXPECT_TRUE(core::Busy()) << "one level is still on";
    page->PokaziDaDelam(false);
    EXPECT_FALSE(core::Busy());
    page->PokaziDaDelam(false);
    EXPECT_EQ(page->BusyDepth(), 0) << "an extra level off does not go below 0";

    bool busyInside = false;
    // The inner step must not end the busy state of the outer one; both return true because
    // neither threw.
    EXPECT_TRUE(page->step([&] { EXPECT_TRUE(page->step([&] { busyInside = core::Busy(); })); }));
    EXPECT_TRUE(busyInside);
    EXPECT_FALSE(core::Busy());
}

TEST_F(ToolPageTest, AFailingStepIsReportedAndEndsTheBusyStateOfTheStepsAroundIt) {
    SmallTool* page = place({.bar = true, .enterMovesOn = false});
    // Both start with the value opposite to the expected one, so a step whose body never ran would
    // fail the test.
    bool busyAfterFailure = true;
    bool inner = true;
    const bool outer = page->step([&] {
        // The inner step catches the exception, reports it and returns false. It drops the depth
        // to 0 although the outer step is still running; that one goes on to its end and returns
        // true, since nothing was thrown out of its own body.
        inner = page->step([] { throw std::runtime_error("disk full"); });
        busyAfterFailure = core::Busy();
    });
    EXPECT_TRUE(outer);
    EXPECT_FALSE(inner);
    EXPECT_FALSE(busyAfterFailure);
    EXPECT_FALSE(core::Busy());
    EXPECT_EQ(page->BusyDepth(), 0);
    // One failure gives one message; the outer step does not report it again.
    ASSERT_EQ(driver.messages().size(), 1);
    EXPECT_TRUE(driver.messages().first().contains("disk full"));
}

TEST_F(ToolPageTest, KeysReachEnterTheKeyButtonsThePageAndTheBarInThatOrder) {
    SmallTool* page = place({.bar = true, .enterMovesOn = true});
    ASSERT_EQ(QApplication::focusWidget(), page->first);

    driver.key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), page->second) << "Enter moves to the next control";
    page->ownKeys.clear();  // the Tab it sent on

    driver.key(Qt::Key_F9);
    EXPECT_EQ(page->clicks, 1) << "the button's key clicks it";
    page->button->setEnabled(false);
    driver.key(Qt::Key_F9);
    EXPECT_EQ(page->clicks, 1) << "a disabled button answers no key";

    driver.key(Qt::Key_F2);
    // The first F9 was used up by the button and is missing here. The second one passed the
    // disabled button and reached the page, followed by F2.
    EXPECT_EQ(page->ownKeys, (std::vector<int>{kF9, kF2}));
    EXPECT_TRUE(page->barTypes.empty());
    driver.key(Qt::Key_Insert);
    EXPECT_EQ(page->barTypes.size(), 1u) << "a key the page leaves goes to the bar";
    EXPECT_FALSE(page->released.empty());

    // The busy pointer drops no key that reaches the page.
    core::SetBusy(true);
    page->ownKeys.clear();
    driver.key(Qt::Key_F2);
    driver.key(Qt::Key_Insert);
    // The busy state is global, so it is switched off before the checks, where a failure could
    // otherwise leave it on for later tests.
    core::SetBusy(false);
    EXPECT_EQ(page->ownKeys.front(), kF2);
    // The count goes on from the first Insert, so 2 means that this one arrived too.
    EXPECT_EQ(page->barTypes.size(), 2u) << "the page leaves Insert to the bar";
}

TEST_F(ToolPageTest, WithoutTheBarsKeysEnterStaysWithTheControlAndTheBarHearsNothing) {
    // showPage still attaches the bar; only the page's forwarding of keys to it is off.
    SmallTool* page = place({.bar = false, .enterMovesOn = false});
    driver.key(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), page->first);
    driver.key(Qt::Key_Insert);
    EXPECT_TRUE(page->barTypes.empty());
    // The two are Enter and Insert: Enter is not turned into a move and so shows up among the
    // page's own keys.
    EXPECT_EQ(page->ownKeys.size(), 2u) << "the page sees the keys itself";
}

}  // namespace
}  // namespace dd::shell
