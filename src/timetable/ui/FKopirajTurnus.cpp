#include "timetable/ui/FKopirajTurnus.h"

#include <QLineEdit>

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
#include "core/Tables.h"
#include "platform/gui/Twips.h"
#include "shell/PageLayout.h"
#include "shell/WindowHelpers.h"
#include "timetable/TimetableCopy.h"
#include "timetable/TurnCopy.h"
#include "timetable/ui/DialogKeys.h"

namespace dd::timetable::ui {
namespace {

constexpr int kButtonCopyTurn = core::ToInt(core::CommandId::CopyTurn);
constexpr int kButtonDelete = core::ToInt(core::CommandId::Delete);
constexpr int kDialogColour = 7;

void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(gui::twipsToPixels(left), gui::twipsToPixels(top), gui::twipsToPixels(width),
                   gui::twipsToPixels(height));
}

}  // namespace

bool KopirajTurnus(const QString& sourceTurnLabel) {
    FKopirajTurnus dialog(sourceTurnLabel);
    dialog.exec();
    return dialog.Copied();
}

FKopirajTurnus::FKopirajTurnus(const QString& sourceTurnLabel, QWidget* parent)
    : QDialog(parent ? parent : shell::ui::MainWindow(),
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      past_(new QLineEdit(this)),
      izTurnusaCon_(new controls::VoFrame(this)),
      izTurnusaE_(new controls::VoText(izTurnusaCon_)),
      vTurnusCon_(new controls::VoFrame(this)),
      turnusL_(new controls::VoLabelNavadna(vTurnusCon_)),
      turnusDC_(new controls::VoComboBox(vTurnusCon_)),
      gumb_{new controls::VoTipka(this), new controls::VoTipka(this)},
      statusLine_(new controls::VoStatusLine(this)) {
    setObjectName(QStringLiteral("FKopirajTurnus"));
    setWindowTitle(QStringLiteral("Copy turn"));
    controls::SetBackground(this, controls::GetColour(kDialogColour));
    setFixedSize(gui::twipsToPixels(4125), gui::twipsToPixels(3225));

    past_->setObjectName(QStringLiteral("Past"));
    past_->setReadOnly(true);
    Place(past_, -1000, -1000, 735, 285);

    izTurnusaCon_->setFrameType(controls::VoFrame::kClassic);
    izTurnusaCon_->setCaption(QStringLiteral(" From turn: "));
    Place(izTurnusaCon_, 240, 120, 3720, 855);
    izTurnusaE_->setObjectName(QStringLiteral("IzTurnusaE"));
    izTurnusaE_->setShowChange(false);
    izTurnusaE_->setLocked(true);
    izTurnusaE_->setTabStop(false);
    Place(izTurnusaE_, 300, 240, 2295, 495);
    izTurnusaE_->setText(sourceTurnLabel);

    vTurnusCon_->setFrameType(controls::VoFrame::kClassic);
    vTurnusCon_->setCaption(QStringLiteral(" To turn: "));
    Place(vTurnusCon_, 240, 1080, 3720, 915);
    turnusDC_->setObjectName(QStringLiteral("TurnusDC"));
    turnusDC_->setTag(QStringLiteral("FL"));
    turnusDC_->setIdField(QStringLiteral("ID"));
    turnusDC_->setShowDataChanged(false);
    try {
        OpenTargetTurns(turns_, core::ProjectConnection(), core::current().turnId);
    } catch (const std::exception& e) {
        core::ReportError(e);
    }
    shell::ui::PageLayout layout;
    layout.BeginFieldLayout(30, 240, 1000);
    layout.LayoutField(turnusL_, turnusDC_,
                       shell::ui::boundFieldArgs(QStringLiteral("Name"), QStringLiteral("OZNAKA"),
                                                 turns_.isOpen() ? &turns_ : nullptr));

    gumb_[0]->SetNormalButton(kButtonCopyTurn);
    gumb_[1]->SetNormalButton(core::kButtonCancelEsc);
    Place(gumb_[0], 1800, 2160, 975, 570);
    Place(gumb_[1], 3000, 2160, 975, 570);
    connect(gumb_[0], &controls::VoTipka::Click, this, [this](bool&) { KopirajTurnus(); });
    connect(gumb_[1], &controls::VoTipka::Click, this, [this](bool&) { Preklici(); });

    statusLine_->setDataChangedShown(false);
    Place(statusLine_, 0, 2805, 4095, 300);

    shell::ui::CenterOnMainWindow(this);
    controls::InitControlChain(vTurnusCon_);
    controls::SetChainEditable(vTurnusCon_, true, true);
    keys_ = new DialogKeys(this, {gumb_[0], gumb_[1]}, [this](int i) {
        if (i == 0)
            KopirajTurnus();
        else
            Preklici();
    });
}

FKopirajTurnus::~FKopirajTurnus() = default;

void FKopirajTurnus::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    shell::ui::SafeSetFocus(turnusDC_);
}

