// The program: installs the real dialog back end and the font substitutions, then shows
// the main window.

#include <QApplication>
#include <QMainWindow>

#include "platform/gui/DialogBackend.h"
#include "platform/gui/Fonts.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("DadadeDeziv");
    QApplication::setOrganizationName("DadadeDeziv");
    dd::gui::installFontSubstitutions();
    dd::gui::setDialogBackend(std::make_unique<dd::gui::QtDialogBackend>());

    QMainWindow window;
    window.setWindowTitle("DadadeDeziv");
    window.resize(1033, 667);
    window.show();
    return QApplication::exec();
}
