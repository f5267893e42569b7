/*
 * Shows the progress of a running third round: an animated spring, four captioned values and a
 * Finish button. The owner drives it from outside through ShowCell, ShowProgress and Clear, and
 * nothing here keeps time. The spring's frames are painted once into one wide strip, from which
 * ShowCell cuts the wanted piece. Button and keyboard both end in Finish, which clears the shared
 * running flag and then emits FinishPressed. The parts that depend on the window's size are placed
 * in resizeEvent, the others in the constructor.
 */
#include "timetable/ui/FAvtomatskoTretjiKrog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <cmath>

#include "controls/Appearance.h"
#include "controls/FocusChain.h"
#include "controls/VoFrame.h"
#include "controls/VoLabel.h"
#include "controls/VoLabelNavadna.h"
#include "controls/VoTipka.h"
#include "core/CommandIds.h"
#include "core/MGlavni.h"
#include "core/MainWindowState.h"
#include "platform/gui/Twips.h"

namespace dd::timetable::ui {
namespace {

constexpr int kButtonFinish = core::ToInt(core::CommandId::Finish);
constexpr int kTitleColour0 = 10;
constexpr int kTitleColour2 = 11;
constexpr int kValueBackColour = 6;
constexpr int kValueForeColour = 8;
constexpr int kValueFont = 2;

void Place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(gui::twipsToPixels(left), gui::twipsToPixels(top), gui::twipsToPixels(width),
                   gui::twipsToPixels(height));
}

// The captions, row tops and value widths are parallel arrays: index i is the same row in each,
// and also in captions_ and values_.
const char* const kCaptions[4] = {
    "Time since the start:", "Time since the last change:", "Number of changes:", "Constructed: "};
constexpr int kRowTops[4] = {600, 960, 1320, 1680};
constexpr int kValueWidths[4] = {3855, 4095, 4095, 3855};

// One cell: a coil spring seen from the side, its windings moved on by step / 20 of a turn.
// The half of each winding that faces away is drawn first and darker, behind the front half.
void DrawSpring(QPainter& p, int step) {
    const double w = FAvtomatskoTretjiKrog::kCellWidth;
    const double h = FAvtomatskoTretjiKrog::kCellHeight;
    p.fillRect(QRectF(0, 0, w, h), QColor(96, 112, 140));
    p.setRenderHint(QPainter::Antialiasing);
    // Step 5 of 20 gives a phase of a quarter turn. Step 20 would equal step 0, so the strip
    // repeats without a jump.
    const double phase = 2.0 * M_PI * step / FAvtomatskoTretjiKrog::kWheelCells;
    const double left = 10, right = w - 10, mid = h / 2, radius = h * 0.3;
    constexpr int kWindings = 5;
    constexpr int kSamples = 400;
    const auto pointAt = [&](int i, bool* front) {
        const double t = static_cast<double>(i) / kSamples;
        // Five windings over 400 samples make 80 short lines for each winding, enough to look
        // round.
        const double angle = 2.0 * M_PI * kWindings * t + phase;
        *front = std::cos(angle) >= 0;
        // The sine moves the point up and down around the middle; the cosine adds up to 4 pixels
        // sideways, which opens the windings into loops instead of a flat wave.
        return QPointF(left + (right - left) * t + 4.0 * std::cos(angle),
                       mid + radius * std::sin(angle));
    };
    for (const bool drawFront : {false, true}) {
        p.setPen(drawFront ? QPen(QColor(240, 200, 60), 3.5) : QPen(QColor(150, 110, 20), 3));
        for (int i = 0; i < kSamples; ++i) {
            bool front = false, unused = false;
            const QPointF a = pointAt(i, &front);
            const QPointF b = pointAt(i + 1, &unused);
            // A segment belongs to the half its starting point lies in. The flag of its end point
            // is not needed, so each segment is drawn in exactly one of the two passes.
            if (front == drawFront) p.drawLine(a, b);
        }
    }
}

}  // namespace

const QPixmap& FAvtomatskoTretjiKrog::WheelStrip() {
    // Painted on the first call and shared by all later ones. A QPixmap needs the running GUI
    // application, so this must not be called before that exists.
    static const QPixmap strip = [] {
        // A new pixmap has undefined content; this is no problem because DrawSpring fills the
        // whole ground of its cell first.
        QPixmap pixmap(kWheelCells * kCellWidth, kCellHeight);
        QPainter painter(&pixmap);
        for (int cell = 0; cell < kWheelCells; ++cell) {
            // Saving and restoring keeps the shifts from adding up: cell 3 starts at pixel 324,
            // counted from the strip's left edge.
            painter.save();
            painter.translate(cell * kCellWidth, 0);
            DrawSpring(painter, cell);
            painter.restore();
        }
        return pixmap;
    }();
    return strip;
}

