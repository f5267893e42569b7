#include "arrangements/ui/ArrangementPages.h"

#include "arrangements/ui/FPredmetniki.h"
#include "arrangements/ui/FPredmetnikiOddelki.h"
#include "arrangements/ui/FRazporedi.h"
#include "arrangements/ui/FRazporedIzbira.h"
#include "arrangements/ui/FRazrednikiIzmene.h"
#include "arrangements/ui/SkupineTab.h"
#include "basicdata/ui/FPredmeti.h"
#include "shell/PageRegistry.h"

namespace dd::arrangements {

void RegisterArrangementPages() {
    shell::RegisterPageWindow(QStringLiteral("FRazporedIzbira"),
                              [](QWidget* parent) { return new FRazporedIzbira(parent); });
    shell::RegisterPageWindow(QStringLiteral("FPredmetniki"),
                              [](QWidget* parent) { return new FPredmetniki(parent); });
    shell::RegisterPageWindow(QStringLiteral("FPredmetnikiOddelki"),
                              [](QWidget* parent) { return new FPredmetnikiOddelki(parent); });
    shell::RegisterPageWindow(QStringLiteral("FRazporedi"),
                              [](QWidget* parent) { return new FRazporedi(parent); });
    shell::RegisterPageWindow(QStringLiteral("FRazrednikiIzmene"),
                              [](QWidget* parent) { return new FRazrednikiIzmene(parent); });
    // The subject window belongs to the basic data, its Groups tab to the arrangements: the
    // window registered there is registered again here with that tab added.
    shell::RegisterPageWindow(QStringLiteral("FPredmeti"), [](QWidget* parent) {
        auto* window = new basicdata::FPredmeti(parent);
        window->setTabPage(basicdata::kSubjectGroupsPage, new SkupineTab(window));
        return window;
    });
}

}  // namespace dd::arrangements
