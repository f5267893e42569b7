/*
 * Collects a reason and an interval and records them as a holiday. Press works in two stages:
 * CheckHolidayEntry judges the typed texts and yields the range, then AddHoliday writes it with
 * the warning flag. A refusal in the first stage ends the press before act is reached.
 */
#include "calendar/ui/FDodajProsteDni.h"

#include <QLineEdit>

#include "calendar/DeletionWarning.h"
#include "calendar/Holidays.h"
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

FDodajProsteDni::FDodajProsteDni(db::Connection& conn, const QDate& startdate,
                                 const QDate& StopDate, QWidget* parent)
    : shell::ModalDialog("FDodajProsteDni", QStringLiteral("Add holidays"), 5325, 3165, parent),
      conn_(conn) {
    placeFrame(120, 120, 5055, 1935, QStringLiteral("Free days:"), kFrameFont);
    razlogE_ = addField("RazlogE", 1320, 360, 3375, 375);
    veljaOdE_ = addField("VeljaOdE", 1320, 840, 2055, 375);
    veljaDoE_ = addField("VeljaDoE", 1320, 1320, 2055, 375);
    addLabel(QStringLiteral("Reason"), 165, 420, 975, 375);
    addLabel(QStringLiteral("From"), 405, 840, 735, 375);
    addLabel(QStringLiteral("To"), 285, 1320, 855, 375);
    placeKeys(core::ToInt(core::CommandId::AddNewInsPassThrough), 3000, 4200, 2160,
              core::kButtonCancelEsc);
    placeStatusLine(0, 2805, 5220, 300);
    veljaOdE_->setText(DateText(startdate));
    veljaDoE_->setText(DateText(StopDate));
}

void FDodajProsteDni::showEvent(QShowEvent* event) {
    shell::ModalDialog::showEvent(event);
    shell::ui::SafeSetFocus(razlogE_->textBox());
}

void FDodajProsteDni::Press() {
    DateRange range;
    // The check takes the raw texts and fills range as its second result; range is used below only
    // when the check has not refused.
    const core::Outcome check =
        CheckHolidayEntry({razlogE_->Text(), veljaOdE_->Text(), veljaDoE_->Text()}, range);
    if (check.refused()) {
        const auto invalid = DateField(check.field);
        // A refusal that concerns neither date carries DateField::None. It still shows its
        // message, but without the beep and without moving the focus.
        if (invalid != DateField::None) {
            gui::PlayBeep(0);
            shell::ui::SafeSetFocus(
                (invalid == DateField::From ? veljaOdE_ : veljaDoE_)->textBox());
        }
        warn(check.text);
        return;
    }
    const QString reason = razlogE_->Text();
    act([&] {
        // With the flag false this call may answer with a warning; with it true the same call
        // counts as confirmed.
        const core::Outcome result = AddHoliday(conn_, reason, range, deletionWarned_);
        if (WarnsOfDeletion(result)) {
            gui::PlayBeep(0);
            deletionWarned_ = true;
            setActionKey(core::ToInt(core::CommandId::Delete));
            // The reason and dates are read from the fields at every press, so they are locked to
            // make the confirming press carry the entry that was warned about.
            for (controls::VoText* field : {razlogE_, veljaOdE_, veljaDoE_}) field->setLocked(true);
        }
        return result;
    });
}

}  // namespace dd::calendar::ui
