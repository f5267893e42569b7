/*
 * Small stateless helpers that build the framed grey label, word a date and position a widget, so
 * that pages can share one look and give their layout in twips.
 */
#include "substitutions/ui/DayPanel.h"

#include <QLabel>
#include <QLocale>

#include "controls/Appearance.h"
#include "controls/FittingLabel.h"
#include "platform/gui/Twips.h"

namespace dd::substitutions::ui {

QLabel* MakeInformationLabel(QWidget* parent) {
    auto* label = new controls::FittingLabel(parent);
    label->setObjectName(QStringLiteral("InformacijaL"));
    label->setFrameShape(QFrame::Box);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(controls::FontOfType(1));
    QPalette p = label->palette();
    p.setColor(QPalette::Window, QColor(224, 224, 224));
    p.setColor(QPalette::WindowText, QColor(64, 64, 64));
    label->setPalette(p);
    // A QLabel does not normally paint its own background, so without this the Window colour set
    // above would not show.
    label->setAutoFillBackground(true);
    return label;
}

QString LongDateText(const QDate& date) {
    // A default-constructed QLocale follows the application's default locale, which is the
    // system's unless the program sets another.
    return QLocale().toString(date, QLocale::LongFormat);
}

void PlaceTwips(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(gui::twipsToPixels(left), gui::twipsToPixels(top), gui::twipsToPixels(width),
                   gui::twipsToPixels(height));
}

}  // namespace dd::substitutions::ui
