// The elective-groups page below its window: the subject entries, the label rules, the cycles
// of a new group, the edit that keeps a group in the arrangement or rebuilds it with its
// students, the move guard, the deletion and the one transaction of a save.

#include <gtest/gtest.h>

#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "students/ElectiveGroups.h"
#include "students/ElectiveSeed.h"

using dd::core::Outcome;
using dd::db::selectRows;
using dd::students::ElectiveGroupInput;
using dd::test::ElectiveSeed;
namespace st = dd::students;

namespace {

// Each test gets a new fixture object, so the tables start from this seed alone and counts over a
// whole table are exact. Tests build an ElectiveGroupInput, store it through save or create, then
// read the rows back through lines, members and rowsOf.
class ElectiveGroupsTest : public ::testing::Test {
  protected:
    // A set of turn I with prefix A, two units offered it.
    ElectiveGroupsTest() {
        u1 = p.unit("1A");
        u2 = p.unit("1B");
        // Inserted directly because the seed's electiveSet writes no PREDPONA, and the subject
        // entries are expected to show it as "A-".
        set = int(p.insert("IZBIRNI_NABORI", {{"IME", "Set"},
                                              {"PREDPONA", "A"},
                                              {"ID_TURNUSA", 1},
                                              {"ID_RAZ_PREDMETNIKA", p.arrangementId}}));
        for (int u : {u1, u2})
            p.insert("IZBIRNI_NABORI_ODDELKI", {{"ID_IZBIRNEGA_NABORA", set}, {"ID_ODDELKA", u}});
    }

    // Returns the id of the IZBIRNI_PREDMETI row, not of the subject itself. The input lists,
    // attend and the E column of members all work with this id.
    int subject(const QString& label, int periods) {
        return p.electiveSubject(set, label, 10, 1, periods);
    }
    // The counts stand for what the group holds after the save, not for what is added. Taking them
    // from the lists fits a new group only; an edit must overwrite them, or an empty list leaves a
    // zero that gets the save refused.
    ElectiveGroupInput input(const QString& label, std::vector<int> subjects,
                             std::vector<int> units) {
        ElectiveGroupInput in;
        in.label = label;
        in.difficulty = "2";
        in.length = "1";
        in.turnId = 1;
        // Both sizes are read before the vectors are moved from below.
        in.subjectCount = int(subjects.size());
        in.unitCount = int(units.size());
        in.addedSubjects = std::move(subjects);
        in.addedUnits = std::move(units);
        return in;
    }
    // A null group id asks for a new group, any other id edits that group. Arrangement 0 stands
    // for the seed's own arrangement.
    Outcome save(const QVariant& group, const ElectiveGroupInput& in, int arrangement = 0) {
        return st::SaveElectiveGroup(p.db(), arrangement ? arrangement : p.arrangementId, group, in);
    }
    // Uses EXPECT because the fatal ASSERT macros need a function returning void. After a refused
    // save the test therefore runs on with whatever id came back.
    int create(const ElectiveGroupInput& in) {
        const Outcome saved = save(QVariant(), in);
        EXPECT_TRUE(saved.stored()) << saved.text.toStdString();
        return saved.id.toInt();
    }
    // The program lines of the group: (periods, length, difficulty, turn) by subject group.
    QList<QVariantMap> lines(int group) {
        // Ordering by subject group id puts the cycle created first at index 0, and the tests rely
        // on that when they read l[0] and l[1].
        return selectRows(p.db(),
                          "SELECT STEVILO_UR, DOLZINA_TERMINA, ZAHTEVNOST, ID_TURNUSA, "
                          "ID_SKUPINE_PREDMETOV FROM PREDMETI_V_PROGRAMU WHERE ID_PROGRAMA = ? "
                          "ORDER BY ID_SKUPINE_PREDMETOV",
                          {group});
    }
    // The members of the group: subject group, elective subject, parent, by id.
    QList<QVariantMap> members(int group) {
        // Ids are part of the result, so comparing two results also shows whether rows were kept
        // or deleted and inserted again. PARENT is null on a first-cycle member and holds that
        // member's id on its later-cycle rows.
        return selectRows(p.db(),
                          "SELECT M.ID, M.ID_SKUPINE, M.ID_IZBIRNEGA_PREDMETA AS E, "
                          "M.ID_NADREJENEGA_PREDMETA_V_SKUPINI AS PARENT FROM PREDMETI_V_SKUPINI M "
                          "INNER JOIN SKUPINE_PREDMETOV S ON M.ID_SKUPINE = S.ID "
                          "WHERE S.ID_IZBIRNEGA_PROGRAMA = ? ORDER BY M.ID",
                          {group});
    }
    int unitGroupOf(int group) {
        return p.db()
            .scalar("SELECT ID FROM SKUPINE_ODDELKOV WHERE ID_IZBIRNEGA_PROGRAMA = ?", {group})
            .toInt();
    }
    // A student of the unit attending the first-cycle member of the elective subject, with a
    // row on each of its later-cycle members as well.
    int attend(int group, int unit, int electiveSubject) {
        // The seed's student returns an enrolment, while KSV_UCENCI_PREDMETA refers to the
        // student, hence the lookup through studentOf.
        const int student = p.studentOf(p.student(unit, QString("P%1").arg(nextStudent_++)));
        // One row is written per member of the subject: with ART at 3 periods and BIO at 2, an ART
        // student gets two rows and a BIO student one. A subject outside the group gives no rows,
        // yet the student is still returned.
        for (const QVariantMap& m : members(group)) {
            if (m["E"].toInt() != electiveSubject) continue;
            p.insert("KSV_UCENCI_PREDMETA", {{"ID_UCENCA", student},
                                             {"ID_SKUPINE_ODDELKOV", unitGroupOf(group)},
                                             {"ID_PREDMETNIKA", p.arrangementId},
                                             {"ID_PROGRAMA", group},
                                             {"ID_PREDMETI_V_SKUPINI", m["ID"]},
                                             {"ID_TURNUSA", 1}});
        }
        return student;
    }
    int rowsOf(int student) { return p.count("KSV_UCENCI_PREDMETA", "ID_UCENCA = ?", {student}); }
    // An arrangement row of the group, with a lesson in a scheduled timetable when asked.
    void arrange(int group, bool scheduled = false) {
        // Every call adds another RAZPORED row, even for a group that already has one. The lesson
        // refers to this row, which is how a group comes to appear in a timetable.
        const int row = int(p.insert("RAZPORED", {{"ID_PREDMETNIKA", p.arrangementId},
                                                  {"ID_PROGRAMA", group},
                                                  {"ID_SKUPINE_ODDELKOV", unitGroupOf(group)},
                                                  {"ID_TURNUSA", 1}}));
        if (scheduled) p.lesson(p.timetable(p.arrangementId, "T", true), row);
    }

