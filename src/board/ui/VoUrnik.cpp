/*
 * Lays out the week as cells with day and period captions, fills the cells from the model and
 * tracks the cell a carried lesson points to. Cells are stored day after day, 16 to a day, with
 * days counted from 1 and periods from 0, and the index arithmetic relies on this order. Prikazi
 * brings the rendered records to the cells, while OznaciTermin and onCellClick both write the
 * Izbran fields. Widgets are placed in pixels, but hit areas and signalled positions are in twips.
 */
#include "board/ui/VoUrnik.h"

#include <QPainter>

#include "board/BoardRendering.h"
#include "board/ui/VoTermin.h"
#include "board/ui/VoUrnikLabel.h"
#include "core/Tables.h"
#include "platform/gui/MSistFun.h"
#include "platform/gui/Twips.h"

namespace dd::board {

using gui::kTwipsPerPixel;
using gui::twipsToPixels;
using namespace dd::timetable;

namespace {

const QColor kBackground(176, 189, 194);
const QColor kEdgeGrey(128, 128, 128);
const QColor kSeparator(192, 192, 192);
constexpr std::uint32_t kSysColourInactiveCaption = 0x80000000u + 3;

// Design layout in twips.
constexpr int kWidth = 9555, kHeight = 8460;
constexpr int kCellsLeft = 630, kDayStep = 1440, kRowStep = 480;
constexpr int kCellWidth = 1425, kCellHeight = 465;
constexpr int kHeadTop = 30, kHeadHeight = 360, kColumnLeft = 15, kColumnWidth = 585;
// The rows of the second half start 45 twips lower, so the week reads as two halves.
constexpr int kFirstHalfTop = 360, kSecondHalfTop = 405;
// OznaciTermin's hit areas lie this many pixels left of and above the cells, where the
// carrier's corner is when its label is over the cell's label.
constexpr int kHitShiftX = 21, kHitShiftY = 8;

// Period 7 starts at 360 + 3360 = 3720 and period 8 at 405 + 3840 = 4245, so the step between the
// halves is 525 instead of 480.
int rowTop(int period) {
    return (period < 8 ? kFirstHalfTop : kSecondHalfTop) + kRowStep * period;
}

}  // namespace

VoUrnik::VoUrnik(QWidget* parent) : QWidget(parent), model_(&SharedModel()) {
    // The widget is still hidden, so Qt holds the resize event back until it is shown. Its handler
    // runs placeLines, which needs the cells and captions made below.
    resize(twipsToPixels(kWidth), twipsToPixels(kHeight));
    createCells();
    createLabels();
    // The label sits at the same place in every cell, so the first cell can answer for all.
    labelOffsetX_ = cells_[0]->PredmetOffsetX();
    labelOffsetY_ = cells_[0]->PredmetOffsetY();
    computeGeometry();
    QPalette pal = palette();
    pal.setColor(QPalette::Window, kBackground);
    setPalette(pal);
    setAutoFillBackground(true);
    placeLines();
}

void VoUrnik::createCells() {
    for (int k = 0; k < kCells; ++k) {
        auto* c = new VoTermin(this);
        // Cell 35, for example, is day 3, period 3: 35 = 16 * 2 + 3.
        const int day = CellDay(static_cast<std::int16_t>(k));
        const int period = CellPeriod(static_cast<std::int16_t>(k));
        c->setGeometry(twipsToPixels(
            QRect(kCellsLeft + kDayStep * (day - 1), rowTop(period), kCellWidth, kCellHeight)));
        connect(c, &VoTermin::Click, this, [this, k] { onCellClick(k); });
        // Lesson and block are read from the cell when the pointer moves, so the signal carries
        // what it holds at that moment. Adding the cell's own position turns cx and cy into grid
        // coordinates before they become twips.
        connect(c, &VoTermin::MouseMove, this, [this, k, c](int cx, int cy) {
            Q_EMIT TerminMouseMove(CellDay(k), CellPeriod(k), c->Termin(), c->Razpored(),
                                   (c->x() + cx) * kTwipsPerPixel, (c->y() + cy) * kTwipsPerPixel);
        });
        connect(c, &VoTermin::MouseDown, this, [this, k, c](int button) {
            Q_EMIT TerminMouseDown(CellDay(k), CellPeriod(k), c->Termin(), c->Razpored(), button);
        });
        cells_[k] = c;
    }
}

void VoUrnik::createLabels() {
    corner_ = new VoUrnikLabel(this);
    corner_->setGeometry(twipsToPixels(QRect(kColumnLeft, kHeadTop, kColumnWidth, kHeadHeight)));
    corner_->setCaption(QStringLiteral("Period"));
    corner_->setLeftLabel(true);
    corner_->setTopLabel(true);
    // A pointer over a caption is over no cell, so moves on the corner, the day heads and the
    // period numbers all lead to MouseOut.
    connect(corner_, &VoUrnikLabel::MouseMove, this, &VoUrnik::MouseOut);
    for (int i = 0; i < kDays; ++i) {
        auto* head = new VoUrnikLabel(this);
        head->setGeometry(
            twipsToPixels(QRect(kCellsLeft + kDayStep * i, kHeadTop, kCellWidth, kHeadHeight)));
        head->setCaption(core::DayAbbreviations(i + 1));
        head->setTopLabel(true);
        connect(head, &VoUrnikLabel::MouseMove, this, &VoUrnik::MouseOut);
        dayHeads_[i] = head;
    }
    for (int p = 0; p < kPeriods; ++p) {
        auto* number = new VoUrnikLabel(this);
        number->setGeometry(
            twipsToPixels(QRect(kColumnLeft, rowTop(p), kColumnWidth, kCellHeight)));
        number->setCaption(QString::number(p));
        number->setLeftLabel(true);
        connect(number, &VoUrnikLabel::MouseMove, this, &VoUrnik::MouseOut);
        periodLabels_[p] = number;
    }
}

void VoUrnik::computeGeometry() {
    IzbranDan = 0;
    IzbranaUra = 0;
    const int t = kTwipsPerPixel;
    VisinaTermina = cells_[0]->height() * t;
    cellWidth_ = cells_[0]->width() * t;
    // Measured from the placed widgets and not from the design numbers, so that the hit areas
    // follow the cells' rounding to whole pixels. The first cells, all of day 1, give the rows,
    // and every sixteenth gives a column.
    for (int p = 0; p < kPeriods; ++p) periodTop_[p] = t * cells_[p]->y() - kHitShiftY * t;
    for (int d = 1; d <= kDays; ++d) {
        dayLeft_[d] = t * cells_[16 * (d - 1)]->x() - kHitShiftX * t;
    }
}

void VoUrnik::placeLines() {
    const VoUrnikLabel* lastHead = dayHeads_[kDays - 1];
    const VoTermin* lastOfMonday = cells_[15];
    topLineY_ = lastHead->y() - 1;
    rightLineX_ = lastHead->x() + lastHead->width() + 1;
    // The extra 1 leaves a free pixel: a cell at y 300 with height 31 ends at pixel 330, and the
    // line runs at 332.
    bottomLineY_ = lastOfMonday->y() + lastOfMonday->height() + 1;
    separatorX_ = cells_[0]->x() - 2;
    update();
}

void VoUrnik::resizeEvent(QResizeEvent*) {
    placeLines();
}

void VoUrnik::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(0, twipsToPixels(30), 1, height(), kEdgeGrey);  // left border
    p.fillRect(1, topLineY_, twipsToPixels(8640) - 1, 1, kEdgeGrey);
    p.fillRect(rightLineX_, 0, 1, bottomLineY_, Qt::white);
    const VoTermin* lastCell = cells_[kCells - 1];
    p.fillRect(1, bottomLineY_, lastCell->x() + lastCell->width(), 1, Qt::white);
    p.fillRect(separatorX_, twipsToPixels(840), 1, twipsToPixels(6960 - 840), kSeparator);
    p.fillRect(0, twipsToPixels(8070), twipsToPixels(600), 1,
               gui::ResolveColour(kSysColourInactiveCaption));
}

