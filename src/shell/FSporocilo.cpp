/*
 * Builds, lays out and runs a message window with a text, an optional icon and up to three keys.
 * The constructor creates the controls once; Init then gives the keys their ids, measures the text
 * and sizes the window, so it has to run before ShowModal. Key presses reach handleKey from the
 * dialog itself or through the event filter on a line edit that holds the focus outside the
 * visible area. A matching key or a click ends in choose, which stores the index that ShowModal
 * returns.
 */
#include "shell/FSporocilo.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>
#include <climits>
#include <cmath>

#include "controls/Appearance.h"
#include "controls/VoNapis.h"
#include "controls/VoTipka.h"
#include "core/MGlavni.h"
#include "platform/gui/FixedDialogFrame.h"
#include "platform/gui/MSistFun.h"
#include "platform/gui/Twips.h"
#include "shell/WindowHelpers.h"
#include "platform/gui/FontText.h"

namespace dd::shell::ui {
namespace {

using dd::gui::kTwipsPerPixel;
using dd::gui::twipsToPixels;

// Design places in twips.
constexpr int kTextLeft = 120, kTextTop = 435, kTextWidth = 3810, kTextHeight = 975;
constexpr int kButtonWidth = 975, kButtonHeight = 570, kButtonTop = 1680;
constexpr int kButtonLefts[3] = {240, 1320, 2400};
constexpr int kIconTwips = 32 * kTwipsPerPixel;
// What the window manager adds above and below the window (title bar, borders), in pixels.
constexpr int kFramePixels = 48;

void placeTwips(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                   twipsToPixels(height));
}

}  // namespace

FSporocilo::FSporocilo(QWidget* parent)
    : QDialog(parent ? parent : MainWindow()) {
    gui::UseFixedDialogFrame(this);
    // The object has to outlive its closing: ShowModal reads answer_ after exec returns.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(core::kProductTitle);
    setFont(dd::controls::FontOfType(5));
    dd::controls::SetBackground(this, dd::controls::GetColour(7));
    textBox_ = new QScrollArea(this);
    textBox_->setFrameShape(QFrame::NoFrame);
    textBox_->setFocusPolicy(Qt::NoFocus);
    textBox_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    textBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    dd::controls::SetBackground(textBox_->viewport(), dd::controls::GetColour(7));
    tekst_ = new dd::controls::VoNapis;
    tekst_->setAlignment(2);
    tekst_->setFontType(6);
    tekst_->setBackColorType(7);
    textBox_->setWidget(tekst_);
    placeTwips(textBox_, kTextLeft, kTextTop, kTextWidth, kTextHeight);
    tekst_->resize(twipsToPixels(kTextWidth), twipsToPixels(kTextHeight));
    for (int i = 0; i < 3; ++i) {
        gumb_[i] = new dd::controls::VoTipka(this);
        placeTwips(gumb_[i], kButtonLefts[i], kButtonTop, kButtonWidth, kButtonHeight);
        gumb_[i]->hide();
        connect(gumb_[i], &dd::controls::VoTipka::Click, this, [this, i](bool&) { choose(i); });
    }
    text1_ = new QLineEdit(this);
    placeTwips(text1_, 0, 0, 735, 285);
    // The filter sees the keys before the line edit does, so typing never edits it.
    text1_->installEventFilter(this);
    setFixedSize(twipsToPixels(widthTwips_), twipsToPixels(heightTwips_));
}

