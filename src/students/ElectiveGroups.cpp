/*
 * Reads, checks, saves and deletes the elective groups of an arrangement through SQL on the
 * connection it is given. The opening functions fill a recordset for the page, and the two subject
 * lists share one query text and one entry layout. A save goes from SaveElectiveGroup, which
 * settles the label and the refusals, into a GroupSave that lives for that one call. A new group
 * is built cycle by cycle; an edited one applies the moves to its first cycle and derives the
 * later cycles anew. A member row without a parent marks the first cycle, which the group's list
 * and the rebuild rely on.
 */
#include "students/ElectiveGroups.h"

#include <algorithm>

#include "core/MBaza.h"
#include "core/Schema.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "students/ElectiveGroupWriter.h"
#include "students/ElectiveSets.h"

namespace dd::students {

namespace {

// Counts the "$" as well, so a label typed without one keeps at most nine of its own characters.
constexpr int kLabelLength = 10;
// A minimum width, not a limit: a longer label is kept whole and pushes the numbers to the right.
constexpr int kEntryLabelWidth = 11;
constexpr int kEntryNumbersWidth = 10;
constexpr int kDefaultDifficulty = 2;
constexpr int kPrefixSize = 10;
constexpr int kSubjectLabelSize = 15;

// Counts of a subject's choices, for the entries of both subject lists.
const char* const kEntryColumns =
    "SELECT IZBIRNI_PREDMETI.ID AS ID, PREDMETI.OZNAKA AS OZNAKA, "
    "IZBIRNI_NABORI.PREDPONA AS PREDPONA, IZBIRNI_PREDMETI.STEVILO_UR AS STEVILO_UR, "
    "SUM(CASE WHEN IZBIRNI_PREDMETI_UCENCI.TIP = 'I' THEN 1 ELSE 0 END) AS Izbir, "
    "SUM(CASE WHEN IZBIRNI_PREDMETI_UCENCI.TIP = 'R' THEN 1 ELSE 0 END) AS Rezerv ";
// The join to the students' rows repeats a subject once per choice, which is what the two sums
// count, and it leaves out a subject with no such row. The query must already have
// IZBIRNI_PREDMETI in its FROM part and must group its rows.
const char* const kEntryJoins =
    "INNER JOIN IZBIRNI_NABORI ON IZBIRNI_PREDMETI.ID_IZBIRNEGA_NABORA = IZBIRNI_NABORI.ID "
    "INNER JOIN IZBIRNI_PREDMETI_UCENCI "
    "ON IZBIRNI_PREDMETI_UCENCI.ID_IZBIRNEGA_PREDMETA = IZBIRNI_PREDMETI.ID ";
// Begins with a blank because it follows a GROUP BY text that ends without one.
const char* const kEntryOrder =
    " ORDER BY IZBIRNI_PREDMETI.STEVILO_UR, IZBIRNI_NABORI.PREDPONA COLLATE LOCALE, "
    "PREDMETI.OZNAKA COLLATE LOCALE";

// The in-memory list (ID, Vnos) of the rows of sql.
void openEntries(db::Connection& conn, db::Recordset& rs, const QString& sql,
                 const QVariantList& params) {
    // The query gets a recordset of its own because the entry text is composed here and not in
    // SQL; rs receives only the finished rows.
    db::Recordset rows;
    rows.open(conn, sql, params);
    // rs may still hold the list of an earlier call, so it is closed before its fields are
    // declared and it is opened in memory.
    rs.close();
    rs.appendField(QStringLiteral("ID"), db::FieldType::Integer);
    rs.appendField(QStringLiteral("Vnos"), db::FieldType::VarWChar, 80);
    rs.openInMemory();
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        rs.addNew();
        rs.setValue("ID", rows.value("ID"));
        rs.setValue("Vnos", GroupSubjectEntry(rows.value("PREDPONA"), rows.value("OZNAKA").toString(),
                                              rows.value("STEVILO_UR").toInt(),
                                              rows.value("Izbir").toInt(),
                                              rows.value("Rezerv").toInt()));
        rs.update();
    }
    // Leaves the cursor on the first entry; an empty list has no row to move to.
    if (rs.recordCount() > 0) rs.moveFirst();
}

// The query is pasted into the statement as a subquery, so it has to be fixed text with a
// placeholder for each value, as the callers here pass it. EXISTS answers 1 or 0, which makes the
// number of matching rows irrelevant.
bool exists(db::Connection& conn, const QString& sql, const QVariantList& params) {
    return conn.scalar("SELECT EXISTS (" + sql + ")", params).toInt() != 0;
}

// Turns a missing id into -1, which is meant to match no row. Binding Null would work for "= ?"
// but not for "ID <> ?": that comparison would be Null for every row, and the search for a used
// label would find nothing while a group is being added.
QVariant idOrNone(const QVariant& id) {
    return id.isValid() && !id.isNull() ? id : QVariant(-1);
}

// Text that is no number or lies outside 0 to 3 falls back to the default: " 3 " gives 3, while
// "4", "-1" and an empty field give 2.
int difficultyOf(const QString& text) {
    bool ok = false;
    const int d = text.trimmed().toInt(&ok);
    return ok && d >= 0 && d <= 3 ? d : kDefaultDifficulty;
}

// The result is at least 1: "2" gives 2, while "0", "-3" and "x" give 1. The upper bound depends
// on the periods of a cycle and is applied later, in line() and in the update of save().
int lengthOf(const QString& text) {
    bool ok = false;
    const int l = text.trimmed().toInt(&ok);
    return ok ? std::max(l, 1) : 1;
}

// A first-cycle member as the rebuild reads it.
struct FirstMember {
    qint64 id = 0;
    QVariant electiveSubjectId;
    QVariant subjectId;
    // Comes from IZBIRNI_PREDMETI and not from the member row, so a rebuild works with the
    // subject's present number of periods.
    int periods = 0;
};

// The saves of one group: what the page gave and the values taken from it.
class GroupSave {
  public:
    // The label has to be in its stored form already, as GroupLabelOf returns it. Difficulty and
    // length are parsed once here, so the other methods can use them without checking their range
    // again.
    GroupSave(db::Connection& conn, int arrangementId, const ElectiveGroupInput& in,
              QString label)
        : conn_(conn),
          arrangement_(arrangementId),
          in_(in),
          label_(std::move(label)),
          difficulty_(difficultyOf(in.difficulty)),
          length_(lengthOf(in.length)) {}

