/*
 * Assigns elective subjects one student at a time. Three recordsets depend on each other: the
 * current student decides the groups, and the current group decides the entries of the chooser and
 * the information text. ownerChanged and rowChanged carry a move in either grid down this path,
 * and saving and removing enter it again afterwards. The student is shared through
 * core::RememberedStudentId, written in ownerChanged and read in afterShow. A missing id travels
 * to the queries as -1.
 */
#include "students/ui/AssignmentPerStudentTab.h"

#include <QLabel>

#include "controls/Appearance.h"
#include "controls/ChainMember.h"
#include "controls/FocusChain.h"
#include "controls/VoComboBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoLabelNavadna.h"
#include "core/Context.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"
#include "core/Tables.h"
#include "core/TextHelpers.h"
#include "platform/db/Criteria.h"
#include "shell/PageLayout.h"
#include "shell/WindowHelpers.h"
#include "students/StudentAssignment.h"
#include "students/StudentElectiveRows.h"
#include "students/ui/FIzbirni.h"
#include "students/ui/StudentMoverPages.h"

namespace dd::students::ui {

using controls::VoComndBar;
using core::CommandId;

namespace {

// In twips. layOut also subtracts it from the chooser's left edge to find where the caption
// starts, so both uses need the same value.
constexpr int kLabelWidth = 800;  // the chooser's caption "Label:"

// The keys hold no command for adding a row: the group rows come from OpenStudentGroups, and an
// assignment is made by editing one of them.
shell::MasterDetailTab::Settings assignmentSettings() {
    shell::MasterDetailTab::Settings s;
    s.keys = {CommandId::Find, CommandId::Edit, CommandId::DeleteAlt, CommandId::Undo,
              CommandId::Save};
    s.findPrompt = QStringLiteral("Student");
    s.findByName = true;
    return s;
}

// Both tests are needed, as a recordset can hold records and still stand past the last one, for
// instance after a loop that ran to eof().
bool onRow(const db::Recordset& rs) {
    return core::HasRecords(rs) && rs.hasCurrentRow();
}

// Gives an invalid variant when there is no current row, which group() then turns into -1.
QVariant valueOf(const db::Recordset& rs, const char* column) {
    return onRow(rs) ? rs.value(QString::fromLatin1(column)) : QVariant();
}

QString textOf(const db::Recordset& rs, const char* column) {
    return onRow(rs) ? core::FieldValue(rs, QString::fromLatin1(column)).toString() : QString();
}

}  // namespace

AssignmentPerStudentTab::AssignmentPerStudentTab(FIzbirni* window)
    : MasterDetailTab(window, assignmentSettings()),
      window_(window),
      chooserL_(
          controls::namedControl<controls::VoLabelNavadna>(Editor(), "RazporedIzbirniPredmetL")),
      chooser_(controls::chainMember<controls::VoComboBox>(Editor(), "RazporedIzbirniPredmetDC",
                                                           "FL", 0)),
      info_(new QLabel(Editor())) {
    setObjectName(QStringLiteral("RazporedIzbirniUcencevFrame"));
    OwnerGrid()->setObjectName(QStringLiteral("RazporedIzbirniUcenciDG"));
    RowsGrid()->setObjectName(QStringLiteral("RazporedIzbirniPredmetiDG"));
    Editor()->setObjectName(QStringLiteral("RazporedIzbirniCon"));
    Client()->setObjectName(QStringLiteral("RazporedIzbirniBar"));
    info_->setObjectName(QStringLiteral("IzbranUcenecL"));
    info_->setFont(controls::FontOfType(core::kFontLabel));
    info_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The same column of choices_ that saveRow reads as the member id.
    chooser_->setIdField(QStringLiteral("IDPreVSku"));
}

// --- Lists ----------------------------------------------------------------------------------

QVariant AssignmentPerStudentTab::studentId() const {
    return onRow(students_) ? students_.value("ID") : QVariant(-1);
}

// Chosen subjects are counted by this id and assigned ones by studentId(), so the two cannot stand
// in for each other in RefreshGroupSubjects.
QVariant AssignmentPerStudentTab::membershipId() const {
    return onRow(students_) ? students_.value("UCENCI_ODDELKA_ID") : QVariant(-1);
}

// Covers both a missing row and a null column, so the queries get a definite value in either case.
QVariant AssignmentPerStudentTab::group(const char* column) const {
    const QVariant value = valueOf(groups_, column);
    return value.isNull() ? QVariant(-1) : value;
}

void AssignmentPerStudentTab::RefreshStudentGroups() {
    core::ScopedBusy busy;
    // Read before groups_ is opened again, because that loses the current row. One unit group can
    // occur in several turns, so the turn is kept as well.
    const QVariant shownGroup = valueOf(groups_, "IDSkupineOddelkov");
    const QVariant shownTurn = valueOf(groups_, "ID_TURNUSA");
    quietly([&] {
        OpenStudentGroups(connection(), groups_, core::current().arrangementId, studentId(),
                          membershipId());
        RowsGrid()->setDataSource(&groups_);
        // Leaves only the lambda. The refresh at the end still runs, so a student without groups
        // gets an empty chooser text instead of the previous student's subject.
        if (!core::HasRecords(groups_) || shownGroup.isNull()) return;
        // Looks for the same group and turn among the new rows: with group 8 in turn 2 remembered,
        // group 8 in turn 1 is passed over. If the new student has no such row, the loop ends at
        // eof(), where nothing can be read, and the first row is taken.
        for (groups_.moveFirst(); !groups_.eof(); groups_.moveNext()) {
            if (groups_.value("IDSkupineOddelkov") == shownGroup &&
                groups_.value("ID_TURNUSA") == shownTurn)
                break;
        }
        if (groups_.eof()) groups_.moveFirst();
        core::FindAndShow(QStringLiteral("IDSkupineOddelkov"), groups_.value("IDSkupineOddelkov"),
                          groups_, RowsGrid());
    });
    RefreshGroupSubjects();
}

// Works from the current rows of students_ and groups_, so both must already stand where they
// should. It resets the chooser to the subject stored in the group row, which is how editCanceled
// discards a changed text.
void AssignmentPerStudentTab::RefreshGroupSubjects() {
    db::Connection& conn = connection();
    OpenGroupSubjects(conn, choices_, group("IDPrograma"), membershipId());
    chooser_->setRowSource(&choices_);
    chooser_->setText(textOf(groups_, "OznakaPre"));
    StudentAssignmentInfo info;
    info.group = textOf(groups_, "OznakaSkuPre");
    info.name = textOf(students_, "PriimekIme").trimmed();
    info.label = textOf(students_, "OZNAKA");
    info.unit = textOf(students_, "OznakaOddelka");
    // Without a student the two counts are not queried and keep the defaults of
    // StudentAssignmentInfo.
    if (onRow(students_)) {
        info.selected = SelectedOnMembership(conn, membershipId());
        info.assigned = AssignedElectiveCount(conn, core::current().arrangementId, studentId());
    }
    info_->setText(StudentAssignmentText(info));
}

// --- Building and showing -------------------------------------------------------------------

void AssignmentPerStudentTab::build() {
    tolerant([this] {
        OpenAssignmentStudents(connection(), students_, core::current().arrangementId,
                               differencesOnly_);
    });
    // Opened with -1, before any student is known, so that layOut finds open recordsets to bind
    // the grid and the chooser to.
    tolerant([this] {
        OpenStudentGroups(connection(), groups_, core::current().arrangementId, -1, -1);
        OpenGroupSubjects(connection(), choices_, -1, -1);
    });
    layOut();
}

void AssignmentPerStudentTab::layOut() {
    shell::ui::PageLayout layout(Page(), this);
    OwnerGrid()->setDataFieldLenChrs(QStringLiteral("17"));
    layout.LayoutGrid(OwnerGrid(), QStringLiteral("Students"), &students_,
                      QStringLiteral("PriimekIme"), QString(), 0, 0);
    // Widths, fields, captions and alignments are matched by position, so a new column needs an
    // entry in all four lists. The third, Tip, has width 4, the caption "Type" and centred text.
    RowsGrid()->setDataFieldLenChrs(QStringLiteral("8;8;4;4;4"));
    layout.LayoutGrid(RowsGrid(), QStringLiteral("Subjects"), &groups_,
                      QStringLiteral("OznakaSkuPre;OznakaPre;Tip;IZbira;Mozno"),
                      QStringLiteral("Group;Subject;Type;A;P"), 0, 0);
    RowsGrid()->setDataFieldAlign(QStringLiteral("l;l;c;c;c"));
    layout.LayoutControl(Editor(), 0, 0);
    Editor()->setCaption(QStringLiteral("Subject"));
    layout.BeginFieldLayout(std::nullopt, std::nullopt, kLabelWidth);
    layout.LayoutField(
        chooserL_, chooser_,
        shell::ui::boundFieldArgs("Label", "OZNAKA:10;TipPredmeta;SteviloUcencev", &choices_));
    // The information label below the chooser, from the caption's left edge to the frame's.
    const QRect field = shell::ui::TwipsGeometry(chooser_);
    // With the chooser at 1500 the label starts at 700; with the chooser at 900 the difference is
    // 100 and the lower limit of 120 applies. The width below leaves 120 free on the right but
    // does not fall under 1200: a frame of 6000 gives 6000 - 700 - 120 = 5180.
    const int left = std::max(120, field.left() - kLabelWidth);
    placeTwips(info_, left, field.bottom() + 300,
               std::max(1200, shell::ui::TwipsGeometry(Editor()).width() - left - 120), 2600);
    controls::InitControlChain(Editor());
}

// SetUpStudentAssignmentPage: the students of the page again, on the remembered one.
void AssignmentPerStudentTab::afterShow(int pageId) {
    // One tab serves the differences page as well as the full list, so the flag has to be set
    // before the students are queried.
    differencesOnly_ = pageId == core::page::kAssignmentDifferences;
    // Copied before the list is opened and bound again, since ownerChanged overwrites the
    // remembered id with whatever row is then current.
    const int kept = core::RememberedStudentId();
    tolerant([this] {
        OpenAssignmentStudents(connection(), students_, core::current().arrangementId,
                               differencesOnly_);
    });
    OwnerGrid()->setDataSource(&students_);
    core::FindAndShow(QStringLiteral("ID"), kept, students_, OwnerGrid());
    if (VoComndBar* bar = Bar()) bar->UpdateStatus(false);
    shell::ui::SetEditorCaption(Editor(), State(), QStringLiteral("Subject"), QString(), QVariant(),
                                QVariant());
}

void AssignmentPerStudentTab::ownerChanged() {
    // Stores -1 when no student is current, so an id from an earlier list does not linger.
    core::RememberedStudentId() = onRow(students_) ? core::ToInteger(students_.value("ID")) : -1;
    tolerant([this] { RefreshStudentGroups(); });
}

void AssignmentPerStudentTab::rowChanged() {
    tolerant([this] { RefreshGroupSubjects(); });
}

void AssignmentPerStudentTab::editCanceled() {
    RefreshGroupSubjects();
}

// --- Saving and removing --------------------------------------------------------------------

core::Outcome AssignmentPerStudentTab::saveRow(bool, bool) {
    // Unit group, program and turn come from the current group row; only the member and the
    // elective subject come from the chooser. If its text is empty or matches no entry, those two
    // stay -1 and are passed on like that.
    GroupAssignment a;
    a.studentId = studentId();
    a.place.unitGroupId = group("IDSkupineOddelkov");
    a.place.programId = group("IDPrograma");
    a.place.turnId = group("ID_TURNUSA");
    a.place.memberId = -1;
    a.electiveSubjectId = -1;
    // The first entry with the chosen label: of parallel members of one subject, the first.
    const QString label = chooser_->Text().trimmed();
    if (!label.isEmpty() && core::HasRecords(choices_)) {
        choices_.moveFirst();
        if (choices_.find(db::Criteria::eq(QStringLiteral("OZNAKA"), label))) {
            a.place.memberId = choices_.value("IDPreVSku");
            a.electiveSubjectId = choices_.value("ID_IZBIRNEGA_PREDMETA");
        }
    }
    // Without a current student and group row there is nothing to assign to, so the save ends as
    // unchanged before anything is written.
    if (!onRow(students_) || !onRow(groups_)) return core::Outcome::unchanged();
    return SaveGroupAssignment(connection(), core::current().arrangementId, a);
}

// The list again on the same student (on page 42 a balanced one leaves it), then the groups.
void AssignmentPerStudentTab::afterSave(bool, const core::Outcome&) {
    // The requery may end on another student, so ownerChanged is called afterwards to remember the
    // one now current and to load that student's groups.
    quietly([this] { core::RequeryAtKey(students_, QStringLiteral("ID"), OwnerGrid()); });
    ownerChanged();
}

// Neither turn nor member is passed on: the removal is addressed by unit group and student alone.
core::Outcome AssignmentPerStudentTab::deleteRow(bool confirmed) {
    return RemoveFromGroup(connection(), core::current().arrangementId, group("IDSkupineOddelkov"),
                           studentId(), confirmed);
}

void AssignmentPerStudentTab::afterDelete() {
    // Only the groups are loaded again; the student list keeps its rows until a save or the next
    // showing of the page.
    RefreshStudentGroups();
}

}  // namespace dd::students::ui
