/*
 * Moves a list's recordset by one ListMove and returns false, without touching it, when the list
 * is closed, empty or already at that end.
 */
#include "board/BoardView.h"

#include "platform/db/Recordset.h"

namespace dd::board {

bool BoardView::MoveList(db::Recordset& list, int move) {
    if (!list.isOpen() || list.recordCount() == 0) return false;
    switch (move) {
        case kMoveNext:
            // The position test stops on the last row, since another moveNext would pass it into
            // eof.
            if (list.eof() || list.absolutePosition() >= list.recordCount()) return false;
            list.moveNext();
            return true;
        case kMovePrevious:
            if (list.bof() || list.absolutePosition() <= 1) return false;
            list.movePrevious();
            return true;
        case kMoveLast:
            if (list.absolutePosition() == list.recordCount()) return false;
            list.moveLast();
            return true;
        default:
            if (list.absolutePosition() == 1) return false;
            list.moveFirst();
            return true;
    }
}

}  // namespace dd::board
