/*
 * Gathers the data of a new validity row: an interval, a starting turn and a number of turns. The
 * constructor reads the timetable's turns once and builds both turn lists from them, keeping the
 * turn ids in startTurnIds_ beside the visible labels. Press turns the list positions back into an
 * id and a count and passes a filled NewValidity to AddValidity. Without turns there is nothing to
 * schedule, and Press stops before writing.
 */
#include "calendar/ui/FDodajVeljavnost.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "calendar/Validity.h"
#include "controls/VoFrame.h"
#include "controls/VoText.h"
#include "controls/VoTipka.h"
#include "core/CommandIds.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/Tables.h"
#include "platform/gui/MSistFun.h"
#include "platform/gui/Twips.h"
#include "shell/Guarded.h"
#include "shell/WindowHelpers.h"

namespace dd::calendar::ui {
namespace {

constexpr int kFrameFont = 4;

// Makes an empty list box with a fixed-pitch font; the constructor adds the items later, once the
// turns are read.
QComboBox* TurnList(QWidget* parent, const char* name) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    QFont font(QStringLiteral("Courier New"));
    font.setPointSize(12);
    box->setFont(font);
    return box;
}

// Positions are given in twips and converted to pixels one by one, to match the units of the
// dialog's other layout calls.
void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(gui::twipsToPixels(left), gui::twipsToPixels(top), gui::twipsToPixels(width),
                   gui::twipsToPixels(height));
}

}  // namespace

FDodajVeljavnost::FDodajVeljavnost(db::Connection& conn, int timetableId,
                                   const QString& timetableName, const QDate& startdate,
                                   const QDate& StopDate, bool singleTurn, QWidget* parent)
    : shell::ModalDialog("FDodajVeljavnost", QStringLiteral("Add interval"), 4740, 3630, parent),
      conn_(conn),
      timetableId_(timetableId) {
    placeFrame(120, 120, 4455, 2415, QStringLiteral("Time table:  ") + timetableName, kFrameFont);
    veljaOdE_ = addField("VeljaOdE", 2310, 375, 1935, 375);
    veljaDoE_ = addField("VeljaDoE", 2310, 855, 1935, 375);
    // Each label stands on the line of its field (centred on the taller turn lists).
    addLabel(QStringLiteral("From"), 150, 375, 1935, 375);
    addLabel(QStringLiteral("To"), 150, 855, 1935, 375);
    zacTurnusL_ = addLabel(QStringLiteral("Start with turn"), 150, 1328, 1935, 375);
    steTurL_ = addLabel(QStringLiteral("Number of turns"), 150, 1808, 1935, 375);
    zacTurnusCB_ = TurnList(Podlaga(), "ZacTurnusCB");
    steTurCB_ = TurnList(Podlaga(), "SteTurCB");
    Place(zacTurnusCB_, 2280, 1320, 1095, 390);
    Place(steTurCB_, 2280, 1800, 1095, 390);
    placeKeys(core::ToInt(core::CommandId::AddNewInsPassThrough), 2400, 3600, 2640,
              core::kButtonCancelEsc);
    placeStatusLine(0, 3285, 4635, 300);

    veljaOdE_->setText(DateText(startdate));
    veljaDoE_->setText(DateText(StopDate));
    std::vector<TurnEntry> turns;
    // If the read fails inside reported, turns stays empty and the dialog takes the path of a
    // timetable without turns.
    shell::reported([&] { turns = TimetableTurns(conn_, timetableId); });
    const int n = static_cast<int>(turns.size());
    // Position i means the same turn in startTurnIds_ and in the first list, so neither may be
    // sorted or filtered alone. The second list holds counts: three turns give the items 1, 2 and
    // 3.
    for (int i = 0; i < n; ++i) {
        startTurnIds_.push_back(turns[static_cast<std::size_t>(i)].id);
        zacTurnusCB_->addItem(turns[static_cast<std::size_t>(i)].label);
        steTurCB_->addItem(QString::number(i + 1));
    }
    if (n == 0) {
        Gumb(0)->setEnabled(false);
        warn(TimetableEmptyText(timetableName));
        gui::PlayBeep(0);
    } else {
        // The defaults are the first turn read and the full count; with three turns, index 2 shows
        // "3".
        zacTurnusCB_->setCurrentIndex(0);
        steTurCB_->setCurrentIndex(n - 1);
    }
    // The turn lists are for a project that rotates turns, and only over a timetable's turns.
    const bool showTurns = n > 0 && !singleTurn;
    // Hiding does not clear the lists. Their default positions remain, so Press still reads the
    // first turn and the full count in a single-turn project.
    for (QWidget* w : {static_cast<QWidget*>(zacTurnusL_), static_cast<QWidget*>(steTurL_),
                       static_cast<QWidget*>(zacTurnusCB_), static_cast<QWidget*>(steTurCB_)})
        w->setVisible(showTurns);
    setTabOrder(veljaOdE_->textBox(), veljaDoE_->textBox());
    setTabOrder(veljaDoE_->textBox(), zacTurnusCB_);
    setTabOrder(zacTurnusCB_, steTurCB_);
}

void FDodajVeljavnost::showEvent(QShowEvent* event) {
    shell::ModalDialog::showEvent(event);
    shell::ui::SafeSetFocus(veljaOdE_->textBox());
}

void FDodajVeljavnost::Press() {
    const TypedInterval typed = DateInterval(veljaOdE_->Text(), veljaDoE_->Text());
    // A bad date ends the press with a message and the focus in the field at fault; nothing is
    // written.
    if (!typed.range) {
        gui::PlayBeep(0);
        warn(QString::fromLatin1(kTextInvalidDate));
        shell::ui::SafeSetFocus(
            (typed.invalid == DateField::From ? veljaOdE_ : veljaDoE_)->textBox());
        return;
    }
    // Guards the indexing below, which needs at least one turn id, however Press came to be
    // called.
    if (startTurnIds_.empty()) return;
    NewValidity validity;
    validity.timetableId = timetableId_;
    validity.range = *typed.range;
    // A combo box without a selection reports index -1; max turns that into 0, the first turn.
    validity.startTurnId =
        startTurnIds_[static_cast<std::size_t>(std::max(0, zacTurnusCB_->currentIndex()))];
    // Positions count from 0 and turns from 1, so index 2 gives 3 turns and a missing selection
    // gives 1.
    validity.turnCount = std::max(0, steTurCB_->currentIndex()) + 1;
    act([&] { return AddValidity(conn_, validity); });
}

}  // namespace dd::calendar::ui