    ElectiveSeed p;
    int u1 = 0, u2 = 0, set = 0;
    // Numbers the "P" labels of attend. The seed counts its own "S" labels separately, so the two
    // series cannot collide.
    int nextStudent_ = 0;
};

TEST_F(ElectiveGroupsTest, SubjectEntriesShowPrefixPeriodsAndChoices) {
    // The gap after the name narrows by two spaces per extra character: "A-MAT" has 5 characters
    // and gets 8 spaces, "BIOLOGY" has 7 and gets 4. The gap after the periods stays at 7 for one
    // digit or two.
    EXPECT_EQ(st::GroupSubjectEntry("A", "MAT", 2, 12, 3),
              "A-MAT" + QString(8, ' ') + "2" + QString(7, ' ') + "12/3");
    // A null prefix drops the dash along with the prefix.
    EXPECT_EQ(st::GroupSubjectEntry(QVariant(), "BIOLOGY", 10, 1, 0),
              "BIOLOGY" + QString(4, ' ') + "10" + QString(7, ' ') + "1/0");

    // Counted from the choices; a subject nobody chose is offered nowhere.
    const int mat = subject("MAT", 2);
    subject("ART", 1);
    // Two choices of type "I" and one of type "R" must come out as "2/1", so the two types are
    // counted apart.
    p.students(u1, 2, mat, "I");
    p.students(u1, 1, mat, "R");
    dd::db::Recordset rs;
    st::OpenAvailableSubjects(p.db(), rs, p.arrangementId, 1);
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.value("ID").toInt(), mat);
    EXPECT_EQ(rs.value("Vnos").toString(), st::GroupSubjectEntry("A", "MAT", 2, 2, 1));
    st::OpenAvailableSubjects(p.db(), rs, p.arrangementId, 0);
    EXPECT_EQ(rs.recordCount(), 0);  // no set of turn 0
}

