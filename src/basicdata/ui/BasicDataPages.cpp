/*
 * Registers a factory with the shell for each basic-data window, under the window's name constant.
 * Nothing is built at registration: each lambda creates its window, with the parent it is handed,
 * only when it is called.
 */
#include "basicdata/ui/BasicDataPages.h"

#include "basicdata/ui/FInfrastruktura.h"
#include "basicdata/ui/FNastavitve.h"
#include "basicdata/ui/FOddelki.h"
#include "basicdata/ui/FPredmeti.h"
#include "basicdata/ui/FPrepovedi.h"
#include "basicdata/ui/FProstori.h"
#include "basicdata/ui/FStavbe.h"
#include "basicdata/ui/FUcitelji.h"
#include "core/PageMap.h"
#include "shell/PageRegistry.h"

namespace dd::basicdata {

void RegisterBasicDataPages() {
    // The key is the same constant that FInfrastruktura sets as its object name, so the two change
    // together. Only the parent is passed on, which leaves the window's bar argument at its null
    // default. The lambdas capture nothing and so depend on no object's lifetime.
    shell::RegisterPageWindow(core::window::kFInfrastruktura,
                              [](QWidget* parent) { return new FInfrastruktura(parent); });
    shell::RegisterPageWindow(core::window::kFUcitelji,
                              [](QWidget* parent) { return new FUcitelji(parent); });
    shell::RegisterPageWindow(core::window::kFPrepovedi,
                              [](QWidget* parent) { return new FPrepovedi(parent); });
    shell::RegisterPageWindow(core::window::kFNastavitve,
                              [](QWidget* parent) { return new FNastavitve(parent); });
    shell::RegisterPageWindow(core::window::kFOddelki,
                              [](QWidget* parent) { return new FOddelki(parent); });
    shell::RegisterPageWindow(core::window::kFPredmeti,
                              [](QWidget* parent) { return new FPredmeti(parent); });
    shell::RegisterPageWindow(core::window::kFStavbe,
                              [](QWidget* parent) { return new FStavbe(parent); });
    shell::RegisterPageWindow(core::window::kFProstori,
                              [](QWidget* parent) { return new FProstori(parent); });
}

}  // namespace dd::basicdata
