// Check box, option button and list box: clicks with their validation, values set by code,
// option groups, and the sorted list of a recordset column.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include "controls/VoCheckBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoListBox.h"
#include "controls/VoOption.h"
#include "controls/VoOptionLocked.h"
#include "core/MBaza.h"
#include "platform/db/Recordset.h"
#include "support/ProjectFixture.h"

using namespace dd;
using namespace dd::controls;

namespace {

// Each test places controls in one shown window and clicks them with the mouse, or sets their
// values by code, then compares the value, the inner Qt buttons and the signals raised. The
// command bar is registered for the length of a test so that the change mark set by an accepted
// click can be read from it. Controls are unlocked before they are clicked, because they start
// locked.
class CheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window.resize(400, 300);
        controls::SetCommandBar(&bar);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    // The bar is a member and is destroyed before the window, along with any controls the window
    // owns. Unregistering it here keeps the global pointer from outliving it.
    void TearDown() override { controls::SetCommandBar(nullptr); }
    // The click lands near the left edge, on the indicator. Qt's check boxes and radio buttons
    // react only on the indicator and label, so the middle of a wide control could miss.
    void click(QAbstractButton* button) {
        button->setFocus();
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(8, button->height() / 2));
    }

    QWidget window;
    VoComndBar bar;
};

TEST_F(CheckTest, CancelledValidationSpringsBackWithoutClick) {
    VoCheckBox box(&window);
    box.setGeometry(10, 10, 150, 20);
    box.setLocked(false);
    box.show();
    bool refuse = true;
    // The flag is captured by reference, so changing it later switches the same handler from
    // refusing to accepting.
    QObject::connect(&box, &VoCheckBox::Validating, [&](bool& cancel) { cancel = refuse; });
    QSignalSpy clicks(&box, &VoCheckBox::Click);
    // Both starting values are tried, since the inner button has already flipped when the refusal
    // comes and must be set back either way. The loop ends with value 1, so the accepted click
    // below gives 0.
    for (int start : {0, 1}) {
        box.setValue(start);
        click(box.check());
        EXPECT_EQ(box.Value(), start);
        EXPECT_EQ(box.check1()->isChecked(), start == 1);
    }
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_FALSE(bar.DataChanged());

    refuse = false;
    click(box.check());
    EXPECT_EQ(box.Value(), 0);
    EXPECT_FALSE(box.check1()->isChecked());
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_TRUE(bar.DataChanged());
}

TEST_F(CheckTest, ValueByCodeAndTheLockedLook) {
    VoCheckBox box(&window);
    QSignalSpy clicks(&box, &VoCheckBox::Click), validations(&box, &VoCheckBox::Validating);
    box.setValue(1);
    EXPECT_TRUE(box.check()->isChecked());
    EXPECT_TRUE(box.check1()->isChecked());
    EXPECT_EQ(clicks.count() + validations.count(), 0);

    box.setCaption("Turn");
    // The shown text carries a leading space that Caption() leaves out.
    EXPECT_EQ(box.check()->text(), " Turn");
    EXPECT_EQ(box.Caption(), "Turn");

    EXPECT_TRUE(box.Locked()) << "locked until the editing state unlocks it";
    // Qt paints later children over earlier ones, so the position in children() tells which of the
    // two boxes lies in front.
    const auto order = box.children();
    EXPECT_GT(order.indexOf(box.check1()), order.indexOf(box.check())) << "greyed box in front";
    EXPECT_EQ(box.check()->palette().color(QPalette::Disabled, QPalette::WindowText),
              box.check()->palette().color(QPalette::Active, QPalette::WindowText));
    box.setLocked(false);
    const auto unlocked = box.children();
    EXPECT_GT(unlocked.indexOf(box.check()), unlocked.indexOf(box.check1()));
}

// The three options share a parent and an object name and differ in their array index; choosing
// one clears the others.
TEST_F(CheckTest, OptionsOfOneArraySelectOneAtATime) {
    std::vector<VoOption*> options;
    for (int i = 0; i < 3; ++i) {
        auto* o = new VoOption(&window);
        o->setObjectName("Turn");
        o->setArrayIndex(i);
        o->setGeometry(10, 10 + 25 * i, 120, 20);
        o->setLocked(false);
        o->show();
        options.push_back(o);
    }
    options[0]->setValue(true);
    QSignalSpy clicks(options[1], &VoOption::Click);
    for (int round = 0; round < 2; ++round) {
        click(options[1]->optionB());
        EXPECT_FALSE(options[0]->Value());
        EXPECT_TRUE(options[1]->Value());
        EXPECT_FALSE(options[2]->Value());
    }
    EXPECT_EQ(clicks.count(), 2) << "clicking the selected one still raises Click";
    EXPECT_TRUE(bar.DataChanged());

    VoOption single(&window);
    single.setLocked(false);
    single.show();
    // An option without companions works as a switch: the second click turns it off again, unlike
    // the selected option of a group.
    for (bool expected : {true, false}) {
        click(single.optionB());
        EXPECT_EQ(single.Value(), expected);
    }
    // Loading a selected state twice keeps it selected.
    QSignalSpy singleClicks(&single, &VoOption::Click);
    for (int round = 0; round < 2; ++round) {
        single.setValue(true);
        EXPECT_TRUE(single.Value()) << round;
    }
    EXPECT_EQ(singleClicks.count(), 0);
    bool cancel = true;
    single.Validate(cancel);
    EXPECT_TRUE(cancel) << "an option never changes cancel";
    single.setLocked(true);
    EXPECT_FALSE(single.optionB1()->optionButton()->isEnabled());
}

TEST_F(CheckTest, ListBoxListsAColumnInAlphabeticalOrder) {
    test::ProjectFixture project;
    // The rooms go in unsorted and the query orders by ID, so the alphabetical order must come
    // from the list box.
    for (const char* room : {"Lab", "Atelier", "Gym"})
        project.insert("PROSTORI", {{"OZNAKA", room}, {"IME", room}});
    db::Recordset rs, none;
    core::OpenRecordset(rs, "SELECT OZNAKA FROM PROSTORI ORDER BY ID");
    core::OpenRecordset(none, "SELECT OZNAKA FROM PROSTORI WHERE ID < 0");
    VoListBox list(&window);
    list.setCaption("Rooms");
    list.setListField("OZNAKA");
    list.setRowSource(&none);
    EXPECT_TRUE(list.items().isEmpty());
    // An empty list takes no focus; it can take it again once a source with rows is set.
    EXPECT_EQ(list.list()->focusPolicy(), Qt::NoFocus);
    list.setRowSource(&rs);
    EXPECT_EQ(list.items(), QStringList({"Atelier", "Gym", "Lab"}));
    EXPECT_NE(list.list()->focusPolicy(), Qt::NoFocus);
    bool cancel = true;
    list.Validate(cancel);
    EXPECT_FALSE(cancel);

    list.setLocked(true);
    list.setGeometry(10, 10, 150, 150);
    list.show();
    list.list()->setCurrentRow(0);
    // Item views receive mouse events on their viewport, and the item's rectangle is in viewport
    // coordinates. The press on a locked list must also clear the row selected by code just
    // before.
    QTest::mousePress(list.list()->viewport(), Qt::LeftButton, {},
                      list.list()->visualItemRect(list.list()->item(1)).center());
    EXPECT_TRUE(list.list()->selectedItems().isEmpty());
}

}  // namespace
