/*
 * Converts the pointer to twips and reports its full distance from the grab point.
 */
#include "board/CarrierMotion.h"

#include <cstdlib>

namespace dd::board {

CarrierMove CarrierMotion(int mouseOffsetX, int mouseOffsetY, int x, int y, int twipsPerPixelX,
                          int twipsPerPixelY) {
    const int xt = x * twipsPerPixelX;
    const int yt = y * twipsPerPixelY;
    CarrierMove move;
    // With 15 twips per pixel and a grab at 150, x = 11 gives 165 and reports dX = 15.
    if (std::abs(mouseOffsetX - xt) <= kCarrierMoveSlackTwips &&
        std::abs(mouseOffsetY - yt) <= kCarrierMoveSlackTwips) {
        return move;
    }
    move.Raised = true;
    move.dX = xt - mouseOffsetX;
    move.dY = yt - mouseOffsetY;
    return move;
}

}  // namespace dd::board
