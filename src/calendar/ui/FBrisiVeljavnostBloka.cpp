/*
 * Takes an interval that the user may retype and removes it from the schedule. The constructor
 * fills the fields with the marked dates; Press parses the texts afresh, stops on a bad date, and
 * otherwise gives range, warning flag and turn list to UnscheduleInterval. The outcome may ask for
 * a second press.
 */
#include "calendar/ui/FBrisiVeljavnostBloka.h"

#include <QLineEdit>

#include "calendar/DeletionWarning.h"
#include "calendar/Validity.h"
#include "controls/VoText.h"
#include "core/CommandIds.h"
#include "core/MBaza.h"
#include "core/Tables.h"
#include "platform/gui/MSistFun.h"
#include "shell/WindowHelpers.h"

namespace dd::calendar::ui {
namespace {
constexpr int kFrameFont = 4;
}

FBrisiVeljavnostBloka::FBrisiVeljavnostBloka(db::Connection& conn, const QDate& startdate,
                                             const QDate& StopDate, TurnList turns, QWidget* parent)
    : shell::ModalDialog("FBrisiVeljavnostBloka", QStringLiteral("Delete interval"), 4125, 3045,
                         parent),
      conn_(conn),
      turns_(std::move(turns)) {
    placeFrame(120, 120, 3855, 1815, QStringLiteral("Unschedule all timetables on interval"),
               kFrameFont);
    veljaOdE_ = addField("VeljaOdE", 960, 480, 2055, 375);
    veljaDoE_ = addField("VeljaDoE", 960, 960, 2055, 375);
    addLabel(QStringLiteral("From"), 120, 480, 735, 375);
    addLabel(QStringLiteral("To"), 120, 960, 735, 375);
    placeKeys(core::ToInt(core::CommandId::DeleteF11), 1800, 3000, 2040, core::kButtonCancelEsc);
    placeStatusLine(0, 2685, 4095, 300);
    veljaOdE_->setText(DateText(startdate));
    veljaDoE_->setText(DateText(StopDate));
}

// The base handler runs first, then the focus goes to the "From" field, where typing usually
// begins.
void FBrisiVeljavnostBloka::showEvent(QShowEvent* event) {
    shell::ModalDialog::showEvent(event);
    shell::ui::SafeSetFocus(veljaOdE_->textBox());
}

void FBrisiVeljavnostBloka::Press() {
    const TypedInterval typed = DateInterval(veljaOdE_->Text(), veljaDoE_->Text());
    // Without a usable range the press ends before act, so the database is not touched and the
    // warning flag stays as it was. The field named in typed.invalid gets the focus.
    if (!typed.range) {
        gui::PlayBeep(0);
        warn(QString::fromLatin1(kTextInvalidDate));
        shell::ui::SafeSetFocus(
            (typed.invalid == DateField::From ? veljaOdE_ : veljaDoE_)->textBox());
        return;
    }
    act([&] {
        const core::Outcome result =
            UnscheduleInterval(conn_, *typed.range, deletionWarned_, turns_);
        if (WarnsOfDeletion(result)) {
            gui::PlayBeep(0);
            deletionWarned_ = true;
            setActionKey(core::ToInt(core::CommandId::ConfirmF11));
            // Press reads both fields again on the confirming press. Locking them keeps that press
            // on the interval the warning was given for.
            veljaOdE_->setLocked(true);
            veljaDoE_->setLocked(true);
        }
        return result;
    });
}

}  // namespace dd::calendar::ui
