/*
 * Edits the subjects of an elective set: picking a set in the owner grid reopens its subjects, and
 * the current row fills the editor. The set current in sets_ gives the key with which subjects_
 * and freeSubjects_ are opened, so both depend on its cursor. After a change of row, a save or a
 * cancel, fill() brings caption and fields back in line with subjects_. Saving hands the raw field
 * texts to CheckSetSubject and writes through SaveSetSubject only when that did not refuse. A
 * chosen subject without teachers is also flagged in the window, which shows the warning again
 * later.
 */
#include "students/ui/ElectiveSubjectsTab.h"

#include <QTimer>

#include "controls/ChainMember.h"
#include "controls/FocusChain.h"
#include "controls/VoComboBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoText.h"
#include "core/Context.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"
#include "core/ProjectFiles.h"
#include "core/Tables.h"
#include "core/TextHelpers.h"
#include "platform/db/Criteria.h"
#include "shell/Guarded.h"
#include "shell/PageLayout.h"
#include "shell/RecordPage.h"
#include "shell/WindowHelpers.h"
#include "students/ElectiveSets.h"
#include "students/SetSubjects.h"
#include "students/ui/FIzbirni.h"

namespace dd::students::ui {

using controls::chainTextField;
using controls::VoText;
using core::CommandId;

namespace {

constexpr int kLabelWidth = 2700;
// Replaces the width that boundFieldArgs gives the norm and teacher fields; subject and periods
// keep theirs.
constexpr int kNormWidth = 3;

shell::MasterDetailTab::Settings subjectSettings() {
    shell::MasterDetailTab::Settings s;
    s.findPrompt = QStringLiteral("Selection set");
    s.findByName = true;
    s.keys = {CommandId::Find,      CommandId::Edit, CommandId::AddNew,
              CommandId::DeleteAlt, CommandId::Undo, CommandId::Save};
    return s;
}

QString text(const db::Recordset& rs, const char* column) {
    return core::FieldValue(rs, QString::fromLatin1(column)).toString();
}

}  // namespace

// The last number of each chain member is its place in the editor's chain, from 0 for the subject
// to 4 for the teachers.
ElectiveSubjectsTab::ElectiveSubjectsTab(FIzbirni* window)
    : MasterDetailTab(window, subjectSettings()),
      window_(window),
      subject_(
          controls::chainMember<controls::VoComboBox>(Editor(), "IzbirniPredmetOznakaDC", "F", 0)),
      periods_(chainTextField(Editor(), "IzbirniPredmetiSteviloUrE", "M", 1, VoText::kDigits)),
      normMax_(chainTextField(Editor(), "NormativMaxE", "M", 2, VoText::kDigits)),
      normMin_(chainTextField(Editor(), "NormativMinE", "M", 3, VoText::kDigits)),
      teachers_(chainTextField(Editor(), "SteviloUciteljevE", "L", 4, VoText::kDigits)) {
    // The array holds no valid pointers until this loop has run; layOut() later places the labels
    // beside their fields.
    for (auto*& caption : captions_) caption = new controls::VoLabelNavadna(Editor());
    setObjectName(QStringLiteral("IzbirniPredmetiFrame"));
    OwnerGrid()->setObjectName(QStringLiteral("IzbirniPredmetiNaboriDG"));
    RowsGrid()->setObjectName(QStringLiteral("IzbirniPredmetiDG"));
    Editor()->setObjectName(QStringLiteral("IzbirniPredmetiCon"));
    Client()->setObjectName(QStringLiteral("IzbirniPredmetiBar"));

    // A field left below 1 keeps the focus; the periods also when left with the mouse.
    const auto check = [](VoText* field, auto rule) {
        // Field and rule are captured by value because the returned handler outlives this
        // constructor call.
        return [field, rule](bool& cancel) {
            const std::optional<QString> refusal = rule(field->Text());
            // An accepted text leaves cancel as the caller set it.
            if (!refusal) return;
            core::ShowMessage(core::kMsgStatusWarning, *refusal);
            shell::ui::SafeSetFocus(field);
            cancel = true;
        };
    };
    connect(periods_, &VoText::Validating, this, check(periods_, CheckSetSubjectPeriods));
    // Leaving the periods for a grid or with an unchanged text skips the validation: the
    // check runs on every departure of an open field, once the departure is over (a click
    // on a grid clears the status line after the focus has left).
    connect(periods_, &VoText::LostFocus, this, [this] {
        // The zero timer runs once control is back in the event loop. With periods_ as its context
        // object, Qt drops the call if the field is destroyed first.
        QTimer::singleShot(0, periods_, [this] {
            // The lock is read when the timer fires, not when the focus left, so a field locked in
            // between is not pulled back into focus.
            if (periods_->Locked()) return;
            const std::optional<QString> refusal = CheckSetSubjectPeriods(periods_->Text());
            if (!refusal) return;
            shell::ui::SafeSetFocus(periods_);
            core::ShowMessage(core::kMsgStatusWarning, *refusal);
        });
    });
    connect(teachers_, &VoText::Validating, this, check(teachers_, CheckSetSubjectTeachers));
    connect(subject_, &controls::VoComboBox::Change, this, &ElectiveSubjectsTab::onSubjectChange);
}

// --- The sets and their subjects ----------------------------------------------------------

QVariant ElectiveSubjectsTab::currentSet() const {
    if (!sets_.isOpen() || !sets_.hasCurrentRow()) return {};
    return sets_.value("ID");
}

void ElectiveSubjectsTab::openSubjects() {
    OpenSetSubjects(connection(), subjects_, currentSet());
}

// The sets come first because openSubjects() takes its key from their current row. The free
// subjects are opened without a set here; reopenFreeSubjects() opens them again for the current
// one.
void ElectiveSubjectsTab::build() {
    tolerant([this] { OpenElectiveSets(connection(), sets_, core::current().arrangementId); });
    tolerant([this] { openSubjects(); });
    tolerant([this] { OpenFreeSubjects(connection(), freeSubjects_, QVariant()); });
    layOut();
}

void ElectiveSubjectsTab::layOut() {
    shell::ui::PageLayout layout(Page(), this);
    OwnerGrid()->setDataFieldLenChrs(QStringLiteral("6"));
    layout.LayoutGrid(OwnerGrid(), QStringLiteral("Elective sets"), &sets_, QStringLiteral("IME"),
                      QString(), 0, 0);
    // Columns and headings are matched by position: OZNAKA stands under "Subject", STEVILO_UR
    // under "Hr", and so on to TIP under "Type". A column added to one list needs its heading at
    // the same place in the other.
    layout.LayoutGrid(RowsGrid(), QStringLiteral("Subjects in sets"), &subjects_,
                      QStringLiteral("OZNAKA;STEVILO_UR;NORMATIV_MAX;NORMATIV_MIN;"
                                     "STEVILO_UCITELJEV;TIP"),
                      QStringLiteral("Subject;Hr;Max;Min;Teachers;Type;"), 0, 0);
    layout.LayoutControl(Editor(), 0, 0);
    layout.BeginFieldLayout(std::nullopt, std::nullopt, kLabelWidth);
    // The subject field takes its list from freeSubjects_, while the other fields are bound to
    // columns of subjects_.
    shell::ui::FieldArgs label =
        shell::ui::boundFieldArgs("Label", "OZNAKA;Ime;Tip", &freeSubjects_);
    layout.LayoutField(captions_[0], subject_, label);
    layout.LayoutField(captions_[1], periods_,
                       shell::ui::boundFieldArgs("Num. of hours", "STEVILO_UR", &subjects_));
    const struct {
        VoText* field;
        const char* caption;
        const char* column;
    } norms[] = {{normMax_, "Max. num. of students", "NORMATIV_MAX"},
                 {normMin_, "Min. num. of students", "NORMATIV_MIN"},
                 {teachers_, "Num. of available teachers", "STEVILO_UCITELJEV"}};
    // captions_[0] and captions_[1] are already used, so the three norms take 2, 3 and 4, which
    // fills the array of five. Another row here needs a larger array.
    int i = 2;
    for (const auto& n : norms) {
        shell::ui::FieldArgs args = shell::ui::boundFieldArgs(
            QString::fromLatin1(n.caption), QString::fromLatin1(n.column), &subjects_);
        args.width = kNormWidth;
        layout.LayoutField(captions_[i++], n.field, args);
    }
    controls::InitControlChain(Editor());
}

// Another set: its subjects, the first of them in the editor.
void ElectiveSubjectsTab::ownerChanged() {
    // The subjects must be reopened before fill(), which reads their current row. RememberedSetId
    // is written only when a set is current, so an empty list of sets keeps the last remembered
    // one.
    shell::reported([&] {
        quietly([this] {
            openSubjects();
            RowsGrid()->setDataSource(&subjects_);
        });
        fill();
        if (sets_.isOpen() && sets_.hasCurrentRow())
            core::RememberedSetId() = core::ToInteger(sets_.value("ID"));
        if (controls::VoComndBar* bar = Bar()) bar->UpdateButtons();
        focusFields();
    });
}

void ElectiveSubjectsTab::rowChanged() {
    shell::reported([this] { fill(); });
    focusFields();
}

// The list depends on the current set, so it is read again and handed to the field once more on
// every call.
void ElectiveSubjectsTab::reopenFreeSubjects() {
    OpenFreeSubjects(connection(), freeSubjects_, currentSet());
    subject_->setRowSource(&freeSubjects_);
}

// --- The fields ---------------------------------------------------------------------------

void ElectiveSubjectsTab::fill() {
    const bool row = subjects_.isOpen() && subjects_.hasCurrentRow() &&
                     subjects_.editMode() != db::EditMode::Add;
    shell::ui::SetEditorCaption(
        Editor(), State(), QStringLiteral("Subject"), QStringLiteral("New subject"),
        row ? subjects_.value("OZNAKA") : QVariant(), row ? subjects_.value("IME") : QVariant());
    if (row)
        loadFields();
    else
        clearFields();
}

void ElectiveSubjectsTab::loadFields() {
    const db::Recordset& rs = subjects_;
    subject_->setText(text(rs, "OZNAKA"));
    normMax_->setText(text(rs, "NORMATIV_MAX"));
    normMin_->setText(text(rs, "NORMATIV_MIN"));
    teachers_->setText(text(rs, "STEVILO_UCITELJEV"));
    periods_->setText(text(rs, "STEVILO_UR"));
    reopenFreeSubjects();
}

// PocistiPredmetNabora: the periods keep their text.
void ElectiveSubjectsTab::clearFields() {
    for (VoText* field : {normMax_, normMin_, teachers_}) field->setText({});
    subject_->setText({});
}

void ElectiveSubjectsTab::clearNew() {
    FillSetSubjectDefaults();
}

// One teacher and one period are the lowest values that the checks on leaving those fields let
// pass, so an untouched new row does not hold the focus.
void ElectiveSubjectsTab::FillSetSubjectDefaults() {
    subject_->setText({});
    normMax_->setText(QString::number(core::Project().defaultNormMax));
    normMin_->setText(QString::number(core::Project().defaultNormMin));
    teachers_->setText(QStringLiteral("1"));
    periods_->setText(QStringLiteral("1"));
}

// The texts go out unconverted and are matched by position: periods, maximum, minimum, teachers.
// Changing the order of the struct's members would silently swap values here.
SetSubjectFields ElectiveSubjectsTab::fields() const {
    return {periods_->Text(), normMax_->Text(), normMin_->Text(), teachers_->Text()};
}

// Not const, because the search moves the cursor of freeSubjects_. The current row is tried first,
// ignoring case: with "MAT" current, "mat" gives its ID without a search. Otherwise the search
// starts from the first row. Empty text, an empty list or an unknown label gives an invalid
// QVariant.
QVariant ElectiveSubjectsTab::chosenSubject() {
    const QString label = subject_->Text().trimmed();
    if (label.isEmpty() || !core::HasRecords(freeSubjects_)) return {};
    if (freeSubjects_.hasCurrentRow() &&
        freeSubjects_.value("OZNAKA").toString().compare(label, Qt::CaseInsensitive) == 0)
        return freeSubjects_.value("ID");
    freeSubjects_.moveFirst();
    if (!freeSubjects_.find(db::Criteria::eq(QStringLiteral("OZNAKA"), label))) return {};
    return freeSubjects_.value("ID");
}

// Choosing a subject counts its teachers; without any the window repeats the warning.
void ElectiveSubjectsTab::onSubjectChange() {
    shell::reported([&] {
        const QVariant subjectId = chosenSubject();
        if (!subjectId.isValid()) return;
        const int count = TeachersOfSubject(connection(), subjectId);
        // This also withdraws a warning left pending by an earlier choice: a count of 3 clears the
        // flag and writes "3", a count of 0 sets it and writes "1".
        window_->setNoTeacherWarningPending(count == 0);
        if (count > 0) {
            teachers_->setText(QString::number(count));
            return;
        }
        teachers_->setText(QStringLiteral("1"));
        core::ShowMessage(core::kMsgStatusWarning, QString::fromLatin1(kTextNoTeacher));
    });
}

// --- The bar ------------------------------------------------------------------------------

// The subject of a saved row stays: the field is open only for a new one.
void ElectiveSubjectsTab::editBegin() {
    // Any state other than editing unlocks the field again, so a lock from an earlier edit does
    // not carry over to a new row.
    subject_->setLocked(State() == controls::VoComndBar::kEdit);
}

// A new row: the list of the set's free subjects and the defaults.
void ElectiveSubjectsTab::startNew() {
    fill();
    reopenFreeSubjects();
    FillSetSubjectDefaults();
}

QWidget* ElectiveSubjectsTab::fieldOf(int field) const {
    switch (SetSubjectField(field)) {
        case SetSubjectField::Subject:
            return subject_;
        case SetSubjectField::Periods:
            return periods_;
        case SetSubjectField::NormMax:
            return normMax_;
        case SetSubjectField::NormMin:
            return normMin_;
        case SetSubjectField::Teachers:
            return teachers_;
    }
    // Reached only by a number that matches none of the enumerators above; the subject field then
    // serves as the fallback.
    return subject_;
}

// The subject is looked up only for a new row; while editing, both calls get an invalid subjectId
// and the row is identified by its ID. A new row goes the other way round, with an invalid rowId.
// The confirmation argument is ignored.
core::Outcome ElectiveSubjectsTab::saveRow(bool add, bool) {
    const QVariant setId = currentSet();
    const QVariant subjectId = add ? chosenSubject() : QVariant();
    const core::Outcome check =
        CheckSetSubject(connection(), setId, fields(), add, subjectId, subject_->Text());
    if (check.refused()) return check;
    const QVariant rowId = add ? QVariant() : subjects_.value("ID");
    return core::Outcome::saved(SaveSetSubject(connection(), setId, rowId, subjectId, fields()));
}

// The subjects read again on the saved one.
void ElectiveSubjectsTab::afterSave(bool add, const core::Outcome& saved) {
    if (add) RowsGrid()->AddNewCancel();
    core::RequeryAtKey(subjects_, QString(), RowsGrid());
    core::FindAndShow(QStringLiteral("ID_PREDMETA"), saved.id, subjects_, RowsGrid());
    fill();
}

// F9 deletes at once.
core::Outcome ElectiveSubjectsTab::deleteRow(bool) {
    DeleteSetSubject(connection(), subjects_.value("ID"));
    return core::Outcome::saved();
}

void ElectiveSubjectsTab::addCanceled() {
    fill();
}

void ElectiveSubjectsTab::editCanceled() {
    // A pending edit is dropped before fill(), so that the fields are loaded from the record as it
    // stands without it.
    if (subjects_.isOpen() && subjects_.editMode() != db::EditMode::None) subjects_.cancelUpdate();
    fill();
}

// --- Showing ------------------------------------------------------------------------------

// Each showing reads the sets of the arrangement current now, on the remembered set.
void ElectiveSubjectsTab::afterShow(int) {
    // Copied before the grid gets its data, because ownerChanged() overwrites RememberedSetId with
    // whatever set is current at that moment.
    const int remembered = core::RememberedSetId();
    tolerant([this] { OpenElectiveSets(connection(), sets_, core::current().arrangementId); });
    OwnerGrid()->setDataSource(&sets_);
    core::FindAndShow(QStringLiteral("ID"), remembered, sets_, OwnerGrid());
}

// The maximum keeps the focus where the subject field cannot take it.
void ElectiveSubjectsTab::focusFields() {
    // While searching, the focus is left where it is, so that moving between sets does not take it
    // into the editor.
    if (State() == controls::VoComndBar::kFind) return;
    shell::ui::SafeSetFocus(normMax_);
    shell::ui::SafeSetFocus(subject_);
}

}  // namespace dd::students::ui
