#include "printing/SheetTable.h"

namespace dd::printing {

size_t SheetTable::lessonRowsEnd() const {
    for (size_t i = objects.size(); i > 0; --i)
        for (const ColumnDemand& cell : objects[i - 1])
            if (cell.content) return firstRow + i;
    return firstRow;
}

}  // namespace dd::printing