    // A period length may not exceed the periods of its cycle: with length 3, a cycle of 4 periods
    // gets 3 and a cycle of 2 gets 2. Zero periods give length 0.
    ElectiveLine line(int periods) const {
        return {in_.turnId, periods, std::min(length_, periods), difficulty_};
    }

    // A new group: the program, the cycles of the added subjects, the unit group in the first.
    core::Outcome create() {
        // Both vectors run parallel to in_.addedSubjects, and so do Runs and firstRows further
        // down; index m means the same subject in all of them. An id without a row therefore still
        // takes a place, with a Null subject and 0 periods, and an id given twice takes two
        // places.
        std::vector<QVariant> subjects;
        std::vector<int> periods;
        for (int id : in_.addedSubjects) {
            const auto row = db::selectRows(
                conn_, "SELECT ID_PREDMETA, STEVILO_UR FROM IZBIRNI_PREDMETI WHERE ID = ?", {id});
            subjects.push_back(row.isEmpty() ? QVariant() : row[0]["ID_PREDMETA"]);
            periods.push_back(row.isEmpty() ? 0 : row[0]["STEVILO_UR"].toInt());
        }
        const std::vector<ElectiveCycle> cycles = ElectiveCycles(periods);
        // Decided before the transaction starts, so a refusal leaves nothing written.
        if (cycles.empty())
            return core::Outcome::refused(QString::fromLatin1(kTextGroupNoPeriods),
                                          kGroupSubjectsField);
        db::Transaction tx(conn_);
        const int group = InsertElectiveProgram(conn_, arrangement_, label_);
        // Ids of the member rows written for the first cycle. The members of later cycles name
        // them as their parent, so the first pass of the loop has to finish before any other.
        std::vector<qint64> firstRows(subjects.size(), 0);
        for (std::size_t c = 0; c < cycles.size(); ++c) {
            const int subjectGroup = InsertCycleSubjectGroup(conn_, arrangement_, group, label_);
            for (std::size_t m = 0; m < subjects.size(); ++m) {
                if (!cycles[c].Runs[m]) continue;
                const QVariant parent = c == 0 ? QVariant() : QVariant(firstRows[m]);
                const qint64 row = InsertGroupMember(conn_, subjectGroup, subjects[m],
                                                     in_.addedSubjects[m], parent);
                if (c == 0) firstRows[m] = row;
            }
            // The units are the same for the whole group, so a single unit group is written, in
            // the first pass only.
            if (c == 0) InsertElectiveUnitGroup(conn_, arrangement_, group, label_, in_.addedUnits);
            InsertProgramLine(conn_, group, subjectGroup, line(cycles[c].Periods));
        }
        tx.commit();
        return core::Outcome::saved(group);
    }

