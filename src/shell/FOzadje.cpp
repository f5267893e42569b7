#include "shell/FOzadje.h"

#include <QFontMetrics>
#include <cmath>

#include "controls/Appearance.h"
#include "controls/FittingLabel.h"
#include "core/MGlavni.h"
#include "core/MainWindowState.h"
#include "platform/gui/Twips.h"
#include "shell/Navigation.h"

namespace dd::shell {
namespace {

constexpr int kWidthTwips = 15350;
constexpr int kHeightTwips = 9795;
// Room kept free at each side of a text: the copies lie a pixel or two apart, and an italic
// letter leans past its advance.
constexpr int kSideMarginPixels = 8;

controls::FittingLabel* makeLabel(QWidget* parent, const QString& name, bool bold) {
    auto* label = new controls::FittingLabel(parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setAttribute(Qt::WA_TranslucentBackground);
    QFont font("Times New Roman");
    font.setItalic(true);
    font.setBold(bold);
    label->setCaptionFont(font);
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
    for (controls::FittingLabel* label : labels) label->hide();
    for (int i = 0; i < 3; ++i) {
        controls::FittingLabel* label = labels[i];
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, colours[i]);
        label->setPalette(palette);
        QFont font = label->font();
        font.setFamily("Times New Roman");
        font.setPointSize(fontSize);
        label->setCaptionFont(font);
        // Each copy spans the background but its margins, centred, a pixel or so beside the
        // next; a name wider than that is fitted rather than clipped at both edges.
        const int left = kSideMarginPixels + static_cast<int>(std::lround(-(i - 1.3)));
        label->setGeometry(left, top - (i - 1), width() - 2 * kSideMarginPixels,
                           QFontMetrics(font).height());
        label->setCaption(text);
    }
    // The copy in the background colour lies on top of its two shadows.
    labels[0]->raise();
    labels[2]->raise();
    labels[1]->raise();
    for (controls::FittingLabel* label : labels) label->setVisible(!text.isEmpty());
    core::DoEvents();
}

}  // namespace dd::shell
