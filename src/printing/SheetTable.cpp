/*
 * Finds lessons among a table's block rows by looking for a cell with content, heading rows
 * counting as empty.
 */
#include "printing/SheetTable.h"

#include <algorithm>

namespace dd::printing {

size_t SheetTable::lessonRowsEnd() const {
    for (size_t i = objects.size(); i > 0; --i)
        if (lessonIn(firstRow + i - 1, firstRow + i)) return firstRow + i;
    return firstRow;
}

bool SheetTable::lessonIn(size_t begin, size_t end) const {
    // Starting no lower than firstRow keeps the unsigned subtraction from wrapping.
    for (size_t r = std::max(begin, firstRow); r < end && r - firstRow < objects.size(); ++r)
        for (const ColumnDemand& cell : objects[r - firstRow])
            if (cell.content) return true;
    return false;
}

}  // namespace dd::printing