    // An edited group: the label, turn, length and difficulty on every cycle; the rebuild
    // unless the group is in the arrangement and the planner did not agree to a move.
    core::Outcome save(const QVariant& group) {
        // The updates down to the rebuild run on every edit, whether or not the group is in the
        // arrangement. They reach all cycles at once because each row is matched by the group's id
        // and not by its subject group.
        db::Transaction tx(conn_);
        conn_.execute("UPDATE PROGRAMI SET OZNAKA = ?, IME = ? WHERE ID = ?",
                      {label_, label_, group});
        conn_.execute("UPDATE SKUPINE_PREDMETOV SET OZNAKA = ? WHERE ID_IZBIRNEGA_PROGRAMA = ?",
                      {label_, group});
        conn_.execute("UPDATE SKUPINE_ODDELKOV SET OZNAKA = ? WHERE ID_IZBIRNEGA_PROGRAMA = ?",
                      {label_, group});
        // The CASE caps the length per row, by the same rule as line(): a length of 3 becomes 2 on
        // a line with 2 periods and stays 3 on one with 4.
        conn_.execute(
            "UPDATE PREDMETI_V_PROGRAMU SET ID_TURNUSA = ?, "
            "DOLZINA_TERMINA = CASE WHEN ? > STEVILO_UR THEN STEVILO_UR ELSE ? END, "
            "ZAHTEVNOST = ? WHERE ID_PROGRAMA = ?",
            {in_.turnId, length_, length_, difficulty_, group});
        // Without the rebuild the added and removed subjects and units of the input are not
        // applied. For a group outside the arrangement it runs on every save, even if only the
        // label changed.
        if (!ElectiveGroupInArrangement(conn_, group) || in_.changeConfirmed) rebuild(group.toInt());
        tx.commit();
        return core::Outcome::saved(group);
    }

  private:
    // The order of the steps counts. The first cycle's subject group is found before the others
    // are deleted, the moves are applied before its members are read, and the units are settled
    // before students are dropped and copied. Runs inside the transaction of save(), so a failure
    // halfway does not leave the group with only some of its cycles.
    void rebuild(int group) {
        conn_.execute("DELETE FROM RAZPORED WHERE ID_PROGRAMA = ?", {group});
        const int first = firstCycleGroup(group);
        conn_.execute("DELETE FROM SKUPINE_PREDMETOV WHERE ID_IZBIRNEGA_PROGRAMA = ? AND ID <> ?",
                      {group, first});
        // Removal comes before adding, so a subject named in both lists ends up as a member again.
        // A Null parent makes each added row a first-cycle member.
        for (int id : in_.removedSubjects)
            conn_.execute(
                "DELETE FROM PREDMETI_V_SKUPINI WHERE ID_SKUPINE = ? AND ID_IZBIRNEGA_PREDMETA = ?",
                {first, id});
        for (int id : in_.addedSubjects)
            InsertGroupMember(conn_, first,
                              conn_.scalar("SELECT ID_PREDMETA FROM IZBIRNI_PREDMETI WHERE ID = ?",
                                           {id}),
                              id, QVariant());

        // Read back after the moves, so the cycles are computed from what the first cycle now
        // holds: members kept from before as well as those just added.
        const std::vector<FirstMember> members = firstMembers(first);
        std::vector<int> periods;
        for (const FirstMember& m : members) periods.push_back(m.periods);
        const std::vector<ElectiveCycle> cycles = ElectiveCycles(periods);
        // Unlike create(), a rebuild does not refuse a group without periods: the first line then
        // gets 0 periods and length 0, and the loop below, which starts at 1, makes no pass.
        storeFirstLine(group, first, cycles.empty() ? 0 : cycles[0].Periods);

        const int unitGroup = groupUnits(group);
        // Has to follow groupUnits, whose result decides who has left, and to precede the loop,
        // which would otherwise copy the rows of those students to the later cycles.
        dropStudentsWhoLeft(unitGroup);
        for (std::size_t c = 1; c < cycles.size(); ++c) {
            const int subjectGroup = InsertCycleSubjectGroup(conn_, arrangement_, group, label_);
            for (std::size_t m = 0; m < members.size(); ++m) {
                if (!cycles[c].Runs[m]) continue;
                const qint64 child = InsertGroupMember(conn_, subjectGroup, members[m].subjectId,
                                                       members[m].electiveSubjectId, members[m].id);
                // Each student row of the first-cycle member is repeated with only the member id
                // exchanged. The child id is bound first because its placeholder stands in the
                // SELECT list, ahead of the one in the WHERE part.
                conn_.execute(
                    "INSERT INTO KSV_UCENCI_PREDMETA (ID_SKUPINE_ODDELKOV, ID_PREDMETNIKA, "
                    "ID_PROGRAMA, ID_UCENCA, ID_TURNUSA, ID_PREDMETI_V_SKUPINI) "
                    "SELECT ID_SKUPINE_ODDELKOV, ID_PREDMETNIKA, ID_PROGRAMA, ID_UCENCA, "
                    "ID_TURNUSA, ? FROM KSV_UCENCI_PREDMETA WHERE ID_PREDMETI_V_SKUPINI = ?",
                    {child, members[m].id});
            }
            InsertProgramLine(conn_, group, subjectGroup, line(cycles[c].Periods));
        }
    }

