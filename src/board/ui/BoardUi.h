#pragma once
// What the board's controls share: their entries of the font table, the shades they darken
// by, the platform's button codes that their MouseDown events pass on.

#include <QFont>
#include <QString>
#include <QStringList>
#include <Qt>

#include "platform/gui/FontText.h"

class QListWidget;

namespace dd::board {

inline constexpr int kFontDialog = 2;      // the warning bar's question
inline constexpr int kFontCells = 15;      // cells, lists, carrier: fixed pitch
inline constexpr int kFontTopLabels = 16;  // day heads and the corner of the grid

inline constexpr int kMarkShadePercent = 8;  // a marked drop target
inline constexpr int kListShadePercent = 5;  // the unscheduled list as drop target

// Mouse buttons as the platform reports them to MouseDown handlers.
enum MouseButtonCodes : int {
    kButtonLeft = 1,
    kButtonRight = 2,
    kButtonMiddle = 4,
};
int MouseButtonCode(Qt::MouseButton button);

// A label in a box of fixed width: a label of its column's full length in wide letters does
// not fit the cells' font, and a centred text wider than its box would lose its first letters,
// so it is fitted by the one text rule (gui::FitTextInFont).
using FittedLabel = gui::FittedFontText;

// A list of fixed columns shows its widest line whole: where the lines are wider than the
// list (beside its scroll bar, when the lines need one), the whole list is drawn in the size
// the one text rule gives that line, so its columns still stand under each other. shown: the
// texts of the lines as the list shows them; font: the list's own font.
void FitListFont(QListWidget* list, const QFont& font, const QStringList& shown);
// The texts of a list's lines, in order.
QStringList ListLines(const QListWidget* list);
// The width in pixels a line's text may take in list.
double ListTextRoom(const QListWidget* list);

}  // namespace dd::board
