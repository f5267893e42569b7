#pragma once
// The student reports of the current arrangement: the students of the chosen units (page
// 88, a value table the dispatcher prints grouped by unit), the students of the chosen
// subject groups (page 87), the student counts (page 89) and the summary of the elective
// choices (page 93).
//
// Students are counted by sex as the register keeps it: "M" male, anything else (an empty
// or missing sex included) female. Every value reaches SQL bound; nothing is caught.

#include <QStringList>
#include <functional>

#include "printing/ReportTables.h"

namespace dd::db {
class Connection;
}

namespace dd::reports {

using ProgressFunction = std::function<void(int value, int total)>;

// Page 88: table gets the captions "Unit: ", "Student", "ID", "Sex", "Field" and one row per
// student of the chosen units (ids from position 1), the units in the order of their labels.
void NapolniUcenceOddelkov(db::Connection& conn, int arrangementId, const QStringList& unitIds,
                           printing::ReportArray& table);
// Prints page 88's table grouped by unit.
void PrintStudentsOfUnits(const printing::ReportArray& table);

// Page 87: per chosen group (member.unitGroup.program.turn) with students a block with its
// title, the students when individualStudents is set, and their number.
void NapolniUcencePredmetov(db::Connection& conn, int arrangementId, const QStringList& chosenIds,
                            bool individualStudents, const ProgressFunction& progress);

// Page 89: the four count tables.
void NapolniRazporedPorocilo(db::Connection& conn, int arrangementId, int buttonType);

// Page 93: a table per elective set with its subjects' choices, reserves, groups and
// assigned students.
void NapolniIzbirniPorocilo(db::Connection& conn, int arrangementId);

}  // namespace dd::reports
