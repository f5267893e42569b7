/*
 * Keeps the subjects of elective sets and their norms. The current row of sets_ decides what the
 * rest shows: it selects the rows of Records(), which fill the editor, and the subjects that
 * freeSubjects_ offers for a new row. A move in the sets grid goes through onSetChanged(), which
 * reopens the rows, refills the editor and remembers the set. Saving passes the field texts
 * through CheckSetSubject() and SaveSetSubject(), then reads the grid again at the saved subject.
 * sets_ has to be open and positioned before the subject rows, since opening them reads
 * currentSet().
 */
#include "students/ui/IzbirniPredmetiTab.h"

#include <QTimer>

#include "controls/ChainMember.h"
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
constexpr int kNormWidth = 3;

// The captions pair with gridFields by position: OZNAKA shows as Subject, STEVILO_UR as Hr,
// NORMATIV_MAX as Max. A column added to one list needs its place in the other. AttachBar() hands
// keys to the bar in the order given here.
shell::RecordTab::Settings subjectSettings() {
    shell::RecordTab::Settings s;
    s.gridCaption = QStringLiteral("Subjects in sets");
    s.gridFields = QStringLiteral("OZNAKA;STEVILO_UR;NORMATIV_MAX;NORMATIV_MIN;STEVILO_UCITELJEV;TIP");
    s.gridFieldCaptions = QStringLiteral("Subject;Hr;Max;Min;Teac;Type;");
    s.entityCaption = QStringLiteral("Subject");
    s.newCaption = QStringLiteral("New subject");
    s.labelColumn = QStringLiteral("OZNAKA");
    s.nameColumn = QStringLiteral("IME");
    s.findPrompt = QStringLiteral("Selection set");
    s.findByName = true;
    s.keys = {CommandId::Find, CommandId::Edit,  CommandId::AddNew,
              CommandId::DeleteAlt, CommandId::Undo, CommandId::Save};
    return s;
}

QString text(const db::Recordset& rs, const char* column) {
    return core::FieldValue(rs, QString::fromLatin1(column)).toString();
}

}  // namespace

// The five editor fields carry the chain marks F, M, M, M, L and the indexes 0 to 4. A field
// inserted between them shifts the indexes after it, and a new last field has to take over the L.
IzbirniPredmetiTab::IzbirniPredmetiTab(FIzbirni* window)
    : RecordTab(window, subjectSettings()),
      window_(window),
      setsGrid_(controls::namedControl<controls::VoDataGrid>(this, "IzbirniPredmetiNaboriDG")),
      subject_(controls::chainMember<controls::VoComboBox>(Editor(), "IzbirniPredmetOznakaDC", "F", 0)),
      periods_(chainTextField(Editor(), "IzbirniPredmetiSteviloUrE", "M", 1, VoText::kDigits)),
      normMax_(chainTextField(Editor(), "NormativMaxE", "M", 2, VoText::kDigits)),
      normMin_(chainTextField(Editor(), "NormativMinE", "M", 3, VoText::kDigits)),
      teachers_(chainTextField(Editor(), "SteviloUciteljevE", "L", 4, VoText::kDigits)) {
    // The array has no initialiser, so the labels must exist before layOutFields() uses
    // captions_[0] to captions_[4].
    for (auto*& caption : captions_) caption = new controls::VoLabelNavadna(Editor());
    setObjectName(QStringLiteral("IzbirniPredmetiFrame"));
    Grid()->setObjectName(QStringLiteral("IzbirniPredmetiDG"));
    Editor()->setObjectName(QStringLiteral("IzbirniPredmetiCon"));
    Client()->setObjectName(QStringLiteral("IzbirniPredmetiBar"));
    window->setTabPage(core::page::kElectiveSetSubjects, this);

    // A field left below 1 keeps the focus; the periods also when left with the mouse.
    const auto check = [](VoText* field, auto rule) {
        // The handler copies the field pointer and the rule, because it outlives the constructor's
        // local check. A rule that returns no text lets the focus go.
        return [field, rule](bool& cancel) {
            const std::optional<QString> refusal = rule(field->Text());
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
        // With periods_ as the context object, Qt drops the pending call if the field is destroyed
        // before the event loop reaches it.
        QTimer::singleShot(0, periods_, [this] {
            if (periods_->Locked()) return;
            const std::optional<QString> refusal = CheckSetSubjectPeriods(periods_->Text());
            if (!refusal) return;
            shell::ui::SafeSetFocus(periods_);
            core::ShowMessage(core::kMsgStatusWarning, *refusal);
        });
    });
    connect(teachers_, &VoText::Validating, this, check(teachers_, CheckSetSubjectTeachers));
    connect(subject_, &controls::VoComboBox::Change, this, &IzbirniPredmetiTab::onSubjectChange);
    connect(setsGrid_, &controls::VoDataGrid::RowColChange, this, &IzbirniPredmetiTab::onSetChanged);
    // The subject of a saved row stays: the field is open only for a new one.
    connect(Client(), &controls::VoComndBarClient::EditBegin, this, [this] {
        // The lock is set anew at the start of each edit, so a new row opens the field again after
        // an edit has locked it.
        subject_->setLocked(controls::stateOf(Bar()) == controls::VoComndBar::kEdit);
    });
    // After the tab's own New (the grid's new row): the list for the set and the defaults.
    connect(Client(), &controls::VoComndBarClient::ButtonClick, this, [this](int type, bool&) {
        // The state is tested as well as the button: if New did not bring the bar into adding, the
        // fields keep the values of the current row.
        if (type != core::kBtnNew || !adding()) return;
        reopenFreeSubjects();
        FillSetSubjectDefaults();
    });
}

