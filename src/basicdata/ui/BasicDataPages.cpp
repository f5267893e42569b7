#include "basicdata/ui/BasicDataPages.h"

#include "basicdata/ui/FInfrastruktura.h"
#include "basicdata/ui/FNastavitve.h"
#include "basicdata/ui/FOddelki.h"
#include "basicdata/ui/FPredmeti.h"
#include "basicdata/ui/FPrepovedi.h"
#include "basicdata/ui/FProstori.h"
#include "basicdata/ui/FStavbe.h"
#include "basicdata/ui/FUcitelji.h"
#include "shell/PageRegistry.h"

namespace dd::basicdata {

void RegisterBasicDataPages() {
    core::RegisterPageWindow(QStringLiteral("FInfrastruktura"),
                             [](QWidget* parent) { return new FInfrastruktura(parent); });
    core::RegisterPageWindow(QStringLiteral("FUcitelji"),
                             [](QWidget* parent) { return new FUcitelji(parent); });
    core::RegisterPageWindow(QString::fromLatin1(kFPrepovediName),
                             [](QWidget* parent) { return new FPrepovedi(parent); });
    core::RegisterPageWindow(QStringLiteral("FNastavitve"),
                             [](QWidget* parent) { return new FNastavitve(parent); });
    core::RegisterPageWindow(QStringLiteral("FOddelki"),
                             [](QWidget* parent) { return new FOddelki(parent); });
    core::RegisterPageWindow(QStringLiteral("FPredmeti"),
                             [](QWidget* parent) { return new FPredmeti(parent); });
    core::RegisterPageWindow(QStringLiteral("FStavbe"),
                             [](QWidget* parent) { return new FStavbe(parent); });
    core::RegisterPageWindow(QStringLiteral("FProstori"),
                             [](QWidget* parent) { return new FProstori(parent); });
}

}  // namespace dd::basicdata
