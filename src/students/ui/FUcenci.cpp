#include "students/ui/FUcenci.h"

#include "core/PageMap.h"
#include "shell/PageRegistry.h"
#include "students/ui/StudentsOfSubjectsTab.h"
#include "students/ui/StudentsInUnitsTab.h"
#include "students/ui/StudentRegisterTab.h"

namespace dd::students::ui {

FUcenci::FUcenci(QWidget* parent, controls::VoComndBar* bar)
    : RecordPage(parent, bar),
      register_(new StudentRegisterTab(this)),
      inUnits_(new StudentsInUnitsTab(this)),
      ofSubjects_(new StudentsOfSubjectsTab(this)) {
    setObjectName(core::window::kFUcenci);
    setTabPage(core::page::kStudentRegister, register_);
}

// The register is a record tab; the two mover pages stand on the master-detail base.
void FUcenci::showPage(int pageId) {
    if (pageId == core::page::kStudentsInUnits)
        inUnits_->ShowTab(pageId);
    else if (pageId == core::page::kStudentsOfSubjects)
        ofSubjects_->ShowTab(pageId);
    else
        RecordPage::showPage(pageId);
}

// The window refreshes the bar after the page is set up; the register's Delete year key
// follows the students there are, so it is set after that.
void FUcenci::PrikaziForm(int pageId) {
    RecordPage::PrikaziForm(pageId);
    if (pageId == core::page::kStudentRegister) register_->ActivateDeleteYear();
}

void RegisterStudentPages() {
    shell::RegisterPageWindow(core::window::kFUcenci,
                              [](QWidget* parent) { return new FUcenci(parent); });
}

}  // namespace dd::students::ui
