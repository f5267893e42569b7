/*
 * Edits student records in nine fields beside a grid, checking some fields as they are left and
 * the whole student before a save. The base tab drives the overrides: a row's texts go through
 * loadFields into the controls and come back through fields() to the student functions. Import and
 * year deletion arrive by the bar's button signal and, once they have changed the register, end in
 * setUpAgain. The remembered student id is shared state that rowChanged overwrites, so beforeShow
 * puts it aside for afterShow.
 */
#include "students/ui/StudentRegisterTab.h"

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
#include "core/Tables.h"
#include "core/TextHelpers.h"
#include "platform/gui/MSistFun.h"
#include "shell/Guarded.h"
#include "shell/PageLayout.h"
#include "shell/WindowHelpers.h"
#include "students/StudentImport.h"
#include "students/StudentRegister.h"
#include "students/ui/FBrisanjeLetnika.h"
#include "students/ui/FUcenci.h"

namespace dd::students::ui {

using controls::chainTextField;
using controls::VoText;
using core::CommandId;

namespace {

constexpr int kLabelWidth = 2000;
constexpr int kYearWidth = 4;

shell::RecordTab::Settings registerSettings() {
    shell::RecordTab::Settings s;
    s.gridCaption = QStringLiteral("Students");
    // The three lists belong together by position: PriimekIme is headed Name with width 20, Oznaka
    // is headed ID with width 8. A column added to one list needs its entry in the other two.
    s.gridFields = QStringLiteral("PriimekIme;Oznaka");
    s.gridFieldCaptions = QStringLiteral("Name;ID");
    s.gridFieldWidths = QStringLiteral("20;8");
    s.entityCaption = QStringLiteral("Student");
    s.newCaption = QStringLiteral("New student");
    s.labelColumn = QStringLiteral("Oznaka");
    s.findPrompt = QStringLiteral("Student");
    s.findByName = true;
    // Import and Delete year are answered by onButtonClick below; ActivateDeleteYear decides
    // separately whether Delete year can be used.
    s.keys = {CommandId::Find,   CommandId::Edit,       CommandId::New,  CommandId::ImportAlt,
              CommandId::Delete, CommandId::DeleteYear, CommandId::Undo, CommandId::Save};
    return s;
}

// A null variant becomes an empty string here, so a column without a value shows as an empty
// field.
QString text(const db::Recordset& rs, const char* column) {
    return core::FieldValue(rs, QString::fromLatin1(column)).toString();
}

}  // namespace

// The chain positions run from 0 to 8 without a gap, with "F" on the first field, "L" on the last
// and "M" on those between. A field put in the middle means renumbering the ones after it, and a
// new last field takes over the "L".
StudentRegisterTab::StudentRegisterTab(shell::RecordPage* page)
    : RecordTab(page, registerSettings()),
      oznaka_(chainTextField(Editor(), "UcenciOznakaE", "F", 0, VoText::kUpper)),
      ime_(chainTextField(Editor(), "UcenciImeE", "M", 1, VoText::kWordCapitals)),
      vmesnoIme_(chainTextField(Editor(), "UcenciVmesnoImeE", "M", 2, VoText::kWordCapitals)),
      priimek_(chainTextField(Editor(), "UcenciPriimekE", "M", 3, VoText::kWordCapitals)),
      spol_(controls::chainMember<controls::VoComboBox>(Editor(), "UcenciSpolDC", "M", 4)),
      datumRojstva_(chainTextField(Editor(), "UcenciDatumRojstvaE", "M", 5, VoText::kCaseNone)),
      letoVpisa_(chainTextField(Editor(), "UcenciLetoVpisaE", "M", 6, VoText::kDigits)),
      paralelka_(chainTextField(Editor(), "UcenciParalelkaE", "M", 7, VoText::kUpper)),
      usmeritev_(chainTextField(Editor(), "UcenciUsmeritevE", "L", 8, VoText::kUpper)) {
    // The loop variable is a reference to the pointer, so the new labels land in captions_ itself;
    // until here the array is uninitialised.
    for (auto*& caption : captions_) caption = new controls::VoLabelNavadna(Editor());
    setObjectName(QStringLiteral("VnosUcenciFrame"));
    Grid()->setObjectName(QStringLiteral("UcenciDG"));
    Editor()->setObjectName(QStringLiteral("UcenciCon"));
    Client()->setObjectName(QStringLiteral("UcenciBar"));
    // Filled here because layOutFields later binds the combo box to this record set instead of the
    // students.
    FillSexList(sexList_);

    // Leaving a field with what cannot be stored keeps the focus in it.
    auto refuse = [](const std::optional<StudentRefusal>& refusal, bool& cancel) {
        // Without a refusal cancel is left untouched rather than set to false, so a value already
        // in it stays.
        if (!refusal) return;
        core::ShowMessage(core::kMsgStatusWarning, refusal->text);
        cancel = true;
    };
    // Whether a student is being added is asked each time the field is left, not when the handler
    // is connected, so the check follows the bar's current state.
    connect(oznaka_, &VoText::Validating, this, [this, refuse](bool& cancel) {
        refuse(CheckStudentLabel(connection(), oznaka_->Text(), adding()), cancel);
    });
    connect(priimek_, &VoText::Validating, this, [this, refuse](bool& cancel) {
        refuse(CheckStudentLastName(priimek_->Text()), cancel);
    });
    // Label, last name and sex are the fields checked on leaving. A refused birth date comes up
    // only in checkFields, before the save.
    connect(spol_, &controls::VoComboBox::Validating, this,
            [this, refuse](bool& cancel) { refuse(CheckStudentSex(spol_->Text()), cancel); });
    connect(Client(), &controls::VoComndBarClient::ButtonClick, this,
            &StudentRegisterTab::onButtonClick);
}

// --- The fields ---------------------------------------------------------------------------

void StudentRegisterTab::openRecords(db::Recordset& rs) {
    OpenStudents(connection(), rs);
}

void StudentRegisterTab::layOutFields(shell::ui::PageLayout& layout) {
    layout.BeginFieldLayout(std::nullopt, std::nullopt, kLabelWidth);
    const struct {
        QWidget* field;
        const char* caption;
        const char* column;
    } fields[] = {
        {oznaka_, "ID", "Oznaka"},
        {ime_, "Name", "Ime"},
        {vmesnoIme_, "Middle name", "VmesnoIme"},
        {priimek_, "Last name", "Priimek"},
        {spol_, "Sex", "Opis"},
        {datumRojstva_, "Date of birth", "DatumRojstva"},
        {letoVpisa_, "Enrolment year", "LetoVpisa"},
        {paralelka_, "Class", "Paralelka"},
        {usmeritev_, "Field", "Usmeritev"},
    };
    // i walks through captions_ in step with the table, so a tenth row here also needs a larger
    // captions_ array.
    int i = 0;
    for (const auto& f : fields) {
        // The sex field lists its choices from sexList_ by Opis, while loadFields sets its text
        // from the student's own ImeSpola. The other fields are bound to the student records.
        db::Recordset* source = f.field == spol_ ? &sexList_ : &Records();
        shell::ui::FieldArgs args = shell::ui::boundFieldArgs(
            QString::fromLatin1(f.caption), QString::fromLatin1(f.column), source);
        if (f.field == letoVpisa_) args.width = kYearWidth;
        layout.LayoutField(captions_[i++], f.field, args);
    }
}

void StudentRegisterTab::loadFields(const db::Recordset& rs) {
    oznaka_->setText(text(rs, "Oznaka"));
    ime_->setText(text(rs, "Ime"));
    priimek_->setText(text(rs, "Priimek"));
    datumRojstva_->setText(text(rs, "DatumRojstva"));
    letoVpisa_->setText(text(rs, "LetoVpisa"));
    vmesnoIme_->setText(text(rs, "VmesnoIme"));
    spol_->setText(text(rs, "ImeSpola"));
    paralelka_->setText(text(rs, "Paralelka"));
    usmeritev_->setText(text(rs, "Usmeritev"));
}

void StudentRegisterTab::clearFields() {
    // Class and Field are the two fields clearAddNew leaves alone, so clearing them as well
    // empties the whole editor.
    clearAddNew();
    paralelka_->setText({});
    usmeritev_->setText({});
}

// Class and Field stay as typed: the next student is often of the same class.
void StudentRegisterTab::clearAddNew() {
    for (VoText* field : {oznaka_, ime_, priimek_, letoVpisa_, vmesnoIme_, datumRojstva_})
        field->setText({});
    // The combo box is no VoText and cannot stand in the list above.
    spol_->setText({});
}

QVariant StudentRegisterTab::captionName(const db::Recordset& rs) const {
    return core::TeacherDisplayName(rs);
}

StudentFields StudentRegisterTab::fields() const {
    // The values are matched by position, so this order must follow the members of StudentFields:
    // a swap would put a text under the wrong member.
    return {oznaka_->Text(),    ime_->Text(),       vmesnoIme_->Text(),
            priimek_->Text(),   spol_->Text(),      datumRojstva_->Text(),
            letoVpisa_->Text(), paralelka_->Text(), usmeritev_->Text()};
}

bool StudentRegisterTab::adding() const {
    // The state is read from the bar on each call, so there is no flag of the tab's own to keep in
    // step with it.
    return controls::stateOf(Bar()) == controls::VoComndBar::kAdd;
}

QWidget* StudentRegisterTab::labelField() const {
    return oznaka_;
}

// --- Saving and deleting ------------------------------------------------------------------

bool StudentRegisterTab::accept(const std::optional<StudentRefusal>& refusal) {
    // No refusal means the save may go on; this is the only way to a true result.
    if (!refusal) return true;
    // A refusal for a field the switch does not list puts the focus in the ID field.
    QWidget* field = oznaka_;
    switch (refusal->field) {
        case StudentField::Label:
            field = oznaka_;
            break;
        case StudentField::LastName:
            field = priimek_;
            break;
        case StudentField::Sex:
            field = spol_;
            break;
        case StudentField::BirthDate:
            field = datumRojstva_;
            break;
    }
    // The focus first: the field it leaves would clear the status line when it validates.
    shell::ui::SafeSetFocus(field);
    core::ShowMessage(core::kMsgStatusWarning, refusal->text);
    return false;
}

bool StudentRegisterTab::checkFields() {
    // The same adding state goes into this check as into the one made on leaving the ID field,
    // here together with all nine texts.
    return accept(CheckStudent(connection(), fields(), adding()));
}

void StudentRegisterTab::storeRecord(db::Recordset& rs, bool) {
    SaveStudent(rs, fields());
}

// The register deletes a student at once: no question.
shell::RecordTab::DeleteQuestion StudentRegisterTab::deleteQuestion(const db::Recordset&) {
    return {};
}

void StudentRegisterTab::deleteRecord(db::Recordset& rs) {
    // The student is deleted over the connection by the ID of the current row, not through the
    // record set, so rs must still stand on that row.
    DeleteStudent(connection(), rs.value("ID"));
}

// --- Showing ------------------------------------------------------------------------------

// Binding the grid moves the current row, and the row change overwrites the remembered id.
void StudentRegisterTab::beforeShow(int) {
    rememberedOnShow_ = core::RememberedStudentId();
}

void StudentRegisterTab::afterShow(int) {
    // The saved id is used because RememberedStudentId may by now name the row the grid bound to
    // first. It is -1 when no student was remembered.
    core::FindAndShow(QStringLiteral("ID"), rememberedOnShow_, Records(), Grid());
}

void StudentRegisterTab::ActivateDeleteYear() {
    // The tab can be without a bar, in which case there is nothing to switch.
    if (controls::VoComndBar* bar = Bar())
        bar->ButtonActivate(core::HasRecords(Records()), {CommandId::DeleteYear});
}

void StudentRegisterTab::rowChanged() {
    // During a Find the focus stays where it is, so that the typing of the search is not
    // interrupted by each row it reaches.
    if (controls::stateOf(Bar()) != controls::VoComndBar::kFind) shell::ui::SafeSetFocus(oznaka_);
    const db::Recordset& rs = Records();
    // The tests run from left to right, so the current row and edit mode are asked only of an open
    // record set. A row still being added is not remembered: a stored student with ID 42 gives 42,
    // a new one gives -1.
    const bool row = rs.isOpen() && rs.hasCurrentRow() && rs.editMode() != db::EditMode::Add;
    core::RememberedStudentId() = row ? core::ToInteger(rs.value("ID")) : -1;
}

// SetUpRegister once more: the students read again, the bar attached, the remembered row.
void StudentRegisterTab::setUpAgain() {
    ShowTab(core::page::kStudentRegister);
    if (controls::VoComndBar* bar = Bar()) bar->UpdateStatus(false);
    // Comes after ShowTab because it asks the freshly read records; deleting the last year can
    // leave none.
    ActivateDeleteYear();
}

// --- Import and Delete year ---------------------------------------------------------------

void StudentRegisterTab::onButtonClick(int type, bool&) {
    // Button types other than these two do nothing here beyond the reset of the busy state below.
    shell::reported([&] {
        if (type == core::kBtnImport) ImportFromFile();
        if (type == core::kBtnDeleteYear) DeleteYear();
    });
    core::SetBusy(false);
}

void StudentRegisterTab::ImportFromFile() {
    const QString path = shell::ui::FileDialog(
        shell::ui::kFileOpen, QStringLiteral("Import students"), gui::SpecialFolder(2), QString(),
        QStringLiteral("Comma delimited files (*.csv)|*.csv|All files (*.*)|*.*"));
    // An empty path starts no import and leaves the register as it is.
    if (!path.isEmpty()) ImportStudents(path);
}

void StudentRegisterTab::ImportStudents(const QString& path) {
    // Held by scope, so the busy state ends on each of the returns below.
    core::ScopedBusy busy;
    const ImportResult result =
        students::ImportStudents(connection(), path, [](const QString& progress) {
            core::ShowMessage(core::kMsgStatus, progress);
            // Lets the progress text be painted while the import is still running.
            core::DoEvents();
        });
    const core::Outcome& answer = result.outcome;
    if (answer.stored()) {
        // The register is set up before the summary is shown, since the focus change it can bring
        // might clear the status line.
        setUpAgain();
        core::ShowMessage(core::kMsgStatus, ImportSummary(result));
        return;
    }
    // The texts come filled: each is the one argument of "#", so that a "#" of a value stays.
    if (answer.refused()) {
        // When the refusal names a label that already exists, the grid goes to that student, so
        // the planner sees the record in the way.
        if (!result.existingLabel.isEmpty() && core::HasRecords(Records()))
            core::FindAndShow(QStringLiteral("Oznaka"), result.existingLabel, Records(), Grid());
        // The refusal's warning, then what the import came to.
        core::ShowMessage(core::kMsgStatusWarning, QStringLiteral("#"),
                          answer.text + QStringLiteral(" ") + ImportSummary(result), {}, false);
        return;
    }
    // An outcome that is neither stored, refused nor failed ends without a message.
    if (answer.kind != core::Outcome::Kind::Failed) return;
    // Must come before the rethrow: std::rethrow_exception may not be given a null pointer. A
    // failure without an exception shows its text alone.
    if (!result.error) {
        core::ShowMessage(core::kMsgWarning, QStringLiteral("#"), answer.text, {}, false);
        return;
    }
    try {
        // Rethrowing is how the stored exception becomes a std::exception again, which ReportError
        // takes along with the outcome's text and argument.
        std::rethrow_exception(result.error);
    } catch (const std::exception& error) {
        core::ReportError(error, answer.text, answer.argument);
    }
}

void StudentRegisterTab::DeleteYear() {
    const std::optional<YearDeletion> deletion = AskDeleteEnrolmentYear(connection());
    // No result means nothing was deleted, so the register is not read again.
    if (!deletion) return;
    setUpAgain();
    // A whole year goes at once and cannot be undone: the planner reads how many went.
    core::ShowStatusText(YearDeletionText(*deletion), false);
}

}  // namespace dd::students::ui
