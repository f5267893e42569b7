/*
 * Edits which turns and shifts a project uses, as two columns of check boxes, and carries two
 * default norm fields that stay hidden. ShowTab builds the layout when needed, hands the editor to
 * the page's bar and fills the boxes from the database. During an edit the boxes alone hold the
 * pending choice: the handlers for unticking count uses and ask or refuse, but write nothing.
 * Accepting the edit saves all boxes and norms together, and cancelling it reads the stored state
 * back over them.
 */
#include "basicdata/ui/TurnIzmeTab.h"

#include "controls/FocusChain.h"
#include "controls/VoCheckBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoFrame.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoText.h"
#include "core/CommandIds.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"
#include "core/ProjectFiles.h"
#include "core/Tables.h"
#include "platform/gui/Twips.h"
#include "shell/PageLayout.h"
#include "shell/RecordPage.h"

namespace dd::basicdata {

namespace {

// These lengths are in twips, like the box width they are added to in build.
constexpr int kFirstColumnTop = 650;
constexpr int kBoxLabelWidth = 840;
constexpr int kNormLabelWidth = 3600;

constexpr const char* kTurnScheduled =
    "Turn can not be removed. It appears in a scheduled timetable.";
constexpr const char* kTurnQuestion = "Confirm deletion of turn #.";
constexpr const char* kTurnLine =
    "It will be deleted from all programs, arrangements, and timetables.";
constexpr const char* kShiftQuestion = "Confirm deletion of shift #.";
constexpr const char* kShiftLines =
    "This shift will be changed to A in all arrangements.\r\nThe timetables will remain unchanged.";

// Turns 0 and 1 cannot be given up: they get no place in the focus chain and refresh ticks them
// whatever is stored.
bool fixedTurn(int i) {
    return i <= 1;
}
// Only shift 0 is fixed, so shift 1 can be unticked although turn 1 cannot.
bool fixedShift(int i) {
    return i == 0;
}

}  // namespace

// Members are initialised in the order of their declaration, so editor_ has to be declared before
// the labels and texts that take it as parent.
TurnIzmeTab::TurnIzmeTab(shell::RecordPage* page)
    : QWidget(page),
      page_(page),
      editor_(new controls::VoFrame(this)),
      client_(new controls::VoComndBarClient(this)),
      normHeading_(new controls::VoLabelNavadna(editor_)),
      normLabels_{new controls::VoLabelNavadna(editor_), new controls::VoLabelNavadna(editor_)},
      normMax_(new controls::VoText(editor_)),
      normMin_(new controls::VoText(editor_)) {
    // The tab stays hidden until ShowTab shows it; otherwise it could appear with the page before
    // it is laid out.
    hide();
    setObjectName(QStringLiteral("TurnIzmeFrame"));
    editor_->setObjectName(QStringLiteral("TurnIzmeCon"));
    client_->setObjectName(QStringLiteral("TurnIzmeBar"));
    // One counter runs through both loops, so the focus passes through the turns before the
    // shifts: turn 2 gets index 0 and shift 1 gets kTurnShiftCount - 2.
    int order = 0;
    for (int i = 0; i < kTurnShiftCount; ++i) {
        turns_[i] = new controls::VoCheckBox(editor_);
        turns_[i]->setObjectName(QStringLiteral("TurnusiCB%1").arg(i));
        if (!fixedTurn(i)) {
            turns_[i]->setTag(QStringLiteral("M"));
            turns_[i]->setTabIndex(order++);
        }
        connect(turns_[i], &controls::VoCheckBox::Validating, this,
                [this, i](bool& cancel) { turnUnchecked(i, cancel); });
    }
    for (int i = 0; i < kTurnShiftCount; ++i) {
        shifts_[i] = new controls::VoCheckBox(editor_);
        shifts_[i]->setObjectName(QStringLiteral("IzmeneCB%1").arg(i));
        if (!fixedShift(i)) {
            shifts_[i]->setTag(QStringLiteral("M"));
            shifts_[i]->setTabIndex(order++);
        }
        connect(shifts_[i], &controls::VoCheckBox::Validating, this,
                [this, i](bool& cancel) { shiftUnchecked(i, cancel); });
    }
    // These two tags replace the M set in the loops. Turn 2 is the first box that is not fixed, so
    // the index here has to change together with fixedTurn.
    turns_[2]->setTag(QStringLiteral("F"));
    shifts_[kTurnShiftCount - 1]->setTag(QStringLiteral("L"));
    for (controls::VoText* norm : {normMax_, normMin_})
        norm->setForceCase(controls::VoText::kDigits);
    using Client = controls::VoComndBarClient;
    connect(client_, &Client::AcceptEdit, this, &TurnIzmeTab::acceptEdit);
    // Refreshing reads the database and can throw. The exception is caught here because Qt does
    // not support exceptions leaving a slot.
    connect(client_, &Client::CancelEdit, this, [this] {
        core::ScopedBusy busy;
        try {
            refresh();
        } catch (const std::exception& error) {
            core::ReportError(error);
        }
    });
    page->addTab(this);
}

void TurnIzmeTab::build() {
    shell::ui::PageLayout layout(page_, this);
    layout.LayoutControl(editor_, 0, 0);
    editor_->setCaption(QStringLiteral("Turns, shifts and students"));
    const int boxWidth = 1500;
    for (int i = 0; i < kTurnShiftCount; ++i) {
        // Widget sizes are in pixels while the layout calls take twips, hence the conversion here
        // and none below.
        turns_[i]->resize(gui::twipsToPixels(boxWidth), turns_[i]->height());
        shifts_[i]->resize(gui::twipsToPixels(boxWidth), shifts_[i]->height());
    }
    layout.BeginFieldLayout(0, kFirstColumnTop, kBoxLabelWidth);
    for (int i = 0; i < kTurnShiftCount; ++i) {
        shell::ui::FieldArgs args;
        args.caption = QStringLiteral("Turn ") + core::TurnNames(i);
        layout.LayoutField(nullptr, turns_[i], args);
    }
    // The second column starts at 1500 + 840 = 2340 twips, just past the first column's labels and
    // boxes.
    layout.BeginFieldLayout(boxWidth + kBoxLabelWidth, kFirstColumnTop, kBoxLabelWidth);
    for (int i = 0; i < kTurnShiftCount; ++i) {
        shell::ui::FieldArgs args;
        args.caption = QStringLiteral("Shift ") + core::ShiftNames(i);
        layout.LayoutField(nullptr, shifts_[i], args);
    }
    // The third column starts after two such columns, at 2 * 2340 = 4680 twips.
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
    // The norm controls are hidden but still in use: refresh fills them and acceptEdit reads them,
    // which is how the project's norms pass through a save.
    for (QWidget* hidden :
         {static_cast<QWidget*>(normHeading_), static_cast<QWidget*>(normLabels_[0]),
          static_cast<QWidget*>(normLabels_[1]), static_cast<QWidget*>(normMax_),
          static_cast<QWidget*>(normMin_)})
        hidden->hide();
    controls::InitControlChain(editor_);
    // Set last, so a build that throws halfway does not count as done.
    built_ = true;
}

void TurnIzmeTab::ShowTab(int pageId) {
    // Both conditions must hold to skip the build: a newly created tab is laid out even if
    // TabLoaded already answers true for its page.
    if (!(core::TabLoaded(pageId, true) && built_)) build();
    show();
    raise();
    // The bar is set up at each showing, since it has to work on this tab's client and editor.
    // Without a bar the tab is still filled.
    if (controls::VoComndBar* bar = page_->Bar())
        bar->Init(client_, editor_,
                  {core::CommandId::Edit, core::CommandId::Undo, core::CommandId::Save});
    refresh();
}

void TurnIzmeTab::refresh() {
    const TurnsAndShifts stored = StoredTurnsAndShifts(core::ProjectConnection());
    for (int i = 0; i < kTurnShiftCount; ++i) {
        // The conditional binds more loosely than ||, so this reads (stored or fixed) ? 1 : 0: a
        // fixed turn shows as ticked even if it is not stored.
        turns_[i]->setValue(stored.turns[i] || fixedTurn(i) ? 1 : 0);
        shifts_[i]->setValue(stored.shifts[i] || fixedShift(i) ? 1 : 0);
    }
    normMax_->setText(QString::number(core::Project().defaultNormMax));
    normMin_->setText(QString::number(core::Project().defaultNormMin));
}

// Checking passes; so does unchecking a turn checked earlier in the same edit.
void TurnIzmeTab::turnUnchecked(int index, bool& cancel) {
    // The box already holds its new value when it validates, so a value other than 0 means it was
    // just ticked.
    if (turns_[index]->Value() != 0) return;
    try {
        const int id = TurnId(core::ProjectConnection(), index);
        // A negative ID means the turn is not in the database, so unticking it loses nothing.
        if (id < 0) return;
        int lines = 0;
        {
            core::ScopedBusy busy;
            // Scheduled lessons rule the untick out entirely, so this comes before the question
            // about program lines, which the user may answer with yes.
            if (ScheduledTurnLessons(core::ProjectConnection(), id) > 0) {
                core::ShowMessage(core::kMsgWarning, QString::fromLatin1(kTurnScheduled));
                cancel = true;
                return;
            }
            lines = TurnProgramLines(core::ProjectConnection(), id);
        }
        // A turn that no program uses goes without a question.
        if (lines == 0) return;
        // The question stands outside the block above, so the busy state has ended by the time the
        // user has to answer.
        if (!core::ConfirmAction(QString::fromLatin1(kTurnQuestion), QString::fromLatin1(kTurnLine),
                                 core::TurnNames(index), core::CommandId::Delete))
            cancel = true;
    } catch (const std::exception& error) {
        core::ReportError(error);
        // If the uses could not be counted, the untick is refused, not let through unchecked.
        cancel = true;
    }
}

// Works like turnUnchecked but has no outright refusal: enrolments only lead to a question,
// because they are moved to another shift and the timetables stay as they are.
void TurnIzmeTab::shiftUnchecked(int index, bool& cancel) {
    if (shifts_[index]->Value() != 0) return;
    try {
        const int id = ShiftId(core::ProjectConnection(), index);
        if (id < 0) return;
        int units = 0;
        {
            core::ScopedBusy busy;
            units = ShiftEnrolments(core::ProjectConnection(), id);
        }
        if (units == 0) return;
        if (!core::ConfirmAction(QString::fromLatin1(kShiftQuestion),
                                 QString::fromLatin1(kShiftLines), core::ShiftNames(index),
                                 core::CommandId::Delete))
            cancel = true;
    } catch (const std::exception& error) {
        core::ReportError(error);
        cancel = true;
    }
}

// One transaction: a failure undoes all of it, is reported, and the edit goes on.
void TurnIzmeTab::acceptEdit(bool& cancel) {
    core::ScopedBusy busy;
    try {
        TurnsAndShifts chosen;
        // The complete choice is collected, fixed boxes included, not just what changed, so the
        // save gets the wanted end state.
        for (int i = 0; i < kTurnShiftCount; ++i) {
            chosen.turns[i] = turns_[i]->Value() != 0;
            chosen.shifts[i] = shifts_[i]->Value() != 0;
        }
        SaveTurnsAndShifts(core::ProjectConnection(), chosen,
                           NormaliseDefaultNorms(normMax_->Text(), normMin_->Text()));
        // The fields are filled again because the norms were normalised on the way and may differ
        // from what was typed.
        refresh();
    } catch (const std::exception& error) {
        core::ReportError(error);
        cancel = true;
    }
}

}  // namespace dd::basicdata
