#include "students/ui/FUcenci.h"

#include "shell/PageRegistry.h"
#include "students/ui/RazporedUcencevTab.h"
#include "students/ui/UcenciOddelkiTab.h"
#include "students/ui/UcenciTab.h"

namespace dd::students::ui {

FUcenci::FUcenci(QWidget* parent, controls::VoComndBar* bar)
    : RecordPage(parent, bar),
      register_(new UcenciTab(this)),
      inUnits_(new UcenciOddelkiTab(this)),
      ofSubjects_(new RazporedUcencevTab(this)) {
    setObjectName(QString::fromLatin1(kFUcenciName));
    setTabPage(kStudentRegisterPage, register_);
    setTabPage(kStudentsInUnitsPage, inUnits_);
    setTabPage(kStudentsOfSubjectsPage, ofSubjects_);
}

// The window refreshes the bar after the page is set up; the register's Delete year key
// follows the students there are, so it is set after that.
void FUcenci::PrikaziForm(int pageId) {
    RecordPage::PrikaziForm(pageId);
    if (pageId == kStudentRegisterPage) register_->ActivateDeleteYear();
}

void RegisterFUcenci() {
    shell::RegisterPageWindow(QString::fromLatin1(kFUcenciName),
                              [](QWidget* parent) { return new FUcenci(parent); });
}

}  // namespace dd::students::ui
