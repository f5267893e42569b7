/*
 * Offers the turns and shifts of a project as check boxes on a form tab, next to two hidden norm
 * fields. The base class supplies the editor, client and connection, while this class lays out the
 * controls, fills them from the stored state and saves them in one go. Unticking a box runs a rule
 * at once, whose answer may be a question or a refusal, yet the database changes only in save.
 * Until then the boxes are the only record of the choice, and fill overwrites them.
 */
#include "basicdata/ui/TurnsShiftsTab.h"

#include <functional>

#include "controls/FocusChain.h"
#include "controls/VoCheckBox.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoFrame.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoText.h"
#include "core/CommandIds.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/ProjectFiles.h"
#include "core/Tables.h"
#include "platform/gui/Twips.h"
#include "shell/Guarded.h"
#include "shell/PageLayout.h"
#include "shell/RecordPage.h"

namespace dd::basicdata {

namespace {

// Twips, as is the box width in build that these are added to.
constexpr int kFirstColumnTop = 650;
constexpr int kBoxLabelWidth = 840;
constexpr int kNormLabelWidth = 3600;

// Shows the answer of unticking a turn or shift: its question asked, its refusal warned of in
// a box (the box is ticked again). True when the untick stands.
bool untickStands(const std::function<core::Outcome(bool confirmed)>& rule) {
    // The empty argument is the lookup from a refusal's field to its control: nothing needs
    // finding here, as the box concerned is the one being validated.
    return !shell::settle(rule, core::CommandId::Delete, {}, shell::RefusalShown::WarningBox)
                .keepsEditing();
}

// The first two turns are permanent: fill always ticks them, and they get neither tag nor tab
// index.
bool fixedTurn(int i) {
    return i <= 1;
}
// For shifts only index 0 is permanent, so the two rules must not be merged.
bool fixedShift(int i) {
    return i == 0;
}

}  // namespace

// FormTab is constructed first, so Editor() is ready to be the parent of the members created here.
TurnsShiftsTab::TurnsShiftsTab(shell::RecordPage* page)
    : FormTab(page, {}),
      normHeading_(new controls::VoLabelNavadna(Editor())),
      normLabels_{new controls::VoLabelNavadna(Editor()), new controls::VoLabelNavadna(Editor())},
      normMax_(new controls::VoText(Editor())),
      normMin_(new controls::VoText(Editor())) {
    setObjectName(QStringLiteral("TurnIzmeFrame"));
    Editor()->setObjectName(QStringLiteral("TurnIzmeCon"));
    Client()->setObjectName(QStringLiteral("TurnIzmeBar"));
    // The count goes on from the turns to the shifts and skips the fixed boxes, which leaves no
    // gaps: the last turn gets kTurnShiftCount - 3 and shift 1 the number after it.
    int order = 0;
    for (int i = 0; i < kTurnShiftCount; ++i) {
        turns_[i] = new controls::VoCheckBox(Editor());
        turns_[i]->setObjectName(QStringLiteral("TurnusiCB%1").arg(i));
        if (!fixedTurn(i)) {
            turns_[i]->setTag(QStringLiteral("M"));
            turns_[i]->setTabIndex(order++);
        }
        connect(turns_[i], &controls::VoCheckBox::Validating, this,
                [this, i](bool& cancel) { turnUnchecked(i, cancel); });
    }
    for (int i = 0; i < kTurnShiftCount; ++i) {
        shifts_[i] = new controls::VoCheckBox(Editor());
        shifts_[i]->setObjectName(QStringLiteral("IzmeneCB%1").arg(i));
        if (!fixedShift(i)) {
            shifts_[i]->setTag(QStringLiteral("M"));
            shifts_[i]->setTabIndex(order++);
        }
        connect(shifts_[i], &controls::VoCheckBox::Validating, this,
                [this, i](bool& cancel) { shiftUnchecked(i, cancel); });
    }
    // The ends of the focus chain are marked after the loops, which would otherwise overwrite them
    // with M. Turn 2 is the first turn that can be changed.
    turns_[2]->setTag(QStringLiteral("F"));
    shifts_[kTurnShiftCount - 1]->setTag(QStringLiteral("L"));
    for (controls::VoText* norm : {normMax_, normMin_})
        norm->setForceCase(controls::VoText::kDigits);
}

void TurnsShiftsTab::build() {
    shell::ui::PageLayout layout(Page(), this);
    layout.LayoutControl(Editor(), 0, 0);
    Editor()->setCaption(QStringLiteral("Turns, shifts and students"));
    const int boxWidth = 1500;
    for (int i = 0; i < kTurnShiftCount; ++i) {
        // Only the width is set, converted to pixels; each box keeps its own height.
        turns_[i]->resize(gui::twipsToPixels(boxWidth), turns_[i]->height());
        shifts_[i]->resize(gui::twipsToPixels(boxWidth), shifts_[i]->height());
    }
    layout.BeginFieldLayout(0, kFirstColumnTop, kBoxLabelWidth);
    for (int i = 0; i < kTurnShiftCount; ++i) {
        shell::ui::FieldArgs args;
        args.caption = QStringLiteral("Turn ") + core::TurnNames(i);
        layout.LayoutField(nullptr, turns_[i], args);
    }
    // Each column is 1500 + 840 = 2340 twips wide, so the shifts start at 2340 and the norms, two
    // columns on, at 4680.
    layout.BeginFieldLayout(boxWidth + kBoxLabelWidth, kFirstColumnTop, kBoxLabelWidth);
    for (int i = 0; i < kTurnShiftCount; ++i) {
        shell::ui::FieldArgs args;
        args.caption = QStringLiteral("Shift ") + core::ShiftNames(i);
        layout.LayoutField(nullptr, shifts_[i], args);
    }
    layout.BeginFieldLayout(2 * (boxWidth + kBoxLabelWidth), kFirstColumnTop, kNormLabelWidth);
    shell::ui::FieldArgs heading;
    heading.caption = QStringLiteral("Default norm (elective subjects)");
    layout.LayoutField(normHeading_, nullptr, heading);
    shell::ui::FieldArgs max;
    max.caption = QStringLiteral("Max");
    layout.LayoutField(normLabels_[0], normMax_, max);
    shell::ui::FieldArgs min;
    min.caption = QStringLiteral("Min");
    layout.LayoutField(normLabels_[1], normMin_, min);
    // Hiding comes after the layout, and the texts keep working while hidden: fill writes them and
    // save reads them, so removing them would leave save without norms.
    for (QWidget* hidden :
         {static_cast<QWidget*>(normHeading_), static_cast<QWidget*>(normLabels_[0]),
          static_cast<QWidget*>(normLabels_[1]), static_cast<QWidget*>(normMax_),
          static_cast<QWidget*>(normMin_)})
        hidden->hide();
    // The chain is set up last, when tags, tab indexes and positions are all in place.
    controls::InitControlChain(Editor());
}

void TurnsShiftsTab::fill() {
    const TurnsAndShifts stored = StoredTurnsAndShifts(connection());
    for (int i = 0; i < kTurnShiftCount; ++i) {
        // Read as (stored or fixed) ? 1 : 0, since || binds tighter than the conditional.
        turns_[i]->setValue(stored.turns[i] || fixedTurn(i) ? 1 : 0);
        shifts_[i]->setValue(stored.shifts[i] || fixedShift(i) ? 1 : 0);
    }
    // The norms come from the project settings in memory, not from the state just read from the
    // database.
    normMax_->setText(QString::number(core::Project().defaultNormMax));
    normMin_->setText(QString::number(core::Project().defaultNormMin));
}

// Checking passes; so does unchecking a turn checked earlier in the same edit.
void TurnsShiftsTab::turnUnchecked(int index, bool& cancel) {
    if (turns_[index]->Value() != 0) return;
    // The flag is set in two places: inside from the answer of the rule, and below when the call
    // itself failed. In that case the inner assignment may never have run, and the untick must not
    // stand.
    if (!shell::reported([&] {
            cancel = !untickStands([this, index](bool confirmed) {
                // The busy state lasts only while the rule runs and is gone once it returns its
                // answer, so it does not cover a question shown afterwards.
                core::ScopedBusy busy;
                return UntickTurn(connection(), index, confirmed);
            });
        }))
        cancel = true;
}

// Differs from turnUnchecked only in the box and the rule; what counts as a use of a shift is
// decided in UntickShift.
void TurnsShiftsTab::shiftUnchecked(int index, bool& cancel) {
    if (shifts_[index]->Value() != 0) return;
    if (!shell::reported([&] {
            cancel = !untickStands([this, index](bool confirmed) {
                core::ScopedBusy busy;
                return UntickShift(connection(), index, confirmed);
            });
        }))
        cancel = true;
}

// One transaction: a failure undoes all of it, is reported, and the edit goes on.
core::Outcome TurnsShiftsTab::save(bool) {
    // All boxes are read, changed or not, so the stored state is replaced as a whole by what the
    // form shows.
    TurnsAndShifts chosen;
    for (int i = 0; i < kTurnShiftCount; ++i) {
        chosen.turns[i] = turns_[i]->Value() != 0;
        chosen.shifts[i] = shifts_[i]->Value() != 0;
    }
    SaveTurnsAndShifts(connection(), chosen,
                       NormaliseDefaultNorms(normMax_->Text(), normMin_->Text()));
    // Reached only if the save did not throw, so success is never reported for a save that was
    // undone.
    return core::Outcome::saved();
}

}  // namespace dd::basicdata