void FSporocilo::Init(const QString& text, int iconType, const std::vector<int>& buttonIds) {
    // The line edit, 735 twips wide, ends well left of the window's edge: out of sight, yet still
    // shown and able to take the focus.
    text1_->move(twipsToPixels(-2000), text1_->y());
    setFont(dd::controls::FontOfType(5));
    // Ids after the third are ignored.
    const int n = std::min<int>(static_cast<int>(buttonIds.size()), 3);
    for (int i = 0; i < n; ++i) gumb_[i]->SetNormalButton(buttonIds[i]);
    // One width, read back from the first key, serves the whole row.
    const int bw = dd::gui::pixelsToTwips(gumb_[0]->width());

    int width = widthTwips_;
    int ih = 0;
    QRect textTwips(kTextLeft, kTextTop, kTextWidth, kTextHeight);
    int lineTwips = kTextHeight;
    // The height of the text wrapped to a width (twips), at least minimum.
    const auto wrappedHeight = [this](int widthTwips, int minimum) {
        return std::max(minimum, dd::gui::pixelsToTwips(tekst_->textElement()->heightForWidth(
                                     twipsToPixels(widthTwips))));
    };
    tekst_->setCaption(text);
    if (iconType != 0) {
        // Measured in fractions of a pixel and rounded up: a width rounded down makes the text
        // element wrap a line that was meant to fit.
        const QFontMetricsF fm(dd::controls::FontOfType(6));
        // The copy is needed because replace works in place. An empty text still splits into one
        // line, so the line count is at least 1.
        const QStringList lines = QString(text).replace("\r\n", "\n").split('\n');
        qreal widest = 0;
        for (const QString& line : lines)
            widest = std::max(widest, gui::TextAdvance(line, dd::controls::FontOfType(6)));
        const int tw = static_cast<int>(std::ceil(widest)) * kTwipsPerPixel;
        const int th = static_cast<int>(lines.size()) *
                       static_cast<int>(std::ceil(fm.lineSpacing())) * kTwipsPerPixel;
        const int iw = kIconTwips;
        ih = kIconTwips;
        // The 780 twips are two margins of 390, one between the window's left edge and the text
        // besides the icon's width, one at the right. At the upper limit the text gets 6840 twips
        // less the icon's width, and longer lines wrap.
        width = std::clamp(iw + tw + 780, 3000, 7620);
        const int textWidth = width - iw - 780;
        // A widest line of 5000 twips in a width of 2000 gives 3 lines. The height below
        // multiplies every line by this count, so a text of two such lines gets room for 6.
        const int lineCount =
            std::max(1, static_cast<int>(std::ceil(static_cast<double>(tw) / textWidth)));
        // Wrapping at word boundaries can need more lines than the widths alone say; the text
        // never stands cut off below its box.
        const int wrapped = wrappedHeight(textWidth, 0);
        const int textHeight = std::max(th * lineCount, wrapped);
        lineTwips = static_cast<int>(std::ceil(fm.lineSpacing())) * kTwipsPerPixel;
        // A text lower than the icon is centred beside it, the icon's top being at 150; a taller
        // one starts level with that top.
        const int top = std::max((ih - textHeight) / 2 + 150, 150);
        textTwips = QRect(iw + 390, top, textWidth, textHeight);
        tekst_->setAlignment(0);
    } else {
        tekst_->setAlignment(2);
    }

    // A text that would make the window taller than the screen gets a box that fits and
    // scrolls; beside the scroll bar it wraps narrower, so it is measured again.
    QSize contentTwips = textTwips.size();
    // Room kept under the text: 150 + 400 + 150 + 570 = 1270 twips with keys, 550 without. It has
    // to agree with the places and the height worked out further down.
    const int below = 150 + 400 + (n > 0 ? 150 + kButtonHeight : 0);
    const int room = availableHeightTwips() - textTwips.y() - below;
    // Only the layout with an icon is shortened; without one the text box keeps its fixed design
    // size.
    if (iconType != 0 && textTwips.height() > room) {
        const int barTwips =
            dd::gui::pixelsToTwips(style()->pixelMetric(QStyle::PM_ScrollBarExtent));
        const int contentWidth = textTwips.width() - barTwips;
        contentTwips = QSize(contentWidth, wrappedHeight(contentWidth, textTwips.height()));
        // One line stays visible even when the room is smaller than that or negative.
        textTwips.setHeight(std::max(room, lineTwips));
    }
    placeTwips(textBox_, textTwips.x(), textTwips.y(), textTwips.width(), textTwips.height());
    // The text element takes the full content height, not the box's; the difference is what the
    // scroll bar can travel.
    tekst_->resize(twipsToPixels(contentTwips.width()), twipsToPixels(contentTwips.height()));
    // A second Init would otherwise start where the previous text was scrolled to.
    textBox_->verticalScrollBar()->setValue(0);

    // Three keys of 975 give 3 * 1095 - 120 = 3165 twips, so the window becomes at least 3945
    // wide. With no keys the total is -120, but nothing uses it then.
    const int total = n * (bw + 120) - 120;
    if (n > 0 && width < total + 780) width = total + 780;
    // The keys stand 150 below the text and at least 150 below the icon, which starts at 150 (ih +
    // 300).
    const int top = std::max(textTwips.y() + textTwips.height() + 150, ih + 300);
    for (int i = 0; i < 3; ++i) {
        if (i >= n) {
            gumb_[i]->hide();
            continue;
        }
        // The row is aligned to the right: the last key ends 390 twips from the window's edge,
        // whatever the number of keys.
        placeTwips(gumb_[i], width - 390 - total + i * (bw + 120), top, bw, kButtonHeight);
        gumb_[i]->show();
    }
    buttons_ = n;
    text1_->setFocusPolicy(Qt::StrongFocus);
    iconType_ = iconType;
    const int height = top + 400 + (n > 0 ? 150 + dd::gui::pixelsToTwips(gumb_[0]->height()) : 0);
    widthTwips_ = width;
    heightTwips_ = height;
    setFixedSize(twipsToPixels(width), twipsToPixels(height));
    text1_->setFocus();
    update();
}

