#pragma once
// The room groups offered for an arrangement row (RAZPORED), best first: every room group of
// the project once, each with the reasons it suits the row and the load the current
// arrangement already places in it. Both arrangement pages (by teacher and by unit) run the
// same statement; they differ only in the lists their inputs come from.
//
//   USTR  "T" the teacher prefers the group (UCITELJ_PROSTOR), "U" the unit key lists it
//         (ODDELEK_PROSTOR), "S" the subject key requires it (PREDMET_PROSTOR), always in
//         that order; the empty text when none does.
//   OBR   periods per week of the arrangement's rows in the group, counting the rows of
//         turn 0 and of the given turn (only turn 0 when the turn is 0); 0 when none.
// Order: USTR descending as text ("US", "U", "TUS", "TU", "TS", "T", "S", ""), groups
// whose label does not start with "$" before those that do, lower OBR, label.
//
// Every input is an id read from a page's list and bound as a parameter. Helpers do not
// catch: a failure travels to the page's handler.

#include <QVariant>

namespace dd::db {
class Connection;
class Recordset;
}  // namespace dd::db

namespace dd::arrangements {

struct RoomRankingKeys {
    QVariant arrangementId;  // PREDMETNIKI.ID
    QVariant teacherId;      // compared with UCITELJ_PROSTOR.ID_UCITELJA
    QVariant unitKey;        // compared with ODDELEK_PROSTOR.ID_ODDELKA
    QVariant subjectKey;     // compared with PREDMET_PROSTOR.ID_PREDMETA
    int turnId = 0;          // the shown turn; 0 counts only turn-0 rows
};

// Opens the ranking (every SKUPINE_PROSTOROV column, USTR, OBR) on rs.
void OpenRoomRanking(db::Recordset& rs, db::Connection& conn, const RoomRankingKeys& keys);
// The ranking's columns without rows, for laying out and binding a chooser before the first
// choice.
void OpenEmptyRoomRanking(db::Recordset& rs, db::Connection& conn);

// The teacher page's ranking: the current arrangement, the teacher of teacherList's current
// row (ID), the unit group of unitGroupEntries' (ID), the subject group of subjectEntries'
// entry (IDskupine) and the turn of turnList's (ID; 0 when it has no current row). A list
// without a current row gives an input that matches nothing.
void LoadRoomRankingByTeacher(db::Recordset& teacherRoomRanking, db::Connection& conn,
                              const db::Recordset& teacherList,
                              const db::Recordset& unitGroupEntries,
                              const db::Recordset& subjectEntries, const db::Recordset& turnList);
// The unit page's ranking: the teacher of teacherChoices' current row (ID), the unit of
// unitList's (ID), the subject of unitRows' (ID_PREDMETA) and the turn of unitTurnList's
// (ID). Closes the previous ranking first; when unitRows has no rows it stays closed (the
// chooser gets no list) and the result is false.
bool LoadRoomRankingByUnit(db::Recordset& roomRanking, db::Connection& conn,
                           const db::Recordset& teacherChoices, const db::Recordset& unitList,
                           const db::Recordset& unitRows, const db::Recordset& unitTurnList);

}  // namespace dd::arrangements