// --- The sets and their subjects ----------------------------------------------------------

QVariant IzbirniPredmetiTab::currentSet() const {
    // Without a current set the result is an invalid QVariant. The callers pass it on as it is, so
    // the functions that open the subjects have to accept it.
    if (!sets_.isOpen() || !sets_.hasCurrentRow()) return {};
    return sets_.value("ID");
}

void IzbirniPredmetiTab::openRecords(db::Recordset& rs) {
    OpenSetSubjects(connection(), rs, currentSet());
}

// Each showing reads the sets of the arrangement current now.
void IzbirniPredmetiTab::refreshRecords() {
    // The sets come first, because openRecords() takes the set from their current row; in the
    // other order the subjects would belong to a set of the previous reading.
    OpenElectiveSets(connection(), sets_, core::current().arrangementId);
    setsGrid_->setDataSource(&sets_);
    openRecords(Records());
    Grid()->setDataSource(&Records());
}

void IzbirniPredmetiTab::layOut(shell::ui::PageLayout& layout) {
    // The three recordsets are opened before anything is laid out, since the grids and the bound
    // fields are given pointers to them.
    OpenElectiveSets(connection(), sets_, core::current().arrangementId);
    OpenSetSubjects(connection(), Records(), currentSet());
    // No set is needed yet: the subject field is only bound to the columns here, and
    // reopenFreeSubjects() reads the list for the actual set later.
    OpenFreeSubjects(connection(), freeSubjects_, QVariant());
    setsGrid_->setDataFieldLenChrs(QStringLiteral("6"));
    layout.LayoutGrid(setsGrid_, QStringLiteral("Elective sets"), &sets_, QStringLiteral("IME"),
                      QString(), 0, 0);
    RecordTab::layOut(layout);
}

void IzbirniPredmetiTab::layOutFields(shell::ui::PageLayout& layout) {
    layout.BeginFieldLayout(std::nullopt, std::nullopt, kLabelWidth);
    // The subject field is bound to the free subjects and not to Records(), as it picks from a
    // list. The other four fields are bound to the row being edited.
    shell::ui::FieldArgs label =
        shell::ui::boundFieldArgs("Label", "OZNAKA;Ime;Tip", &freeSubjects_);
    layout.LayoutField(captions_[0], subject_, label);
    layout.LayoutField(captions_[1], periods_,
                       shell::ui::boundFieldArgs("Num. of hours", "STEVILO_UR", &Records()));
    const struct {
        VoText* field;
        const char* caption;
        const char* column;
    } norms[] = {{normMax_, "Max. num. of students", "NORMATIV_MAX"},
                 {normMin_, "Min. num. of students", "NORMATIV_MIN"},
                 {teachers_, "Num. of available teachers", "STEVILO_UCITELJEV"}};
    // Captions 0 and 1 are taken by the subject and the periods, so the three norms use 2, 3 and
    // 4. That fills captions_; another entry in norms would need a larger array.
    int i = 2;
    for (const auto& n : norms) {
        shell::ui::FieldArgs args = shell::ui::boundFieldArgs(QString::fromLatin1(n.caption),
                                                              QString::fromLatin1(n.column), &Records());
        args.width = kNormWidth;
        layout.LayoutField(captions_[i++], n.field, args);
    }
}

