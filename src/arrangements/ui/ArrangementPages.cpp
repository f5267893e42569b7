/*
 * Ties the window ids of the arrangement pages to functions that build them, and adds a tab to the
 * subject window. Each function captures nothing and builds its page with the parent it is handed,
 * so registering needs no page or main window to exist yet. The subject window is extended rather
 * than registered, because its own registration lies elsewhere.
 */
#include "arrangements/ui/ArrangementPages.h"

#include "arrangements/ui/FPredmetniki.h"
#include "arrangements/ui/FPredmetnikiOddelki.h"
#include "arrangements/ui/FRazporedIzbira.h"
#include "arrangements/ui/FRazporedi.h"
#include "arrangements/ui/FRazrednikiIzmene.h"
#include "arrangements/ui/SubjectGroupsTab.h"
#include "core/PageMap.h"
#include "shell/PageRegistry.h"
#include "shell/RecordPage.h"

namespace dd::arrangements {

void RegisterArrangementPages() {
    using core::window::kFPredmeti;
    shell::RegisterPageWindow(core::window::kFRazporedIzbira,
                              [](QWidget* parent) { return new FRazporedIzbira(parent); });
    shell::RegisterPageWindow(core::window::kFPredmetniki,
                              [](QWidget* parent) { return new FPredmetniki(parent); });
    shell::RegisterPageWindow(core::window::kFPredmetnikiOddelki,
                              [](QWidget* parent) { return new FPredmetnikiOddelki(parent); });
    shell::RegisterPageWindow(core::window::kFRazporedi,
                              [](QWidget* parent) { return new FRazporedi(parent); });
    shell::RegisterPageWindow(core::window::kFRazrednikiIzmene,
                              [](QWidget* parent) { return new FRazrednikiIzmene(parent); });
    // The subject window belongs to the basic data, its Groups tab to the arrangements.
    shell::ExtendPageWindow(kFPredmeti, core::page::kSubjectGroups, [](shell::PageWindow* window) {
        // The cast gives null for a window that is not a RecordPage, and the tab is then left out
        // without an error.
        if (auto* subjects = qobject_cast<shell::RecordPage*>(window))
            subjects->setTabPage(core::page::kSubjectGroups, new SubjectGroupsTab(subjects));
    });
}

}  // namespace dd::arrangements
