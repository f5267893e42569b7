/*
 * Draws one board cell by hand and turns pointer events into signals for its grid. setOznaka
 * stores and fits the caption and puts markers and colours back to their defaults, so it has to
 * run before the state setters, which then recolour surfaces or toggle markers and ask for a
 * repaint. The background and frame colours are held twice, as drawn and as remembered, which lets
 * setOznacenTermin darken them and bring them back. Painting and hit-testing read the same
 * rectangles and marker flags, so what is seen and what is hit agree.
 */
#include "board/ui/VoTermin.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>

#include "platform/gui/Twips.h"

namespace dd::board {

using controls::LineSegment;
using gui::twipsToPixels;

const QColor VoTermin::kDefaultColour(250, 250, 240);
const QColor VoTermin::kLabelDefaultColour(211, 211, 211);

namespace {

const QColor kPink(255, 229, 255);
const QColor kLightYellow(255, 255, 192);
const QColor kLightGreen(192, 255, 192);
const QColor kLightCyan(192, 255, 255);
const QColor kYellow(255, 255, 0);
const QColor kEdgeGrey(128, 128, 128);
const QColor kLightGrey(192, 192, 192);

// Design layout in twips.
constexpr int kDesignWidth = 1695, kDesignHeight = 630;
// Neighbouring marker boxes overlap slightly: the first ends at 15 + 120 = 135 and the second
// starts at 130. The last ends at 355, still inside the frame's right edge at 15 + 375 = 390;
// partAt relies on that, as it looks for markers only within the frame.
constexpr int kMarkerLeft[3] = {15, 130, 235};
constexpr int kMarkerTopRow = 15, kMarkerBottomRow = 240;
constexpr int kMarkerWidth = 120, kMarkerHeight = 180;
constexpr int kDivisionX = 345, kDivisionBottom = 480;

QRect designRect(int left, int top, int width, int height) {
    return twipsToPixels(QRect(left, top, width, height));
}

}  // namespace

VoTermin::VoTermin(QWidget* parent) : QWidget(parent) {
    resize(twipsToPixels(kDesignWidth), twipsToPixels(kDesignHeight));
    // Without tracking, Qt sends move events only while a button is held, and MouseMove would miss
    // a pointer that merely passes over.
    setMouseTracking(true);
    labelFont_ = controls::FontOfType(kFontCells);
    markerFont_ = QFont(QStringLiteral("Arial"));
    markerFont_.setPointSizeF(8.25);
    markerFont_.setBold(true);
    frameRect_ = designRect(15, 15, 375, 540);
    labelRect_ = designRect(420, 120, 930, 240);
    // Index i is the prohibited marker and i + 3 the occupied one with the same letter, in the
    // order of the Marker enum; the colour and letter chosen in paintEvent depend on this.
    for (int i = 0; i < 3; ++i) {
        markerRects_[i] = designRect(kMarkerLeft[i], kMarkerTopRow, kMarkerWidth, kMarkerHeight);
        markerRects_[i + 3] =
            designRect(kMarkerLeft[i], kMarkerBottomRow, kMarkerWidth, kMarkerHeight);
    }
    controlColour_ = frameColour_ = rememberedControl_ = rememberedFrame_ = kDefaultColour;
    labelColour_ = kLabelDefaultColour;
    // A hidden widget gets its resize event only when it is shown, so the bevel is placed here as
    // well.
    placeBevel();
}

void VoTermin::setOznaka(const QString& caption) {
    caption_ = caption;
    // One fit per caption is enough because the label's rectangle does not follow the cell's size;
    // changing labelFont_ or labelRect_ later would call for a new fit.
    fitted_ = gui::FitTextInFont(caption, labelFont_, labelContentsRect().width(), this);
    // Switching these states off restores all three surfaces, the remembered colours, both
    // division lines and the six markers. setNizjiNivo, setPredZadnjiTermin and setPodobenPredmet
    // need no call, since they colour surfaces that are reset here anyway. Darkening from
    // setOznacenTermin goes too, while termin_ and razpored_ stay.
    setStalenPredmet(false);
    setDvojniPredmet(false);
    setSamoTaTurnus(false);
    setIzpraznjenTermin(false);
    setVeckratZaseden(false);
    setIzbranPredmet(false);
    setProstorPrepovedan(false);
    setUciteljPrepovedan(false);
    setOddelekPrepovedan(false);
    setProstorZaseden(false);
    setUciteljZaseden(false);
    setOddelekZaseden(false);
    setBrezProstora(false);
    setZadnjiTermin(false);
    update();
}

void VoTermin::showMarker(Marker m, bool on) {
    markers_[m] = on;
    update();
}

bool VoTermin::Prepoved() const {
    return markers_[ProstorP] || markers_[UciteljP] || markers_[OddelekP];
}

void VoTermin::setControlColour(const QColor& c) {
    controlColour_ = c;
    update();
}

void VoTermin::setFrameColour(const QColor& c) {
    frameColour_ = c;
    update();
}

void VoTermin::setLabelColour(const QColor& c) {
    labelColour_ = c;
    update();
}

// Off is not neutral: it puts back the default background even when another state had coloured it.
// The remembered colour is taken last, from the colour just set, so that a later unmarking returns
// to this state.
void VoTermin::setBrezProstora(bool on) {
    setControlColour(on ? kPink : kDefaultColour);
    divisionControl_ = on;
    rememberedControl_ = controlColour_;
}

void VoTermin::setSamoTaTurnus(bool on) {
    setFrameColour(on ? kLightYellow : kDefaultColour);
    divisionFrame_ = on;
    rememberedFrame_ = frameColour_;
}

// Shares the frame and its division line with setSamoTaTurnus. Switching this off after the other
// was switched on would remove the light yellow and the line as well.
void VoTermin::setVeckratZaseden(bool on) {
    setFrameColour(on ? kPink : kDefaultColour);
    divisionFrame_ = on;
    rememberedFrame_ = frameColour_;
}

// Colours background and frame together. Switching on removes both division lines, but switching
// off leaves them alone, so setOznaka needs the other setters to clear them.
void VoTermin::setIzpraznjenTermin(bool on) {
    setControlColour(on ? kLightGreen : kDefaultColour);
    setFrameColour(on ? kLightGreen : kDefaultColour);
    if (on) divisionControl_ = divisionFrame_ = false;
    rememberedControl_ = controlColour_;
    rememberedFrame_ = frameColour_;
}

// Here and in the next two setters, off leaves the background colour as it is, and the division
// line is not touched either way.
void VoTermin::setNizjiNivo(bool on) {
    if (on) setControlColour(kLightCyan);
    rememberedControl_ = controlColour_;
}

void VoTermin::setZadnjiTermin(bool on) {
    if (on) setControlColour(kYellow);
    rememberedControl_ = controlColour_;
}

void VoTermin::setPredZadnjiTermin(bool on) {
    if (on) setControlColour(kLightGreen);
    rememberedControl_ = controlColour_;
}

// This and the next three setters compete for the one label colour. No copy of it is remembered,
// because marking a cell darkens only background and frame.
void VoTermin::setIzbranPredmet(bool on) {
    setLabelColour(on ? QColor(255, 255, 128) : kLabelDefaultColour);
}

void VoTermin::setPodobenPredmet(bool on) {
    setLabelColour(on ? QColor(254, 204, 99) : kLabelDefaultColour);
}

void VoTermin::setDvojniPredmet(bool on) {
    setLabelColour(on ? QColor(163, 176, 189) : kLabelDefaultColour);
}

void VoTermin::setStalenPredmet(bool on) {
    setLabelColour(on ? QColor(255, 192, 192) : kLabelDefaultColour);
}

// The remembered colours are only read here, so unmarking brings the state colours back exactly,
// and unmarking a cell that was not marked changes nothing visible.
void VoTermin::setOznacenTermin(bool on) {
    // Always from the remembered colours, so marking twice darkens once.
    setControlColour(on ? controls::ShadeColour(rememberedControl_, kMarkShadePercent)
                        : rememberedControl_);
    setFrameColour(on ? controls::ShadeColour(rememberedFrame_, kMarkShadePercent)
                      : rememberedFrame_);
}

// setZadnjiTermin, setPredZadnjiTermin and setOznacenTermin have no case here; the grid calls them
// directly. A value without a case leaves the cell unchanged.
void VoTermin::setFlag(CellFlag flag, bool on) {
    switch (flag) {
        case CellFlag::UciteljZaseden:
            return setUciteljZaseden(on);
        case CellFlag::OddelekZaseden:
            return setOddelekZaseden(on);
        case CellFlag::ProstorZaseden:
            return setProstorZaseden(on);
        case CellFlag::UciteljPrepovedan:
            return setUciteljPrepovedan(on);
        case CellFlag::OddelekPrepovedan:
            return setOddelekPrepovedan(on);
        case CellFlag::ProstorPrepovedan:
            return setProstorPrepovedan(on);
        case CellFlag::DvojniPredmet:
            return setDvojniPredmet(on);
        case CellFlag::SamoTaTurnus:
            return setSamoTaTurnus(on);
        case CellFlag::IzbranPredmet:
            return setIzbranPredmet(on);
        case CellFlag::PodobenPredmet:
            return setPodobenPredmet(on);
        case CellFlag::BrezProstora:
            return setBrezProstora(on);
        case CellFlag::VeckratZaseden:
            return setVeckratZaseden(on);
        case CellFlag::NizjiNivo:
            return setNizjiNivo(on);
        case CellFlag::IzpraznjenTermin:
            return setIzpraznjenTermin(on);
        case CellFlag::StalenPredmet:
            return setStalenPredmet(on);
    }
}

// The raised bevel around the subject label, from the label's design place (the cell's
// own size does not move it).
void VoTermin::placeBevel() {
    // For a label at x 30, y 10, 60 wide and 16 high, t is 9: the white lines run along x 30 and y
    // 9, the grey pairs along x 90 and 91 and y 25 and 26.
    const int l = labelRect_.x(), t = labelRect_.y() - 1;
    const int w = labelRect_.width(), h = labelRect_.height();
    const QColor colours[6] = {Qt::white, Qt::white, kLightGrey, kEdgeGrey, kLightGrey, kEdgeGrey};
    const QPoint ends[6][2] = {
        {{l, t}, {l, t + h}},
        {{l, t}, {l + w, t}},
        {{l + w, t + 1}, {l + w, t + h}},
        {{l + w + 1, t}, {l + w + 1, t + h + 2}},
        {{l + 1, t + h}, {l + w + 1, t + h}},
        {{l, t + h + 1}, {l + w + 1, t + h + 1}},
    };
    for (int i = 0; i < 6; ++i) {
        bevel_[i] = LineSegment{ends[i][0], ends[i][1], colours[i], 1, true};
    }
}

void VoTermin::resizeEvent(QResizeEvent*) {
    placeBevel();
}

void VoTermin::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), controlColour_);
    p.fillRect(0, 0, 1, height(), kEdgeGrey);  // Line1
    p.fillRect(0, 0, width(), 1, kEdgeGrey);   // Line2
    const int divX = twipsToPixels(kDivisionX), divBottom = twipsToPixels(kDivisionBottom);
    if (divisionControl_) p.fillRect(divX, 0, 1, divBottom, kLightGrey);

    p.fillRect(frameRect_, frameColour_);
    if (divisionFrame_) {
        p.fillRect(frameRect_.x() + divX, frameRect_.y(), 1, divBottom, kLightGrey);
    }
    p.setFont(markerFont_);
    for (int i = 0; i < 6; ++i) {
        if (!markers_[i]) continue;
        // Index 4, for example, is a blue T: it is not below 3, and 4 % 3 = 1 picks the second
        // letter.
        p.setPen(i < 3 ? QColor(Qt::red) : QColor(Qt::blue));
        p.drawText(markerRects_[i], Qt::AlignLeft | Qt::AlignTop,
                   QString(QLatin1Char("RTU"[i % 3])));
    }
    // An empty caption leaves out label and bevel only; frame and markers are already painted.
    if (caption_.isEmpty()) return;
    p.fillRect(labelRect_, labelColour_);
    const DrawnLabel label = drawnLabel();
    p.setFont(label.font);
    p.setPen(Qt::black);
    p.setClipRect(labelRect_);
    p.drawText(label.origin, label.text);
    // The clip must go before the bevel is drawn, since its top, right and lowest lines lie
    // outside labelRect_ and would be cut off.
    p.setClipping(false);
    for (const LineSegment& line : bevel_) controls::PaintLine(p, line);
}