void IzbirniPredmetiTab::AttachBar() {
    controls::VoComndBar* bar = Bar();
    if (!bar) return;
    // The bar gets both grids and then the commands: with the six keys of subjectSettings() that
    // makes eight parameters.
    std::vector<controls::VoComndBar::Param> params{setsGrid_, Grid()};
    for (CommandId key : settings().keys) params.emplace_back(key);
    bar->Init(Client(), Editor(), params);
}

// Runs on each row change of the sets grid and again from afterShow(). The rows are reopened
// before Fill(), so the editor shows a subject of the new set. If opening fails, the steps after
// it are skipped and RememberedSetId() keeps the earlier set.
void IzbirniPredmetiTab::onSetChanged() {
    shell::reported([&] {
        openRecords(Records());
        Grid()->setDataSource(&Records());
        Fill();
        if (sets_.isOpen() && sets_.hasCurrentRow())
            core::RememberedSetId() = core::ToInteger(sets_.value("ID"));
        if (controls::VoComndBar* bar = Bar()) bar->UpdateButtons();
        focusFields();
    });
}

// The list depends on the set and on what is already in it, so it is read again whenever fields
// are loaded and when a new row starts.
void IzbirniPredmetiTab::reopenFreeSubjects() {
    OpenFreeSubjects(connection(), freeSubjects_, currentSet());
    subject_->setRowSource(&freeSubjects_);
}

// --- The fields ---------------------------------------------------------------------------

void IzbirniPredmetiTab::loadFields(const db::Recordset& rs) {
    // The subject of a saved row is already in the set and so not among the free ones; its label
    // is written as plain text instead of being looked up in the list.
    subject_->setText(text(rs, "OZNAKA"));
    normMax_->setText(text(rs, "NORMATIV_MAX"));
    normMin_->setText(text(rs, "NORMATIV_MIN"));
    teachers_->setText(text(rs, "STEVILO_UCITELJEV"));
    periods_->setText(text(rs, "STEVILO_UR"));
    reopenFreeSubjects();
}

// PocistiPredmetNabora: the periods keep their text.
void IzbirniPredmetiTab::clearFields() {
    for (VoText* field : {normMax_, normMin_, teachers_}) field->setText({});
    subject_->setText({});
}

void IzbirniPredmetiTab::clearAddNew() {
    FillSetSubjectDefaults();
}

void IzbirniPredmetiTab::FillSetSubjectDefaults() {
    subject_->setText({});
    normMax_->setText(QString::number(core::Project().defaultNormMax));
    normMin_->setText(QString::number(core::Project().defaultNormMin));
    teachers_->setText(QStringLiteral("1"));
    periods_->setText(QStringLiteral("1"));
}

// The order is that of the members of SetSubjectFields: periods, maximum, minimum, teachers. All
// four are texts, so the compiler would not notice two of them swapped.
SetSubjectFields IzbirniPredmetiTab::fields() const {
    return {periods_->Text(), normMax_->Text(), normMin_->Text(), teachers_->Text()};
}

bool IzbirniPredmetiTab::adding() const {
    return controls::stateOf(Bar()) == controls::VoComndBar::kAdd;
}

// Turns the label in the field into a subject ID, or an invalid QVariant if it is empty or
// unknown. The current row is tried first, so that among equal labels the chosen row wins. Case
// and outer spaces do not matter there: " mat " matches a current row "MAT".
QVariant IzbirniPredmetiTab::chosenSubject() {
    const QString label = subject_->Text().trimmed();
    if (label.isEmpty() || !core::HasRecords(freeSubjects_)) return {};
    if (freeSubjects_.hasCurrentRow() &&
        freeSubjects_.value("OZNAKA").toString().compare(label, Qt::CaseInsensitive) == 0)
        return freeSubjects_.value("ID");
    // The search may leave freeSubjects_ on another row, which is why this method is not const.
    freeSubjects_.moveFirst();
    if (!freeSubjects_.find(db::Criteria::eq(QStringLiteral("OZNAKA"), label))) return {};
    return freeSubjects_.value("ID");
}

