#include "shell/FOzadje.h"

#include <QLabel>
#include <cmath>

#include "controls/Appearance.h"
#include "core/MGlavni.h"
#include "core/MainWindowState.h"
#include "shell/Navigation.h"
#include "platform/gui/FontText.h"
#include "platform/gui/Twips.h"

namespace dd::shell {
namespace {

constexpr int kWidthTwips = 15350;
constexpr int kHeightTwips = 9795;
// Room kept free at each side of a text: the copies lie a pixel or two apart, and an italic
// letter leans past its advance.
constexpr int kSideMarginPixels = 8;

QLabel* makeLabel(QWidget* parent, const QString& name, bool bold) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    QFont font("Times New Roman");
    font.setItalic(true);
    font.setBold(bold);
    label->setFont(font);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->hide();
    return label;
}

}  // namespace

FOzadje::FOzadje(QWidget* parent) : QWidget(parent) {
    setObjectName("FOzadje");
    setEnabled(false);
    controls::SetBackground(this, controls::GetColour(kMainBackgroundColour));
    for (int i = 0; i < 3; ++i) {
        labelNaslov_[i] = makeLabel(this, QString("labelNaslov%1").arg(i), true);
        sola_[i] = makeLabel(this, QString("Sola%1").arg(i), false);
    }
}

void FOzadje::Load() {
    setGeometry(gui::twipsToPixels(QRect(0, 0, kWidthTwips, kHeightTwips)));
    WriteOffsetLabels(labelNaslov_, "DadadeDeziv " + core::VersionText(), 48, 160);
}

void FOzadje::NapisiImeSole(const QString& name) {
    WriteOffsetLabels(sola_, name, 36, 260);
}

void FOzadje::WriteOffsetLabels(const OffsetLabels& labels, const QString& text, int fontSize,
                                int top) {
    const QColor colours[3] = {Qt::black, controls::GetColour(kMainBackgroundColour), Qt::white};
    for (QLabel* label : labels) label->hide();
    for (int i = 0; i < 3; ++i) {
        QLabel* label = labels[i];
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colours[i]);
        label->setPalette(palette);
        QFont font = label->font();
        font.setFamily("Times New Roman");
        font.setPointSize(fontSize);
        // A name wider than the background is fitted by the one text rule: centred as it
        // is, it would be clipped at both edges and lose its start.
        const gui::FittedFontText fitted =
            gui::FitTextInFont(text, font, width() - 2 * kSideMarginPixels, label);
        label->setText(fitted.text);
        label->setFont(fitted.font);
        label->adjustSize();
        double left = width() / 2.0 - label->width() / 2.0 - (i - 1.3);
        label->move(static_cast<int>(std::lround(left)), top - (i - 1));
    }
    // The copy in the background colour lies on top of its two shadows.
    labels[0]->raise();
    labels[2]->raise();
    labels[1]->raise();
    for (QLabel* label : labels) label->setVisible(!text.isEmpty());
    core::DoEvents();
}

}  // namespace dd::shell
