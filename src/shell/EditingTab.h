#pragma once
// The standard editing tab of the data pages (the school's basic data, programs and
// arrangements, ...): a record tab (shell/RecordTab.h, read it first) with what every one of
// those pages adds to it.
//
// How a page uses it
// ------------------
// The smallest page on it is the Units tab (basicdata/ui/FOddelki, UnitsTab): copy it. A
// tab derives from EditingTab instead of RecordTab, names its label field with setLabelField
// (in its constructor) and states, beside what a RecordTab states:
//   - EditingSettings: the entity's remembered id (RememberedTeacherId() ...), the text of the
//     label check, the refusal of a scheduled record, the delete question ("... #.") and its
//     extra line for a record that arrangement rows use;
//   - scheduledUses(rs)  lessons in scheduled timetables that use the current record;
//   - hasDependants(rs)  whether arrangement rows use it;
//   - displayText(rs)    the record's text in the delete question.
// The three serve Delete alone: a tab without Delete states none of them, and each has a
// default (no uses, no dependants, the label).
// Its reads and writes sit in its subsystem's logic library (basicdata/Units.h ...).
//
// What the tab adds for every page
// --------------------------------
//   - ShowTab reads the remembered id before anything moves the grid, builds the tab once per
//     visit of its group (TabLoaded), requeries it on later shows, and ends on the remembered
//     row (FindAndShow; the first row when the id is -1 or gone);
//   - a row change remembers the row's id and gives the label field the focus (not while a
//     Find runs);
//   - the label check runs when the label field validates and before every save: an empty
//     label warns on the status line, takes the focus and refuses;
//   - Delete: the scheduled test refuses on the status line, the dependants test adds the
//     extra line to the ConfirmAction question;
//   - with setNameField, leaving the label field copies the label into an empty name (the
//     unit, subject, building, room and period pages).

#include <initializer_list>

#include "shell/RecordTab.h"

namespace dd::controls {
class VoLabelNavadna;
class VoText;
}  // namespace dd::controls

namespace dd::shell {

class EditingTab : public RecordTab {
    Q_OBJECT
  public:
    struct EditingSettings {
        int* rememberedId = nullptr;              // the entity's remembered id; none for no memory
        QString idColumn = QStringLiteral("ID");  // the column the remembered id matches
        QString labelMissingText = QStringLiteral("Label should not be empty.");
        QString scheduledRefusal;  // status-line warning when scheduled lessons use the record
        QString deleteQuestion;    // "Confirm deletion of ... #."
        QString dependantsLine;    // extra line when arrangement rows use the record
    };

    EditingTab(RecordPage* page, Settings settings, EditingSettings basic);

    const EditingSettings& editingSettings() const { return basic_; }

  protected:
    // The label field: first of the chain, checked, focused after a refusal.
    void setLabelField(controls::VoText* field);
    // The name field that receives the label when the label field is left with it empty.
    void setNameField(controls::VoText* field);
    QWidget* labelField() const override;
    // A text field bound to a column of the tab's records, with the caption of its label.
    struct BoundField {
        controls::VoText* field;
        const char* caption;
        const char* column;
    };
    // Lays the fields out in chain order, each with the caption label of the same index.
    void layOutBoundFields(ui::PageLayout& layout, controls::VoLabelNavadna* const* captions,
                           std::initializer_list<BoundField> fields);

    virtual int scheduledUses(const db::Recordset& /*rs*/) { return 0; }
    virtual bool hasDependants(const db::Recordset& /*rs*/) { return false; }
    virtual QVariant displayText(const db::Recordset& rs) const;

    bool checkFields() override;
    void beforeShow(int pageId) override;
    void afterShow(int pageId) override;
    void rowChanged() override;
    std::optional<QString> deleteRefusal(const db::Recordset& rs) override;
    DeleteQuestion deleteQuestion(const db::Recordset& rs) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    bool labelCheck(bool focus);

    EditingSettings basic_;
    controls::VoText* labelField_ = nullptr;
    controls::VoText* nameField_ = nullptr;
    int rememberedOnShow_ = -1;
};

}  // namespace dd::shell