    // The subject group of the first cycle: the one with top-level members, else any of the
    // group's, else a new one.
    int firstCycleGroup(int group) {
        // Members of later cycles carry a parent, so the test for Null finds the subject group
        // that the others were derived from. Picking another one would make the rebuild delete the
        // real first cycle.
        QVariant first = conn_.scalar(
            "SELECT SKUPINE_PREDMETOV.ID FROM SKUPINE_PREDMETOV INNER JOIN PREDMETI_V_SKUPINI "
            "ON PREDMETI_V_SKUPINI.ID_SKUPINE = SKUPINE_PREDMETOV.ID "
            "WHERE SKUPINE_PREDMETOV.ID_IZBIRNEGA_PROGRAMA = ? "
            "AND PREDMETI_V_SKUPINI.ID_NADREJENEGA_PREDMETA_V_SKUPINI IS NULL "
            "ORDER BY SKUPINE_PREDMETOV.ID LIMIT 1",
            {group});
        // Reached when no member without a parent is left, for example in a group whose subject
        // groups are empty.
        if (first.isNull())
            first = conn_.scalar(
                "SELECT ID FROM SKUPINE_PREDMETOV WHERE ID_IZBIRNEGA_PROGRAMA = ? ORDER BY ID LIMIT 1",
                {group});
        if (first.isNull()) return InsertCycleSubjectGroup(conn_, arrangement_, group, label_);
        return first.toInt();
    }

    std::vector<FirstMember> firstMembers(int first) {
        std::vector<FirstMember> members;
        // The inner join leaves out members that have no row in IZBIRNI_PREDMETI, so they take no
        // part in the cycles. Ordering by ID keeps the sequence the members were added in.
        const auto rows = db::selectRows(
            conn_,
            "SELECT PREDMETI_V_SKUPINI.ID AS ID, PREDMETI_V_SKUPINI.ID_IZBIRNEGA_PREDMETA AS IZB, "
            "PREDMETI_V_SKUPINI.ID_PREDMETA AS PRED, IZBIRNI_PREDMETI.STEVILO_UR AS UR "
            "FROM PREDMETI_V_SKUPINI INNER JOIN IZBIRNI_PREDMETI "
            "ON PREDMETI_V_SKUPINI.ID_IZBIRNEGA_PREDMETA = IZBIRNI_PREDMETI.ID "
            "WHERE PREDMETI_V_SKUPINI.ID_SKUPINE = ? ORDER BY PREDMETI_V_SKUPINI.ID",
            {first});
        for (const QVariantMap& r : rows)
            members.push_back({r["ID"].toLongLong(), r["IZB"], r["PRED"], r["UR"].toInt()});
        return members;
    }

