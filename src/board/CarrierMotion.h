#pragma once
// When the carrier reports a pointer move, and by how much.
//
// The board moves the carrier by the reported distance, so the carrier comes to rest under
// the pointer; moves that stay within 14 twips of the grab point along both axes report
// nothing, so the carrier does not tremble under a resting pointer. The rule is kept apart
// from the widget so that it can be checked at another screen resolution than ours.

namespace dd::board {

inline constexpr int kCarrierMoveSlackTwips = 14;

struct CarrierMove {
    bool Raised = false;
    int dX = 0;  // twips from the grab point to the pointer
    int dY = 0;
};

// x, y: the pointer inside the carrier in pixels; offsets: the grab point in twips.
CarrierMove CarrierMotion(int mouseOffsetX, int mouseOffsetY, int x, int y, int twipsPerPixelX,
                          int twipsPerPixelY);

}  // namespace dd::board
