#include "shell/FSporocilo.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <cmath>

#include "controls/Appearance.h"
#include "controls/VoNapis.h"
#include "controls/VoTipka.h"
#include "core/MGlavni.h"
#include "shell/WindowHelpers.h"
#include "platform/gui/MSistFun.h"
#include "platform/gui/Twips.h"

namespace dd::shell::ui {
namespace {

using dd::gui::kTwipsPerPixel;
using dd::gui::twipsToPixels;

// Design places in twips.
constexpr int kTextLeft = 120, kTextTop = 435, kTextWidth = 3810, kTextHeight = 975;
constexpr int kButtonWidth = 975, kButtonHeight = 570, kButtonTop = 1680;
constexpr int kButtonLefts[3] = {240, 1320, 2400};
constexpr int kIconTwips = 32 * kTwipsPerPixel;

void placeTwips(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                   twipsToPixels(height));
}

}  // namespace

FSporocilo::FSporocilo(QWidget* parent)
    : QDialog(parent ? parent : MainWindow(),
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setAttribute(Qt::WA_DeleteOnClose, false);
    setWindowTitle(core::kProductTitle);
    setFont(dd::controls::FontOfType(5));
    dd::controls::SetBackground(this, dd::controls::GetColour(7));
    tekst_ = new dd::controls::VoNapis(this);
    tekst_->setAlignment(2);
    tekst_->setFontType(6);
    tekst_->setBackColorType(7);
    placeTwips(tekst_, kTextLeft, kTextTop, kTextWidth, kTextHeight);
    for (int i = 0; i < 3; ++i) {
        gumb_[i] = new dd::controls::VoTipka(this);
        placeTwips(gumb_[i], kButtonLefts[i], kButtonTop, kButtonWidth, kButtonHeight);
        gumb_[i]->hide();
        connect(gumb_[i], &dd::controls::VoTipka::Click, this, [this, i](bool&) { choose(i); });
    }
    text1_ = new QLineEdit(this);
    placeTwips(text1_, 0, 0, 735, 285);
    text1_->installEventFilter(this);
    setFixedSize(twipsToPixels(widthTwips_), twipsToPixels(heightTwips_));
}

void FSporocilo::Init(const QString& text, int iconType, const std::vector<int>& buttonIds) {
    text1_->move(twipsToPixels(-2000), text1_->y());
    setFont(dd::controls::FontOfType(5));
    const int n = std::min<int>(static_cast<int>(buttonIds.size()), 3);
    for (int i = 0; i < n; ++i) gumb_[i]->SetNormalButton(buttonIds[i]);
    const int bw = dd::gui::pixelsToTwips(gumb_[0]->width());

    int width = widthTwips_;
    int ih = 0;
    QRect textTwips(kTextLeft, kTextTop, kTextWidth, kTextHeight);
    if (iconType != 0) {
        // Measured in fractions of a pixel and rounded up: a width rounded down makes the text
        // element wrap a line that was meant to fit.
        const QFontMetricsF fm(dd::controls::FontOfType(6));
        const QStringList lines = QString(text).replace("\r\n", "\n").split('\n');
        qreal widest = 0;
        for (const QString& line : lines) widest = std::max(widest, fm.horizontalAdvance(line));
        const int tw = static_cast<int>(std::ceil(widest)) * kTwipsPerPixel;
        const int th = static_cast<int>(lines.size()) *
                       static_cast<int>(std::ceil(fm.lineSpacing())) * kTwipsPerPixel;
        const int iw = kIconTwips;
        ih = kIconTwips;
        width = std::clamp(iw + tw + 780, 3000, 7620);
        const int textWidth = width - iw - 780;
        const int lineCount =
            std::max(1, static_cast<int>(std::ceil(static_cast<double>(tw) / textWidth)));
        // Wrapping at word boundaries can need more lines than the widths alone say; the text
        // never stands cut off below its box.
        tekst_->setCaption(text);
        const int wrapped =
            dd::gui::pixelsToTwips(tekst_->textElement()->heightForWidth(twipsToPixels(textWidth)));
        const int textHeight = std::max(th * lineCount, wrapped);
        const int top = std::max((ih - textHeight) / 2 + 150, 150);
        textTwips = QRect(iw + 390, top, textWidth, textHeight);
        tekst_->setAlignment(0);
    } else {
        tekst_->setAlignment(2);
    }
    placeTwips(tekst_, textTwips.x(), textTwips.y(), textTwips.width(), textTwips.height());

    const int total = n * (bw + 120) - 120;
    if (n > 0 && width < total + 780) width = total + 780;
    const int top = std::max(textTwips.y() + textTwips.height() + 150, ih + 300);
    for (int i = 0; i < 3; ++i) {
        if (i >= n) {
            gumb_[i]->hide();
            continue;
        }
        placeTwips(gumb_[i], width - 390 - total + i * (bw + 120), top, bw, kButtonHeight);
        gumb_[i]->show();
    }
    buttons_ = n;
    text1_->setFocusPolicy(Qt::StrongFocus);
    iconType_ = iconType;
    tekst_->setCaption(text);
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
    answer_ = std::max(0, buttons_ - 1);
    exec();
    return answer_;
}

void FSporocilo::choose(int index) {
    answer_ = index;
    closingByProgram_ = true;
    done(QDialog::Accepted);
    hide();
    closingByProgram_ = false;
}

bool FSporocilo::handleKey(QKeyEvent* event) {
    const int vk = dd::gui::VirtualKeyFromQt(event->key());
    for (int i = 0; i < buttons_; ++i) {
        if (vk != 0 && gumb_[i]->KeyCode() == vk) {
            choose(i);
            break;
        }
    }
    event->accept();
    return true;  // every key is swallowed, matched or not
}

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
    if (!closingByProgram_) answer_ = std::max(0, buttons_ - 1);
    QDialog::closeEvent(event);
}

void FSporocilo::showEvent(QShowEvent* event) {
    CenterOnMainWindow(this);
    QDialog::showEvent(event);
}

void FSporocilo::paintEvent(QPaintEvent* event) {
    QDialog::paintEvent(event);
    if (iconType_ == 0) return;
    QPainter p(this);
    dd::gui::DrawStockIcon(p, iconType_, 210, 150);
}

}  // namespace dd::shell::ui