void FSporocilo::SetText(const QString& text) {
    tekst_->setCaption(text);
}

int FSporocilo::ShowModal() {
    // Preset to the last key, so that a closing which bypasses choose still answers it; without
    // keys the answer is 0.
    answer_ = std::max(0, buttons_ - 1);
    exec();
    return answer_;
}

void FSporocilo::choose(int index) {
    answer_ = index;
    // The flag keeps a closeEvent raised while done runs from replacing the chosen index with the
    // last key's.
    closingByProgram_ = true;
    done(QDialog::Accepted);
    hide();
    closingByProgram_ = false;
}

int FSporocilo::availableHeightTwips() const {
    QWidget* main = MainWindow();
    QScreen* screen = main && main->screen() ? main->screen() : QGuiApplication::primaryScreen();
    // Without a screen the height counts as unlimited, so Init never shortens the box.
    if (!screen) return INT_MAX;
    return dd::gui::pixelsToTwips(screen->availableGeometry().height() - kFramePixels);
}

bool FSporocilo::scrollText(int key) {
    QScrollBar* bar = textBox_->verticalScrollBar();
    // A maximum of 0 means the whole text fits. The arrow and page keys then go on to the key
    // comparison like any others.
    if (bar->maximum() == 0) return false;
    switch (key) {
        case Qt::Key_Up:
            bar->triggerAction(QAbstractSlider::SliderSingleStepSub);
            return true;
        case Qt::Key_Down:
            bar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
            return true;
        case Qt::Key_PageUp:
            bar->triggerAction(QAbstractSlider::SliderPageStepSub);
            return true;
        case Qt::Key_PageDown:
            bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
            return true;
        default:
            return false;
    }
}

bool FSporocilo::handleKey(QKeyEvent* event) {
    // Accepted at once, so that the event does not travel on to a parent widget.
    event->accept();
    if (scrollText(event->key())) return true;
    const int vk = dd::gui::VirtualKeyFromQt(event->key());
    for (int i = 0; i < buttons_; ++i) {
        // A vk of 0 is excluded, or a keyboard key without a code could match a button whose
        // KeyCode is 0 as well.
        if (vk != 0 && gumb_[i]->KeyCode() == vk) {
            choose(i);
            break;
        }
    }
    return true;  // every key is swallowed, matched or not
}

// QDialog's own handler is left out on purpose of the key rule: it would close the window on Esc
// even when no key answers to Esc.
void FSporocilo::keyPressEvent(QKeyEvent* event) {
    handleKey(event);
}

bool FSporocilo::eventFilter(QObject* watched, QEvent* event) {
    if (watched == text1_ && event->type() == QEvent::KeyPress) {
        handleKey(static_cast<QKeyEvent*>(event));
        text1_->clear();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void FSporocilo::closeEvent(QCloseEvent* event) {
    // Closing through the frame counts as the last key, also when the window is shown without
    // ShowModal.
    if (!closingByProgram_) answer_ = std::max(0, buttons_ - 1);
    QDialog::closeEvent(event);
}

void FSporocilo::showEvent(QShowEvent* event) {
    CenterOnMainWindow(this);
    // Centred on a main window near the screen's edge, it would stand partly off the screen.
    QWidget* main = MainWindow();
    QScreen* screen = main && main->screen() ? main->screen() : QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        const QRect frame = frameGeometry();
        // The +1 is there because QRect::bottom() is the last row inside. In an area from 0 to
        // 1039, a frame 300 high at y 900 moves up to 740. A frame taller than the area keeps its
        // top visible, as the outer max wins.
        const int y = std::max(area.top(), std::min(frame.y(), area.bottom() + 1 - frame.height()));
        if (y != frame.y()) move(frame.x(), y);
    }
    QDialog::showEvent(event);
}

void FSporocilo::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    if (iconType_ == 0) return;
    QPainter p(this);
    dd::gui::DrawStockIcon(p, iconType_, 210, 150);
}

}  // namespace dd::shell::ui
