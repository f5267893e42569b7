#pragma once
// The students window: page 17, the student register (UcenciTab), with its import of
// students and the deletion of an enrolment year; page 33, the students of the units of the
// current arrangement (UcenciOddelkiTab); page 34, the students of its subjects
// (RazporedUcencevTab). No tab of the tab strip leads to its pages; the navigation shows them
// by their page ids like any other.

#include "shell/RecordPage.h"

namespace dd::controls {
class VoComndBar;
}

namespace dd::students::ui {

class RazporedUcencevTab;
class UcenciOddelkiTab;
class UcenciTab;

class FUcenci : public shell::RecordPage {
    Q_OBJECT
  public:
    explicit FUcenci(QWidget* parent = nullptr, controls::VoComndBar* bar = nullptr);

    void PrikaziForm(int pageId) override;

    UcenciTab* Register() const { return register_; }
    UcenciOddelkiTab* StudentsInUnits() const { return inUnits_; }
    RazporedUcencevTab* StudentsOfSubjects() const { return ofSubjects_; }

  protected:
    void showPage(int pageId) override;

  private:
    UcenciTab* register_;
    UcenciOddelkiTab* inUnits_;
    RazporedUcencevTab* ofSubjects_;
};

// Makes the students window reachable from the navigation; called once at start-up.
void RegisterFUcenci();

}  // namespace dd::students::ui
