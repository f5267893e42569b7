/*
 * Fills a small dialog with the two dates of one validity row and runs the deletion. The dates are
 * for reading only: the delete goes by the row id, so the texts in the fields never reach the
 * database call. Press hands DeleteValidity the warning flag and lets the outcome decide whether
 * another press is needed.
 */
#include "calendar/ui/FBrisiVeljavnost.h"

#include "calendar/DeletionWarning.h"
#include "calendar/Validity.h"
#include "controls/VoText.h"
#include "core/CommandIds.h"
#include "core/MBaza.h"
#include "core/Tables.h"

namespace dd::calendar::ui {

FBrisiVeljavnost::FBrisiVeljavnost(db::Connection& conn, int VeljavnostID,
                                   const QString& timetableName, const QDate& ZacetekVeljavnosti,
                                   const QDate& KonecVeljavnosti, QWidget* parent)
    : shell::ModalDialog("FBrisiVeljavnost", QStringLiteral("Delete interval"), 4110, 3060, parent),
      conn_(conn),
      validityId_(VeljavnostID) {
    placeFrame(120, 240, 3855, 1695, QStringLiteral("Time table: ") + timetableName,
               core::kFontLabel);
    veljaOdE_ = addField("VeljaOdE", 840, 480, 2175, 375);
    veljaDoE_ = addField("VeljaDoE", 840, 960, 2175, 375);
    addLabel(QStringLiteral("From"), 120, 525, 615, 375);
    addLabel(QStringLiteral("To"), 120, 960, 615, 375);
    placeKeys(core::ToInt(core::CommandId::Delete), 1800, 3000, 2040, core::kButtonCancelEsc);
    placeStatusLine(0, 2685, 4095, 300);
    veljaOdE_->setText(DateText(ZacetekVeljavnosti));
    veljaDoE_->setText(DateText(KonecVeljavnosti));
    veljaOdE_->setLocked(true);
    veljaDoE_->setLocked(true);
}

void FBrisiVeljavnost::Press() {
    act([this] {
        // The flag goes in as earlier presses left it: false at first, true once a warning has
        // been shown, which marks this press as the confirmation.
        const core::Outcome result = DeleteValidity(conn_, validityId_, deletionWarned_);
        if (WarnsOfDeletion(result)) {
            // The flag lives as long as the dialog and is not reset, so a newly opened dialog
            // starts unconfirmed.
            deletionWarned_ = true;
            setActionKey(core::ToInt(core::CommandId::ConfirmF9));
        }
        return result;
    });
}

}  // namespace dd::calendar::ui
