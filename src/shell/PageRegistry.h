#pragma once
// The windows that serve the pages, by the window name of the page map (core/PageMap.h:
// core::window). Each subsystem registers its own page windows in its registration function
// and app/Pages.cpp calls them all at start-up, so the core never includes a subsystem; a name
// with nothing registered gets a placeholder page that names the page it stands for.
//
// A subsystem may add a tab to a window that another subsystem registers (the arrangements
// add the Groups tab to the subject window FPredmeti): it registers an extension of that
// window name, which runs on every new window of the name after its factory, whichever of the
// two was registered first.

#include <QString>
#include <functional>

class QWidget;

namespace dd::shell {

class PageWindow;

using PageFactory = std::function<PageWindow*(QWidget* parent)>;
using PageExtension = std::function<void(PageWindow* window)>;

// Registers (or replaces) the factory of a window name.
void RegisterPageWindow(const QString& windowName, PageFactory factory);
// Adds the tab of pageId to every new window of the name once its factory has made it;
// registering the same page again replaces the extension.
void ExtendPageWindow(const QString& windowName, int pageId, PageExtension extension);
// Forgets a registration and its extensions (tests).
void UnregisterPageWindow(const QString& windowName);
bool IsPageWindowRegistered(const QString& windowName);
// A new window for the name: the registered one with its extensions, or a placeholder.
PageWindow* CreatePageWindow(const QString& windowName, QWidget* parent);

}  // namespace dd::shell