TEST_F(ElectiveGroupsTest, LabelsAreStoredWithTheDollarAndUniqueAmongTheArrangementsGroups) {
    struct Case {
        QString typed;
        std::optional<QString> stored;
    };
    // A label typed with "$" first keeps its text, cut to the column of 15.
    const QString letters40 = QString("ABCDEFGHIJ").repeated(4);
    // Text without a dollar is upper-cased and cut to 9 characters behind the added "$", 10 in
    // all. Text that has one keeps up to 14 behind it, 15 in all. Spaces are trimmed before the
    // dollar is looked for, as the last case shows, and blank text gives no label.
    for (const Case& c : {Case{"a1", "$A1"}, Case{"  ", std::nullopt},
                          Case{"ABCDEFGHIJK", "$ABCDEFGHI"}, Case{"$ABCDEFGHIJK", "$ABCDEFGHIJK"},
                          Case{"$" + letters40.toLower(), "$" + letters40.left(14)},
                          Case{" $ABCDEFGHIJKLMN ", "$ABCDEFGHIJKLMN"}})
        EXPECT_EQ(st::GroupLabelOf(c.typed), c.stored) << c.typed.toStdString();

    const int art = subject("ART", 1);
    const int g1 = create(input("g1", {art}, {u1}));
    EXPECT_EQ(p.db().scalar("SELECT OZNAKA FROM PROGRAMI WHERE ID = ?", {g1}), "$G1");
    const int long1 = create(input("$" + letters40, {art}, {u1}));
    // The label is stored on the program, its subject group and its unit group, and all three must
    // carry the same cut text.
    for (const char* sql : {"SELECT OZNAKA FROM PROGRAMI WHERE ID = ?",
                            "SELECT OZNAKA FROM SKUPINE_PREDMETOV WHERE ID_IZBIRNEGA_PROGRAMA = ?",
                            "SELECT OZNAKA FROM SKUPINE_ODDELKOV WHERE ID_IZBIRNEGA_PROGRAMA = ?"})
        EXPECT_EQ(p.db().scalar(sql, {long1}), "$" + letters40.left(14)) << sql;

    EXPECT_EQ(save(QVariant(), input("", {art}, {u1})).text, "Label should not be empty.");
    // "$G1" clashes with the group typed as "g1" because the stored forms are compared, not the
    // typed ones.
    const Outcome used = save(QVariant(), input("$G1", {art}, {u1}));
    EXPECT_EQ(used.text, "This label is already used.");
    EXPECT_EQ(used.field, st::kGroupLabelField);
    // Its own label on an edit, another arrangement, a program that is no elective group.
    EXPECT_TRUE(save(g1, input("$G1", {}, {})).kind == Outcome::Kind::Refused);  // lists empty
    ElectiveGroupInput own = input("$G1", {}, {});
    // Nothing is added or removed here, so the counts alone tell the save that the group is not
    // empty.
    own.subjectCount = own.unitCount = 1;
    EXPECT_TRUE(save(g1, own).stored());
    EXPECT_TRUE(save(QVariant(), input("G1", {art}, {u1}), p.arrangement("2027")).stored());
    p.insert("PROGRAMI", {{"OZNAKA", "$P"}, {"ID_RAZ_PREDMETNIKA", p.arrangementId}});
    EXPECT_TRUE(save(QVariant(), input("P", {art}, {u1})).stored());
}

TEST_F(ElectiveGroupsTest, ANewGroupNeedsSubjectsUnitsAndPeriods) {
    // Zero periods let the third case pass the subject and unit checks and fail on the periods.
    // The second case uses the same subject, which shows that missing units are reported before
    // missing periods.
    const int art = subject("ART", 0);
    struct Case {
        ElectiveGroupInput in;
        QString text;
        int field;
    };
    for (const Case& c : {Case{input("G", {}, {u1}), "At least one subject must be in a group.",
                               st::kGroupSubjectsField},
                          Case{input("G", {art}, {}), "At least one unit must be in a group.",
                               st::kGroupUnitsField},
                          Case{input("G", {art}, {u1}), st::kTextGroupNoPeriods,
                               st::kGroupSubjectsField}}) {
        const Outcome refused = save(QVariant(), c.in);
        EXPECT_EQ(refused.kind, Outcome::Kind::Refused);
        EXPECT_EQ(refused.text, c.text);
        EXPECT_EQ(refused.field, c.field);
    }
    EXPECT_EQ(p.count("PROGRAMI"), 0);
    // Filtered by name because the seed gives each subject a subject group of its own in this
    // table.
    EXPECT_EQ(p.count("SKUPINE_PREDMETOV", "IME = 'Elective'"), 0);
}

