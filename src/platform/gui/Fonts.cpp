/*
 * Enters Liberation faces in Qt's application-wide substitution table, which Qt consults when a
 * requested family is not installed.
 */
#include "platform/gui/Fonts.h"

#include <QFont>

namespace dd::gui {

void installFontSubstitutions() {
    QFont::insertSubstitution("Arial", "Liberation Sans");
    QFont::insertSubstitution("Times New Roman", "Liberation Serif");
    QFont::insertSubstitution("Courier New", "Liberation Mono");
    QFont::insertSubstitution("MS Sans Serif", "Liberation Sans");
    QFont::insertSubstitution("System", "Liberation Sans");
}

}  // namespace dd::gui
