#pragma once
// The windows that serve the pages, by the window name of the page map. Each subsystem
// registers its own page windows and the program wires them at start-up, so the core never
// includes a subsystem; a name with nothing registered gets a placeholder page that names
// the page it stands for.

#include <QString>
#include <functional>

class QWidget;

namespace dd::shell {

class PageWindow;

using PageFactory = std::function<PageWindow*(QWidget* parent)>;

// Registers (or replaces) the factory of a window name.
void RegisterPageWindow(const QString& windowName, PageFactory factory);
// Forgets a registration (tests).
void UnregisterPageWindow(const QString& windowName);
bool IsPageWindowRegistered(const QString& windowName);
// A new window for the name: the registered one or a placeholder.
PageWindow* CreatePageWindow(const QString& windowName, QWidget* parent);

}  // namespace dd::shell
