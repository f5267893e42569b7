#pragma once
// What the absence register and the substitution planner show alike beside their month
// picker: the information label under it and the long date of the frame caption.

#include <QDate>
#include <QString>

class QLabel;
class QWidget;

namespace dd::substitutions::ui {

// InformacijaL: single border, centred, RGB(224, 224, 224) on RGB(64, 64, 64), font type 1;
// a word too wide for it (a long timetable name) is fitted, not clipped at both sides.
QLabel* MakeInformationLabel(QWidget* parent);
// The date in the system's long date form.
QString LongDateText(const QDate& date);
// Places w at twips (left, top, width, height).
void PlaceTwips(QWidget* w, int left, int top, int width, int height);

}  // namespace dd::substitutions::ui
