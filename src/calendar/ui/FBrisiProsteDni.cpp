/*
 * Shows one holiday's reason and dates and deletes it by its id when the action key is pressed.
 * The constructor fills and locks the fields; Press works from the stored connection and id alone.
 */
#include "calendar/ui/FBrisiProsteDni.h"

#include "calendar/DeletionWarning.h"
#include "calendar/Holidays.h"
#include "controls/VoText.h"
#include "core/CommandIds.h"
#include "core/MBaza.h"
#include "core/Tables.h"

namespace dd::calendar::ui {

// conn is kept as a reference and must outlive the dialog. The dates serve for display only and
// play no part in the deletion.
FBrisiProsteDni::FBrisiProsteDni(db::Connection& conn, int ProstiID, const QString& ProstiRazlog,
                                 const QDate& ZacetekVeljavnosti, const QDate& KonecVeljavnosti,
                                 QWidget* parent)
    : shell::ModalDialog("FBrisiProsteDni", QStringLiteral("Delete holidays"), 4110, 2955, parent),
      conn_(conn),
      holidayId_(ProstiID) {
    placeFrame(120, 240, 3855, 1575, QStringLiteral("Delete: ") + ProstiRazlog, core::kFontLabel);
    veljaOdE_ = addField("VeljaOdE", 1200, 480, 2175, 375);
    veljaDoE_ = addField("VeljaDoE", 1200, 960, 2175, 375);
    addLabel(QStringLiteral("From:"), 120, 480, 975, 255);
    addLabel(QStringLiteral("To:"), 120, 960, 975, 375);
    placeKeys(core::ToInt(core::CommandId::Delete), 1800, 3000, 1920, core::kButtonCancelEsc);
    placeStatusLine(0, 2565, 4095, 300);
    veljaOdE_->setText(DateText(ZacetekVeljavnosti));
    veljaDoE_->setText(DateText(KonecVeljavnosti));
    veljaOdE_->setLocked(true);
    veljaDoE_->setLocked(true);
}

void FBrisiProsteDni::Press() {
    act([this] {
        // If this throws, the saved outcome below is not reached, so a failed deletion does not
        // count as done.
        DeleteHoliday(conn_, holidayId_);
        return core::Outcome::saved();
    });
}

}  // namespace dd::calendar::ui