FAvtomatskoTretjiKrog::FAvtomatskoTretjiKrog(QWidget* parent)
    : QWidget(parent),
      frame_(new controls::VoFrame(this)),
      picture_(new QLabel(this)),
      gumb_(new controls::VoTipka(this)) {
    setObjectName(QStringLiteral("FAvtomatskoTretjiKrog"));
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    Place(this, 0, 0, 9480, 3105);
    Place(frame_, 0, 0, 9015, 2055);
    Place(picture_, 120, 600, 1575, 1425);
    // The picture is a sibling of the frame and lies over its area, so it has to be above it.
    picture_->raise();
    for (int i = 0; i < 4; ++i) {
        captions_[i] = new controls::VoLabelNavadna(frame_);
        Place(captions_[i], 1560, kRowTops[i], 2775, 255);
        captions_[i]->setCaption(QString::fromLatin1(kCaptions[i]));
        values_[i] = new controls::VoLabel(frame_);
        values_[i]->setLabelStyle(controls::VoLabel::kFlat);
        values_[i]->setCaptionHorizAlign(controls::VoLabel::kLeft);
        values_[i]->setFontType(kValueFont);
        values_[i]->setBackColorType(kValueBackColour);
        values_[i]->setForeColorType(kValueForeColour);
        Place(values_[i], 4440, kRowTops[i], kValueWidths[i], 255);
    }
    gumb_->SetNormalButton(kButtonFinish);
    Place(gumb_, 0, 2465, 975, 570);
    connect(gumb_, &controls::VoTipka::Click, this, [this](bool&) { Finish(); });
    QFont title(QStringLiteral("Times New Roman"), 30);
    title.setBold(true);
    title.setItalic(true);
    // The same title three times; resizeEvent sets the copies slightly apart in different colours,
    // which gives the lettering a raised look.
    for (int i = 0; i < 3; ++i) {
        naslov_[i] = new QLabel(QString::fromLatin1(core::kProductTitle), this);
        naslov_[i]->setFont(title);
        naslov_[i]->setAttribute(Qt::WA_TranslucentBackground);
        naslov_[i]->adjustSize();
    }
    // cell_ is still -1 here, so cell 0 counts as a change and its picture is really set.
    ShowCell(0);
}

void FAvtomatskoTretjiKrog::ShowCell(int cell) {
    // Wraps any number into 0 to 19, negative ones too: 20 gives 0, and -1 gives -1 + 20 = 19. A
    // caller can simply keep counting up.
    const int shown = ((cell % kWheelCells) + kWheelCells) % kWheelCells;
    if (shown == cell_) return;
    cell_ = shown;
    picture_->setPixmap(WheelStrip().copy(cell_ * kCellWidth, 0, kCellWidth, kCellHeight));
}

void FAvtomatskoTretjiKrog::ShowProgress(const ThirdRoundProgress& progress) {
    values_[0]->setCaption(progress.SinceStart);
    values_[1]->setCaption(progress.SinceChange);
    values_[2]->setCaption(progress.Changes);
    values_[3]->setCaption(progress.Constructed);
}

void FAvtomatskoTretjiKrog::Clear() {
    ShowCell(0);
    for (controls::VoLabel* value : values_) value->setCaption({});
}

void FAvtomatskoTretjiKrog::Finish() {
    // The flag is cleared before the signal, so a directly connected slot already finds the round
    // marked as not running.
    core::SetThirdRoundRunning(false);
    Q_EMIT FinishPressed();
}

void FAvtomatskoTretjiKrog::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int width = gui::pixelsToTwips(this->width());
    const int height = gui::pixelsToTwips(this->height());
    // The bottom 930 twips stay free for the button and the title: a height of 3105 leaves a frame
    // of 2175. The maximum keeps a very low window from giving a negative height.
    Place(frame_, 0, 0, width, std::max(0, height - 930));
    for (int i = 0; i < 3; ++i) {
        const int labelWidth = gui::pixelsToTwips(naslov_[i]->width());
        // Right-aligned, with each copy 15 twips further right and down than the one before, which
        // is one pixel at 96 dpi.
        Place(naslov_[i], width - labelWidth - 195 + 15 * i, height - 780 + 15 * i, labelWidth,
              gui::pixelsToTwips(naslov_[i]->height()));
    }
    QPalette palette = naslov_[0]->palette();
    palette.setColor(QPalette::WindowText, controls::GetColour(kTitleColour0));
    naslov_[0]->setPalette(palette);
    // Only WindowText is changed in the reused palette, so its Button colour is still the label's
    // own. The last copy, created last, lies on top.
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Button));
    naslov_[1]->setPalette(palette);
    palette.setColor(QPalette::WindowText, controls::GetColour(kTitleColour2));
    naslov_[2]->setPalette(palette);
    frame_->setCaption(QStringLiteral("Construct until finished or stopped"));
}

void FAvtomatskoTretjiKrog::keyPressEvent(QKeyEvent* event) {
    if (controls::KeyCodeOf(event) == gumb_->KeyCode()) {
        Finish();
        return;
    }
    // Ignoring the event lets Qt offer the key to the parent widget.
    event->ignore();
}

}  // namespace dd::timetable::ui
