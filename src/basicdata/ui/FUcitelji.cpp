/*
 * Lets the user keep the teachers and, on two further tabs, assign rooms and subjects to them. The
 * teacher tab gives its base class the texts, queries and field copying it needs, while the
 * database work itself is done by functions such as OpenTeachers, StoreTeacher and DeleteTeacher.
 * The two assignment tabs are one class set up with different descriptions. All three tabs are
 * given the same remembered teacher id. The window sends the assignment pages to their tabs itself
 * and leaves other pages to RecordPage.
 */
#include "basicdata/ui/FUcitelji.h"

#include "basicdata/Teachers.h"
#include "controls/ChainMember.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoText.h"
#include "core/MBaza.h"
#include "core/PageMap.h"
#include "shell/PageLayout.h"

namespace dd::basicdata {

using controls::chainTextField;
using controls::VoText;

namespace {

// Sets the captions only; the keys of the bar stay at the defaults of Settings.
shell::RecordTab::Settings teacherSettings() {
    shell::RecordTab::Settings s;
    s.gridCaption = QStringLiteral("Teachers");
    s.entityCaption = QStringLiteral("Teacher");
    s.newCaption = QStringLiteral("New teacher");
    return s;
}

// The refusal text belongs with scheduledUses and the line about arrangements with hasDependants,
// so a change to what either of them looks up may call for a change of wording here.
shell::EditingTab::EditingSettings teacherBasics() {
    shell::EditingTab::EditingSettings b;
    b.rememberedId = &core::RememberedTeacherId();
    b.scheduledRefusal =
        QStringLiteral("The teacher cannot be deleted. He appears in a scheduled timetable.");
    b.deleteQuestion = QStringLiteral("Confirm deletion of teacher #.");
    b.dependantsLine =
        QStringLiteral("This teacher will be deleted from all arrangements and timetables.");
    return b;
}

}  // namespace

TeacherTab::TeacherTab(shell::RecordPage* page)
    : shell::EditingTab(page, teacherSettings(), teacherBasics()),
      captions_{new controls::VoLabelNavadna(Editor()), new controls::VoLabelNavadna(Editor()),
                new controls::VoLabelNavadna(Editor()), new controls::VoLabelNavadna(Editor())},
      oznaka_(chainTextField(Editor(), "UciteljiOznakaE", "F", 0, VoText::kUpper)),
      ime_(chainTextField(Editor(), "UciteljiImeE", "M", 1, VoText::kWordCapitals)),
      vmesnoIme_(chainTextField(Editor(), "UciteljiVmesnoImeE", "M", 2, VoText::kWordCapitals)),
      priimek_(chainTextField(Editor(), "UciteljiPriimekE", "L", 3, VoText::kWordCapitals)) {
    // The chain runs label, name, middle name, last name, with the tags F, M, M, L and the orders
    // 0 to 3. A field put in between has to renumber those after it. The label is entered in the
    // kUpper mode, the names in the kWordCapitals mode.
    setObjectName(QStringLiteral("VnosUciteljiFrame"));
    Grid()->setObjectName(QStringLiteral("UciteljiDG"));
    Editor()->setObjectName(QStringLiteral("UciteljiCon"));
    Client()->setObjectName(QStringLiteral("UciteljiBar"));
    setLabelField(oznaka_);
}

void TeacherTab::openRecords(db::Recordset& rs) {
    OpenTeachers(rs, connection());
}

void TeacherTab::layOutFields(shell::ui::PageLayout& layout) {
    // The list is in the same order as the chain, so the fields stand on the page in the order in
    // which they are stepped through.
    layOutBoundFields(layout, captions_,
                      {{oznaka_, "Label", "OZNAKA"},
                       {ime_, "Name", "IME"},
                       {vmesnoIme_, "Middle name", "VMESNOIME"},
                       {priimek_, "Last name", "PRIIMEK"}});
}

void TeacherTab::loadFields(const db::Recordset& rs) {
    oznaka_->setText(core::FieldValue(rs, "OZNAKA").toString());
    ime_->setText(core::FieldValue(rs, "IME").toString());
    priimek_->setText(core::FieldValue(rs, "PRIIMEK").toString());
    vmesnoIme_->setText(core::FieldValue(rs, "VMESNOIME").toString());
}

// Covers the same four fields as loadFields; a new field has to be added to both and to
// storeRecord.
void TeacherTab::clearFields() {
    for (VoText* text : {oznaka_, ime_, vmesnoIme_, priimek_}) text->setText(QString());
}

// "Teacher:  " and the label with the full name (TeacherCodeAndName's join).
QVariant TeacherTab::captionName(const db::Recordset& rs) const {
    return core::TeacherDisplayName(rs);
}

void TeacherTab::storeRecord(db::Recordset& rs, bool) {
    // The values are matched by position: label, name, middle name, last name. All four are texts,
    // so swapping two of them would still compile and would store them in the wrong columns.
    StoreTeacher(rs, {oznaka_->Text(), ime_->Text(), vmesnoIme_->Text(), priimek_->Text()});
}

// Returns a count, where hasDependants answers yes or no; both look the teacher up by ID, not by
// label, since two teachers may share a label.
int TeacherTab::scheduledUses(const db::Recordset& rs) {
    return ScheduledTeacherLessons(connection(), rs.value("ID"));
}

bool TeacherTab::hasDependants(const db::Recordset& rs) {
    return TeacherHasArrangementRows(connection(), rs.value("ID"));
}

// Gives the same text as captionName, so a teacher is named alike in the editor caption and
// wherever the base class asks for a display text.
QVariant TeacherTab::displayText(const db::Recordset& rs) const {
    return core::TeacherDisplayName(rs);
}

// Takes only the ID from the row and deletes through the connection; the recordset itself is left
// as it was.
void TeacherTab::deleteRecord(db::Recordset& rs) {
    DeleteTeacher(connection(), rs.value("ID"));
}

namespace {

// The members are filled by position: the kind, four captions, the remembered id, then the object
// names of the frame, the grid, the bar, the editor and the last control. Most are plain strings,
// so a wrong order would go unnoticed by the compiler.
AssignmentTab::Page preferredRoomsPage() {
    return {AssignmentKind::TeacherRooms,     QStringLiteral("Teachers"),
            QStringLiteral("Teacher"),        QStringLiteral("Rooms for"),
            QStringLiteral("Preferred"),      &core::RememberedTeacherId(),
            QStringLiteral("VnosUcProFrame"), QStringLiteral("UcProUciteljiDG"),
            QStringLiteral("UcProBar"),       QStringLiteral("UcProCon"),
            QStringLiteral("UcProMov")};
}

// Built like preferredRoomsPage, with another kind and other captions and object names; the
// teacher list captions and the remembered id are the same.
AssignmentTab::Page teachesPage() {
    return {AssignmentKind::TeacherSubjects,  QStringLiteral("Teachers"),
            QStringLiteral("Teacher"),        QStringLiteral("Subjects for"),
            QStringLiteral("Teaches"),        &core::RememberedTeacherId(),
            QStringLiteral("VnosUcPreFrame"), QStringLiteral("UcPreUciteljiDG"),
            QStringLiteral("UcPreBar"),       QStringLiteral("UcPreCon"),
            QStringLiteral("UcPreMov")};
}

}  // namespace

FUcitelji::FUcitelji(QWidget* parent, controls::VoComndBar* bar)
    : RecordPage(parent, bar),
      teachers_(new TeacherTab(this)),
      preferredRooms_(new AssignmentTab(this, preferredRoomsPage())),
      teaches_(new AssignmentTab(this, teachesPage())) {
    // Only the teachers are registered here, because showPage handles the other two pages before
    // RecordPage sees them.
    setTabPage(core::page::kTeachers, teachers_);
}

// The two assignment pages are compared first and shown directly. Anything else, the teachers
// included, goes to RecordPage, so another assignment tab needs a branch of its own here.
void FUcitelji::showPage(int pageId) {
    if (pageId == core::page::kPreferredRooms)
        preferredRooms_->ShowTab(pageId);
    else if (pageId == core::page::kTeaches)
        teaches_->ShowTab(pageId);
    else
        RecordPage::showPage(pageId);
}

}  // namespace dd::basicdata
