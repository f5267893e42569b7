// Every window the page map names is registered once the program's registration has run, so
// a misspelt or forgotten name cannot hide behind a placeholder page; and a tab that one
// subsystem adds to another's window is there whatever the order of registration.

#include <gtest/gtest.h>

#include <QSet>

#include "app/Pages.h"
#include "core/PageMap.h"
#include "shell/PageRegistry.h"
#include "shell/PageWindow.h"
#include "shell/RecordPage.h"

using namespace dd;

namespace {

// The windows whose pages are not built yet: a placeholder page stands for them. A page
// that registers its window takes its name off this list.
const QSet<QString> kNotBuiltYet = {
};

TEST(PageRegistrationTest, EveryWindowOfThePageMapIsRegistered) {
    app::RegisterPages();
    QSet<QString> named;
    for (const core::PageRow& row : core::PageRows()) named.insert(row.window);
    for (const QString& window : named) {
        if (kNotBuiltYet.contains(window))
            EXPECT_FALSE(shell::IsPageWindowRegistered(window))
                << window.toStdString() << " is registered: take it off kNotBuiltYet";
        else
            EXPECT_TRUE(shell::IsPageWindowRegistered(window))
                << window.toStdString() << " has no registered window";
    }
    for (const QString& window : kNotBuiltYet)
        EXPECT_TRUE(named.contains(window)) << window.toStdString() << " is not in the page map";
}

}  // namespace

// The arrangements add the Groups tab (page 8) to the subject window of the basic data.
TEST(PageRegistrationTest, SubjectWindowHasTheGroupsTabOfTheArrangements) {
    app::RegisterPages();
    QWidget parent;
    auto* window = qobject_cast<shell::RecordPage*>(
        shell::CreatePageWindow(core::window::kFPredmeti, &parent));
    ASSERT_NE(window, nullptr);
    EXPECT_NE(window->TabOf(core::page::kSubjectGroups), nullptr);
    EXPECT_NE(window->TabOf(core::page::kSubjects), nullptr);
}
