/*
 * Keeps two maps keyed by window name, one of factories and one of extensions by page id, and
 * builds windows from them. Both are looked up at each creation, so a later registration changes
 * the next window and not those already open.
 */
#include "shell/PageRegistry.h"

#include <map>

#include "shell/PlaceholderPage.h"

namespace dd::shell {
namespace {
// Built on the first call, so a registration that runs during static initialisation still finds a
// map.
std::map<QString, PageFactory>& factories() {
    static std::map<QString, PageFactory> registered;
    return registered;
}
std::map<QString, std::map<int, PageExtension>>& extensions() {
    static std::map<QString, std::map<int, PageExtension>> registered;
    return registered;
}
}  // namespace

void RegisterPageWindow(const QString& windowName, PageFactory factory) {
    factories()[windowName] = std::move(factory);
}

void ExtendPageWindow(const QString& windowName, int pageId, PageExtension extension) {
    extensions()[windowName][pageId] = std::move(extension);
}

void UnregisterPageWindow(const QString& windowName) {
    factories().erase(windowName);
    extensions().erase(windowName);
}

bool IsPageWindowRegistered(const QString& windowName) {
    return factories().count(windowName) > 0;
}

PageWindow* CreatePageWindow(const QString& windowName, QWidget* parent) {
    auto found = factories().find(windowName);
    PageWindow* window = nullptr;
    // An empty factory, or one that returns null, ends in the placeholder, which gets no
    // extensions.
    if (found != factories().end() && found->second) window = found->second(parent);
    if (!window) {
        window = new PlaceholderPage(windowName, parent);
    } else if (auto added = extensions().find(windowName); added != extensions().end()) {
        // Runs in ascending page id, whatever the order of registration.
        for (const auto& [pageId, extend] : added->second) extend(window);
    }
    window->setObjectName(windowName);
    return window;
}

}  // namespace dd::shell