void FKopirajTurnus::refuse(const QString& warning) {
    statusLine_->setWarningText(warning);
    shell::ui::SafeSetFocus(turnusDC_);
}

// The chosen turn: the row of the list that the combo's text names.
bool FKopirajTurnus::targetTurn(int& id, QString& label) {
    const QString text = turnusDC_->Text();
    if (text.isEmpty() || !turns_.isOpen()) return false;
    const auto matches = [&] {
        return turns_.hasCurrentRow() &&
               turns_.value("OZNAKA").toString().compare(text, Qt::CaseInsensitive) == 0;
    };
    if (!matches()) {
        for (turns_.moveFirst(); !turns_.eof() && !matches(); turns_.moveNext()) {
        }
    }
    if (!matches()) return false;
    id = turns_.value("ID").toInt();
    label = text.trimmed();
    return true;
}

void FKopirajTurnus::KopirajTurnus() {
    const core::CurrentContext& context = core::current();
    if (context.timetableId < 0 || context.turnId < 0) {
        refuse(QString::fromLatin1(kTextNoTimetableOrTurn));
        return;
    }
    int targetId = -1;
    QString targetLabel;
    if (!targetTurn(targetId, targetLabel)) {
        refuse(QString::fromLatin1(kTextTargetTurnMissing));
        return;
    }
    try {
        if (CountTurnLessons(core::ProjectConnection(), targetId) > 0 &&
            !core::ConfirmAction(QString::fromLatin1(kTextTurnDataDeleted),
                                 QString::fromLatin1(kTextConfirmDeletion), turnusDC_->Text(),
                                 kButtonDelete)) {
            return;
        }
    } catch (const std::exception& e) {
        core::ReportError(e);
        return;
    }
    if (!copy(targetId, targetLabel)) return;
    copied_ = true;
    accept();
    core::DoEvents();
}

// The target turn becomes current before the copy runs; a failure makes the source turn
// current again.
bool FKopirajTurnus::copy(int targetId, const QString& targetLabel) {
    core::CurrentContext& context = core::current();
    statusLine_->setText(QString::fromLatin1(kTextCopying));
    core::ScopedBusy busy;
    const QString sourceLabel = context.turnLabel;
    SetSourceTurnId(context.turnId);
    context.turnId = targetId;
    context.turnLabel = targetLabel;
    TurnCopyResult result;
    try {
        result = CopyTurnTimetable(core::ProjectConnection(),
                                   {.TimetableId = context.timetableId,
                                    .ArrangementId = context.arrangementId,
                                    .SourceTurnId = SourceTurnId(),
                                    .TargetTurnId = targetId});
    } catch (const std::exception& e) {
        context.turnId = SourceTurnId();
        context.turnLabel = sourceLabel;
        statusLine_->setText({});
        core::ReportError(e);
        return false;
    }
    // Never less than every lesson without a word: the planner learns how many stayed behind.
    const QString leftOut = TurnCopyLeftOutText(result);
    if (!leftOut.isEmpty()) {
        statusLine_->setText({});
        core::ShowMessage(core::kMsgInfo, leftOut);
    }
    return true;
}

void FKopirajTurnus::Preklici() {
    reject();
    core::DoEvents();
}

}  // namespace dd::timetable::ui