TEST_F(ElectiveGroupsTest, ANewGroupGetsACycleForEveryDistinctPeriodCount) {
    // Distinct counts 2 and 3 give two cycles: the first has 2 periods and holds all three
    // subjects, the second has the remaining 3 - 2 = 1 and holds only ART.
    const int first = subject("ART", 3), second = subject("BIO", 2), third = subject("CHE", 2);
    ElectiveGroupInput in = input("G", {first, second, third}, {u1, u2});
    in.length = "3";
    in.difficulty = "";
    const int group = create(in);

    const auto l = lines(group);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0]["STEVILO_UR"], 2);
    EXPECT_EQ(l[0]["DOLZINA_TERMINA"], 2);  // 3 lowered to the cycle's periods
    EXPECT_EQ(l[1]["STEVILO_UR"], 1);
    EXPECT_EQ(l[1]["DOLZINA_TERMINA"], 1);
    for (const QVariantMap& line : l) {
        EXPECT_EQ(line["ZAHTEVNOST"], 2);  // an empty difficulty
        EXPECT_EQ(line["ID_TURNUSA"], 1);
    }
    const auto m = members(group);
    ASSERT_EQ(m.size(), 4);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(m[i]["PARENT"].isNull());
    EXPECT_EQ(m[3]["E"], first);
    // ART was added first, so its first-cycle member is m[0], and the second-cycle row must point
    // back to it.
    EXPECT_EQ(m[3]["PARENT"], m[0]["ID"]);
    EXPECT_EQ(p.count("ODDELKI_V_SKUPINI", "ID_SKUPINE = ?", {unitGroupOf(group)}), 2);
    EXPECT_EQ(p.count("PROGRAM_SKUPINE", "ID_PROGRAMA = ?", {group}), 1);
    EXPECT_EQ(p.count("KSV_UCENCI_PREDMETA"), 0);

    // A typed 0 gives 1.
    in.label = "H";
    in.length = "0";
    for (const QVariantMap& line : lines(create(in))) EXPECT_EQ(line["DOLZINA_TERMINA"], 1);
}

TEST_F(ElectiveGroupsTest, AnEditOfAnArrangedGroupWithoutAgreementChangesOnlyItsSettings) {
    const int art = subject("ART", 3), bio = subject("BIO", 2);
    const int group = create(input("G", {art, bio}, {u1}));
    const int student = attend(group, u1, art);
    arrange(group);
    const auto before = members(group);

    ElectiveGroupInput in = input("NEW", {}, {});
    // With empty lists the helper leaves both counts at zero. The group still has two subjects,
    // but one is enough to pass the check for an empty group.
    in.subjectCount = in.unitCount = 1;
    in.length = "2";
    in.difficulty = "3";
    ASSERT_TRUE(save(group, in).stored());
    // One subject group per cycle, and both must take the new label.
    EXPECT_EQ(p.count("SKUPINE_PREDMETOV", "OZNAKA = '$NEW' AND ID_IZBIRNEGA_PROGRAMA = ?", {group}),
              2);
    EXPECT_EQ(p.count("SKUPINE_ODDELKOV", "OZNAKA = '$NEW'"), 1);
    const auto l = lines(group);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0]["DOLZINA_TERMINA"], 2);
    EXPECT_EQ(l[1]["DOLZINA_TERMINA"], 1);  // its own periods
    EXPECT_EQ(l[1]["ZAHTEVNOST"], 3);
    // Equal ids prove that the members were left in place, which is what keeps the students' rows
    // attached to them.
    EXPECT_EQ(members(group), before);
    EXPECT_EQ(rowsOf(student), 2);
    EXPECT_EQ(p.count("RAZPORED"), 1);
}

