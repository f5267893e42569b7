// The program: installs the real dialog back end and the font substitutions, registers the
// page windows of the subsystems and runs the main window's start-up.

#include <QApplication>

#include "core/ui/FGlavna.h"
#include "core/ui/MessageWindows.h"
#include "platform/gui/DialogBackend.h"
#include "platform/gui/Fonts.h"
#include "printing/ReportStyles.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("DadadeDeziv");
    QApplication::setOrganizationName("DadadeDeziv");
    dd::gui::installFontSubstitutions();
    dd::gui::setDialogBackend(std::make_unique<dd::gui::QtDialogBackend>());
    // Messages, questions and the progress window in the program's own message window.
    dd::core::ui::MessageWindows messageWindows;
    dd::core::FGlavna window;
    dd::core::FGlavna::StartupOptions options;
    options.version = QStringLiteral(DADA_VERSION);
    options.appFolder = QCoreApplication::applicationDirPath();
    options.initReportStyles = [] { dd::printing::InitReportStyles(); };
    // Without a usable option database the program ends at once, writing no settings.
    if (!window.Load(options)) return 1;
    window.show();
    return QApplication::exec();
}