QRect VoTermin::labelContentsRect() const {
    return labelRect_.adjusted(1, 0, -1, 0);
}

VoTermin::DrawnLabel VoTermin::drawnLabel() const {
    const QRect room = labelContentsRect();
    // Centres the text: in a room 60 wide, a text 40 wide starts 10 pixels in.
    const qreal x = room.left() + (room.width() - fitted_.width) / 2;
    const qreal baseline = labelRect_.top() + QFontMetricsF(labelFont_, this).ascent();
    return {fitted_.text, fitted_.font, QPointF(x, baseline)};
}

// A marker that is not shown counts as Frame, and the label's place counts as Background while the
// caption is empty.
VoTermin::Part VoTermin::partAt(const QPoint& pos) const {
    if (frameRect_.contains(pos)) {
        for (int i = 0; i < 6; ++i) {
            if (markers_[i] && markerRects_[i].contains(pos)) return Part::Marker;
        }
        return Part::Frame;
    }
    if (labelShown() && labelRect_.contains(pos)) return Part::Label;
    return Part::Background;
}

void VoTermin::mousePressEvent(QMouseEvent* event) {
    // Kept for the release, which raises Click only when it lands on the same part as the press.
    pressedPart_ = partAt(event->position().toPoint());
    Q_EMIT MouseDown(MouseButtonCode(event->button()));
}

void VoTermin::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const Part part = partAt(event->position().toPoint());
    if (part != pressedPart_) return;
    // The background counts only while the label shows: an empty cell is not clickable.
    if (part == Part::Label || (part == Part::Background && labelShown())) Q_EMIT Click();
}

void VoTermin::mouseMoveEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    // Over a shown marker the grid hears no move at all, so its listeners keep the last position
    // reported.
    if (partAt(pos) == Part::Marker) return;
    Q_EMIT MouseMove(pos.x(), pos.y());
}

}  // namespace dd::board