TEST_F(ElectiveGroupsTest, ARebuildDropsArrangementRowsAndCopiesStudentsToTheNewCycles) {
    const int art = subject("ART", 3), bio = subject("BIO", 2), che = subject("CHE", 1);
    const int group = create(input("G", {art, bio}, {u1, u2}));
    const int artStudent = attend(group, u1, art);
    const int bioStudent = attend(group, u2, bio);
    const int leaving = attend(group, u2, art);
    arrange(group);
    ASSERT_EQ(rowsOf(artStudent), 2);

    // BIO out, CHE in, 1B out: cycles of 1 (ART, CHE) and 2 (ART).
    ElectiveGroupInput in = input("G", {che}, {});
    // The distinct counts change from 2 and 3 to 1 and 3, so the cycles turn from 2 and 1 periods
    // into 1 and 2 and cannot simply be kept.
    in.removedSubjects = {bio};
    in.removedUnits = {u2};
    in.subjectCount = 2;
    in.unitCount = 1;
    // The group has an arrangement row, so the rebuild needs this agreement; the previous test
    // shows the same kind of group saved without it.
    in.changeConfirmed = true;
    ASSERT_TRUE(save(group, in).stored());

    EXPECT_EQ(p.count("RAZPORED"), 0);
    const auto l = lines(group);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0]["STEVILO_UR"], 1);
    EXPECT_EQ(l[1]["STEVILO_UR"], 2);
    const auto m = members(group);
    ASSERT_EQ(m.size(), 3);
    EXPECT_EQ(m[2]["E"], art);
    EXPECT_FALSE(m[2]["PARENT"].isNull());
    EXPECT_EQ(rowsOf(artStudent), 2);  // the first cycle's row and a copy on the new member
    EXPECT_EQ(p.count("KSV_UCENCI_PREDMETA", "ID_UCENCA = ? AND ID_PREDMETI_V_SKUPINI = ?",
                      {artStudent, m[2]["ID"]}),
              1);
    EXPECT_EQ(rowsOf(bioStudent), 0);  // the subject left
    EXPECT_EQ(rowsOf(leaving), 0);     // the unit left
}

TEST_F(ElectiveGroupsTest, RemovingAUnitKeepsTheStudentsOfTheRemainingUnits) {
    const int art = subject("ART", 1);
    const int group = create(input("G", {art}, {u1, u2}));
    const int staying = attend(group, u1, art);
    const int leaving = attend(group, u2, art);
    // A student enrolled in both units stays.
    const int both = attend(group, u2, art);
    // The rows from attend name the unit group, not a unit, so what counts is whether the student
    // is enrolled in any unit that remains.
    p.insert("KSV_UCENCI_ODDELKA", {{"ID_UCENCA", both}, {"ID_ODDELKA", u1},
                                    {"ID_PREDMETNIKA", p.arrangementId}});
    ElectiveGroupInput in = input("G", {}, {});
    in.removedUnits = {u2};
    in.subjectCount = in.unitCount = 1;
    ASSERT_TRUE(save(group, in).stored());
    EXPECT_EQ(rowsOf(staying), 1);
    EXPECT_EQ(rowsOf(leaving), 0);
    EXPECT_EQ(rowsOf(both), 1);
}

TEST_F(ElectiveGroupsTest, AGroupWithoutSubjectGroupsGetsAFirstCycleWithItsProgramLine) {
    const int art = subject("ART", 2);
    const int group = create(input("G", {art}, {u1}));
    // The program lines go together with the subject groups, as the next check confirms, leaving a
    // group that has units but no cycle.
    p.db().execute("DELETE FROM SKUPINE_PREDMETOV WHERE ID_IZBIRNEGA_PROGRAMA = ?", {group});
    ASSERT_EQ(lines(group).size(), 0);
    ElectiveGroupInput in = input("G", {art}, {});
    in.unitCount = 1;
    ASSERT_TRUE(save(group, in).stored());
    const auto l = lines(group);
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0]["STEVILO_UR"], 2);
    EXPECT_EQ(members(group).size(), 1);
}

TEST_F(ElectiveGroupsTest, AFailingStatementRollsTheWholeSaveBack) {
    const int art = subject("ART", 3), bio = subject("BIO", 1);
    const int group = create(input("G", {art}, {u1}));
    // ART at 3 and BIO at 1 need cycles of 1 and 2 periods. The trigger lets the line with 1
    // through and aborts on the line with 2, so the save fails partway. The existing group has a
    // single line of 3 periods.
    p.db().execute("CREATE TRIGGER refuse BEFORE INSERT ON PREDMETI_V_PROGRAMU "
                   "WHEN NEW.STEVILO_UR = 2 BEGIN SELECT RAISE(ABORT, 'refused'); END");
    ElectiveGroupInput in = input("RENAMED", {bio}, {});
    in.unitCount = 1;
    in.subjectCount = 2;
    EXPECT_THROW(save(group, in), dd::db::DbError);
    // The old label and the single member show that the edit left nothing behind. The new group
    // below is held to the same rule by the count of programs.
    EXPECT_EQ(p.db().scalar("SELECT OZNAKA FROM PROGRAMI WHERE ID = ?", {group}), "$G");
    EXPECT_EQ(members(group).size(), 1);

    EXPECT_THROW(save(QVariant(), input("NEW", {art, bio}, {u1})), dd::db::DbError);
    EXPECT_EQ(p.count("PROGRAMI"), 1);
}