// Makes no range check of its own, so day and period must lie in the week; Prepoved tests that
// first.
VoTermin* VoUrnik::cell(int day, int period) const {
    return cells_[CellIndex(day, period)];
}

bool VoUrnik::Prepoved(int day, int period) const {
    if (!InWeek(day, period)) return false;
    return cell(day, period)->Prepoved();
}

// This and the next three give the limits of the cell area in twips within the grid. Bottom and
// right are the drawn lines, just beyond the last cells.
int VoUrnik::TerminiTop() const {
    return cells_[0]->y() * kTwipsPerPixel;
}

int VoUrnik::TerminiBottom() const {
    return bottomLineY_ * kTwipsPerPixel;
}

int VoUrnik::TerminiLeft() const {
    return cells_[0]->x() * kTwipsPerPixel;
}

int VoUrnik::TerminiRight() const {
    return rightLineX_ * kTwipsPerPixel;
}

// The empty caption also clears markers, colours and darkening, but the cells keep their lesson
// and block numbers.
void VoUrnik::ResetAll() {
    for (VoTermin* c : cells_) c->setOznaka(QString());
}

void VoUrnik::markTarget(int day, int period, bool on) {
    // The span is cut at the day's last period: three carried periods from period 14 mark only 14
    // and 15. CarriedPeriods is read afresh on each call, so a mark has to be taken off before
    // that value shrinks, or its tail stays dark.
    const int last = std::min(period + model_->Board.CarriedPeriods - 1, kPeriods - 1);
    for (int p = period; p <= last; ++p) cell(day, p)->setOznacenTermin(on);
}

