/*
 * Turns the result of an assignment run into database rows, and counts, deletes or replaces the
 * groups stored that way. A write goes group by group: the members' periods are cut into cycles, a
 * free label is found, and the program is inserted first because the rows after it carry its id.
 * The ids collected for a group are kept until all groups are stored; only then are the student
 * rows written, as they refer to those ids. The public entry points that change data open a
 * transaction, while the insert helpers leave that to their caller.
 */
#include "students/ElectiveGroupWriter.h"

#include <algorithm>
#include <vector>

#include "core/NextId.h"
#include "platform/db/Connection.h"
#include "students/ElectiveAssignment.h"

namespace dd::students {

namespace {

const QString kElectiveName = "Elective";
constexpr int kBlockLength = 1;
constexpr int kMediumDifficulty = 2;
// ID_IZBIRNEGA_NABORA of a program the assignment wrote.
constexpr int kElectiveProgramMark = -1;

// Matches every non-null mark, not just -1. The count and the delete share this text, so both see
// the same programs; the single placeholder takes the arrangement id.
const char* const kElectiveProgramsWhere =
    "PROGRAMI.ID_IZBIRNEGA_NABORA IS NOT NULL AND PROGRAMI.ID_RAZ_PREDMETNIKA = ?";

// The cycles of a group of the run: each member brings its subject's periods.
std::vector<ElectiveCycle> CyclesOf(const ElectiveAssignment& run, const ElectiveGroup& group) {
    std::vector<int> periods;
    // A member without a subject is kept as 0 periods instead of being left out, so that positions
    // in the cycle's Runs stay equal to positions in group.Members.
    for (const ElectiveMember& m : group.Members)
        periods.push_back(m.SubjectIndex == kNoIndex ? 0 : run.Subjects()[m.SubjectIndex].Periods);
    return ElectiveCycles(periods);
}

// The ids one written group leaves for its students' rows.
struct WrittenGroup {
    // Stays 0 when the group was not written; writeStudents uses that to pass over its students.
    int ProgramId = 0;
    int UnitGroupId = 0;
    int TurnId = 0;
    std::vector<std::vector<qint64>> MemberRows;  // [member][cycle], 0 where it does not run
};

// Holds the connection and the run by reference, so both must outlive it. It is meant for one
// Write, since the summary keeps adding up.
class Writer {
  public:
    Writer(db::Connection& conn, int arrangementId, const ElectiveAssignment& run)
        : conn_(conn), arrangement_(arrangementId), run_(run) {}

    ElectiveWriteSummary Write() {
        const std::vector<ElectiveGroup>& groups = run_.Groups();
        // One entry for each group of the run, including those that will not be written, so a
        // choice's GroupIndex can index this list directly.
        written_.assign(groups.size(), {});
        // Shared by all groups: each label search starts after the number last used instead of
        // testing the earlier ones again.
        int counter = 1;
        for (std::size_t g = 0; g < groups.size(); ++g) writeGroup(g, counter);
        writeStudents();
        return summary_;
    }

  private:
    void writeGroup(std::size_t g, int& counter) {
        const ElectiveGroup& group = run_.Groups()[g];
        const std::vector<ElectiveCycle> cycles = CyclesOf(run_, group);
        // No member has periods. Leaving before the label search means the group uses up no number
        // and its ProgramId stays 0.
        if (cycles.empty()) return;
        const QString label = FindFreeGroupLabel(conn_, arrangement_, counter);
        WrittenGroup& out = written_[g];
        out.TurnId = group.TurnId;
        out.MemberRows.assign(group.Members.size(), std::vector<qint64>(cycles.size(), 0));
        out.ProgramId = InsertElectiveProgram(conn_, arrangement_, label);
        for (std::size_t c = 0; c < cycles.size(); ++c) {
            const int subjectGroup = writeCycle(group, cycles[c], c, label, out);
            // All cycles of a group share one unit group, so it is written only once, with the
            // first cycle.
            if (c == 0) {
                out.UnitGroupId = InsertElectiveUnitGroup(conn_, arrangement_, out.ProgramId,
                                                          label, group.UnitIds);
                summary_.UnitRows += static_cast<int>(group.UnitIds.size());
            }
            InsertProgramLine(conn_, out.ProgramId, subjectGroup,
                              {group.TurnId, cycles[c].Periods, kBlockLength, kMediumDifficulty});
        }
        ++summary_.Groups;
        summary_.Cycles += static_cast<int>(cycles.size());
        summary_.Labels << label;
    }

