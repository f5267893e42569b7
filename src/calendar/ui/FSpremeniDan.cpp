/*
 * Builds a modal dialog for one date and writes the chosen weekday through ChangeDay. The
 * constructor fills the list and a parallel array of day numbers in one loop, and Press turns the
 * list index back into a number. Between two presses deletionWarned_ carries the state: it goes
 * into ChangeDay and is set when the outcome is a deletion warning.
 */
#include "calendar/ui/FSpremeniDan.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>

#include "calendar/ChangedDays.h"
#include "calendar/DeletionWarning.h"
#include "controls/VoFrame.h"
#include "core/CommandIds.h"
#include "core/MBaza.h"
#include "core/Tables.h"
#include "platform/gui/MSistFun.h"
#include "platform/gui/Twips.h"
#include "shell/WindowHelpers.h"

namespace dd::calendar::ui {
namespace {
constexpr int kFrameFont = 4;
}

FSpremeniDan::FSpremeniDan(db::Connection& conn, const QDate& startdate, QWidget* parent)
    : shell::ModalDialog("FSpremeniDan", QStringLiteral("Change day"), 4695, 3330, parent),
      conn_(conn),
      date_(startdate) {
    placeFrame(120, 120, 4455, 2055,
               QStringLiteral("Change day ") +
                   QLocale().toString(startdate, QStringLiteral("dddd, dd. MM. yyyy")) +
                   QStringLiteral(" to:"),
               kFrameFont);
    novDanL_ = addLabel(QStringLiteral("New day"), 180, 1005, 1455, 255);
    novdancb_ = new QComboBox(Podlaga());
    novdancb_->setObjectName(QStringLiteral("Novdancb"));
    novdancb_->setGeometry(gui::twipsToPixels(1800), gui::twipsToPixels(960),
                           gui::twipsToPixels(2415), gui::twipsToPixels(360));
    for (int i = 0; i < 7; ++i) {
        dayNumbers_[static_cast<std::size_t>(i)] = i + 1;
        novdancb_->addItem(core::DayNames(i + 1));
    }
    novdancb_->setCurrentIndex(0);
    placeKeys(core::ToInt(core::CommandId::ConfirmIns), 2400, 3600, 2280, core::kButtonCancelEsc);
    placeStatusLine(120, 2925, 4575, 300);
}

void FSpremeniDan::showEvent(QShowEvent* event) {
    shell::ModalDialog::showEvent(event);
    shell::ui::SafeSetFocus(novdancb_);
}

void FSpremeniDan::Press() {
    // An empty choice has index -1 and is raised to 0, which is day 1; index 2 gives day 3.
    const int choice = std::max(0, novdancb_->currentIndex());
    const int newDay = dayNumbers_[static_cast<std::size_t>(choice)];
    act([&] {
        const core::Outcome result = ChangeDay(conn_, date_, newDay, deletionWarned_);
        // The choice is locked so that the second press writes the same day the warning was given
        // for. The flag set here reaches ChangeDay with that press.
        if (WarnsOfDeletion(result)) {
            gui::PlayBeep(0);
            deletionWarned_ = true;
            novdancb_->setEnabled(false);
            setActionKey(core::ToInt(core::CommandId::Delete));
        }
        return result;
    });
}

}  // namespace dd::calendar::ui
