// The main of every test executable: one QApplication on the offscreen platform, the
// locale pinned to English (United States) so that weekday names, dates and decimal
// separators do not depend on the machine.

#include <QApplication>
#include <QLocale>
#include <gtest/gtest.h>

#include "platform/gui/Fonts.h"

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen"
                                                                     : qgetenv("QT_QPA_PLATFORM"));
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    dd::gui::installFontSubstitutions();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