    // The first cycle's program line gets its periods; a group that had none gets one.
    void storeFirstLine(int group, int first, int periods) {
        // The update matches by group alone and would give every line of the group these periods.
        // It therefore has to run before the lines of the later cycles are inserted.
        const ElectiveLine l = line(periods);
        const int updated = conn_.execute(
            "UPDATE PREDMETI_V_PROGRAMU SET STEVILO_UR = ?, DOLZINA_TERMINA = ? "
            "WHERE ID_PROGRAMA = ?",
            {l.periods, l.length, group});
        if (updated == 0) InsertProgramLine(conn_, group, first, l);
    }

    // The group's unit group with the moves of the units; its id.
    int groupUnits(int group) {
        const QVariant found = conn_.scalar(
            "SELECT ID FROM SKUPINE_ODDELKOV WHERE ID_IZBIRNEGA_PROGRAMA = ? ORDER BY ID LIMIT 1",
            {group});
        if (found.isNull())
            return InsertElectiveUnitGroup(conn_, arrangement_, group, label_, in_.addedUnits);
        const int unitGroup = found.toInt();
        // A unit already in the group is skipped by the NOT EXISTS, so adding it again makes no
        // second row. The numbered placeholders let the two bound values serve twice. Removal
        // comes afterwards, so a unit named in both lists ends up outside the group.
        for (int unit : in_.addedUnits)
            conn_.execute(
                "INSERT INTO ODDELKI_V_SKUPINI (ID_SKUPINE, ID_ODDELKA) SELECT ?1, ?2 "
                "WHERE NOT EXISTS (SELECT 1 FROM ODDELKI_V_SKUPINI "
                "WHERE ID_SKUPINE = ?1 AND ID_ODDELKA = ?2)",
                {unitGroup, unit});
        for (int unit : in_.removedUnits)
            conn_.execute("DELETE FROM ODDELKI_V_SKUPINI WHERE ID_SKUPINE = ? AND ID_ODDELKA = ?",
                          {unitGroup, unit});
        return unitGroup;
    }

    // The subject rows of the students who are in none of the group's units any more.
    void dropStudentsWhoLeft(int unitGroup) {
        // The test for Null in the subquery is needed: a single Null among the values of NOT IN
        // keeps the condition from ever being true, and no student would be dropped. A student who
        // is also in another unit of the group keeps the rows.
        conn_.execute(
            "DELETE FROM KSV_UCENCI_PREDMETA WHERE ID_SKUPINE_ODDELKOV = ?1 AND ID_UCENCA NOT IN "
            "(SELECT KSV_UCENCI_ODDELKA.ID_UCENCA FROM ODDELKI_V_SKUPINI INNER JOIN "
            "KSV_UCENCI_ODDELKA ON ODDELKI_V_SKUPINI.ID_ODDELKA = KSV_UCENCI_ODDELKA.ID_ODDELKA "
            "WHERE ODDELKI_V_SKUPINI.ID_SKUPINE = ?1 AND KSV_UCENCI_ODDELKA.ID_UCENCA IS NOT NULL)",
            {unitGroup});
    }

    db::Connection& conn_;
    int arrangement_;
    // Only a reference, so the input has to outlive this object; SaveElectiveGroup uses the object
    // within its own call.
    const ElectiveGroupInput& in_;
    QString label_;
    int difficulty_;
    int length_;
};

}  // namespace

void OpenElectiveGroups(db::Connection& conn, db::Recordset& rs, int arrangementId) {
    // A program counts as an elective group when ID_IZBIRNEGA_NABORA is set; the check for a used
    // label applies the same condition, so other programs may carry the same label.
    core::OpenRecordset(rs,
                        "SELECT * FROM PROGRAMI WHERE ID_IZBIRNEGA_NABORA IS NOT NULL "
                        "AND ID_RAZ_PREDMETNIKA = ? ORDER BY OZNAKA COLLATE LOCALE",
                        QVariantList{arrangementId}, &conn);
}

