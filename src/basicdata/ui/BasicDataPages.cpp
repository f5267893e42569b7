#include "basicdata/ui/BasicDataPages.h"

#include "basicdata/ui/FUcitelji.h"
#include "shell/PageRegistry.h"

namespace dd::basicdata {

void RegisterBasicDataPages() {
    core::RegisterPageWindow(QStringLiteral("FUcitelji"),
                             [](QWidget* parent) { return new FUcitelji(parent); });
}

}  // namespace dd::basicdata
