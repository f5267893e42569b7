// The main of every test executable: one QApplication on the offscreen platform, the
// locale pinned to English (United States) so that weekday names, dates and decimal
// separators do not depend on the machine.
//
// Each test process lives in a home of its own, made before the application and removed with
// everything in it when the process ends: HOME (an empty Documents folder in it), the XDG
// folders (settings, data, cache, runtime: what Qt, its file dialog and a window manager
// keep between runs) and the temporary folder. So no test writes into the user's folders,
// proposes a file there or finds one a run before it left, and test processes run side by
// side without sharing any of them.

#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/gui/Fonts.h"

namespace {

void PointInto(const char* variable, const QString& folder) {
    QDir().mkpath(folder);
    qputenv(variable, QFile::encodeName(folder));
}

void LiveIn(const QString& home) {
    // The key to an X display of the user's own stays where it was.
    if (qEnvironmentVariableIsEmpty("XAUTHORITY") && !qEnvironmentVariableIsEmpty("HOME"))
        qputenv("XAUTHORITY", qgetenv("HOME") + "/.Xauthority");
    PointInto("HOME", home);
    QDir().mkpath(home + "/Documents");
    PointInto("XDG_CONFIG_HOME", home + "/.config");
    PointInto("XDG_DATA_HOME", home + "/.local/share");
    PointInto("XDG_STATE_HOME", home + "/.local/state");
    PointInto("XDG_CACHE_HOME", home + "/.cache");
    PointInto("XDG_RUNTIME_DIR", home + "/.run");
    QFile::setPermissions(home + "/.run", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    PointInto("TMPDIR", home + "/tmp");
    // Another user (a neighbour of the tests on shared folders) passes through to the folders
    // a test opens to him, as through the system's temporary folder, but lists none.
    const auto passable = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                          QFile::ExeGroup | QFile::ExeOther;
    QFile::setPermissions(home, passable);
    QFile::setPermissions(home + "/tmp", passable);
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir home(QDir::tempPath() + "/dada-test-home-XXXXXX");
    if (!home.isValid()) {
        fprintf(stderr, "no home of the test's own: %s\n", qPrintable(home.errorString()));
        return 1;
    }
    LiveIn(home.path());
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    dd::gui::installFontSubstitutions();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
