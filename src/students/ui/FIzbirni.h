#pragma once
// The electives window: one window for the elective pages 35 to 43 (elective sets, their
// subjects and units, selections, automatic assignment, assignment per subject and per
// student, elective groups). No tab leads to them; the navigation shows them by page id.
// Each page is a frame of its own, hidden with the others whenever a page is shown; a page
// not built yet shows an empty frame with a bare command bar.
//
// Keys: the window previews every key through the shared key handling (RecordPage), with
// two rules of its own: Enter on the automatic-assignment page moves on like Tab and never
// reaches the bar, and a pending "no teacher" warning of the subjects page is shown again,
// emphasised, after the next key has been handled. The wheel acts as PgUp and PgDn.
// The option "Use teachers assigned to subjects" of page 39 shows the setting of pl.INI on
// every page shown.

#include "shell/RecordPage.h"

namespace dd::controls {
class VoComndBar;
class VoComndBarClient;
}  // namespace dd::controls

namespace dd::students::ui {

inline constexpr const char* kTextNoTeacher = "No teacher is assigned for this subject.";

class AvtomatskoFrame;
class ElectiveSubjectsTab;
class StudentSelectionsTab;
class SetUnitsTab;
class AssignmentPerStudentTab;
class AssignmentPerSubjectTab;
class ElectiveGroupTab;

class FIzbirni : public shell::RecordPage {
    Q_OBJECT
  public:
    explicit FIzbirni(QWidget* parent = nullptr, controls::VoComndBar* bar = nullptr);

    void PrikaziForm(int pageId) override;

    int CurrentPageId() const { return currentPageId_; }
    AvtomatskoFrame* Avtomatsko() const { return avtomatsko_; }
    ElectiveSubjectsTab* SetSubjects() const { return setSubjects_; }
    SetUnitsTab* SetUnits() const { return setUnits_; }
    AssignmentPerSubjectTab* AssignmentPerSubject() const { return perSubject_; }
    StudentSelectionsTab* Selections() const { return selections_; }
    AssignmentPerStudentTab* AssignmentPerStudent() const { return perStudent_; }
    ElectiveGroupTab* ElectiveGroupsTab() const { return izbirneSkupine_; }
    QWidget* EmptyFrame() const { return emptyFrame_; }

    // OpozoriloBrezUcitelja: the subjects page chose a subject without teachers; the next
    // key shows the warning again.
    void setNoTeacherWarningPending(bool pending) { opozoriloBrezUcitelja_ = pending; }
    bool NoTeacherWarningPending() const { return opozoriloBrezUcitelja_; }

  protected:
    void showPage(int pageId) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    AvtomatskoFrame* avtomatsko_;
    ElectiveSubjectsTab* setSubjects_;        // page 36
    SetUnitsTab* setUnits_;             // page 37
    StudentSelectionsTab* selections_;          // page 38
    AssignmentPerSubjectTab* perSubject_;  // page 40
    AssignmentPerStudentTab* perStudent_;  // pages 41 and 42
    ElectiveGroupTab* izbirneSkupine_;
    QWidget* emptyFrame_;
    controls::VoComndBarClient* emptyClient_;
    int currentPageId_ = -1;
    bool opozoriloBrezUcitelja_ = false;
};

// Makes the electives window reachable from the navigation; called once at start-up.
void RegisterElectivePages();

}  // namespace dd::students::ui
