#include "arrangements/ui/FRazrednikiIzmene.h"

#include "arrangements/MentorsAndShifts.h"
#include "controls/ChainMember.h"
#include "controls/VoComboBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoDataGrid.h"
#include "controls/VoFrame.h"
#include "controls/VoLabelNavadna.h"
#include "core/Context.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"
#include "shell/Guarded.h"
#include "shell/PageLayout.h"
#include "shell/WindowHelpers.h"

namespace dd::arrangements {

using controls::chainMember;
using controls::namedControl;
using controls::VoComboBox;

namespace {

constexpr int kFieldLeftTwips = 500;

shell::RecordTab::Settings mentorSettings() {
    shell::RecordTab::Settings s;
    s.gridCaption = QStringLiteral("Units");
    s.entityCaption = QStringLiteral("Unit");
    s.nameColumn = QStringLiteral("IME_ODDELKA");
    s.keys = {core::CommandId::Find, core::CommandId::Edit, core::CommandId::Undo,
              core::CommandId::Save};
    return s;
}

shell::EditingTab::EditingSettings mentorBasics() {
    shell::EditingTab::EditingSettings b;
    b.rememberedId = &core::RememberedUnitId();
    b.idColumn = QStringLiteral("ID_ODDELKA");
    return b;
}

bool onRow(const db::Recordset& list) {
    return list.isOpen() && list.hasCurrentRow();
}

}  // namespace

MentorsAndShiftsTab::MentorsAndShiftsTab(shell::RecordPage* page)
    : shell::EditingTab(page, mentorSettings(), mentorBasics()),
      captions_{
          namedControl<controls::VoLabelNavadna>(Editor(), QStringLiteral("OddVRazpRazrednikL")),
          namedControl<controls::VoLabelNavadna>(Editor(), QStringLiteral("OddVRazpIzmenaL"))},
      mentor_(chainMember<VoComboBox>(Editor(), QStringLiteral("OddVRazpRazrednikDC"), "F", 0)),
      shift_(chainMember<VoComboBox>(Editor(), QStringLiteral("OddVRazpIzmenaDC"), "L", 1)) {
    setObjectName(QStringLiteral("OddVRazpFrame"));
    Grid()->setObjectName(QStringLiteral("OddVRazpDG"));
    Editor()->setObjectName(QStringLiteral("OddVRazpCon"));
    Client()->setObjectName(QStringLiteral("OddVRazpBar"));
    // A choice from the list finds its teacher by id: teachers may share a label.
    mentor_->setIdField(QStringLiteral("ID"));
    shift_->setIdField(QStringLiteral("ID"));
    connect(shift_, &VoComboBox::Validating, this, [this](bool& cancel) {
        if (!shiftCheck()) cancel = true;
    });
}

// --- Showing ------------------------------------------------------------------------------

void MentorsAndShiftsTab::openRecords(db::Recordset& rs) {
    OpenMentorRows(rs, connection(), core::current().arrangementId);
}

// The rows depend on the current arrangement: read anew on every show.
void MentorsAndShiftsTab::refreshRecords() {
    openRecords(Records());
    Grid()->setDataSource(&Records());
}

// The teachers and shifts are read here only, so the lists stay as they were until the page
// is laid out again.
void MentorsAndShiftsTab::layOutFields(shell::ui::PageLayout& layout) {
    OpenMentorTeachers(teachers_, connection());
    OpenShifts(shifts_, connection());
    layout.BeginFieldLayout(kFieldLeftTwips);
    layout.LayoutField(captions_[0], mentor_,
                       shell::ui::boundFieldArgs(QStringLiteral("Mentor"),
                                                 QStringLiteral("Oznaka;Razrednik"), &teachers_));
    layout.LayoutField(
        captions_[1], shift_,
        shell::ui::boundFieldArgs(QStringLiteral("Shift"), QStringLiteral("OZNAKA"), &shifts_));
}

// Setting a text moves the list to the first row of that label; the mentor is then found
// again by the row's id.
void MentorsAndShiftsTab::loadFields(const db::Recordset& rs) {
    mentor_->setText(core::FieldValue(rs, "OZNAKA_RAZREDNIKA").toString());
    const QVariant mentorId = rs.value("ID_RAZREDNIKA");
    if (!mentorId.isNull() && core::HasRecords(teachers_)) {
        teachers_.moveFirst();
        teachers_.find(db::Criteria::eq("ID", mentorId));
    }
    shift_->setText(core::FieldValue(rs, "IZMENA").toString());
}

void MentorsAndShiftsTab::clearFields() {
    mentor_->setText(QString());
    shift_->setText(QString());
}

void MentorsAndShiftsTab::rowChanged() {
    shell::EditingTab::rowChanged();
    const controls::VoComndBar* bar = Bar();
    if (!bar || bar->State() != controls::VoComndBar::kFind) shell::ui::SafeSetFocus(mentor_);
}

// --- Saving -------------------------------------------------------------------------------

// The shift must name a row of its list: empty, or left on no row by the typing, it is
// refused before anything is written.
bool MentorsAndShiftsTab::shiftCheck() {
    return !shell::settle([this](bool) { return CheckUnitShift(shift_->Text(), onRow(shifts_)); },
                          core::CommandId::Save, [this](int) -> QWidget* { return shift_; })
                .refused();
}

bool MentorsAndShiftsTab::checkFields() {
    return shiftCheck();
}

QVariant MentorsAndShiftsTab::mentorId() const {
    if (mentor_->Text().trimmed().isEmpty() || !onRow(teachers_)) return QVariant();
    return teachers_.value("ID");
}

// Two columns of this unit's row and nothing else; the tab requeries at the unit's label.
void MentorsAndShiftsTab::storeRecord(db::Recordset& rs, bool) {
    StoreMentorAndShift(connection(), rs.value("ID_PREDMETNIKA"), rs.value("ID_ODDELKA"),
                        mentorId(), shifts_.value("ID"));
}

FRazrednikiIzmene::FRazrednikiIzmene(QWidget* parent, controls::VoComndBar* bar)
    : RecordPage(parent, bar), tab_(new MentorsAndShiftsTab(this)) {
    setTabPage(core::page::kMentorsAndShifts, tab_);
}

}  // namespace dd::arrangements
