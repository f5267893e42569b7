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
    shell::RegisterPageWindow(QStringLiteral("FInfrastruktura"),
                              [](QWidget* parent) { return new FInfrastruktura(parent); });
    shell::RegisterPageWindow(QStringLiteral("FUcitelji"),
                              [](QWidget* parent) { return new FUcitelji(parent); });
    shell::RegisterPageWindow(QString::fromLatin1(kFPrepovediName),
                              [](QWidget* parent) { return new FPrepovedi(parent); });
    shell::RegisterPageWindow(QStringLiteral("FNastavitve"),
                              [](QWidget* parent) { return new FNastavitve(parent); });
    shell::RegisterPageWindow(QStringLiteral("FOddelki"),
                              [](QWidget* parent) { return new FOddelki(parent); });
    shell::RegisterPageWindow(QStringLiteral("FPredmeti"),
                              [](QWidget* parent) { return new FPredmeti(parent); });
    shell::RegisterPageWindow(QStringLiteral("FStavbe"),
                              [](QWidget* parent) { return new FStavbe(parent); });
    shell::RegisterPageWindow(QStringLiteral("FProstori"),
                              [](QWidget* parent) { return new FProstori(parent); });
}

}  // namespace dd::basicdata
