#pragma once
// What the main window fixes at start-up and other parts read without a window: the version
// text, the class of the window frame's height, the main window's place on the screen, and
// the flag of the construction's third round during which the main window may not close.

#include <QRect>
#include <QSize>
#include <QString>

namespace dd::core {

// "major.minor.revision"; empty until start-up set it.
const QString& VersionText();
void SetVersionText(const QString& version);

// 2 when the frame (outer minus inner height, twips) exceeds 1035, 1 when it exceeds 990,
// else 0. The data grid chooses the room for its scroll bar from it.
int CaptionHeightClassFor(int frameHeightTwips);
int CaptionHeightClass();
void SetCaptionHeightClass(int heightClass);

// The main window's outer rectangle in twips: 15500 wide, the frame plus 10000 high, centred
// horizontally and 160 above the vertical centre, never at a negative position.
QRect MainWindowPlacement(const QSize& screenTwips, int frameHeightTwips);

// True from the start of the third construction round until it ends.
bool ThirdRoundRunning();
void SetThirdRoundRunning(bool running);

}  // namespace dd::core
