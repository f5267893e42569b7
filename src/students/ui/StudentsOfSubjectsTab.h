#pragma once
// Page 34 of the students window, "Students of subjects": the subject rows of the current
// arrangement outside the elective groups (subject group, subject, turn; once per teacher),
// and beside them the mover RazporedUcencevMov with the students attending the row ("attend
// subject") and the students of the row's unit group offered ("Available"). The frame
// frameIzbira1 narrows the offer: sex, field, unit, the students of another subject row, and
// "Unassigned only". F5 unlocks the mover, F12 gives the listed students this subject (and
// takes from them any other subject of its group for the same unit group, program and turn),
// F11 drops the moves. The queries and the save live in students/StudentsOfSubjects.h.
//
// The filters work in browse state too and never mark the page's data as changed; a filter
// list with fewer than two choices is empty and locked. A save that fails is reported, the
// lists show again what is stored and the bar stays in edit.
//
// The page stands on shell/MasterDetailTab.h without a rows grid: the subject rows are the
// owners, the mover is the detail.

#include "platform/db/Recordset.h"
#include "shell/MasterDetailTab.h"
#include "students/StudentsOfSubjects.h"

namespace dd::controls {
class VoCheckBox;
class VoComboBox;
class VoFrame;
class VoLabelNavadna;
class VoMoverBox;
class VoOption;
}  // namespace dd::controls

namespace dd::students::ui {

class StudentsOfSubjectsTab : public shell::MasterDetailTab {
    Q_OBJECT
  public:
    explicit StudentsOfSubjectsTab(shell::RecordPage* page);

    controls::VoMoverBox* RazporedUcencevMov() const { return mover_; }
    controls::VoFrame* frameIzbira1() const { return frameIzbira1_; }
    controls::VoOption* FantjeInDekletaOB() const { return sex_[0]; }
    controls::VoOption* SamoFanjeOB() const { return sex_[1]; }
    controls::VoOption* SamoDekletaOB() const { return sex_[2]; }
    controls::VoComboBox* UsmeritevCB() const { return field_; }
    controls::VoComboBox* SkupinaCB() const { return group_; }
    controls::VoComboBox* OddelekCB() const { return unit_; }
    controls::VoCheckBox* PrikaziNerazporejenePredCB() const { return unassignedOnly_; }

    // The editor caption, the mover's title and the unit and group lists of the current row.
    void ShowSubjectRow();
    // The left list (with refillLeft) and the offer.
    void FillSubjectLists(bool refillLeft);

    db::Recordset& SubjectRows() { return subjectRows_; }

  protected:
    void build() override;
    void afterShow(int pageId) override;
    void ownerChanged() override;
    core::Outcome saveRow(bool adding, bool confirmed) override;
    void saveFailed(bool adding) override;
    void editCanceled() override;

  private:
    void layOut();
    void ShowCurrentRow();
    void clearLists();
    void placeChoices();
    void onSexOption(controls::VoOption* chosen);
    void onUnassignedOnly();
    void refillOffer();
    SubjectOffer offer() const;
    SubjectRowKey currentRow() const;
    bool hasRow() const;

    controls::VoMoverBox* mover_;
    controls::VoFrame* frameIzbira1_;
    controls::VoOption* sex_[3];
    controls::VoLabelNavadna* fieldL_;
    controls::VoLabelNavadna* groupL_;
    controls::VoLabelNavadna* unitL_;
    controls::VoComboBox* field_;
    controls::VoComboBox* group_;
    controls::VoComboBox* unit_;
    controls::VoCheckBox* unassignedOnly_;
    db::Recordset subjectRows_;
    db::Recordset subjectStudents_;  // SubjectStudentsR
    db::Recordset available_;        // AvailableStudentsR
    db::Recordset fieldChoices_;     // FieldChoicesR
    db::Recordset groupUnits_;       // GroupUnitsR
    db::Recordset otherMembers_;     // OtherMembersR
};

}  // namespace dd::students::ui