// Choosing a subject counts its teachers; without any the window repeats the warning.
void IzbirniPredmetiTab::onSubjectChange() {
    shell::reported([&] {
        // A text that names no free subject, such as a half-typed label, leaves the teachers and
        // the pending warning alone.
        const QVariant subjectId = chosenSubject();
        if (!subjectId.isValid()) return;
        const int count = TeachersOfSubject(connection(), subjectId);
        // Set before the branch, so that a subject with teachers also takes back the warning of an
        // earlier choice. A count of 3 clears it and writes 3; a count of 0 sets it and writes 1.
        window_->setNoTeacherWarningPending(count == 0);
        if (count > 0) {
            teachers_->setText(QString::number(count));
            return;
        }
        teachers_->setText(QStringLiteral("1"));
        core::ShowMessage(core::kMsgStatusWarning, QString::fromLatin1(kTextNoTeacher));
    });
}

// --- Saving and deleting ------------------------------------------------------------------

bool IzbirniPredmetiTab::accept(const std::optional<SetSubjectRefusal>& refusal) {
    if (!refusal) return true;
    // The subject field is the fallback, so the focus has a target even for a value without a case
    // below.
    QWidget* field = subject_;
    switch (refusal->field) {
        case SetSubjectField::Subject:
            field = subject_;
            break;
        case SetSubjectField::Periods:
            field = periods_;
            break;
        case SetSubjectField::NormMax:
            field = normMax_;
            break;
        case SetSubjectField::NormMin:
            field = normMin_;
            break;
        case SetSubjectField::Teachers:
            field = teachers_;
            break;
    }
    // The focus first: the field it leaves would clear the status line when it validates.
    shell::ui::SafeSetFocus(field);
    core::ShowMessage(core::kMsgStatusWarning, refusal->text, refusal->argument);
    return false;
}

bool IzbirniPredmetiTab::save(bool add) {
    const QVariant setId = currentSet();
    // Exactly one of the two IDs is looked up: a new row has a subject but no row ID, an edited
    // row has a row ID and passes no subject.
    const QVariant subjectId = add ? chosenSubject() : QVariant();
    // The typed text goes along with the ID, since an unknown label and an empty field both give
    // an invalid ID.
    if (!accept(CheckSetSubject(connection(), setId, fields(), add, subjectId, subject_->Text())))
        return false;
    const QVariant rowId = add ? QVariant() : Records().value("ID");
    QVariant saved;
    // A failure ends the save here, before the grid or the recordset is touched, so the entered
    // values remain for another try.
    if (!shell::reported(
            [&] { saved = SaveSetSubject(connection(), setId, rowId, subjectId, fields()); }))
        return false;
    // The grid's own new row is dropped before the requery, which brings the stored one in its
    // place.
    if (add) Grid()->AddNewCancel();
    core::RequeryAtKey(Records(), QString(), Grid());
    // The row is sought by subject and not by its own ID, because saved holds the subject's ID.
    core::FindAndShow(QStringLiteral("ID_PREDMETA"), saved, Records(), Grid());
    Fill();
    return true;
}

shell::RecordTab::DeleteQuestion IzbirniPredmetiTab::deleteQuestion(const db::Recordset&) {
    return {};
}

// ID is the key of the row that ties the subject to the set; the subject's own key is ID_PREDMETA.
void IzbirniPredmetiTab::deleteRecord(db::Recordset& rs) {
    DeleteSetSubject(connection(), rs.value("ID"));
}

// --- Showing ------------------------------------------------------------------------------

void IzbirniPredmetiTab::beforeShow(int) {
    // Binding the sets grid can move its row, and onSetChanged() then overwrites the remembered
    // set. If set 7 is remembered and the binding lands on set 3, this copy still holds 7 for
    // afterShow().
    rememberedOnShow_ = core::RememberedSetId();
}

void IzbirniPredmetiTab::afterShow(int) {
    core::FindAndShow(QStringLiteral("ID"), rememberedOnShow_, sets_, setsGrid_);
    // Called directly, so the subjects match the set even when the search did not move the row and
    // the grid had no change to signal.
    onSetChanged();
}

void IzbirniPredmetiTab::rowChanged() {
    focusFields();
}

// The maximum keeps the focus where the subject field cannot take it.
void IzbirniPredmetiTab::focusFields() {
    // During a search the focus stays where it is, although the rows change beneath it.
    if (controls::stateOf(Bar()) == controls::VoComndBar::kFind) return;
    shell::ui::SafeSetFocus(normMax_);
    shell::ui::SafeSetFocus(subject_);
}

}  // namespace dd::students::ui
