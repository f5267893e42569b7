#pragma once
// The lists of the current arrangement that close every group with its weekly periods per
// turn: subjects in programs (page 82), units' arrangements (page 85) and teachers'
// arrangements (page 86); and the blocks of the subject-group report (page 81), one per use
// of a subject group of the arrangement.
//
// The three lists share one group-break scheme: the first record opens a group, every change
// of the group key closes the last one with its "Total" row and opens a block kept together
// whose title and caption rows repeat on a continuation page. The totals list only the turns
// that have periods, in the order of TurnNames, whatever order the rows came in. For a CSV
// export (button type 20) the combined "Ter/Len" column becomes "Periods" and "Len".
//
// Each builder appends to the document its caller began; an empty query appends nothing.
// The arrangement id is bound; nothing is caught.

#include <QString>
#include <array>
#include <vector>

namespace dd::db {
class Connection;
}

namespace dd::reports {

// One sum of weekly periods per turn label, index i belonging to TurnNames(i).
using TurnSums = std::array<long, 9>;

// Adds count to the sum of the turn whose label is turnLabel; an unknown label adds nothing.
void DodajUreTurnusa(const QString& turnLabel, long count, TurnSums& sums);
// Appends the "Total" row: the turns with a sum above 0 under the turn column, their sums
// beside them, in a cell sumsWidth wide (turnWidth when not given), so that they stand under
// the column after the turns however the columns shared their room.
void IzpisiSestevekUr(const TurnSums& sums, int firstWidth, int turnWidth, int sumsWidth = -1);

void NapolniPredmetePredmetnika(db::Connection& conn, int arrangementId, int buttonType);
void NapolniPredmeteRazporedaOddelka(db::Connection& conn, int arrangementId, int buttonType);
void NapolniPredmeteRazporedaUcitelja(db::Connection& conn, int arrangementId, int buttonType);

// One block per use of a general subject group of the arrangement (turn, program, unit
// group) with its subjects and units, their labels wrapped at the cell's width. Gives the
// widths of its two columns (none when it printed nothing), for a list printed after it on
// the same columns.
std::vector<int> NapolniSkupine(db::Connection& conn, int arrangementId);

}  // namespace dd::reports