ElectiveGroupLine ReadElectiveGroupLine(db::Connection& conn, const QVariant& groupId) {
    // The line with the lowest rowid stands for the group. Its length was capped by its own
    // periods when stored, so a length typed as 4 reads back as 2 if that cycle has 2 periods.
    const auto rows = db::selectRows(
        conn,
        "SELECT ZAHTEVNOST, DOLZINA_TERMINA, ID_TURNUSA FROM PREDMETI_V_PROGRAMU "
        "WHERE ID_PROGRAMA = ? ORDER BY rowid LIMIT 1",
        {idOrNone(groupId)});
    ElectiveGroupLine line;
    if (rows.isEmpty()) return line;
    line.difficulty = rows[0]["ZAHTEVNOST"].toInt();
    line.length = rows[0]["DOLZINA_TERMINA"].toInt();
    line.turnLabel = TurnLabelOf(conn, rows[0]["ID_TURNUSA"]);
    return line;
}

QString GroupSubjectEntry(const QVariant& prefix, const QString& label, int periods, int chosen,
                          int reserves) {
    // Prefix "A", label "MAT", 2 periods, 14 selections and 3 reserves give "A-MAT", eight blanks,
    // "2", seven blanks and "14/3". The prefix is not part of the padded width, so entries line up
    // only among subjects with prefixes of equal length.
    QString text = prefix.isNull() || prefix.toString().isEmpty() ? QString()
                                                                  : prefix.toString() + "-";
    text += label.leftJustified(kEntryLabelWidth, ' ');
    const QString p = QString::number(periods);
    const QString c = QString::number(chosen);
    // One blank always stays between periods and selections, even when their digits alone fill the
    // width.
    const int blanks = std::max(kEntryNumbersWidth - int(p.size()) - int(c.size()), 1);
    return text + p + QString(blanks, ' ') + c + "/" + QString::number(reserves);
}

QString WidestGroupSubjectEntry(db::Connection& conn) {
    // A column without a declared size (a file made by another tool) counts as 10 characters
    // for a prefix and 15 for a label.
    const auto sizeOf = [&conn](const QString& sql, const QString& column, int otherwise) {
        db::Recordset rs;
        // The condition 0 = 1 yields no rows; the query is opened only for the size its column
        // declares.
        rs.open(conn, sql);
        const int size = rs.field(column).definedSize();
        return size > 0 ? size : otherwise;
    };
    const int prefix = sizeOf(QStringLiteral("SELECT PREDPONA FROM IZBIRNI_NABORI WHERE 0 = 1"),
                              QStringLiteral("PREDPONA"), kPrefixSize);
    const int label = sizeOf(QStringLiteral("SELECT OZNAKA FROM PREDMETI WHERE 0 = 1"),
                             QStringLiteral("OZNAKA"), kSubjectLabelSize);
    // W is the widest letter, should the list's font not be of fixed pitch.
    return GroupSubjectEntry(QString(prefix, QLatin1Char('W')), QString(label, QLatin1Char('W')),
                             99, 999, 99);
}

void OpenGroupSubjects(db::Connection& conn, db::Recordset& rs, const QVariant& groupId) {
    // Grouping by the member's ID as well keeps a subject that is in the group twice as two
    // entries. Without it the rows would merge and the counts double: 12 selections and 3 reserves
    // would show as 24/6.
    openEntries(conn, rs,
                QString(kEntryColumns) +
                    "FROM SKUPINE_PREDMETOV INNER JOIN PREDMETI_V_SKUPINI "
                    "ON PREDMETI_V_SKUPINI.ID_SKUPINE = SKUPINE_PREDMETOV.ID "
                    "INNER JOIN IZBIRNI_PREDMETI "
                    "ON PREDMETI_V_SKUPINI.ID_IZBIRNEGA_PREDMETA = IZBIRNI_PREDMETI.ID "
                    "INNER JOIN PREDMETI ON PREDMETI_V_SKUPINI.ID_PREDMETA = PREDMETI.ID " +
                    kEntryJoins +
                    "WHERE SKUPINE_PREDMETOV.ID_IZBIRNEGA_PROGRAMA = ? "
                    "AND PREDMETI_V_SKUPINI.ID_NADREJENEGA_PREDMETA_V_SKUPINI IS NULL "
                    "GROUP BY IZBIRNI_PREDMETI.ID, PREDMETI.OZNAKA, IZBIRNI_NABORI.PREDPONA, "
                    "IZBIRNI_PREDMETI.STEVILO_UR, PREDMETI_V_SKUPINI.ID" +
                    kEntryOrder,
                {idOrNone(groupId)});
}

