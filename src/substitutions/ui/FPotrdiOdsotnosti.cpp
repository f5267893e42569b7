/*
 * Asks the user to confirm an absence change in a modal dialog that shows the date and the period
 * range, and returns the answer as a bool. ConfirmAbsenceChange builds the dialog, blocks in exec
 * and then reads the flag that Press sets.
 */
#include "substitutions/ui/FPotrdiOdsotnosti.h"

#include <QLocale>

#include "controls/VoText.h"
#include "core/CommandIds.h"
#include "core/MGlavni.h"
#include "core/Tables.h"

namespace dd::substitutions::ui {
namespace {
constexpr int kFrameFont = 4;
}

FPotrdiOdsotnosti::FPotrdiOdsotnosti(ConfirmationKind VrstaPotrditve, const QDate& date,
                                     int ZacetnaUra, int KoncnaUra, QWidget* parent)
    : shell::ModalDialog("FPotrdiOdsotnosti", QString::fromLatin1(core::kProductTitle), 5205, 3090,
                         parent) {
    placeFrame(120, 120, 4965, 1815, ConfirmationCaption(VrstaPotrditve), kFrameFont);
    // Each label stands at its field's top, so that its text is on the line of the field's.
    addLabel(QStringLiteral("Date"), 120, 450, 900, 285);
    addLabel(QStringLiteral("From"), 120, 870, 900, 285);
    addLabel(QStringLiteral("To"), 120, 1290, 900, 285);
    danE_ = addField("DanE", 1140, 450, 3600, 330);
    veljaOdE_ = addField("VeljaOdE", 1140, 870, 600, 330);
    veljaDoE_ = addField("VeljaDoE", 1140, 1290, 600, 330);
    // The pattern fixes the order of the parts, while the locale supplies the names of the weekday
    // and the month.
    danE_->setText(QLocale().toString(date, QStringLiteral("dddd, d. MMMM yyyy")));
    // Periods appear as passed in, counted from 0: the register's grid column 1 arrives here as 0.
    veljaOdE_->setText(QString::number(ZacetnaUra));
    veljaDoE_->setText(QString::number(KoncnaUra));
    for (controls::VoText* field : {danE_, veljaOdE_, veljaDoE_}) field->setLocked(true);
    // The confirming key carries the delete command for the two removal kinds and the add command
    // for every other kind.
    const bool removal = VrstaPotrditve == ConfirmationKind::RemoveTeachers ||
                         VrstaPotrditve == ConfirmationKind::RemoveRooms;
    placeKeys(core::ToInt(removal ? core::CommandId::DeletePassThrough
                                  : core::CommandId::AddNewInsPassThrough),
              2880, 4020, 2040, core::ToInt(core::CommandId::Cancel));
    placeStatusLine(0, 2700, 5205, 300);
    warn(QString::fromLatin1(kTextReplacementsDeleted));
    // The long names of a weekday and a month take more than the field's designed width.
    widenToShow(danE_);
}

// Records the consent before closing, because the caller reads the flag as soon as exec returns.
void FPotrdiOdsotnosti::Press() {
    potrjeno_ = true;
    finish();
}

bool ConfirmAbsenceChange(ConfirmationKind VrstaPotrditve, const QDate& date, int ZacetnaUra,
                          int KoncnaUra) {
    // The dialog lives on the stack, so its answer is copied out before it is destroyed on return.
    FPotrdiOdsotnosti dialog(VrstaPotrditve, date, ZacetnaUra, KoncnaUra);
    dialog.exec();
    return dialog.Potrjeno();
}

}  // namespace dd::substitutions::ui
