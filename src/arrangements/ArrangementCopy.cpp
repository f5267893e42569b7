/*
 * Copies an arrangement into a new one, with the parts that the options choose, by INSERT ...
 * SELECT statements run in one transaction. Most copied rows that later steps refer to keep their
 * source row's ID in a scratch column, ID_STAR or ID_ORIG, and those steps join on it to turn old
 * references into new ones. A table must therefore be copied before the tables that refer to it.
 * The option rule and the name check serve the choices made before a copy. The outermost call also
 * makes the new arrangement the current one, once the copy is committed.
 */
#include "arrangements/ArrangementCopy.h"

#include <QVariantMap>

#include "core/MBaza.h"
#include "platform/db/Connection.h"

namespace dd::arrangements {

namespace {

// The statements run in the order of this file; each one leans on the scratch values that
// the steps before it wrote. :S is the source arrangement, :N the new one.

// A group (or program, set, member) of N, or a general one, whose ID_STAR is the reference.
// The general rows carry their own ID in ID_STAR, so they translate to themselves.
constexpr const char* kOwnOrGeneral =
    "(%1.ID_RAZ_PREDMETNIKA = :N OR %1.ID_RAZ_PREDMETNIKA IS NULL)";

// Puts the alias in both places of the pattern: "G" gives (G.ID_RAZ_PREDMETNIKA = :N OR
// G.ID_RAZ_PREDMETNIKA IS NULL).
QString ownOrGeneral(const QString& alias) {
    return QString::fromLatin1(kOwnOrGeneral).arg(alias);
}

// Carries the connection and the two ids through the steps. :S is bound at construction, :N only
// by setNew, which must come before the first statement that names :N; until then newId gives 0.
// run passes the whole map even to statements that name neither id.
class Copier {
  public:
    Copier(db::Connection& conn, int source) : conn_(conn) { params_["S"] = source; }

    void run(const QString& sql) { conn_.execute(sql, params_); }
    void setNew(int id) { params_["N"] = id; }
    int newId() const { return params_["N"].toInt(); }
    db::Connection& conn() { return conn_; }