    // The cycle's subject group and its member rows; the subject group's id.
    int writeCycle(const ElectiveGroup& group, const ElectiveCycle& cycle, std::size_t c,
                   const QString& label, WrittenGroup& out) {
        const int subjectGroup =
            InsertCycleSubjectGroup(conn_, arrangement_, out.ProgramId, label);
        for (std::size_t m = 0; m < group.Members.size(); ++m) {
            // This also keeps members without a subject away from the index below: their 0 periods
            // mean that Runs is false in every cycle.
            if (!cycle.Runs[m]) continue;
            const ElectiveSubject& s = run_.Subjects()[group.Members[m].SubjectIndex];
            // The first cycle takes in every member with periods, so a member running later
            // already has its row id at position 0. With periods 1 and 3, the second member's row
            // in cycle 2 points to its row in cycle 1.
            const QVariant parent = c == 0 ? QVariant() : QVariant(out.MemberRows[m][0]);
            out.MemberRows[m][c] =
                InsertGroupMember(conn_, subjectGroup, s.SubjectId, s.ElectiveSubjectId, parent);
            ++summary_.MemberRows;
        }
        return subjectGroup;
    }

    // One row for every cycle of the member each student attends.
    void writeStudents() {
        // With members of 1 and 3 periods there are two cycles, of 1 and 2 periods. A student of
        // the first member gets one row, a student of the second gets two.
        for (const ElectiveStudent& st : run_.Students()) {
            for (const StudentChoice& choice : st.Choices) {
                // The choice was not assigned to a group, so there is nothing to store for it.
                if (choice.GroupIndex == kNoIndex) continue;
                const WrittenGroup& group = written_[choice.GroupIndex];
                if (group.ProgramId == 0) continue;
                for (qint64 row : group.MemberRows[choice.MemberIndex]) {
                    // 0 marks a cycle in which this member does not run.
                    if (row == 0) continue;
                    conn_.execute(
                        "INSERT INTO KSV_UCENCI_PREDMETA (ID_SKUPINE_ODDELKOV, ID_PREDMETNIKA, "
                        "ID_PROGRAMA, ID_PREDMETI_V_SKUPINI, ID_TURNUSA, ID_UCENCA) "
                        "VALUES (?, ?, ?, ?, ?, ?)",
                        {group.UnitGroupId, arrangement_, group.ProgramId, row, group.TurnId,
                         st.StudentId});
                    ++summary_.StudentRows;
                }
            }
        }
    }

