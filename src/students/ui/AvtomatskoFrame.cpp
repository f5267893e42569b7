/*
 * Runs the automatic assignment of elective groups, or deletes these groups, from one frame of
 * settings. SetUpAutomaticPage prepares the frame and the window's command bar, whose keys then
 * arrive in onButtonClick by their type. An assignment checks the deletion of the old groups,
 * loads the data, runs the phases and shows the result; ReplaceElectiveGroups writes only after
 * Save is chosen. The work of both keys goes through step(), and refusals and failures return to
 * the bar through the cancel reference.
 */
#include "students/ui/AvtomatskoFrame.h"

#include "controls/ChainMember.h"
#include "controls/FocusChain.h"
#include "controls/VoCheckBox.h"
#include "controls/VoComndBar.h"
#include "controls/VoComndBarClient.h"
#include "controls/VoFrame.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoText.h"
#include "core/CommandIds.h"
#include "core/Context.h"
#include "core/IniFile.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"
#include "core/Tables.h"
#include "shell/Guarded.h"
#include "shell/PageLayout.h"
#include "students/AutomaticAssignmentRules.h"
#include "students/ElectiveAssignment.h"
#include "students/ElectiveGroupWriter.h"
#include "students/ui/FIzbirni.h"

namespace dd::students::ui {

using controls::VoText;
using core::CommandId;

namespace {

constexpr int kLabelWidth = 4800;  // twips
constexpr int kLimitWidth = 5;     // characters
// The types the two keys report: Assign that of Construct, Delete all its passed-through one.
constexpr int kTypeAssign = core::kBtnConstruct;
constexpr int kTypeDeleteAll = core::kBtnDeleteAllPassThrough;

// Read afresh at each call, so a change of the current arrangement takes effect here without the
// frame being told.
int arrangementId() {
    return core::current().arrangementId;
}

}  // namespace

// The fields and labels take con_ as their parent, so the class must declare con_ before them;
// members are initialised in the order of declaration.
AvtomatskoFrame::AvtomatskoFrame(FIzbirni* window)
    : QWidget(window),
      window_(window),
      con_(controls::namedControl<controls::VoFrame>(this, "AvtomatskoCon")),
      steviloPredmetovL_(controls::namedControl<controls::VoLabelNavadna>(
          con_, "AvtomatskoSteviloPredmetovL")),
      steviloPredmetov_(controls::chainTextField(con_, "AvtomatskoSteviloPredmetovE", "F", 0,
                                                 VoText::kDigits)),
      steviloSkupinL_(
          controls::namedControl<controls::VoLabelNavadna>(con_, "AvtomatskoSteviloSkupinL")),
      steviloSkupin_(controls::chainTextField(con_, "AvtomatskoSteviloSkupinE", "M", 1,
                                              VoText::kDigits)),
      upostevajUcitelje_(
          controls::chainMember<controls::VoCheckBox>(con_, "UpostevajUciteljeCB", "L", 2)),
      bar_(controls::namedControl<controls::VoComndBarClient>(this, "AvtomatskoBar")) {
    setObjectName(QStringLiteral("AvtomatskoFrame"));
    hide();
    window->addTab(this);
    upostevajUcitelje_->setShowChange(false);
    connect(upostevajUcitelje_, &controls::VoCheckBox::Validating, this,
            &AvtomatskoFrame::onUseTeachersValidate);
    connect(upostevajUcitelje_, &controls::VoCheckBox::Click, this, [this] {
        // Only the value 1 counts as on, here as in the validation and in the run; any other value
        // is stored as "N".
        core::Settings().electiveUseTeachers =
            upostevajUcitelje_->Value() == 1 ? QStringLiteral("Y") : QStringLiteral("N");
    });
    connect(bar_, &controls::VoComndBarClient::ButtonClick, this, &AvtomatskoFrame::onButtonClick);
}

// The bar belongs to the window and may be null, so the callers test it before use.
controls::VoComndBar* AvtomatskoFrame::bar() const {
    return window_->Bar();
}

// --- Showing ------------------------------------------------------------------------------

void AvtomatskoFrame::SetUpAutomaticPage() {
    // The layout runs only when TabLoaded answers false, while the limits are reset at every
    // display.
    if (!core::TabLoaded(core::page::kAutomaticAssignment, true)) layOut();
    show();
    if (controls::VoComndBar* b = bar()) {
        b->Init(bar_, con_, {CommandId::Assign, CommandId::DeleteAllPassThrough});
        // Init has to tie the bar to this frame first. The empty key list is provisional:
        // ResetAutomaticPage activates the two keys right after.
        b->ButtonActivate(true, {});
    }
    ResetAutomaticPage();
    if (controls::VoComndBar* b = bar()) b->setShowChangeDisabled(true);
}

void AvtomatskoFrame::layOut() {
    shell::ui::PageLayout layout(window_, this);
    layout.LayoutControl(con_, 0, 0);
    layout.BeginFieldLayout(std::nullopt, std::nullopt, kLabelWidth);
    shell::ui::FieldArgs limit;
    limit.width = kLimitWidth;
    limit.caption = QStringLiteral("Max. num. of subjects in a group (0 - no limit)");
    layout.LayoutField(steviloPredmetovL_, steviloPredmetov_, limit);
    limit.caption = QStringLiteral("Max. num. of elective groups (0 - no limit)");
    layout.LayoutField(steviloSkupinL_, steviloSkupin_, limit);
    // The group limit is never offered: always 0, no limit.
    steviloSkupinL_->hide();
    steviloSkupin_->hide();
    // A new FieldArgs keeps the check box from inheriting the width of 5 characters set for the
    // limits.
    shell::ui::FieldArgs option;
    option.caption = QStringLiteral("Use teachers assigned to subjects");
    layout.LayoutField(nullptr, upostevajUcitelje_, option);
    // Set here and not in ResetAutomaticPage, so a tick survives leaving the page and showing it
    // again.
    upostevajUcitelje_->setValue(0);
    controls::InitControlChain(con_);
    shell::ui::SetEditorCaption(con_, controls::VoComndBar::kBrowse, {}, {},
                               QStringLiteral("Settings   -    set"), {});
}

void AvtomatskoFrame::ResetAutomaticPage() {
    controls::SetChainEditable(con_, true, false);
    steviloPredmetov_->setText(QStringLiteral("0"));
    if (controls::VoComndBar* b = bar())
        b->ButtonActivate(true, {CommandId::Assign, CommandId::DeleteAllPassThrough});
    // RunAutomaticAssignment reads MaxGroups from this field although it is hidden, so its text
    // must be set even though nobody can type in it.
    steviloSkupin_->setText(QStringLiteral("0"));
}

// --- The keys -----------------------------------------------------------------------------

void AvtomatskoFrame::onButtonClick(int type, bool& cancel) {
    // A key of another type passes through with cancel untouched.
    if (type == kTypeAssign) RunAutomaticAssignment(cancel);
    if (type == kTypeDeleteAll) DeleteElectiveGroups(cancel);
}

void AvtomatskoFrame::step(bool& cancel, const std::function<void()>& work) {
    // cancel is only ever set here, not cleared, so a refusal that the work itself put into it
    // survives a step that returns true.
    if (!busy_.step(work)) cancel = true;
}

void AvtomatskoFrame::DeleteElectiveGroups(bool& cancel) {
    step(cancel, [&] {
        const core::Outcome outcome = shell::settle(
            [this](bool confirmed) {
                return DeleteAllElectiveGroups(window_->connection(), arrangementId(), confirmed);
            },
            CommandId::Delete);
        // settle supplies the confirmed flag and handles the question; an outcome that keeps
        // editing means the groups were not deleted, and the key is canceled.
        if (outcome.keepsEditing()) cancel = true;
    });
}

void AvtomatskoFrame::RunAutomaticAssignment(bool& cancel) {
    AssignmentOptions options;
    options.MaxGroups = AssignmentOptions::LimitFromField(steviloSkupin_->Text());
    options.MaxMembers = AssignmentOptions::LimitFromField(steviloPredmetov_->Text());
    options.UseTeachers = upostevajUcitelje_->Value() == 1;
    // Lives outside the steps because it is used three times: to compute, to describe the result
    // and to write it. The options must be complete before it is constructed.
    ElectiveAssignment run(options);
    bool stopped = false;
    // stopped gathers every reason not to go on: a deletion not agreed to, refused data, or a step
    // that returned false.
    step(stopped, [&] {
        // Asked now, but the old groups go only with the saved result.
        const core::Outcome deletion = shell::settle(
            [this](bool confirmed) {
                return CheckElectiveGroupDeletion(window_->connection(), arrangementId(), true,
                                                  confirmed);
            },
            CommandId::Delete);
        if (deletion.keepsEditing()) {
            // The return leaves only the lambda; the flag is what ends the method afterwards.
            stopped = true;
            return;
        }
        const core::Outcome load = shell::settle(
            [&](bool) { return run.LoadAssignmentData(window_->connection(), arrangementId()); },
            CommandId::Assign);
        // Only a refusal stops the run here, whereas the deletion check above stops on any outcome
        // that keeps editing.
        if (load.refused()) {
            stopped = true;
            return;
        }
        run.RunPhases();
    });
    if (stopped) {
        cancel = true;
        return;
    }
    // The result is shown, and answered, with the busy state ended.
    const int answer = core::ShowMessageWithButtons(AssignmentResultText(run.Result()),
                                                    core::kIconInformation,
                                                    {core::ToInt(CommandId::Save),
                                                     core::ToInt(CommandId::Cancel)});
    // The answer is the position in the button list, not a command id: 0 is Save, 1 is Cancel.
    // Reordering the list would make Cancel write the groups.
    if (answer != 0) return;
    step(cancel, [&] { ReplaceElectiveGroups(window_->connection(), arrangementId(), run); });
}

void AvtomatskoFrame::onUseTeachersValidate(bool& cancel) {
    // Clearing the box needs no check of the teachers.
    if (upostevajUcitelje_->Value() != 1) return;
    // If the check throws, the assignment to cancel inside is never reached; the false from
    // reported then cancels the tick instead.
    if (!shell::reported([&] {
            cancel = shell::settle(
                         [this](bool) {
                             return CheckUseTeachers(window_->connection(), arrangementId());
                         },
                         CommandId::Ok)
                         .refused();
        }))
        cancel = true;
}

}  // namespace dd::students::ui