  private:
    db::Connection& conn_;
    QVariantMap params_;
};

// The id is read straight after the insert, because another insert on the connection would replace
// it.
int InsertArrangement(db::Connection& conn, const QString& name) {
    conn.execute("INSERT INTO PREDMETNIKI (IME) VALUES (?)", {name});
    return static_cast<int>(conn.lastInsertRowId());
}

// The units are enrolled whatever the options say. Without mentors the literal NULL takes the
// place of the ID_RAZREDNIKA column in the SELECT, so the rest of the row is copied alike.
void CopyUnitEnrolments(Copier& c, bool mentors) {
    c.run(QString("INSERT INTO ODDELKI_V_PREDMETNIKU "
                  "(ID_ODDELKA, ID_RAZREDNIKA, ID_IZMENE, ID_PREDMETNIKA) "
                  "SELECT ID_ODDELKA, %1, ID_IZMENE, :N FROM ODDELKI_V_PREDMETNIKU "
                  "WHERE ID_PREDMETNIKA = :S")
              .arg(mentors ? "ID_RAZREDNIKA" : "NULL"));
}

void CopyStudentPlaces(Copier& c, bool students) {
    // Cleared even when no students are copied, so that no mark of an earlier copy remains.
    // Without students N has no rows here, and CopyChoices then finds nothing to attach a choice
    // to.
    c.run("UPDATE KSV_UCENCI_ODDELKA SET ID_STAR = NULL");
    if (!students) return;
    c.run(
        "INSERT INTO KSV_UCENCI_ODDELKA (ID_ODDELKA, ID_UCENCA, ID_PREDMETNIKA, ID_STAR) "
        "SELECT ID_ODDELKA, ID_UCENCA, :N, ID FROM KSV_UCENCI_ODDELKA WHERE ID_PREDMETNIKA = :S");
}

// Must run before the elective units and subjects, which find their new set through the ID_STAR
// written here.
void CopyElectiveSets(Copier& c) {
    c.run("UPDATE IZBIRNI_NABORI SET ID_STAR = NULL");
    c.run(
        "INSERT INTO IZBIRNI_NABORI (IME, ID_TURNUSA, ID_RAZ_PREDMETNIKA, ID_STAR) "
        "SELECT IME, ID_TURNUSA, :N, ID FROM IZBIRNI_NABORI WHERE ID_RAZ_PREDMETNIKA = :S");
}

// Nearly all later steps reach N's programs through ID_STAR together with ID_RAZ_PREDMETNIKA = :N.
// Their inner joins leave out a link whose program was not copied.
void CopyPrograms(Copier& c) {
    c.run("UPDATE PROGRAMI SET ID_STAR = NULL");
    c.run(
        "INSERT INTO PROGRAMI (OZNAKA, IME, ID_IZBIRNEGA_NABORA, ID_RAZ_PREDMETNIKA, ID_STAR) "
        "SELECT OZNAKA, IME, ID_IZBIRNEGA_NABORA, :N, ID FROM PROGRAMI "
        "WHERE ID_RAZ_PREDMETNIKA = :S");
}

// Subject groups and unit groups alike: the copies are numbered above the table's largest
// ID, one after another in the order of the source ids.
void CopyGroups(Copier& c, const QString& table) {
    // General rows point to themselves and all others lose their old mark, so a reference to a
    // general group later translates to the same group.
    c.run(QString("UPDATE %1 SET ID_STAR = iif(ID_RAZ_PREDMETNIKA IS NULL, ID, NULL)").arg(table));
    // With 40 as the largest ID in the table and source groups 7, 12 and 30, the copies get 41, 42
    // and 43. The program reference is looked up among N's programs, so CopyPrograms must have
    // run; it becomes NULL when the program has no copy.
    c.run(QString("INSERT INTO %1 (ID, OZNAKA, IME, ID_RAZ_PREDMETNIKA, ID_IZBIRNEGA_PROGRAMA, "
                  "ID_STAR) "
                  "SELECT (SELECT coalesce(max(ID), 0) FROM %1) + "
                  "row_number() OVER (ORDER BY G.ID), G.OZNAKA, G.IME, :N, "
                  "(SELECT P.ID FROM PROGRAMI P WHERE P.ID_STAR = G.ID_IZBIRNEGA_PROGRAMA "
                  "AND P.ID_RAZ_PREDMETNIKA = :N), G.ID "
                  "FROM %1 G WHERE G.ID_RAZ_PREDMETNIKA = :S ORDER BY G.ID")
              .arg(table));
}

// Members in two passes, parents first, so that a child finds the copy of its parent.
void CopyMembers(Copier& c) {
    // The whole table is cleared, then members of general groups are marked with their own ID.
    // Later joins on a member's ID_STAR can do without a test for N, because only this run's marks
    // exist.
    c.run("UPDATE PREDMETI_V_SKUPINI SET ID_STAR = NULL");
    c.run(
        "UPDATE PREDMETI_V_SKUPINI SET ID_STAR = ID WHERE ID_SKUPINE IN "
        "(SELECT ID FROM SKUPINE_PREDMETOV WHERE ID_RAZ_PREDMETNIKA IS NULL)");
    // %1 is the parent to store and %2 picks the pass. The join takes N's own groups only, since
    // members of general groups are shared and not copied.
    const QString copy =
        "INSERT INTO PREDMETI_V_SKUPINI (ID_PREDMETA, ID_SKUPINE, "
        "ID_NADREJENEGA_PREDMETA_V_SKUPINI, ID_STAR) "
        "SELECT M.ID_PREDMETA, G.ID, %1, M.ID FROM PREDMETI_V_SKUPINI M "
        "INNER JOIN SKUPINE_PREDMETOV G ON G.ID_STAR = M.ID_SKUPINE AND G.ID_RAZ_PREDMETNIKA = :N "
        "WHERE M.ID_NADREJENEGA_PREDMETA_V_SKUPINI IS %2";
    // Say member 10 has no parent and member 11 has parent 10. This pass copies 10, for example as
    // 50 with ID_STAR 10; the next one looks up ID_STAR 10 and gives the copy of 11 the parent 50.
    c.run(copy.arg("NULL", "NULL"));
    c.run(
        copy.arg("(SELECT P.ID FROM PREDMETI_V_SKUPINI P "
                 "WHERE P.ID_STAR = M.ID_NADREJENEGA_PREDMETA_V_SKUPINI)",
                 "NOT NULL"));
}

// No test for :S is needed, as the ID_STAR of N's groups holds only IDs of the source's groups.
// General groups keep their units and get no second set.
void CopyUnitsOfGroups(Copier& c) {
    c.run(
        "INSERT INTO ODDELKI_V_SKUPINI (ID_ODDELKA, ID_SKUPINE) "
        "SELECT M.ID_ODDELKA, G.ID FROM ODDELKI_V_SKUPINI M "
        "INNER JOIN SKUPINE_ODDELKOV G ON G.ID_STAR = M.ID_SKUPINE AND G.ID_RAZ_PREDMETNIKA = :N");
}

// A program's link to a general subject group keeps that group, while a link to one of the
// source's own groups moves to its copy. The join on N's programs limits the rows to the source's
// programs.
void CopyProgramSubjects(Copier& c) {
    c.run(
        QString("INSERT INTO PREDMETI_V_PROGRAMU (ID_PROGRAMA, ID_SKUPINE_PREDMETOV, ID_TURNUSA, "
                "STEVILO_UR, DOLZINA_TERMINA, ZAHTEVNOST, KODA) "
                "SELECT P.ID, G.ID, L.ID_TURNUSA, L.STEVILO_UR, L.DOLZINA_TERMINA, "
                "L.ZAHTEVNOST, L.KODA FROM PREDMETI_V_PROGRAMU L "
                "INNER JOIN PROGRAMI P ON P.ID_STAR = L.ID_PROGRAMA AND P.ID_RAZ_PREDMETNIKA = :N "
                "INNER JOIN SKUPINE_PREDMETOV G ON G.ID_STAR = L.ID_SKUPINE_PREDMETOV AND %1")
            .arg(ownOrGeneral("G")));
}

// This table names the arrangement itself, so the rows are picked by :S and written with :N. The
// unit group translates to its copy, or to itself when it is general.
void CopyProgramUnitGroups(Copier& c) {
    c.run(
        QString("INSERT INTO PROGRAM_SKUPINE (ID_SKUPINE_ODDELKOV, ID_PREDMETNIKA, ID_PROGRAMA) "
                "SELECT U.ID, :N, P.ID FROM PROGRAM_SKUPINE L "
                "INNER JOIN PROGRAMI P ON P.ID_STAR = L.ID_PROGRAMA AND P.ID_RAZ_PREDMETNIKA = :N "
                "INNER JOIN SKUPINE_ODDELKOV U ON U.ID_STAR = L.ID_SKUPINE_ODDELKOV AND %1 "
                "WHERE L.ID_PREDMETNIKA = :S")
            .arg(ownOrGeneral("U")));
}

void CopyElectiveUnits(Copier& c) {
    c.run(
        "INSERT INTO IZBIRNI_NABORI_ODDELKI (ID_IZBIRNEGA_NABORA, ID_ODDELKA) "
        "SELECT Z.ID, L.ID_ODDELKA FROM IZBIRNI_NABORI_ODDELKI L "
        "INNER JOIN IZBIRNI_NABORI Z ON Z.ID_STAR = L.ID_IZBIRNEGA_NABORA "
        "AND Z.ID_RAZ_PREDMETNIKA = :N");
}

// The elective subjects of the copied sets, then the members of N's subject groups that
// stood for an elective subject point to its copy.
void CopyElectiveSubjects(Copier& c) {
    // Marks of earlier copies go first, because CopyChoices joins on this ID_STAR without testing
    // for N.
    c.run("UPDATE IZBIRNI_PREDMETI SET ID_STAR = NULL");
    c.run(
        "INSERT INTO IZBIRNI_PREDMETI (ID_PREDMETA, NORMATIV_MAX, NORMATIV_MIN, "
        "STEVILO_UCITELJEV, STEVILO_UR, ID_IZBIRNEGA_NABORA, ID_STAR) "
        "SELECT E.ID_PREDMETA, E.NORMATIV_MAX, E.NORMATIV_MIN, E.STEVILO_UCITELJEV, E.STEVILO_UR, "
        "Z.ID, E.ID FROM IZBIRNI_PREDMETI E "
        "INNER JOIN IZBIRNI_NABORI Z ON Z.ID_STAR = E.ID_IZBIRNEGA_NABORA "
        "AND Z.ID_RAZ_PREDMETNIKA = :N");
    // Goes from the copied member by ID_STAR to its original, and from the original's elective
    // subject to that subject's copy. If original 11 names elective subject 4 and the copy of 4 is
    // 9, the copy of 11 gets 9. The last condition leaves members alone whose original names none
    // (NULL or 0). Both the members and the elective subjects must have been copied by now.
    c.run(
        "UPDATE PREDMETI_V_SKUPINI SET ID_IZBIRNEGA_PREDMETA = "
        "(SELECT E.ID FROM IZBIRNI_PREDMETI E INNER JOIN PREDMETI_V_SKUPINI O "
        "ON E.ID_STAR = O.ID_IZBIRNEGA_PREDMETA WHERE O.ID = PREDMETI_V_SKUPINI.ID_STAR) "
        "WHERE ID_SKUPINE IN (SELECT ID FROM SKUPINE_PREDMETOV WHERE ID_RAZ_PREDMETNIKA = :N) "
        "AND (SELECT O.ID_IZBIRNEGA_PREDMETA FROM PREDMETI_V_SKUPINI O "
        "WHERE O.ID = PREDMETI_V_SKUPINI.ID_STAR) > 0");
}

// Needs the unit groups, programs and members translated already. The student and the turn are
// taken over as they are, because they are shared between arrangements.
void CopyStudentsInGroups(Copier& c) {
    c.run(
        QString("INSERT INTO KSV_UCENCI_PREDMETA (ID_SKUPINE_ODDELKOV, ID_PREDMETNIKA, "
                "ID_PROGRAMA, ID_PREDMETI_V_SKUPINI, ID_UCENCA, ID_TURNUSA) "
                "SELECT U.ID, :N, P.ID, M.ID, K.ID_UCENCA, K.ID_TURNUSA "
                "FROM KSV_UCENCI_PREDMETA K "
                "INNER JOIN SKUPINE_ODDELKOV U ON U.ID_STAR = K.ID_SKUPINE_ODDELKOV AND %1 "
                "INNER JOIN PROGRAMI P ON P.ID_STAR = K.ID_PROGRAMA AND P.ID_RAZ_PREDMETNIKA = :N "
                "INNER JOIN PREDMETI_V_SKUPINI M ON M.ID_STAR = K.ID_PREDMETI_V_SKUPINI "
                "WHERE K.ID_PREDMETNIKA = :S")
            .arg(ownOrGeneral("U")));
}

// Joins the copied elective subject with the student's copied place in a unit, so a choice is
// copied only if both exist.
void CopyChoices(Copier& c) {
    c.run(
        "INSERT INTO IZBIRNI_PREDMETI_UCENCI (ID_IZBIRNEGA_PREDMETA, ID_UCENCI_ODDELKA, TIP) "
        "SELECT E.ID, K.ID, C.TIP FROM IZBIRNI_PREDMETI_UCENCI C "
        "INNER JOIN IZBIRNI_PREDMETI E ON E.ID_STAR = C.ID_IZBIRNEGA_PREDMETA "
        "INNER JOIN KSV_UCENCI_ODDELKA K ON K.ID_STAR = C.ID_UCENCI_ODDELKA "
        "AND K.ID_PREDMETNIKA = :N");
}

// The subject group of a copied row is the group of its translated member.
void CopyArrangementRows(Copier& c) {
    // ID_ORIG plays the part of ID_STAR here: CopyTimetables uses it to find the new row of each
    // lesson.
    c.run("UPDATE RAZPORED SET ID_ORIG = NULL");
    // Teacher, room group, subject and turn keep their ids. A row is left out when its unit group,
    // program or member has no translation, which includes a row with no member.
    c.run(
        QString("INSERT INTO RAZPORED (ID_PREDMETNIKA, ID_SKUPINE_ODDELKOV, ID_PROGRAMA, "
                "ID_PREDMETI_V_SKUPINI, ID_SKUPINE_PREDMETOV, ID_PREDMETA, ID_UCITELJA, "
                "ID_SKUPINE_PROSTOROV, ID_TURNUSA, ID_ORIG) "
                "SELECT :N, U.ID, P.ID, M.ID, M.ID_SKUPINE, R.ID_PREDMETA, R.ID_UCITELJA, "
                "R.ID_SKUPINE_PROSTOROV, R.ID_TURNUSA, R.ID FROM RAZPORED R "
                "INNER JOIN SKUPINE_ODDELKOV U ON U.ID_STAR = R.ID_SKUPINE_ODDELKOV AND %1 "
                "INNER JOIN PROGRAMI P ON P.ID_STAR = R.ID_PROGRAMA AND P.ID_RAZ_PREDMETNIKA = :N "
                "INNER JOIN PREDMETI_V_SKUPINI M ON M.ID_STAR = R.ID_PREDMETI_V_SKUPINI "
                "WHERE R.ID_PREDMETNIKA = :S")
            .arg(ownOrGeneral("U")));
}

// Lessons only; validity and unit frames stay behind, and the printed flags keep their
// defaults, so the copied timetables start unscheduled and unprinted.
void CopyTimetables(Copier& c) {
    // ID_ORIG is not cleared in this table. Marks of earlier copies may remain, and the test for N
    // in the next statement keeps them out.
    c.run(
        "INSERT INTO URNIKI (ID_PREDMETNIKA, IME, ID_ORIG) "
        "SELECT :N, IME, ID FROM URNIKI WHERE ID_PREDMETNIKA = :S");
    // Day, period, room and turn are unchanged. A lesson needs both its new timetable and its new
    // arrangement row, so lessons of rows that were not copied are dropped.
    c.run(
        "INSERT INTO TERMINI (ID_URNIKA, ID_RAZPOREDA, ID_PROSTORA, DAN, URA, TIP, ID_TURNUSA) "
        "SELECT U.ID, R.ID, T.ID_PROSTORA, T.DAN, T.URA, T.TIP, T.ID_TURNUSA FROM TERMINI T "
        "INNER JOIN URNIKI U ON U.ID_ORIG = T.ID_URNIKA AND U.ID_PREDMETNIKA = :N "
        "INNER JOIN RAZPORED R ON R.ID_ORIG = T.ID_RAZPOREDA AND R.ID_PREDMETNIKA = :N");
}

// The order matters: groups look up programs, members look up subject groups, and elective
// subjects need both the sets and the members. Student groups, choices and arrangement rows build
// on all of these. Timetables are reached only when the arrangement is copied too.
void CopyProgramsAndBelow(Copier& c, const CopyOptions& o) {
    CopyElectiveSets(c);
    CopyPrograms(c);
    CopyGroups(c, "SKUPINE_PREDMETOV");
    CopyMembers(c);
    CopyGroups(c, "SKUPINE_ODDELKOV");
    CopyUnitsOfGroups(c);
    CopyProgramSubjects(c);
    CopyProgramUnitGroups(c);
    CopyElectiveUnits(c);
    CopyElectiveSubjects(c);
    if (o.studentsOfUnits) CopyStudentsInGroups(c);
    if (o.selections) CopyChoices(c);
    if (!o.arrangement) return;
    CopyArrangementRows(c);
    if (o.timetables) CopyTimetables(c);
}

}  // namespace

// Call it after one option has changed, with that option already set in o. Switching an option on
// also switches on what it needs, and switching it off clears what depends on it. Starting from
// nothing, Selections on brings StudentsOfUnits and Programs; Programs off then clears Selections
// again but leaves StudentsOfUnits on.
void ApplyOptionRule(CopyOptions& o, CopyOption changed) {
    switch (changed) {
        case CopyOption::Selections:
            if (o.selections) o.studentsOfUnits = o.programs = true;
            break;
        case CopyOption::StudentsOfUnits:
            if (!o.studentsOfUnits) o.selections = false;
            break;
        case CopyOption::Programs:
            if (!o.programs) o.arrangement = o.timetables = o.selections = false;
            break;
        case CopyOption::Arrangement:
            // Switching the arrangement off clears only the timetables; the programs can be copied
            // without it.
            if (o.arrangement)
                o.programs = true;
            else
                o.timetables = false;
            break;
        case CopyOption::Timetables:
            if (o.timetables) o.programs = o.arrangement = true;
            break;
        case CopyOption::Mentors:
            break;
    }
}

// Case is compared here, not by the column's collation, which folds ASCII letters only.
core::Outcome CheckArrangementName(db::Connection& conn, const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return core::Outcome::refused(QStringLiteral("Name should not be empty."));
    db::Recordset rs;
    rs.open(conn, "SELECT IME FROM PREDMETNIKI WHERE IME IS NOT NULL");
    for (; !rs.eof(); rs.moveNext()) {
        // Qt folds letters beyond ASCII, so "ŠOLA" and "šola" count as the same name. Only the new
        // name is trimmed; the stored one is compared as it stands.
        if (rs.value("IME").toString().compare(trimmed, Qt::CaseInsensitive) == 0)
            return core::Outcome::refused(QStringLiteral("This name is already used."));
    }
    // The answer for a usable name: nothing was refused and nothing has been written.
    return core::Outcome::unchanged();
}

void OpenArrangementList(db::Recordset& rs, db::Connection& conn) {
    rs.open(conn, "SELECT * FROM PREDMETNIKI ORDER BY IME COLLATE LOCALE");
}

int CountTimetables(db::Connection& conn, int arrangementId) {
    return conn.scalar("SELECT COUNT(*) FROM URNIKI WHERE ID_PREDMETNIKA = ?", {arrangementId})
        .toInt();
}

// An overload of the step above that takes a Copier, told apart by its parameters. It trims the
// name but does not check it, so CheckArrangementName belongs before it. The current context is
// left alone.
int CopyArrangementRows(db::Connection& conn, int sourceId, const QString& name,
                        const CopyOptions& options) {
    db::Transaction transaction(conn);
    Copier c(conn, sourceId);
    // The new arrangement's row comes first, since every step below writes its id as :N.
    c.setNew(InsertArrangement(conn, name.trimmed()));
    CopyUnitEnrolments(c, options.mentors);
    CopyStudentPlaces(c, options.studentsOfUnits);
    if (options.programs) CopyProgramsAndBelow(c, options);
    transaction.commit();
    return c.newId();
}

// The context changes only after the copy has returned, so a copy that throws leaves the old
// arrangement current. Timetable and turn are set to -1 because the former ones belong to another
// arrangement; copied timetables are not selected.
int CopyArrangement(db::Connection& conn, int sourceId, const QString& name,
                    const CopyOptions& options) {
    const int id = CopyArrangementRows(conn, sourceId, name, options);
    core::CurrentContext& context = core::current();
    context.arrangementId = id;
    context.arrangementName.clear();
    context.timetableId = -1;
    context.timetableName.clear();
    context.turnId = -1;
    context.turnLabel.clear();
    return id;
}

}  // namespace dd::arrangements
