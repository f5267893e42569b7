#include "substitutions/ui/SubstitutionPages.h"

#include "substitutions/ui/FOdsotnosti.h"
#include "substitutions/ui/FSestavljanjeSuplenc.h"

namespace dd::substitutions::ui {

void RegisterSubstitutionPages() {
    RegisterFOdsotnosti();
    RegisterFSestavljanjeSuplenc();
}

}  // namespace dd::substitutions::ui
