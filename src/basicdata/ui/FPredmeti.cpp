/*
 * Builds the subject editor and the window that shows it together with two assignment tabs, one
 * for rooms and one for teachers. The base editing tab calls the overrides to load a row into
 * three text boxes and a check box, and to hand their contents to StoreSubject on a save. Before a
 * deletion, the scheduled lesson count decides whether a refusal naming the subject is returned;
 * DeleteSubject does the removal. All three tabs share one remembered subject id.
 */
#include "basicdata/ui/FPredmeti.h"

#include "basicdata/Subjects.h"
#include "controls/ChainMember.h"
#include "controls/VoCheckBox.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoText.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"
#include "core/TextHelpers.h"
#include "platform/gui/MSistFun.h"
#include "platform/gui/Twips.h"
#include "shell/PageLayout.h"

namespace dd::basicdata {

using controls::chainTextField;
using controls::VoText;

namespace {

// A twip is 1/1440 inch, so at 96 pixels per inch this comes to about 213 pixels (3200 / 15).
// layOutFields converts it before resizing the box.
constexpr int kCheckBoxWidthTwips = 3200;

shell::RecordTab::Settings subjectSettings() {
    shell::RecordTab::Settings s;
    s.gridCaption = QStringLiteral("Subjects");
    s.entityCaption = QStringLiteral("Subject");
    s.newCaption = QStringLiteral("New subject");
    s.nameColumn = QStringLiteral("IME");
    s.duplicateText = QStringLiteral("This label is already used.");
    return s;
}

shell::EditingTab::EditingSettings subjectBasics() {
    shell::EditingTab::EditingSettings b;
    b.rememberedId = &core::RememberedSubjectId();
    // The # is filled by deleteRefusal with the label alone, while the question below is meant for
    // the fuller text from displayText.
    b.scheduledRefusal =
        QStringLiteral("Subject # cannot be deleted. It appears in a scheduled timetable.");
    b.deleteQuestion = QStringLiteral("Confirm deletion of subject #.");
    b.dependantsLine = QStringLiteral(
        "The subject will be deleted from all programs, arrangements and timetables.");
    return b;
}

}  // namespace

// The three text boxes get their name, tag and tab index from chainTextField. The check box is
// created directly, so the body has to set the same three properties by hand.
SubjectsTab::SubjectsTab(shell::RecordPage* page)
    : shell::EditingTab(page, subjectSettings(), subjectBasics()),
      captions_{new controls::VoLabelNavadna(Editor()), new controls::VoLabelNavadna(Editor()),
                new controls::VoLabelNavadna(Editor())},
      oznaka_(chainTextField(Editor(), "PredmetiOznakaE", "F", 0, VoText::kUpper)),
      ime_(chainTextField(Editor(), "PredmetiImeE", "M", 1, VoText::kCaseNone)),
      tip_(chainTextField(Editor(), "PredmetiTipE", "M", 2, VoText::kLower)),
      kabinet_(new controls::VoCheckBox(Editor())) {
    setObjectName(QStringLiteral("VnosPredmetiFrame"));
    Grid()->setObjectName(QStringLiteral("PredmetiDG"));
    Editor()->setObjectName(QStringLiteral("PredmetiCon"));
    Client()->setObjectName(QStringLiteral("PredmetiBar"));
    kabinet_->setObjectName(QStringLiteral("PredmetiKabinetCB"));
    // The check box closes the chain: F on the label, M on name and type, L here. Its tab index 3
    // follows 0 to 2 of the text boxes. A field added after it would have to take over the L.
    kabinet_->setTag(QStringLiteral("L"));
    kabinet_->setTabIndex(3);
    setLabelField(oznaka_);
    setNameField(ime_);
}

void SubjectsTab::openRecords(db::Recordset& rs) {
    OpenSubjects(rs, connection());
}

void SubjectsTab::layOutFields(shell::ui::PageLayout& layout) {
    // Three captions serve the three bound fields, matched by position. The check box has no entry
    // here, and LayoutField below gets a null label for it.
    layOutBoundFields(layout, captions_,
                      {{oznaka_, "Label", "OZNAKA"}, {ime_, "Name", "IME"}, {tip_, "Type", "TIP"}});
    // Not bound: the page fills and reads it; its caption stands on the box itself, which
    // is made wide enough to show it.
    kabinet_->resize(gui::twipsToPixels(kCheckBoxWidthTwips), kabinet_->height());
    shell::ui::FieldArgs box;
    box.caption = QStringLiteral("Requires specialized room");
    layout.LayoutField(nullptr, kabinet_, box);
}

void SubjectsTab::loadFields(const db::Recordset& rs) {
    oznaka_->setText(core::FieldValue(rs, "OZNAKA").toString());
    ime_->setText(core::FieldValue(rs, "IME").toString());
    tip_->setText(core::FieldValue(rs, "TIP").toString());
    // Any nonzero number becomes 1, so a stored -1 also shows as checked. A null value converts to
    // 0 and leaves the box clear.
    kabinet_->setValue(core::FieldValue(rs, "KABINETNI").toInt() != 0 ? 1 : 0);
}

void SubjectsTab::clearFields() {
    for (VoText* text : {oznaka_, ime_, tip_}) text->setText(QString());
    // The check box must be reset along with the texts, or a new subject would start with the room
    // requirement of the one shown before.
    kabinet_->setValue(0);
}

void SubjectsTab::storeRecord(db::Recordset& rs, bool adding) {
    // The four values are passed by position: label, name, type and the room flag. The comparison
    // turns the box's number into the bool that is stored.
    StoreSubject(rs, connection(),
                 {oznaka_->Text(), ime_->Text(), tip_->Text(), kabinet_->Value() != 0}, adding);
}

// Shown again in the same visit, the tab keeps its rows as they are.
void SubjectsTab::refreshRecords() {}

// An empty optional means there is no objection to the deletion. With one or more scheduled
// lessons the text is returned with the label in place of #: for MAT it begins "Subject MAT cannot
// be deleted." The count uses the row's ID but the label comes from the box, so the editor must be
// showing the row in rs.
std::optional<QString> SubjectsTab::deleteRefusal(const db::Recordset& rs) {
    if (scheduledUses(rs) == 0) return std::nullopt;
    return core::SubstituteHash(editingSettings().scheduledRefusal, oznaka_->Text());
}

int SubjectsTab::scheduledUses(const db::Recordset& rs) {
    return ScheduledSubjectLessons(connection(), rs.value("ID"));
}

// This is asked separately from scheduledUses: arrangement rows do not enter into deleteRefusal,
// which looks at scheduled lessons alone.
bool SubjectsTab::hasDependants(const db::Recordset& rs) {
    return SubjectHasArrangementRows(connection(), rs.value("ID"));
}

// The question names the subject as the editor shows it.
QVariant SubjectsTab::displayText(const db::Recordset&) const {
    return core::JoinCodeName(oznaka_->Text(), ime_->Text());
}

void SubjectsTab::deleteRecord(db::Recordset& rs) {
    // The subject is identified by its ID, so the text in the editor has no influence on which one
    // is removed.
    DeleteSubject(connection(), rs.value("ID"));
}

namespace {

// Values match the members of Page by position. The remembered id is the one the Subjects tab
// uses, so the selected subject carries over between the tabs.
AssignmentTab::Page requiredRoomsPage() {
    return {AssignmentKind::SubjectRooms,      QStringLiteral("Subjects"),
            QStringLiteral("Subject"),         QStringLiteral("Rooms for"),
            QStringLiteral("Required"),        &core::RememberedSubjectId(),
            QStringLiteral("VnosPreProFrame"), QStringLiteral("PreProPredmetiDG"),
            QStringLiteral("PreProBar"),       QStringLiteral("PreProCon"),
            QStringLiteral("PreProMov")};
}

// Differs from the rooms page in its kind, captions and object names; the subject list caption and
// the remembered id are the same.
AssignmentTab::Page subjectTeachersPage() {
    return {AssignmentKind::SubjectTeachers,   QStringLiteral("Subjects"),
            QStringLiteral("Subject"),         QStringLiteral("Teachers for"),
            QStringLiteral("Teach"),           &core::RememberedSubjectId(),
            QStringLiteral("VnosPreUciFrame"), QStringLiteral("PreUciPredmetiDG"),
            QStringLiteral("PreUciBar"),       QStringLiteral("PreUciCon"),
            QStringLiteral("PreUciMov")};
}

}  // namespace

FPredmeti::FPredmeti(QWidget* parent, controls::VoComndBar* bar)
    : RecordPage(parent, bar),
      subjects_(new SubjectsTab(this)),
      requiredRooms_(new AssignmentTab(this, requiredRoomsPage())),
      subjectTeachers_(new AssignmentTab(this, subjectTeachersPage())) {
    // Only the Subjects tab is registered here. The two assignment tabs are reached through their
    // members in showPage.
    setTabPage(core::page::kSubjects, subjects_);
}

// Ids other than the two assignment pages fall through to the base class, which also covers any
// page registered with it later.
void FPredmeti::showPage(int pageId) {
    if (pageId == core::page::kRequiredRooms)
        requiredRooms_->ShowTab(pageId);
    else if (pageId == core::page::kSubjectTeachers)
        subjectTeachers_->ShowTab(pageId);
    else
        RecordPage::showPage(pageId);
}

void FPredmeti::closeEvent(QCloseEvent* event) {
    // The wheel is released before the base class handles the event. The event must still be
    // passed on, or RecordPage's own handling of the close would be skipped.
    gui::UnhookMouseWheel(this);
    RecordPage::closeEvent(event);
}

}  // namespace dd::basicdata
