// The Periods page of the time-structure window, driven from the keyboard: the sixteen
// periods in order with only Edit, Undo and Save, the label and name checks, the label in
// upper case and copied into an empty name, repeated labels, and a failed save reported as it
// is.

#include <gtest/gtest.h>

#include "basicdata/ui/FNastavitve.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoText.h"
#include "core/PageMap.h"
#include "support/PageDriver.h"
#include "support/SeededProject.h"

using namespace dd;
using basicdata::FNastavitve;
using controls::VoComndBar;

namespace {

class FNastavitveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        core::ClearTabLoaded();
        // A row past the day's sixteen periods, which the page must neither show nor change.
        project.insert("URE", {{"URA", 16}, {"OZNAKA", "X"}, {"IME", "Extra"}});
        page = driver.place(new FNastavitve);
        driver.show(basicdata::kPeriodsPage);
    }
    void TearDown() override { core::ClearTabLoaded(); }

    basicdata::UreTab* tab() { return page->Periods(); }
    controls::VoText* label() { return tab()->UreOznakaE(); }
    controls::VoText* name() { return tab()->UreImeE(); }
    int period() { return tab()->Records().value("URA").toInt(); }

    test::SeededProject project;
    test::PageDriver driver;
    FNastavitve* page = nullptr;
};

TEST_F(FNastavitveTest, ShowsTheSixteenPeriodsInOrderAndOnlyEdits) {
    EXPECT_EQ(tab()->Grid()->Caption(), "Periods");
    EXPECT_EQ(tab()->Records().recordCount(), 16);
    EXPECT_EQ(period(), 0);
    driver.key(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(period(), 15);
    // New and Delete are no keys of this page.
    driver.key(Qt::Key_F6);
    EXPECT_EQ(driver.state(), VoComndBar::kBrowse);
    driver.key(Qt::Key_F9);
    EXPECT_TRUE(driver.messages().isEmpty());
    EXPECT_EQ(project.count("URE"), 17);
}

TEST_F(FNastavitveTest, BothTextsAreCheckedAndTheLabelIsStoredInUpperCase) {
    driver.key(Qt::Key_PageDown);
    ASSERT_EQ(period(), 1);
    driver.key(Qt::Key_F5);
    driver.type(name(), "");
    driver.type(label(), "1st");
    EXPECT_EQ(label()->Text(), "1ST");
    // Leaving the label with an empty name copies it.
    driver.key(Qt::Key_Tab);
    EXPECT_EQ(name()->Text(), "1ST");
    driver.type(name(), "   ");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(driver.status(), "Name should not be empty.");
    EXPECT_EQ(driver.state(), VoComndBar::kEdit);
    driver.type(label(), "");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(driver.status(), "Label should not be empty.");
    EXPECT_EQ(project.count("URE", "URA = 1 AND OZNAKA = '1'"), 1);

    // Period 0's label again: labels may repeat.
    driver.type(label(), "0");
    driver.type(name(), "First period");
    driver.key(Qt::Key_F12);
    EXPECT_EQ(driver.state(), VoComndBar::kEdit);
    EXPECT_EQ(project.count("URE", "OZNAKA = '0'"), 2);
    EXPECT_EQ(project.count("URE", "URA = 1 AND IME = 'First period'"), 1);
    // The saved period stays current although period 0 has the same label.
    EXPECT_EQ(period(), 1);
    EXPECT_EQ(tab()->Editor()->Caption(), "Period:  0 - First period");
    driver.grab("periods-edit");
    EXPECT_EQ(project.count("URE", "URA = 16 AND OZNAKA = 'X'"), 1);
}

TEST_F(FNastavitveTest, AFailedSaveIsReportedAndKeepsTheEdit) {
    project.db().execute(
        "CREATE TRIGGER BROKEN BEFORE UPDATE ON URE BEGIN SELECT RAISE(ABORT, 'no'); END");
    driver.key(Qt::Key_F5);
    driver.type(label(), "z");
    driver.key(Qt::Key_F12);
    ASSERT_EQ(driver.messages().size(), 1);
    EXPECT_TRUE(driver.messages().last().contains("Internal error of DadadeDeziv."));
    EXPECT_NE(driver.status(), "This label is already used.");
    EXPECT_EQ(driver.state(), VoComndBar::kEdit);
    EXPECT_EQ(label()->Text(), "Z");
    EXPECT_EQ(project.count("URE", "OZNAKA = 'Z'"), 0);
}

}  // namespace