    db::Connection& conn_;
    int arrangement_;
    const ElectiveAssignment& run_;
    std::vector<WrittenGroup> written_;
    ElectiveWriteSummary summary_;
};

}  // namespace

// Periods 2, 0 and 5 give a cycle of 2 with the first and third member, leaving 0, 0 and 3, then a
// cycle of 3 with the third alone. The cycle periods add up to the largest input, here 5. Each
// pass uses up at least one member, so the loop ends after at most as many cycles as there are
// members.
std::vector<ElectiveCycle> ElectiveCycles(const std::vector<int>& periods) {
    std::vector<int> remaining;
    for (int p : periods) remaining.push_back(std::max(p, 0));
    std::vector<ElectiveCycle> cycles;
    for (;;) {
        // 0 means that no positive remainder has been seen yet; if it is still 0 after the scan,
        // all members are used up. An empty input ends here on the first pass.
        int b = 0;
        for (int left : remaining) {
            if (left > 0 && (b == 0 || left < b)) b = left;
        }
        if (b == 0) return cycles;
        ElectiveCycle cycle{b, std::vector<bool>(remaining.size(), false)};
        for (std::size_t m = 0; m < remaining.size(); ++m) {
            if (remaining[m] <= 0) continue;
            cycle.Runs[m] = true;
            // Cannot go below 0, because b is the smallest of the positive remainders.
            remaining[m] -= b;
        }
        cycles.push_back(cycle);
    }
}

int InsertElectiveProgram(db::Connection& conn, int arrangementId, const QString& label) {
    conn.execute(
        "INSERT INTO PROGRAMI (OZNAKA, IME, ID_RAZ_PREDMETNIKA, ID_IZBIRNEGA_NABORA) "
        "VALUES (?, ?, ?, ?)",
        {label, label, arrangementId, kElectiveProgramMark});
    // Must be read directly after the insert, before another statement on this connection adds a
    // row.
    return static_cast<int>(conn.lastInsertRowId());
}

int InsertCycleSubjectGroup(db::Connection& conn, int arrangementId, int programId,
                            const QString& label) {
    // The id is chosen before the insert and stored explicitly, so it can be returned without
    // asking the connection for the last row.
    const int id = core::NextId("SKUPINE_PREDMETOV", &conn);
    conn.execute(
        "INSERT INTO SKUPINE_PREDMETOV (ID, OZNAKA, IME, ID_RAZ_PREDMETNIKA, "
        "ID_IZBIRNEGA_PROGRAMA) VALUES (?, ?, ?, ?, ?)",
        {id, label, kElectiveName, arrangementId, programId});
    return id;
}

qint64 InsertGroupMember(db::Connection& conn, int subjectGroupId, const QVariant& subjectId,
                         const QVariant& electiveSubjectId, const QVariant& parent) {
    conn.execute(
        "INSERT INTO PREDMETI_V_SKUPINI (ID_SKUPINE, ID_PREDMETA, ID_IZBIRNEGA_PREDMETA, "
        "ID_NADREJENEGA_PREDMETA_V_SKUPINI) VALUES (?, ?, ?, ?)",
        {subjectGroupId, subjectId, electiveSubjectId, parent});
    return conn.lastInsertRowId();
}

// The group row comes first because the unit rows and the pairing with the program both refer to
// its id. An empty unit list still leaves a group and its pairing.
int InsertElectiveUnitGroup(db::Connection& conn, int arrangementId, int programId,
                            const QString& label, const std::vector<int>& unitIds) {
    const int id = core::NextId("SKUPINE_ODDELKOV", &conn);
    conn.execute(
        "INSERT INTO SKUPINE_ODDELKOV (ID, OZNAKA, IME, ID_RAZ_PREDMETNIKA, "
        "ID_IZBIRNEGA_PROGRAMA) VALUES (?, ?, ?, ?, ?)",
        {id, label, kElectiveName, arrangementId, programId});
    for (int unit : unitIds)
        conn.execute("INSERT INTO ODDELKI_V_SKUPINI (ID_SKUPINE, ID_ODDELKA) VALUES (?, ?)",
                     {id, unit});
    conn.execute(
        "INSERT INTO PROGRAM_SKUPINE (ID_PROGRAMA, ID_PREDMETNIKA, ID_SKUPINE_ODDELKOV) "
        "VALUES (?, ?, ?)",
        {programId, arrangementId, id});
    return id;
}

void InsertProgramLine(db::Connection& conn, int programId, int subjectGroupId,
                       const ElectiveLine& line) {
    conn.execute(
        "INSERT INTO PREDMETI_V_PROGRAMU (ID_PROGRAMA, ID_SKUPINE_PREDMETOV, ID_TURNUSA, "
        "STEVILO_UR, DOLZINA_TERMINA, ZAHTEVNOST) VALUES (?, ?, ?, ?, ?, ?)",
        {programId, subjectGroupId, line.turnId, line.periods, line.length, line.difficulty});
}

// If counter is 7 and "$0007" is taken, "$0008" is returned and counter becomes 9. A counter below
// 1 starts at 1. The label is only looked up, not reserved, so the caller has to store it before
// searching again from the same number.
QString FindFreeGroupLabel(db::Connection& conn, int arrangementId, int& counter) {
    for (int number = std::max(counter, 1);; ++number) {
        const QString label = "$" + QString("%1").arg(number, 4, 10, QChar('0'));
        const bool taken =
            conn.scalar(
                    "SELECT EXISTS (SELECT 1 FROM PROGRAMI WHERE ID_RAZ_PREDMETNIKA = ?1 "
                    "AND OZNAKA = ?2) "
                    "OR EXISTS (SELECT 1 FROM SKUPINE_PREDMETOV WHERE ID_RAZ_PREDMETNIKA = ?1 "
                    "AND OZNAKA = ?2) "
                    "OR EXISTS (SELECT 1 FROM SKUPINE_ODDELKOV WHERE ID_RAZ_PREDMETNIKA = ?1 "
                    "AND OZNAKA = ?2)",
                    {arrangementId, label})
                .toInt() != 0;
        if (taken) continue;
        counter = number + 1;
        return label;
    }
}

ElectiveWriteSummary WriteElectiveGroups(db::Connection& conn, int arrangementId,
                                         const ElectiveAssignment& run) {
    // If a statement throws, commit is not reached and no part of the groups remains.
    db::Transaction tx(conn);
    ElectiveWriteSummary summary = Writer(conn, arrangementId, run).Write();
    tx.commit();
    return summary;
}

ElectiveGroupUse ElectiveGroupsInUse(db::Connection& conn, int arrangementId) {
    ElectiveGroupUse use;
    use.Groups = conn.scalar(QString("SELECT COUNT(*) FROM PROGRAMI WHERE ") +
                                 kElectiveProgramsWhere,
                             {arrangementId})
                     .toInt();
    // Without elective programs both other counts stay 0 and their joins are not run.
    if (use.Groups == 0) return use;
    const QString rowsWhere =
        " WHERE PROGRAMI.ID_IZBIRNEGA_NABORA IS NOT NULL AND RAZPORED.ID_PREDMETNIKA = ?";
    const QString rows = "FROM PROGRAMI INNER JOIN RAZPORED ON PROGRAMI.ID = RAZPORED.ID_PROGRAMA ";
    // Counts joined rows: a lesson whose timetable has no row in VELJAVNOST_URNIKA drops out, and
    // one with several such rows counts once for each.
    use.Scheduled = conn.scalar("SELECT COUNT(PROGRAMI.ID) " + rows +
                                    "INNER JOIN TERMINI ON RAZPORED.ID = TERMINI.ID_RAZPOREDA "
                                    "INNER JOIN VELJAVNOST_URNIKA "
                                    "ON TERMINI.ID_URNIKA = VELJAVNOST_URNIKA.ID_URNIKA" +
                                    rowsWhere,
                                {arrangementId})
                        .toInt();
    // The same rows without the timetable joins, so arrangement rows that have no lesson yet are
    // counted too.
    use.Arranged =
        conn.scalar("SELECT COUNT(PROGRAMI.ID) " + rows + rowsWhere, {arrangementId}).toInt();
    return use;
}

int DeleteElectiveGroups(db::Connection& conn, int arrangementId) {
    db::Transaction tx(conn);
    const int deleted =
        conn.execute(QString("DELETE FROM PROGRAMI WHERE ") + kElectiveProgramsWhere,
                     {arrangementId});
    tx.commit();
    return deleted;
}

ElectiveWriteSummary ReplaceElectiveGroups(db::Connection& conn, int arrangementId,
                                           const ElectiveAssignment& run) {
    // Spans both steps below, whose own transactions nest inside it: if writing fails, the deleted
    // groups come back as well.
    db::Transaction tx(conn);
    // Has to come before the write: it frees the labels of the old groups, so the new ones can
    // take the low numbers again.
    DeleteElectiveGroups(conn, arrangementId);
    ElectiveWriteSummary summary = WriteElectiveGroups(conn, arrangementId, run);
    tx.commit();
    return summary;
}

}  // namespace dd::students