void OpenAvailableSubjects(db::Connection& conn, db::Recordset& rs, int arrangementId,
                           const QVariant& turnId) {
    // Subjects that are already in the group are not filtered out, so the same one can be moved in
    // again. Without a turn the bound -1 leaves the list empty.
    openEntries(conn, rs,
                QString(kEntryColumns) +
                    "FROM IZBIRNI_PREDMETI "
                    "INNER JOIN PREDMETI ON IZBIRNI_PREDMETI.ID_PREDMETA = PREDMETI.ID " +
                    kEntryJoins +
                    "WHERE IZBIRNI_NABORI.ID_RAZ_PREDMETNIKA = ? AND IZBIRNI_NABORI.ID_TURNUSA = ? "
                    "GROUP BY IZBIRNI_PREDMETI.ID, PREDMETI.OZNAKA, IZBIRNI_NABORI.PREDPONA, "
                    "IZBIRNI_PREDMETI.STEVILO_UR" +
                    kEntryOrder,
                {arrangementId, idOrNone(turnId)});
}

void OpenElectiveGroupUnits(db::Connection& conn, db::Recordset& rs, const QVariant& groupId) {
    core::OpenRecordset(
        rs,
        "SELECT ODDELKI.ID, ODDELKI.OZNAKA FROM ODDELKI "
        "INNER JOIN ODDELKI_V_SKUPINI ON ODDELKI_V_SKUPINI.ID_ODDELKA = ODDELKI.ID "
        "INNER JOIN SKUPINE_ODDELKOV ON ODDELKI_V_SKUPINI.ID_SKUPINE = SKUPINE_ODDELKOV.ID "
        "WHERE SKUPINE_ODDELKOV.ID_IZBIRNEGA_PROGRAMA = ? ORDER BY ODDELKI.OZNAKA COLLATE LOCALE",
        QVariantList{idOrNone(groupId)}, &conn);
}

void OpenElectiveUnits(db::Connection& conn, db::Recordset& rs, int arrangementId) {
    // DISTINCT is needed because a unit may belong to several sets of the arrangement and should
    // be listed once.
    core::OpenRecordset(
        rs,
        "SELECT DISTINCT ODDELKI.ID, ODDELKI.OZNAKA FROM IZBIRNI_NABORI "
        "INNER JOIN IZBIRNI_NABORI_ODDELKI "
        "ON IZBIRNI_NABORI_ODDELKI.ID_IZBIRNEGA_NABORA = IZBIRNI_NABORI.ID "
        "INNER JOIN ODDELKI ON IZBIRNI_NABORI_ODDELKI.ID_ODDELKA = ODDELKI.ID "
        "WHERE IZBIRNI_NABORI.ID_RAZ_PREDMETNIKA = ? ORDER BY ODDELKI.OZNAKA COLLATE LOCALE",
        QVariantList{arrangementId}, &conn);
}

bool ElectiveGroupScheduled(db::Connection& conn, const QVariant& groupId) {
    // All three joins have to match: an arrangement row without a lesson, or with lessons only in
    // timetables that have no row in VELJAVNOST_URNIKA, does not count as scheduled.
    return exists(conn,
                  "SELECT 1 FROM RAZPORED INNER JOIN TERMINI ON RAZPORED.ID = TERMINI.ID_RAZPOREDA "
                  "INNER JOIN VELJAVNOST_URNIKA ON TERMINI.ID_URNIKA = VELJAVNOST_URNIKA.ID_URNIKA "
                  "WHERE RAZPORED.ID_PROGRAMA = ?",
                  {idOrNone(groupId)});
}

bool ElectiveGroupInArrangement(db::Connection& conn, const QVariant& groupId) {
    return exists(conn, "SELECT 1 FROM RAZPORED WHERE ID_PROGRAMA = ?", {idOrNone(groupId)});
}

core::Outcome CheckGroupMove(db::Connection& conn, const QVariant& groupId, bool adding,
                             bool confirmed, GroupList list) {
    if (adding) return core::Outcome::unchanged();
    // Tested before confirmed is looked at, so an agreement given earlier does not get past a
    // scheduled group. The list only selects the wording.
    if (ElectiveGroupScheduled(conn, groupId))
        return core::Outcome::refused(QString::fromLatin1(list == GroupList::Subjects
                                                              ? kTextGroupSubjectsScheduled
                                                              : kTextGroupUnitsScheduled));
    if (confirmed || !ElectiveGroupInArrangement(conn, groupId)) return core::Outcome::unchanged();
    return core::Outcome::ask(QString::fromLatin1(kTextGroupMoveQuestion));
}