TEST_F(ElectiveGroupsTest, MovesAreFreeWhileAddingAskedOnceArrangedAndRefusedWhenScheduled) {
    const int art = subject("ART", 1);
    const int group = create(input("G", {art}, {u1}));
    using L = st::GroupList;
    const auto move = [&](bool adding, bool confirmed, L list) {
        return st::CheckGroupMove(p.db(), group, adding, confirmed, list);
    };
    // Unchanged is the answer that lets the move go ahead: here there is no arrangement row to
    // lose.
    EXPECT_EQ(move(false, false, L::Subjects).kind, Outcome::Kind::Unchanged);
    arrange(group);
    const Outcome asked = move(false, false, L::Units);
    EXPECT_EQ(asked.kind, Outcome::Kind::Ask);
    EXPECT_EQ(asked.text, "This change will delete the group from arrangements and timetables.");
    EXPECT_EQ(move(false, true, L::Units).kind, Outcome::Kind::Unchanged);
    // While adding, no question is asked even though the group is arranged and nothing was
    // confirmed.
    EXPECT_EQ(move(true, false, L::Units).kind, Outcome::Kind::Unchanged);
    // This second row brings a lesson in a scheduled timetable. From here on confirmation no
    // longer helps, and the text depends on the list being edited.
    arrange(group, true);
    EXPECT_EQ(move(false, true, L::Subjects).text,
              "The subject group cannot be edited. It appears in a scheduled timetable.");
    EXPECT_EQ(move(false, true, L::Units).text,
              "The unit group cannot be edited or deleted. It appears in a scheduled timetable.");
}

TEST_F(ElectiveGroupsTest, DeletionAsksWithTheArrangementLineAndIsRefusedWhenScheduled) {
    const int art = subject("ART", 2);
    const int group = create(input("G", {art}, {u1}));
    attend(group, u1, art);
    // Deletion asks even for a group that is not arranged. The label travels in argument, apart
    // from the text with its "#", and the extra line appears only once an arrangement row exists.
    Outcome asked = st::DeleteElectiveGroup(p.db(), group, "$G", false);
    EXPECT_EQ(asked.kind, Outcome::Kind::Ask);
    EXPECT_EQ(asked.text, "Confirm deletion of elective group #.");
    EXPECT_EQ(asked.argument, "$G");
    EXPECT_TRUE(asked.extraLine.isEmpty());
    arrange(group);
    asked = st::DeleteElectiveGroup(p.db(), group, "$G", false);
    EXPECT_EQ(asked.extraLine, "The groups will be deleted from all arrengemen and timetables!");

    // Confirmed deletion must also take the student's attendance and the arrangement row, not just
    // the program and its groups.
    ASSERT_TRUE(st::DeleteElectiveGroup(p.db(), group, "$G", true).stored());
    EXPECT_EQ(p.count("PROGRAMI"), 0);
    EXPECT_EQ(p.count("SKUPINE_PREDMETOV", "IME = 'Elective'"), 0);
    EXPECT_EQ(p.count("SKUPINE_ODDELKOV", "IME = 'Elective'"), 0);
    EXPECT_EQ(p.count("KSV_UCENCI_PREDMETA"), 0);
    EXPECT_EQ(p.count("RAZPORED"), 0);

    const int scheduled = create(input("S", {art}, {u1}));
    arrange(scheduled, true);
    // Confirmation is passed, yet the scheduled lesson still blocks the deletion and the program
    // stays.
    EXPECT_EQ(st::DeleteElectiveGroup(p.db(), scheduled, "$S", true).text,
              "Election group cannot be deleted because it is already scheduled.");
    EXPECT_EQ(p.count("PROGRAMI"), 1);
}

}  // namespace
