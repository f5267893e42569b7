/*
 * Places the main window by arithmetic on twips alone and keeps three start-up values in one
 * function-local static. A reader that comes before the matching setter gets the defaults: an
 * empty version, class 0, false.
 */
#include "core/MainWindowState.h"

#include <algorithm>
#include <cmath>

namespace dd::core {
namespace {

constexpr int kMainWidthTwips = 15500;
constexpr int kMainInnerHeightTwips = 10000;
constexpr int kAboveCentreTwips = 160;

struct State {
    QString version;
    int captionHeightClass = 0;
    bool thirdRound = false;
};

State& state() {
    static State s;
    return s;
}

// Whole twips, a half to the even neighbour.
int roundEven(double value) {
    return static_cast<int>(std::nearbyint(value));
}

}  // namespace

const QString& VersionText() {
    return state().version;
}
void SetVersionText(const QString& version) {
    state().version = version;
}

int CaptionHeightClassFor(int frameHeightTwips) {
    if (frameHeightTwips > 1035) return 2;
    if (frameHeightTwips > 990) return 1;
    return 0;
}

int CaptionHeightClass() {
    return state().captionHeightClass;
}
void SetCaptionHeightClass(int heightClass) {
    state().captionHeightClass = heightClass;
}

QRect MainWindowPlacement(const QSize& screenTwips, int frameHeightTwips) {
    int height = frameHeightTwips + kMainInnerHeightTwips;
    int left = roundEven((screenTwips.width() - kMainWidthTwips) / 2.0);
    // On a screen of 28800 by 16200 twips with a frame of 1000, height is 11000, left 6650 and top
    // 2600 - 160 = 2440. A screen smaller than the window gives negative values, which become 0
    // below; the size is not reduced.
    int top = roundEven((screenTwips.height() - height) / 2.0 - kAboveCentreTwips);
    return {std::max(0, left), std::max(0, top), kMainWidthTwips, height};
}

bool ThirdRoundRunning() {
    return state().thirdRound;
}
void SetThirdRoundRunning(bool running) {
    state().thirdRound = running;
}

}  // namespace dd::core
