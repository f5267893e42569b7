/*
 * Builds one SELECT that ranks every room group for an arrangement row and fills it from the
 * current rows of a page's lists. The public loaders gather ids into RoomRankingKeys through
 * keysAt, and openRanking binds them by name and opens the recordset. The keys are read once at
 * the call, so moving a list's cursor later needs a new load.
 */
#include "arrangements/RoomRanking.h"

#include "core/MBaza.h"
#include "platform/db/Recordset.h"

namespace dd::arrangements {

namespace {

// The load per room group (rows without a room group make a group that matches none), the
// three tests, and the order of the offer.
const char* const kRankingSql =
    "SELECT S.*, "
    "CASE WHEN EXISTS (SELECT 1 FROM UCITELJ_PROSTOR UP WHERE UP.ID_UCITELJA = :teacher "
    "AND UP.ID_SKUPINE_PROSTOROV = S.ID) THEN 'T' ELSE '' END || "
    "CASE WHEN EXISTS (SELECT 1 FROM ODDELEK_PROSTOR OP WHERE OP.ID_ODDELKA = :unit "
    "AND OP.ID_PROSTORA = S.ID) THEN 'U' ELSE '' END || "
    "CASE WHEN EXISTS (SELECT 1 FROM PREDMET_PROSTOR PP WHERE PP.ID_PREDMETA = :subject "
    "AND PP.ID_SKUPINE_PROSTOROV = S.ID) THEN 'S' ELSE '' END AS USTR, "
    "COALESCE(L.OBR1, 0) AS OBR "
    "FROM SKUPINE_PROSTOROV S LEFT JOIN ("
    "SELECT R.ID_SKUPINE_PROSTOROV, SUM(P.STEVILO_UR) AS OBR1 FROM RAZPORED R "
    "JOIN PREDMETI_V_PROGRAMU P ON P.ID_PROGRAMA = R.ID_PROGRAMA "
    "AND P.ID_SKUPINE_PREDMETOV = R.ID_SKUPINE_PREDMETOV AND P.ID_TURNUSA = R.ID_TURNUSA "
    "WHERE R.ID_PREDMETNIKA = :arrangement AND (P.ID_TURNUSA = 0 OR P.ID_TURNUSA = :turn) "
    "GROUP BY R.ID_SKUPINE_PROSTOROV) L ON L.ID_SKUPINE_PROSTOROV = S.ID ";

// Among groups with equal USTR the "$" labels go last before the load is compared: with "T" for
// all three, loads 4 and 10 come in that order and a "$" group with load 0 follows them.
const char* const kRankingOrder =
    "ORDER BY USTR DESC, CASE WHEN S.OZNAKA LIKE '$%' THEN 'b' ELSE 'a' END, OBR, "
    "S.OZNAKA COLLATE LOCALE";

// The value of column on the list's current row; Null when the list has none.
QVariant current(const db::Recordset& list, const char* column) {
    // Null equals nothing in SQL, so a missing input only costs its letter or its load; the room
    // groups are all still listed.
    if (!list.isOpen() || !list.hasCurrentRow() || !list.hasField(column)) return {};
    return list.value(column);
}

// The ranking with where between its rows and its order, the keys bound.
void openRanking(db::Recordset& rs, db::Connection& conn, const char* where,
                 const RoomRankingKeys& keys) {
    // The three texts are joined as they are, so a non-empty where must end with a space, or it
    // runs into ORDER BY.
    core::OpenRecordset(rs, QString(kRankingSql) + where + kRankingOrder,
                        QVariantMap{{"teacher", keys.teacherId},
                                    {"unit", keys.unitKey},
                                    {"subject", keys.subjectKey},
                                    {"arrangement", keys.arrangementId},
                                    {"turn", keys.turnId}},
                        &conn);
}

// The keys of the current arrangement and of the current rows of a page's lists.
RoomRankingKeys keysAt(const db::Recordset& teachers, const db::Recordset& units,
                       const db::Recordset& subjects, const char* subjectColumn,
                       const db::Recordset& turns) {
    RoomRankingKeys keys;
    // The arrangement comes from the application's state, not from a list, hence the qualified
    // call beside the local function of the same name.
    keys.arrangementId = core::current().arrangementId;
    keys.teacherId = current(teachers, "ID");
    keys.unitKey = current(units, "ID");
    keys.subjectKey = current(subjects, subjectColumn);
    // Null becomes 0 here, and with turn 0 both halves of the statement's turn condition admit the
    // same rows.
    keys.turnId = current(turns, "ID").toInt();
    return keys;
}

}  // namespace

void OpenRoomRanking(db::Recordset& rs, db::Connection& conn, const RoomRankingKeys& keys) {
    openRanking(rs, conn, "", keys);
}

void OpenEmptyRoomRanking(db::Recordset& rs, db::Connection& conn) {
    // The false condition drops every row but leaves the columns, so the default keys never
    // matter.
    openRanking(rs, conn, "WHERE 0 ", RoomRankingKeys{});
}

void LoadRoomRankingByTeacher(db::Recordset& teacherRoomRanking, db::Connection& conn,
                              const db::Recordset& teacherList,
                              const db::Recordset& unitGroupEntries,
                              const db::Recordset& subjectEntries, const db::Recordset& turnList) {
    // The subject entries keep the key in IDskupine, while the unit page's rows keep theirs in
    // ID_PREDMETA; keysAt takes the column name for this reason.
    OpenRoomRanking(teacherRoomRanking, conn,
                    keysAt(teacherList, unitGroupEntries, subjectEntries, "IDskupine", turnList));
}

bool LoadRoomRankingByUnit(db::Recordset& roomRanking, db::Connection& conn,
                           const db::Recordset& teacherChoices, const db::Recordset& unitList,
                           const db::Recordset& unitRows, const db::Recordset& unitTurnList) {
    // Closing before the test keeps the ranking of an earlier row from staying on show when there
    // is nothing to rank.
    core::CloseRecordset(roomRanking);
    if (!core::HasRecords(unitRows)) return false;
    OpenRoomRanking(roomRanking, conn,
                    keysAt(teacherChoices, unitList, unitRows, "ID_PREDMETA", unitTurnList));
    return true;
}

}  // namespace dd::arrangements
