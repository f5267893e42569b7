#include "shell/EditingTab.h"

#include <QEvent>
#include <QLineEdit>

#include "controls/VoComndBar.h"
#include "controls/VoDataGrid.h"
#include "controls/VoText.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "shell/PageLayout.h"
#include "shell/WindowHelpers.h"

namespace dd::shell {

EditingTab::EditingTab(RecordPage* page, Settings settings, EditingSettings basic)
    : RecordTab(page, std::move(settings)), basic_(std::move(basic)) {}

void EditingTab::setLabelField(controls::VoText* field) {
    labelField_ = field;
    // Leaving the field: the field keeps the focus itself when the check refuses.
    connect(field, &controls::VoText::Validating, this, [this](bool& cancel) {
        if (!labelCheck(false)) cancel = true;
    });
}

void EditingTab::layOutBoundFields(ui::PageLayout& layout,
                                   controls::VoLabelNavadna* const* captions,
                                   std::initializer_list<BoundField> fields) {
    int i = 0;
    for (const BoundField& f : fields) {
        layout.LayoutField(captions[i++], f.field,
                           ui::boundFieldArgs(f.caption, f.column, &Records()));
    }
}

void EditingTab::setNameField(controls::VoText* field) {
    nameField_ = field;
    if (labelField_) labelField_->textBox()->installEventFilter(this);
}

// The label field's own filter runs after this one and cuts trailing blanks: copy the
// label as it will read then. A locked field was not typed in, so nothing is copied.
bool EditingTab::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut && labelField_ && nameField_ &&
        watched == labelField_->textBox() && !labelField_->Locked() &&
        nameField_->Text().isEmpty()) {
        nameField_->setText(labelField_->Text().trimmed());
    }
    return RecordTab::eventFilter(watched, event);
}

QWidget* EditingTab::labelField() const {
    return labelField_;
}

bool EditingTab::checkFields() {
    return labelCheck(true);
}

bool EditingTab::labelCheck(bool focus) {
    if (!labelField_ || !labelField_->Text().isEmpty()) return true;
    // The focus first: the field it leaves would clear the status line when it validates.
    if (focus) ui::SafeSetFocus(labelField_);
    core::ShowMessage(core::kMsgStatusWarning, basic_.labelMissingText);
    return false;
}

// --- Showing ------------------------------------------------------------------------------

// Binding the grid moves the current row, and the row change overwrites the remembered id.
void EditingTab::beforeShow(int) {
    rememberedOnShow_ = basic_.rememberedId ? *basic_.rememberedId : -1;
}

void EditingTab::afterShow(int) {
    core::FindAndShow(basic_.idColumn, rememberedOnShow_, Records(), Grid());
}

void EditingTab::rowChanged() {
    const controls::VoComndBar* bar = Bar();
    if (!bar || bar->State() != controls::VoComndBar::kFind) ui::SafeSetFocus(labelField_);
    const db::Recordset& rs = Records();
    if (basic_.rememberedId && rs.hasCurrentRow() && rs.editMode() != db::EditMode::Add)
        *basic_.rememberedId = int(core::NzNumber(rs.value(basic_.idColumn)));
}

// --- Deleting -----------------------------------------------------------------------------

QVariant EditingTab::displayText(const db::Recordset& rs) const {
    return rs.value(settings().labelColumn);
}

std::optional<QString> EditingTab::deleteRefusal(const db::Recordset& rs) {
    if (scheduledUses(rs) > 0) return basic_.scheduledRefusal;
    return std::nullopt;
}

RecordTab::DeleteQuestion EditingTab::deleteQuestion(const db::Recordset& rs) {
    return {basic_.deleteQuestion, hasDependants(rs) ? basic_.dependantsLine : QString(),
            displayText(rs)};
}

}  // namespace dd::shell