// Takes twips and returns true only when the target moved to another cell. False means either the
// same cell as before or none; IzbranDan is 0 in the second case.
bool VoUrnik::OznaciTermin(int x, int y) {
    int day = 0;
    // Period 0 is a real row, so -1 stands for none, whereas days start at 1 and 0 is free for
    // that.
    int period = -1;
    for (int d = 1; d <= kDays && day == 0; ++d) {
        if (dayLeft_[d] <= x && x < dayLeft_[d] + cellWidth_) day = d;
    }
    for (int p = 0; day > 0 && p < kPeriods && period < 0; ++p) {
        if (periodTop_[p] <= y && y < periodTop_[p] + VisinaTermina) period = p;
    }
    // The narrow gaps between cells end here too: columns are 1440 twips apart but only 1425 wide.
    if (day == 0 || period < 0) {
        BrisiOznacboTermina();
        IzbranTermin = 0;
        IzbranRazpored = 0;
        return false;
    }
    if (day == IzbranDan && period == IzbranaUra) return false;
    // The old span must be cleared before the new one is marked, as they can overlap. Moving three
    // carried periods from 4 to 5 changes 4-6 into 5-7; in the other order 5 and 6 would lose
    // their mark.
    if (IzbranDan > 0) markTarget(IzbranDan, IzbranaUra, false);
    markTarget(day, period, true);
    IzbranDan = day;
    IzbranaUra = period;
    IzbranTermin = cell(day, period)->Termin();
    IzbranRazpored = cell(day, period)->Razpored();
    return true;
}

// Day 0 means that nothing is marked, which makes a second call harmless. IzbranTermin and
// IzbranRazpored keep their values; OznaciTermin zeroes them itself.
void VoUrnik::BrisiOznacboTermina() {
    if (IzbranDan > 0) markTarget(IzbranDan, IzbranaUra, false);
    IzbranDan = 0;
    IzbranaUra = 0;
}

void VoUrnik::Prikazi() {
    const BoardCells records = RenderBoard(*model_);
    const bool marks = model_->Board.ShowPendingChanges;
    for (int k = 0; k < kCells; ++k) {
        VoTermin* c = cells_[k];
        const CellRecord& rec = records[k];
        // Has to come first, because it wipes the look left by the previous display.
        c->setOznaka(rec.Caption);
        c->setTermin(rec.Lesson);
        c->setRazpored(rec.Block);
        if (marks) continue;
        // Flags are only ever switched on here, since switching one off would put back a default
        // colour over an earlier flag. Where two flags colour the same surface, the later in
        // ApplyOrder shows.
        for (CellFlag f : ApplyOrder) {
            if (rec.flag(f)) c->setFlag(f, true);
        }
    }
    if (!marks) return;
    // With pending changes shown, these marks replace the flags. All three kinds colour the
    // background, so the last mark listed for a cell decides.
    for (const ChangeMark& mark : ChangeMarks(*model_)) {
        VoTermin* c = cells_[mark.Cell];
        switch (mark.Kind) {
            case ChangeMarkKind::ZadnjiTermin:
                c->setZadnjiTermin(true);
                break;
            case ChangeMarkKind::PredZadnjiTermin:
                c->setPredZadnjiTermin(true);
                break;
            case ChangeMarkKind::NizjiNivo:
                c->setNizjiNivo(true);
                break;
        }
    }
}

void VoUrnik::onCellClick(int k) {
    VoTermin* c = cells_[k];
    // Writes the same fields as OznaciTermin but darkens nothing. A later BrisiOznacboTermina
    // still works, as unmarking just restores the remembered colours.
    IzbranDan = CellDay(static_cast<std::int16_t>(k));
    IzbranaUra = CellPeriod(static_cast<std::int16_t>(k));
    IzbranTermin = c->Termin();
    IzbranRazpored = c->Razpored();
    // The position sent is the corner of the cell's label, not the point that was clicked.
    Q_EMIT TerminClick(IzbranDan, IzbranaUra, IzbranTermin, IzbranRazpored,
                       (c->x() + labelOffsetX_) * kTwipsPerPixel,
                       (c->y() + labelOffsetY_) * kTwipsPerPixel);
}

}  // namespace dd::board
