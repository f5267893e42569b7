/*
 * Lets the user pick a target turn and copies the current turn's lessons into it. Press finds the
 * chosen row with targetTurn, has CheckTurnCopy judge it through settle, and only then runs copy
 * through copyAndClose. Timetable, arrangement and source turn come from the shared current
 * context, not from the constructor, whose label is for display. copy switches that context to the
 * target before the work and switches it back if the work throws.
 */
#include "timetable/ui/FKopirajTurnus.h"

#include "controls/Appearance.h"
#include "controls/FocusChain.h"
#include "controls/VoComboBox.h"
#include "controls/VoFrame.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoStatusLine.h"
#include "controls/VoText.h"
#include "controls/VoTipka.h"
#include "core/CommandIds.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "platform/gui/Twips.h"
#include "shell/PageLayout.h"
#include "timetable/TimetableCopy.h"
#include "timetable/TurnCopy.h"

namespace dd::timetable::ui {
namespace {

constexpr int kButtonCopyTurn = core::ToInt(core::CommandId::CopyTurn);
constexpr int kDialogColour = 7;

}  // namespace

bool ShowCopyTurnDialog(db::Connection& conn, const QString& sourceTurnLabel) {
    FKopirajTurnus dialog(conn, sourceTurnLabel);
    dialog.exec();
    core::DoEvents();
    // Written is read before the dialog object goes out of scope, so the result outlives it.
    return dialog.Written();
}

FKopirajTurnus::FKopirajTurnus(db::Connection& conn, const QString& sourceTurnLabel,
                               QWidget* parent)
    : shell::ModalDialog(parent, conn, QStringLiteral("FKopirajTurnus"),
                         QStringLiteral("Copy turn"), kButtonCopyTurn),
      izTurnusaCon_(new controls::VoFrame(this)),
      izTurnusaE_(new controls::VoText(izTurnusaCon_)),
      vTurnusCon_(new controls::VoFrame(this)),
      turnusL_(new controls::VoLabelNavadna(vTurnusCon_)),
      turnusDC_(new controls::VoComboBox(vTurnusCon_)) {
    controls::SetBackground(this, controls::GetColour(kDialogColour));
    setFixedSize(gui::twipsToPixels(4125), gui::twipsToPixels(3225));

    izTurnusaCon_->setFrameType(controls::VoFrame::kClassic);
    izTurnusaCon_->setCaption(QStringLiteral(" From turn: "));
    place(izTurnusaCon_, 240, 120, 3720, 855);
    izTurnusaE_->setObjectName(QStringLiteral("IzTurnusaE"));
    izTurnusaE_->setShowChange(false);
    // The source is for reading only: locked, and left out of the tab order.
    izTurnusaE_->setLocked(true);
    izTurnusaE_->setTabStop(false);
    place(izTurnusaE_, 300, 240, 2295, 495);
    izTurnusaE_->setText(sourceTurnLabel);

    vTurnusCon_->setFrameType(controls::VoFrame::kClassic);
    vTurnusCon_->setCaption(QStringLiteral(" To turn: "));
    place(vTurnusCon_, 240, 1080, 3720, 915);
    turnusDC_->setObjectName(QStringLiteral("TurnusDC"));
    turnusDC_->setTag(QStringLiteral("FL"));
    turnusDC_->setIdField(QStringLiteral("ID"));
    turnusDC_->setShowDataChanged(false);
    // The list is opened before the layout below, which binds it to the combo. If it did not open,
    // the combo is laid out without a list and targetTurn finds no turn.
    reported([&] { OpenTargetTurns(turns_, connection(), core::current().turnId); });
    shell::ui::PageLayout layout;
    layout.BeginFieldLayout(30, 240, 1000);
    layout.LayoutField(turnusL_, turnusDC_,
                       shell::ui::boundFieldArgs(QStringLiteral("Name"), QStringLiteral("OZNAKA"),
                                                 turns_.isOpen() ? &turns_ : nullptr));
    setFirstField(turnusDC_);

    place(Gumb(0), 1800, 2160, 975, 570);
    place(Gumb(1), 3000, 2160, 975, 570);
    place(StatusLine(), 0, 2805, 4095, 300);

    // The chain covers the target frame alone, so the locked source text takes no part in it.
    controls::InitControlChain(vTurnusCon_);
    controls::SetChainEditable(vTurnusCon_, true, true);
}

// The chosen turn: the row of the list that the combo's text names.
bool FKopirajTurnus::targetTurn(int& id, QString& label) {
    const QString text = turnusDC_->Text();
    if (text.isEmpty() || !turns_.isOpen()) return false;
    // The comparison ignores case but not spaces. The row the list already stands on is tried
    // first, so it wins over an earlier row with an equal label.
    const auto matches = [&] {
        return turns_.hasCurrentRow() &&
               turns_.value("OZNAKA").toString().compare(text, Qt::CaseInsensitive) == 0;
    };
    if (!matches()) {
        // The condition does all the work: the loop stops on the first match or at the end, and
        // the test after it tells which.
        for (turns_.moveFirst(); !turns_.eof() && !matches(); turns_.moveNext()) {
        }
    }
    if (!matches()) return false;
    id = turns_.value("ID").toInt();
    // The label is the combo's text and not the row's value, so it keeps the case used there.
    label = text.trimmed();
    return true;
}

void FKopirajTurnus::Press() {
    const core::CurrentContext& context = core::current();
    int targetId = -1;
    QString targetLabel;
    // targetTurn runs only when a timetable and a turn are current. Otherwise, or without a match,
    // the check receives -1 as the target.
    const bool chosen =
        context.timetableId >= 0 && context.turnId >= 0 && targetTurn(targetId, targetLabel);
    if (!settle([&](bool confirmed) {
            return CheckTurnCopy(connection(), context.timetableId, context.turnId,
                                 chosen ? targetId : -1, turnusDC_->Text(), confirmed);
        }))
        return;
    // targetId is a real turn here only because the check refuses when none is chosen; that
    // refusal must stay ahead of the copy.
    copyAndClose([&] { copy(targetId, targetLabel); });
}

// The target turn becomes current before the copy runs; a failure makes the source turn
// current again.
void FKopirajTurnus::copy(int targetId, const QString& targetLabel) {
    core::CurrentContext& context = core::current();
    const QString sourceLabel = context.turnLabel;
    // The source id has to be saved before the next line overwrites it; the copy and the catch
    // block both read it back.
    SetSourceTurnId(context.turnId);
    context.turnId = targetId;
    context.turnLabel = targetLabel;
    TurnCopyResult result;
    try {
        result = CopyTurnTimetable(connection(), {.TimetableId = context.timetableId,
                                                  .ArrangementId = context.arrangementId,
                                                  .SourceTurnId = SourceTurnId(),
                                                  .TargetTurnId = targetId});
    } catch (...) {
        // Id and label are restored together, so the context never names one turn and points to
        // another. Throwing again passes the error on to copyAndClose.
        context.turnId = SourceTurnId();
        context.turnLabel = sourceLabel;
        throw;
    }
    // Never less than every lesson without a word: the planner learns how many stayed behind.
    const QString leftOut = TurnCopyLeftOutText(result);
    if (!leftOut.isEmpty()) {
        StatusLine()->setText({});
        core::ShowMessage(core::kMsgInfo, leftOut);
    }
}

}  // namespace dd::timetable::ui
