// The page registry: a tab that one subsystem adds to another subsystem's window is there
// whichever of the two registered first, once however often it registers, and a name with
// nothing registered gets a placeholder.

#include <gtest/gtest.h>

#include "shell/PageRegistry.h"
#include "shell/PlaceholderPage.h"
#include "shell/RecordPage.h"

using namespace dd::shell;

namespace {

const QString kName = QStringLiteral("RegistryTestWindow");

class RegistryPage : public RecordPage {
  public:
    using RecordPage::RecordPage;
    QStringList added;
};

void registerWindow() {
    RegisterPageWindow(kName, [](QWidget* parent) { return new RegistryPage(parent); });
}

void registerExtension(int pageId) {
    ExtendPageWindow(kName, pageId, [pageId](PageWindow* window) {
        static_cast<RegistryPage*>(window)->added << QString::number(pageId);
    });
}

TEST(PageRegistryTest, ExtensionsRunOnceOnEveryNewWindowWhateverTheOrderOfRegistration) {
    for (const bool extensionFirst : {true, false}) {
        UnregisterPageWindow(kName);
        if (extensionFirst) registerExtension(8);
        registerWindow();
        registerExtension(3);
        if (!extensionFirst) registerExtension(8);
        registerExtension(8);  // a second registration replaces the first
        QWidget parent;
        auto* window = dynamic_cast<RegistryPage*>(CreatePageWindow(kName, &parent));
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->added, QStringList({"3", "8"}));
        EXPECT_EQ(window->objectName(), kName);
    }
    UnregisterPageWindow(kName);
}

TEST(PageRegistryTest, UnregisteredNameGetsAPlaceholderWithoutTheExtensions) {
    UnregisterPageWindow(kName);
    registerWindow();
    registerExtension(8);
    UnregisterPageWindow(kName);
    QWidget parent;
    EXPECT_NE(qobject_cast<PlaceholderPage*>(CreatePageWindow(kName, &parent)), nullptr);
}

}  // namespace
