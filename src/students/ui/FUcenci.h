#pragma once
// The students window: page 17, the student register (StudentRegisterTab), with its import of
// students and the deletion of an enrolment year; page 33, the students of the units of the
// current arrangement (StudentsInUnitsTab); page 34, the students of its subjects
// (StudentsOfSubjectsTab). No tab of the tab strip leads to its pages; the navigation shows them
// by their page ids like any other.

#include "shell/RecordPage.h"

namespace dd::controls {
class VoComndBar;
}

namespace dd::students::ui {

class StudentsOfSubjectsTab;
class StudentsInUnitsTab;
class StudentRegisterTab;

class FUcenci : public shell::RecordPage {
    Q_OBJECT
  public:
    explicit FUcenci(QWidget* parent = nullptr, controls::VoComndBar* bar = nullptr);

    void PrikaziForm(int pageId) override;

    StudentRegisterTab* Register() const { return register_; }
    StudentsInUnitsTab* StudentsInUnits() const { return inUnits_; }
    StudentsOfSubjectsTab* StudentsOfSubjects() const { return ofSubjects_; }

  protected:
    void showPage(int pageId) override;

  private:
    StudentRegisterTab* register_;
    StudentsInUnitsTab* inUnits_;
    StudentsOfSubjectsTab* ofSubjects_;
};

// Makes the students window reachable from the navigation; called once at start-up.
void RegisterStudentPages();

}  // namespace dd::students::ui
