#pragma once
// What a printed column takes: the one figure that the column rule (printing/ColumnRoom.h)
// lays columns out by, and that a builder records with its tables (printing/SheetTable.h).
// Widths are twips.

namespace dd::printing {

struct ColumnDemand {
    int least = 0;         // every text whole at its least size
    int need = 0;          // every text whole at its full size
    int want = 0;          // the printout's own width for it; 0: none
    bool content = false;  // a text other than its heading

    // The width it takes where the room holds every column's.
    int wanted() const { return want > need ? want : need; }
};

}  // namespace dd::printing
