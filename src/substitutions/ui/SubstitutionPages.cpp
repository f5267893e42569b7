#include "substitutions/ui/SubstitutionPages.h"

#include "substitutions/ui/FOdsotnosti.h"

namespace dd::substitutions::ui {

void RegisterSubstitutionPages() {
    RegisterFOdsotnosti();
}

}  // namespace dd::substitutions::ui