std::optional<QString> GroupLabelOf(const QString& text) {
    // Examples: " abc " becomes "$ABC" and "mathematics" becomes "$MATHEMATI". Trimming comes
    // first, so a field of blanks counts as empty.
    const QString label = text.trimmed().toUpper();
    if (label.isEmpty()) return std::nullopt;
    // A "$" typed first keeps the text as it is, but no longer than its column.
    if (label.startsWith('$')) return label.left(core::kGroupLabelSize);
    return ("$" + label).left(kLabelLength);
}

core::Outcome SaveElectiveGroup(db::Connection& conn, int arrangementId, const QVariant& groupId,
                                const ElectiveGroupInput& input) {
    // The label is brought to its stored form before the search for duplicates, because different
    // texts can end up equal: "mathematics" and "mathematical" both become "$MATHEMATI".
    const std::optional<QString> label = GroupLabelOf(input.label);
    if (!label)
        return core::Outcome::refused(QString::fromLatin1(kTextGroupLabelEmpty), kGroupLabelField);
    const bool adding = !groupId.isValid() || groupId.isNull();
    if (exists(conn,
               "SELECT 1 FROM PROGRAMI WHERE ID_IZBIRNEGA_NABORA IS NOT NULL "
               "AND ID_RAZ_PREDMETNIKA = ? AND OZNAKA = ? AND ID <> ?",
               {arrangementId, *label, idOrNone(groupId)}))
        return core::Outcome::refused(QString::fromLatin1(kTextGroupLabelUsed), kGroupLabelField);
    // Both counts are taken from the page's lists, which already include the moves not yet saved;
    // the database could only tell the state before them.
    if (input.subjectCount == 0)
        return core::Outcome::refused(QString::fromLatin1(kTextGroupNoSubject), kGroupSubjectsField);
    if (input.unitCount == 0)
        return core::Outcome::refused(QString::fromLatin1(kTextGroupNoUnit), kGroupUnitsField);
    GroupSave save(conn, arrangementId, input, *label);
    return adding ? save.create() : save.save(groupId);
}

core::Outcome DeleteElectiveGroup(db::Connection& conn, const QVariant& groupId,
                                  const QString& label, bool confirmed) {
    if (!groupId.isValid() || groupId.isNull()) return core::Outcome::unchanged();
    // Arrangement rows are found through the group's unit group here, not through
    // RAZPORED.ID_PROGRAMA. Both queries below start from this text and close with ofGroup, so the
    // joins to the timetable can be put in between.
    const QString unitGroupRows =
        "SELECT 1 FROM SKUPINE_ODDELKOV INNER JOIN RAZPORED "
        "ON SKUPINE_ODDELKOV.ID = RAZPORED.ID_SKUPINE_ODDELKOV ";
    const QString ofGroup = "WHERE SKUPINE_ODDELKOV.ID_IZBIRNEGA_PROGRAMA = ?";
    if (exists(conn,
               unitGroupRows + "INNER JOIN TERMINI ON RAZPORED.ID = TERMINI.ID_RAZPOREDA "
                               "INNER JOIN VELJAVNOST_URNIKA "
                               "ON TERMINI.ID_URNIKA = VELJAVNOST_URNIKA.ID_URNIKA " +
                   ofGroup,
               {groupId}))
        return core::Outcome::refused(
            QStringLiteral("Election group cannot be deleted because it is already scheduled."));
    // The refusal above is tested on the confirmed call too, so a group scheduled while the
    // question was open is still kept. Whether the group is arranged matters only for the second
    // line of the question and is looked up only here.
    if (!confirmed) {
        const bool arranged = exists(conn, unitGroupRows + ofGroup, {groupId});
        return core::Outcome::ask(
            QStringLiteral("Confirm deletion of elective group #."),
            arranged ? QStringLiteral("The groups will be deleted from all arrengemen and timetables!")
                     : QString(),
            label);
    }
    db::Transaction tx(conn);
    conn.execute("DELETE FROM PROGRAMI WHERE ID = ?", {groupId});
    tx.commit();
    return core::Outcome::saved();
}

}  // namespace dd::students
