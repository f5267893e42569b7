#pragma once
// Page 17, the student register of the students window (FUcenci): every student of the
// project in a grid sorted by name, one student at a time edited beside it through the
// shared command bar, the import of students from a CSV file (F7) and the dialog that deletes
// an enrolment year (F10). A record tab (shell/RecordTab.h): the checks, the statements and
// the import live in the students' logic (students/StudentRegister.h, StudentImport.h).
//
// What differs from a standard editing tab: F3 searches by name (wide, mixed case); F9
// deletes at once, without a question; Undo while adding keeps Class and Field as typed, for
// the next student of the same class; every refusal of a save names its field, which gets
// the focus; the grid's row is remembered in RememberedStudentId.

#include <optional>

#include "platform/db/Recordset.h"
#include "shell/RecordTab.h"

namespace dd::controls {
class VoComboBox;
class VoLabelNavadna;
class VoText;
}  // namespace dd::controls

namespace dd::students {
struct StudentFields;
struct StudentRefusal;
}  // namespace dd::students

namespace dd::students::ui {

class StudentRegisterTab : public shell::RecordTab {
    Q_OBJECT
  public:
    explicit StudentRegisterTab(shell::RecordPage* page);

    controls::VoText* UcenciOznakaE() const { return oznaka_; }
    controls::VoText* UcenciImeE() const { return ime_; }
    controls::VoText* UcenciVmesnoImeE() const { return vmesnoIme_; }
    controls::VoText* UcenciPriimekE() const { return priimek_; }
    controls::VoComboBox* UcenciSpolDC() const { return spol_; }
    controls::VoText* UcenciDatumRojstvaE() const { return datumRojstva_; }
    controls::VoText* UcenciLetoVpisaE() const { return letoVpisa_; }
    controls::VoText* UcenciParalelkaE() const { return paralelka_; }
    controls::VoText* UcenciUsmeritevE() const { return usmeritev_; }

    // F7: the file choice, then the import of that file.
    void ImportFromFile();
    // The import of one file; the register is refreshed when every record came in.
    void ImportStudents(const QString& path);
    // F10: the dialog FBrisanjeLetnika; the register is set up again after a deletion.
    void DeleteYear();
    // Delete year is offered while the register holds students (read when it is set up).
    void ActivateDeleteYear();

  protected:
    void openRecords(db::Recordset& rs) override;
    void layOutFields(shell::ui::PageLayout& layout) override;
    void loadFields(const db::Recordset& rs) override;
    void clearFields() override;
    void clearAddNew() override;
    void storeRecord(db::Recordset& rs, bool adding) override;
    void deleteRecord(db::Recordset& rs) override;
    DeleteQuestion deleteQuestion(const db::Recordset& rs) override;
    QVariant captionName(const db::Recordset& rs) const override;
    bool checkFields() override;
    QWidget* labelField() const override;
    void beforeShow(int pageId) override;
    void afterShow(int pageId) override;
    void rowChanged() override;

  private:
    StudentFields fields() const;
    bool adding() const;
    // Shows the refusal on the status line with the focus in its field; false for a refusal.
    bool accept(const std::optional<StudentRefusal>& refusal);
    void setUpAgain();
    void onButtonClick(int type, bool& cancel);

    controls::VoLabelNavadna* captions_[9];
    controls::VoText* oznaka_;
    controls::VoText* ime_;
    controls::VoText* vmesnoIme_;
    controls::VoText* priimek_;
    controls::VoComboBox* spol_;
    controls::VoText* datumRojstva_;
    controls::VoText* letoVpisa_;
    controls::VoText* paralelka_;
    controls::VoText* usmeritev_;
    db::Recordset sexList_;
    int rememberedOnShow_ = -1;
};

}  // namespace dd::students::ui
