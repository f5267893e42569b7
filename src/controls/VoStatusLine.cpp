/*
 * Shows short messages, a change mark or status, and a progress bar in one row of cells. Messages
 * pass through setText or showInFirstCell, which first ask standing; while a standing warning has
 * time left, the call itself is stored and standingEnds runs it later. The second cell is shared
 * by the mark, a status text and the percentage, and percentShown_ tells endProgress whether there
 * is a percentage to remove. ShowProgress works out the bar's lane from the current message and
 * keeps it in barLane_, so that layoutCells can place the bar again after a resize.
 */
#include "controls/VoStatusLine.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "controls/Appearance.h"
#include "controls/VoLabel.h"
#include "core/Tables.h"
#include "core/TextHelpers.h"
#include "platform/gui/MSistFun.h"
#include "platform/gui/Twips.h"
#include "platform/sys/Random.h"

namespace dd::controls {
namespace {
constexpr int kHeightTwips = 300;
}

VoStatusLine::VoStatusLine(QWidget* parent) : QWidget(parent) {
    setEnabled(false);
    setFixedHeight(dd::gui::twipsToPixels(kHeightTwips));
    SetBackground(this, GetColour(core::kColourBarBack));
    for (int i = 0; i < 3; ++i) {
        boxes_[i] = new VoLabel(this);
        boxes_[i]->setLabelStyle(VoLabel::kSunken);
        boxes_[i]->setCaptionHorizAlign(i == 0 ? VoLabel::kLeft : VoLabel::kCentre);
        boxes_[i]->setBackColorType(7);
        boxes_[i]->setForeColorType(8);
        boxes_[i]->setFontType(5);
    }
    boxes_[1]->hide();
    boxes_[2]->hide();
    bar_ = new QWidget(this);
    SetBackground(bar_, QColor(0x80, 0x80, 0x80));
    bar_->hide();
    standingTimer_.setSingleShot(true);
    connect(&standingTimer_, &QTimer::timeout, this, &VoStatusLine::standingEnds);
}

// True means the caller must return without drawing. Each new call replaces the one stored before,
// so only the last survives. An invalid clock means that nothing stands.
bool VoStatusLine::standing(std::function<void()> told) {
    if (!standsSince_.isValid() || standsSince_.elapsed() >= standsMs_) return false;
    keptBack_ = std::move(told);
    return true;
}

void VoStatusLine::standingEnds() {
    // The clock is cleared before the stored call runs, because that call asks standing again: if
    // the timer fired a little early, it would be stored once more with no timer left to release
    // it. The exchange empties keptBack_ first for the same reason.
    standsSince_.invalidate();
    if (const std::function<void()> told = std::exchange(keptBack_, {})) told();
}

void VoStatusLine::setStandingWarningText(const QString& text, int ms) {
    // An earlier standing message must be ended first, or setWarningText would store the new text
    // instead of showing it. The clock starts only after the text is up.
    standsSince_.invalidate();
    keptBack_ = {};
    setWarningText(text);
    standsMs_ = ms;
    standsSince_.start();
    standingTimer_.start(ms);
}

void VoStatusLine::resizeEvent(QResizeEvent*) {
    layoutCells();
}

void VoStatusLine::layoutCells() {
    if (width() == 0) return;
    if (height() != dd::gui::twipsToPixels(kHeightTwips))
        setFixedHeight(dd::gui::twipsToPixels(kHeightTwips));
    const int w = width();
    const int h = height() - 2;
    // The first match wins, so the change cell takes precedence over the status cells. At a width
    // of 400 with the change cell, the message cell is 349 wide from 5, and the next starts at 356
    // and ends 5 pixels before the edge.
    const int w0 = dataChangedShown_ ? w - 51 : statusShown_ ? w - 111 : w - 10;
    boxes_[0]->setGeometry(5, 1, w0, h);
    const int next = 5 + w0 + 2;
    if (dataChangedShown_) {
        boxes_[1]->setGeometry(next, 1, 39, h);
        boxes_[1]->show();
    } else if (statusShown_) {
        boxes_[1]->setGeometry(next, 1, 79, h);
        boxes_[2]->setGeometry(next + 79 + 2, 1, 19, h);
        boxes_[1]->show();
        boxes_[2]->show();
    }
    bar_->setGeometry(6 + barLane_, 2, bar_->width(), h - 2);
}

void VoStatusLine::clearSecondCell() {
    boxes_[1]->setCaption(dataChanged_ ? "Chg" : "");
    percentShown_ = false;
}

int VoStatusLine::barLane() const {
    const VoLabel* cell = boxes_[0];
    if (cell->Caption().trimmed().isEmpty()) return 0;
    // The caption's trailing blank keeps the bar a blank's width off its last letter.
    return cell->captionRect().left() - 1 + static_cast<int>(std::ceil(cell->drawnCaption().width));
}

void VoStatusLine::endProgress() {
    bar_->hide();
    if (percentShown_) clearSecondCell();
}

void VoStatusLine::setText(const QString& text) {
    if (standing([this, text] { setText(text); })) return;
    boxes_[0]->setBackColorType(7);
    // Brings the mark back if a percentage or the busy digits had overwritten it.
    clearSecondCell();
    textSet_ = !text.isEmpty();
    boxes_[0]->setCaption(textSet_ ? text + " " : QString());
    bar_->hide();
}

void VoStatusLine::showInFirstCell(const QString& text, int colourType, bool beep) {
    // Asked before the beep, so a warning kept back also sounds only when it is shown.
    if (standing([=, this] { showInFirstCell(text, colourType, beep); })) return;
    bar_->hide();
    textSet_ = !text.isEmpty();
    if (!textSet_) {
        boxes_[0]->setCaption(QString());
        return;
    }
    if (beep) dd::gui::PlayBeep(0);
    boxes_[0]->setCaption(text + " ");
    boxes_[0]->setBackColorType(colourType);
}

void VoStatusLine::setWarningText(const QString& text) {
    showInFirstCell(text, 9, true);
}

void VoStatusLine::setEmphasisedText(const QString& text) {
    showInFirstCell(text, 9, false);
}

void VoStatusLine::setDataChanged(bool changed) {
    // A repeated report of the same state leaves a running percentage in the cell.
    if (changed == dataChanged_) return;
    dataChanged_ = changed;
    percentShown_ = false;
    boxes_[1]->setCaption(changed ? "Chg" : "");
    boxes_[1]->setBackColorType(changed ? 9 : 7);
}

void VoStatusLine::setDataChangedShown(bool shown) {
    dataChangedShown_ = shown;
    layoutCells();
}

void VoStatusLine::setStatusShown(bool shown) {
    statusShown_ = shown;
    boxes_[2]->setFontType(3);
    // layoutCells would otherwise go on choosing the change cell.
    if (shown) dataChangedShown_ = false;
    layoutCells();
}

void VoStatusLine::setStatus1(const QString& text) {
    // The cell now holds a status, which endProgress must not clear.
    percentShown_ = false;
    boxes_[1]->setCaption(text);
}

void VoStatusLine::setStatus2(const QString& text) {
    boxes_[2]->setCaption(text);
    boxes_[2]->setBackColorType(text.isEmpty() ? 7 : 24);
}

void VoStatusLine::ShowProgress(double value, double total, bool percent) {
    float v = static_cast<float>(value);
    const float t = static_cast<float>(total);
    // Clamps to 0..total; the negated test also turns a NaN value into 0. A positive value with a
    // total of 0 becomes 0 too, and so never reaches the division.
    if (v > t)
        v = t;
    else if (!(v >= 0))
        v = 0;
    if (v > 0) {
        const int lane = barLane();
        // With a cell 349 wide and a lane of 47, 300 pixels remain; 25 of 100 then gives a bar of
        // 75 pixels and "25%".
        const int available = std::max(boxes_[0]->width() - 2 - lane, 0);
        const float r = v / t;
        // A long run reports after every step: only what the eye can see changes is redrawn.
        const int width = static_cast<int>(dd::core::RoundHalfEven(r * available));
        if (lane != barLane_) {
            barLane_ = lane;
            bar_->move(boxes_[0]->x() + 1 + lane, bar_->y());
        }
        if (bar_->width() != width) bar_->resize(width, bar_->height());
        if (bar_->isHidden()) bar_->show();
        textSet_ = true;
        if (percent) {
            const QString text = QString::number(std::lround(r * 100.0f)) + QLatin1Char('%');
            if (boxes_[1]->Caption() != text) boxes_[1]->setCaption(text);
            percentShown_ = true;
        } else {
            clearSecondCell();
        }
    } else {
        // A value of 0 takes the display down, while the message caption stays.
        bar_->hide();
        textSet_ = false;
        clearSecondCell();
    }
    dd::core::DoEvents();
}

void VoStatusLine::ShowDelam(int) {
    bar_->hide();
    busyText_.clear();
    // Each call draws 120 new random digits, each followed by a blank, so the pattern changes from
    // call to call; the second cell repeats the first two.
    for (int i = 0; i < 120; ++i) busyText_ += dd::sys::random().next() < 0.5 ? "0 " : "1 ";
    boxes_[0]->setCaption(busyText_);
    boxes_[1]->setCaption(busyText_.left(4));
    percentShown_ = false;
    textSet_ = true;
    dd::core::DoEvents();
}

}  // namespace dd::controls
