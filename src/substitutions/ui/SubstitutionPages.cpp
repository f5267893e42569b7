/*
 * Puts the two page registrations behind one call, the absences page before the planner page.
 */
#include "substitutions/ui/SubstitutionPages.h"

#include "substitutions/ui/FOdsotnosti.h"
#include "substitutions/ui/FSestavljanjeSuplenc.h"

namespace dd::substitutions::ui {

void RegisterSubstitutionPages() {
    RegisterAbsencesPage();
    RegisterSubstitutionPlannerPage();
}

}  // namespace dd::substitutions::ui
