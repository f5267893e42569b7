// The program: installs the real dialog back end, the font substitutions and the message
// windows, registers every page window (app/Pages.h), then runs the main window's start-up;
// a page without a registered window is shown by a placeholder.

#include <QApplication>

#include "app/Pages.h"
#include "core/InputRule.h"
#include "platform/gui/DialogBackend.h"
#include "platform/gui/Fonts.h"
#include "platform/gui/WindowSystemEvents.h"
#include "printing/ReportStyles.h"
#include "printing/ui/ReportPrinter.h"
#include "shell/FGlavna.h"
#include "shell/MessageWindows.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("DadadeDeziv");
    QApplication::setOrganizationName("DadadeDeziv");
    dd::gui::installFontSubstitutions();
    // Keys typed ahead of a dialog wait for it, also at the window system's level.
    dd::gui::InstallWindowSystemInput(dd::core::HoldWindowSystemInput);
    auto backend = std::make_unique<dd::gui::QtDialogBackend>();
    dd::gui::QtDialogBackend* dialogs = backend.get();
    dd::gui::setDialogBackend(std::move(backend));
    // Messages, questions and the progress window in the program's own message window.
    dd::shell::ui::MessageWindows messageWindows;
    dd::app::RegisterPages();
    dd::shell::FGlavna window;
    dialogs->setParentWindow(&window);
    dd::shell::FGlavna::StartupOptions options;
    options.version = QStringLiteral(DADA_VERSION);
    options.appFolder = QCoreApplication::applicationDirPath();
    // The report engine's styles, and the printer it lays out on, before any page can print.
    options.initReportStyles = [] {
        dd::printing::InitReportStyles();
        dd::printing::InstallReportPrinter();
    };
    // Without a usable option database the program ends at once, writing no settings.
    if (!window.Load(options)) return 1;
    window.show();
    return QApplication::exec();
}
