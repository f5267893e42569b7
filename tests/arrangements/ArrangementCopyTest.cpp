/*
 * Runs arrangement copying against a small school database and reads the result back with SQL. The
 * School fixture seeds the same rows before each of its tests, so the ids written there are the
 * base for nearly every expected number further down. Tests call the copy functions with a set of
 * options, then compare row counts or rows flattened to text with values worked out from the seed.
 * One parameterised suite goes through option combinations, and the last test checks the rules
 * between options without a database. Changing a seeded row therefore usually means recalculating
 * expectations in several tests.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "arrangements/ArrangementCopy.h"
#include "core/MBaza.h"
#include "platform/db/DbError.h"
#include "support/ProjectFixture.h"

namespace dd::arrangements {
namespace {

using test::ProjectFixture;

// A school with a source arrangement S (1, "Autumn") and another one (2, "Spring"):
// - units 2 (1A) and 3 (1B) with their own general groups; subjects MAT 10, ANG 11, SPO 12
//   with their own general groups and members 110, 111, 112; teachers 20, 21; room 30;
// - S: enrolments (unit 2: mentor 20, shift 2; unit 3: mentor 21, shift 1), the ordinary
//   program P1 (100) and the elective group's program P2 (101, mark -1), the subject group
//   $MAT (40) with member 140 (MAT) and its child 141 (ANG), the elective subject group
//   ELE (41) of P2 with member 142 (SPO) standing for the elective subject 60 of the set 50,
//   the unit groups 1AB (42, units 2 and 3) and ELE (43 of P2), program lines to the general
//   group 10 and to $MAT, unit groups of programs (the general 2, and 42, 43);
// - students 70 and 71 placed in units (places 80, 81), 70 in $MAT's member and choosing 60;
// - arrangement rows: 200 (general group 2, general member 110), 201 (1AB, member 140),
//   202 (1A, P3 of the other arrangement: does not translate), 203 (elective group);
// - the timetable 90 "Main" with lessons on 200, 201, 202, its validity and unit frame;
// - arrangement 2 has its own program 102, subject group 44 and unit group 45.
class School : public ::testing::Test {
  protected:
    // Belongs to the test object, and GoogleTest builds a new one for each test, so the seeded
    // rows and the helpers below work on this fixture's own database handle.
    ProjectFixture f;

    // Inserts with fixed ids, so later rows can name earlier ones by plain numbers and the tests
    // can tell which copy came from which source row.
    void SetUp() override {
        f.seedTimeStructure();
        Ins("IZMENE", {{"ID", 2}, {"OZNAKA", "B"}});
        Ins("PREDMETNIKI", {{"ID", 1}, {"IME", "Autumn"}});
        Ins("PREDMETNIKI", {{"ID", 2}, {"IME", "Spring"}});
        // A unit and its general group share one id, so 2 means unit 1A in an ID_ODDELKA column
        // and 1A's general group in an ID_SKUPINE_ODDELKOV column. These groups get no
        // ID_RAZ_PREDMETNIKA, which is what marks them as general and lets copies go on using
        // them.
        for (auto [id, label] : {std::pair{2, "1A"}, {3, "1B"}}) {
            Ins("ODDELKI", {{"ID", id}, {"OZNAKA", label}});
            Ins("SKUPINE_ODDELKOV", {{"ID", id}, {"OZNAKA", label}});
            Ins("ODDELKI_V_SKUPINI", {{"ID_ODDELKA", id}, {"ID_SKUPINE", id}});
        }
        // The subject and its general group share an id, while the member linking them is 100
        // higher: MAT is subject 10, group 10 and member 110.
        for (auto [id, label] : {std::pair{10, "MAT"}, {11, "ANG"}, {12, "SPO"}}) {
            Ins("PREDMETI", {{"ID", id}, {"OZNAKA", label}});
            Ins("SKUPINE_PREDMETOV", {{"ID", id}, {"OZNAKA", label}});
            Ins("PREDMETI_V_SKUPINI", {{"ID", 100 + id}, {"ID_SKUPINE", id}, {"ID_PREDMETA", id}});
        }
        Ins("UCITELJI", {{"ID", 20}, {"OZNAKA", "T1"}});
        Ins("UCITELJI", {{"ID", 21}, {"OZNAKA", "T2"}});
        Ins("SKUPINE_PROSTOROV", {{"ID", 30}, {"OZNAKA", "R1"}});

        // KODA is filled here only so that the full copy can show it being left behind; with a
        // null source the check would prove nothing.
        Ins("ODDELKI_V_PREDMETNIKU", {{"ID_ODDELKA", 2},
                                      {"ID_PREDMETNIKA", 1},
                                      {"ID_RAZREDNIKA", 20},
                                      {"ID_IZMENE", 2},
                                      {"KODA", "k"}});
        Ins("ODDELKI_V_PREDMETNIKU",
            {{"ID_ODDELKA", 3}, {"ID_PREDMETNIKA", 1}, {"ID_RAZREDNIKA", 21}, {"ID_IZMENE", 1}});
        // Unit 2 is enrolled in arrangement 2 as well. A copy of arrangement 1 that forgot to
        // filter by arrangement would end up with three enrolments instead of the expected two.
        Ins("ODDELKI_V_PREDMETNIKU", {{"ID_ODDELKA", 2}, {"ID_PREDMETNIKA", 2}, {"ID_IZMENE", 1}});

        // PREDPONA and STEVILO_UR need values in the source, because the full copy test expects
        // both to be null in the copied set.
        Ins("IZBIRNI_NABORI", {{"ID", 50},
                               {"IME", "Electives"},
                               {"ID_TURNUSA", 0},
                               {"ID_RAZ_PREDMETNIKA", 1},
                               {"PREDPONA", "E"},
                               {"STEVILO_UR", 2}});
        Ins("IZBIRNI_NABORI_ODDELKI", {{"ID_IZBIRNEGA_NABORA", 50}, {"ID_ODDELKA", 2}});
        // The subject and the four numbers are all different (12, 20, 5, 1, 2), so a copy that
        // swapped two of these columns would show up in the comparison.
        Ins("IZBIRNI_PREDMETI", {{"ID", 60},
                                 {"ID_IZBIRNEGA_NABORA", 50},
                                 {"ID_PREDMETA", 12},
                                 {"NORMATIV_MAX", 20},
                                 {"NORMATIV_MIN", 5},
                                 {"STEVILO_UCITELJEV", 1},
                                 {"STEVILO_UR", 2}});

        Ins("PROGRAMI", {{"ID", 100}, {"OZNAKA", "P1"}, {"IME", "One"}, {"ID_RAZ_PREDMETNIKA", 1}});
        // The -1 is a mark and not the id of a set, so the copy has to carry it over unchanged
        // instead of looking it up among the copied sets. IME is left out to cover a null name.
        Ins("PROGRAMI", {{"ID", 101},
                         {"OZNAKA", "P2"},
                         {"ID_RAZ_PREDMETNIKA", 1},
                         {"ID_IZBIRNEGA_NABORA", -1}});
        Ins("PROGRAMI", {{"ID", 102}, {"OZNAKA", "P3"}, {"ID_RAZ_PREDMETNIKA", 2}});

        Ins("SKUPINE_PREDMETOV", {{"ID", 40}, {"OZNAKA", "$MAT"}, {"ID_RAZ_PREDMETNIKA", 1}});
        Ins("SKUPINE_PREDMETOV", {{"ID", 41},
                                  {"OZNAKA", "ELE"},
                                  {"ID_RAZ_PREDMETNIKA", 1},
                                  {"ID_IZBIRNEGA_PROGRAMA", 101}});
        // Takes the highest id among subject groups. Copies of 40 and 41 are expected to start
        // right above it, at 45.
        Ins("SKUPINE_PREDMETOV", {{"ID", 44}, {"OZNAKA", "$OTH"}, {"ID_RAZ_PREDMETNIKA", 2}});
        Ins("PREDMETI_V_SKUPINI", {{"ID", 140}, {"ID_SKUPINE", 40}, {"ID_PREDMETA", 10}});
        // Names its parent by member id, so a copied child has to be pointed at the copied parent
        // and not at 140.
        Ins("PREDMETI_V_SKUPINI", {{"ID", 141},
                                   {"ID_SKUPINE", 40},
                                   {"ID_PREDMETA", 11},
                                   {"ID_NADREJENEGA_PREDMETA_V_SKUPINI", 140}});
        Ins("PREDMETI_V_SKUPINI",
            {{"ID", 142}, {"ID_SKUPINE", 41}, {"ID_PREDMETA", 12}, {"ID_IZBIRNEGA_PREDMETA", 60}});
        Ins("PREDMETI_V_SKUPINI", {{"ID", 143}, {"ID_SKUPINE", 44}, {"ID_PREDMETA", 10}});

        Ins("SKUPINE_ODDELKOV", {{"ID", 42}, {"OZNAKA", "1AB"}, {"ID_RAZ_PREDMETNIKA", 1}});
        Ins("SKUPINE_ODDELKOV", {{"ID", 43},
                                 {"OZNAKA", "ELE"},
                                 {"ID_RAZ_PREDMETNIKA", 1},
                                 {"ID_IZBIRNEGA_PROGRAMA", 101}});
        // Takes the highest id among unit groups, one more than among subject groups, so the two
        // tables number their copies differently: unit groups continue at 46.
        Ins("SKUPINE_ODDELKOV", {{"ID", 45}, {"OZNAKA", "OTH"}, {"ID_RAZ_PREDMETNIKA", 2}});
        for (int unit : {2, 3})
            Ins("ODDELKI_V_SKUPINI", {{"ID_ODDELKA", unit}, {"ID_SKUPINE", 42}});
        Ins("ODDELKI_V_SKUPINI", {{"ID_ODDELKA", 2}, {"ID_SKUPINE", 43}});
        Ins("ODDELKI_V_SKUPINI", {{"ID_ODDELKA", 3}, {"ID_SKUPINE", 45}});

        // The arguments are program, subject group, turn and periods. Together the calls cover a
        // general group (10), an arrangement's own group (40), a group of the elective program
        // (41) and a line of the other arrangement (102 with 44).
        Line(100, 10, 0, 3);
        Line(100, 40, 1, 2);
        Line(101, 41, 0, 2);
        Line(102, 44, 0, 1);
        // Three links belong to arrangement 1, and that is the count the option cases expect
        // whenever programs are copied.
        for (auto [program, group] : {std::pair{100, 2}, {100, 42}, {101, 43}})
            Ins("PROGRAM_SKUPINE",
                {{"ID_PREDMETNIKA", 1}, {"ID_PROGRAMA", program}, {"ID_SKUPINE_ODDELKOV", group}});
        Ins("PROGRAM_SKUPINE",
            {{"ID_PREDMETNIKA", 2}, {"ID_PROGRAMA", 102}, {"ID_SKUPINE_ODDELKOV", 45}});

        Ins("KSV_UCENEC", {{"ID", 70}, {"OZNAKA", "S70"}});
        Ins("KSV_UCENEC", {{"ID", 71}, {"OZNAKA", "S71"}});
        Ins("KSV_UCENCI_ODDELKA",
            {{"ID", 80}, {"ID_UCENCA", 70}, {"ID_ODDELKA", 2}, {"ID_PREDMETNIKA", 1}});
        Ins("KSV_UCENCI_ODDELKA",
            {{"ID", 81}, {"ID_UCENCA", 71}, {"ID_ODDELKA", 3}, {"ID_PREDMETNIKA", 1}});
        // Refers to a unit group, a program and a member that all get new ids in a copy, so this
        // single row tests three translations at once.
        Ins("KSV_UCENCI_PREDMETA", {{"ID_UCENCA", 70},
                                    {"ID_SKUPINE_ODDELKOV", 42},
                                    {"ID_PREDMETNIKA", 1},
                                    {"ID_PROGRAMA", 100},
                                    {"ID_PREDMETI_V_SKUPINI", 140},
                                    {"ID_TURNUSA", 1}});
        // The choice points to place 80, not to student 70, so it can be copied only if the place
        // has been copied too.
        Ins("IZBIRNI_PREDMETI_UCENCI",
            {{"ID_IZBIRNEGA_PREDMETA", 60}, {"ID_UCENCI_ODDELKA", 80}, {"TIP", "I"}});

        Row(200, 2, 100, 110, 10, 20);
        Row(201, 42, 100, 140, 40, 21);
        // The row belongs to arrangement 1 but names program 102 of arrangement 2. That program is
        // not among the copied ones, so copies have three arrangement rows, from 200, 201 and 203.
        Row(202, 2, 102, 140, 40, 21);
        Row(203, 43, 101, 142, 41, 20);
        Ins("URNIKI", {{"ID", 90}, {"ID_PREDMETNIKA", 1}, {"IME", "Main"}});
        // URA comes out as 1, 2 and 3 for rows 200, 201 and 202. The lesson on 202 has no copied
        // row to hang on, so a copied timetable has two lessons. ODDELEK_NASTISNJEN starts at 1 so
        // that its reset to 0 can be seen.
        for (int row : {200, 201, 202})
            Ins("TERMINI", {{"ID_URNIKA", 90},
                            {"ID_RAZPOREDA", row},
                            {"ID_PROSTORA", 30},
                            {"DAN", 2},
                            {"URA", row - 199},
                            {"TIP", "r"},
                            {"ID_TURNUSA", 1},
                            {"ODDELEK_NASTISNJEN", 1}});
        // The validity and the unit frame exist so that their absence from the copied timetable is
        // a real result and not just an empty source.
        Ins("VELJAVNOST_URNIKA", {{"ID_URNIKA", 90}, {"VELJA_OD", "2026-09-01"}});
        Ins("ODDELKI_OKVIR",
            {{"ID_URNIKA", 90}, {"ID_ODDELKA", 2}, {"DAN", 1}, {"ID_TURNUSA", 1}, {"PRVA_URA", 2}});
    }

    void Ins(const QString& table, const QVariantMap& values) { f.insert(table, values); }
    // Only the four arguments vary; the other columns are the same for each line. The full copy
    // test looks for KODA "c" in the copies, unlike the KODA of enrolments, which is dropped.
    void Line(int program, int group, int turn, int periods) {
        Ins("PREDMETI_V_PROGRAMU", {{"ID_PROGRAMA", program},
                                    {"ID_SKUPINE_PREDMETOV", group},
                                    {"ID_TURNUSA", turn},
                                    {"STEVILO_UR", periods},
                                    {"DOLZINA_TERMINA", 1},
                                    {"ZAHTEVNOST", 2},
                                    {"KODA", "c"}});
    }
    // Sets no ID_ORIG, which leaves source rows recognisable by a null there, while copied rows
    // hold the id of the row they came from.
    void Row(int id, int unitGroup, int program, int member, int subjectGroup, int teacher) {
        Ins("RAZPORED", {{"ID", id},
                         {"ID_PREDMETNIKA", 1},
                         {"ID_SKUPINE_ODDELKOV", unitGroup},
                         {"ID_PROGRAMA", program},
                         {"ID_PREDMETI_V_SKUPINI", member},
                         {"ID_SKUPINE_PREDMETOV", subjectGroup},
                         {"ID_PREDMETA", 10},
                         {"ID_UCITELJA", teacher},
                         {"ID_SKUPINE_PROSTOROV", 30},
                         {"ID_TURNUSA", 1}});
    }

    QVariant One(const QString& sql, const QVariantList& params = {}) {
        return f.db().scalar(sql, params);
    }
    // Rows of a query as "a|b|c" texts, in the query's order.
    QStringList Rows(const QString& sql, const QVariantList& params = {}) {
        // Nulls are written as "-", so an expected "2|20|2|-" means that the fourth column is
        // null. Callers that expect several rows order them in the SQL, since the lists are
        // compared position by position.
        db::Recordset rs;
        rs.open(f.db(), sql, params);
        QStringList out;
        for (; !rs.eof(); rs.moveNext()) {
            QStringList cells;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const QVariant v = rs.value(i);
                cells << (v.isNull() ? "-" : v.toString());
            }
            out << cells.join('|');
        }
        return out;
    }

    // Starts from the defaults and ticks the six options, so the tests that use it reach each
    // stage of the copy, the lessons included.
    static CopyOptions All() {
        CopyOptions o;
        o.mentors = o.studentsOfUnits = o.programs = o.selections = o.arrangement = o.timetables =
            true;
        return o;
    }
};

// Follows each kind of reference from the source into one full copy. Ids that are not fixed in
// advance are looked up through ID_STAR and then placed into the expected texts.
TEST_F(School, FullCopyTranslatesEveryReferenceAndLeavesTheSourceAlone) {
    // Taken before the copy and compared at the end with the rows whose ID_ORIG is null. This
    // catches both a changed source row and a copied row that lacks its ID_ORIG.
    const QStringList sourceRows = Rows("SELECT * FROM RAZPORED ORDER BY ID");
    // The spaces around the name are deliberate: the stored name is expected to be trimmed to
    // "Winter".
    const int n = CopyArrangement(f.db(), 1, "  Winter  ", All());

    EXPECT_EQ(One("SELECT IME FROM PREDMETNIKI WHERE ID = ?", {n}).toString(), "Winter");
    // After a copy the current context moves to the new arrangement, while timetable and turn go
    // to -1 so that neither still points into the arrangement used before.
    EXPECT_EQ(core::current().arrangementId, n);
    EXPECT_EQ(core::current().timetableId, -1);
    EXPECT_EQ(core::current().turnId, -1);
    // Enrolments keep units, mentors and shifts; KODA is not carried.
    EXPECT_EQ(Rows("SELECT ID_ODDELKA, ID_RAZREDNIKA, ID_IZMENE, KODA FROM ODDELKI_V_PREDMETNIKU "
                   "WHERE ID_PREDMETNIKA = ? ORDER BY ID_ODDELKA",
                   {n}),
              QStringList({"2|20|2|-", "3|21|1|-"}));

    // Programs keep their mark; sets drop PREDPONA and STEVILO_UR.
    const int p1 = One("SELECT ID FROM PROGRAMI WHERE ID_STAR = 100").toInt();
    // Looking up by ID_STAR alone is enough here because this test makes a single copy, so one
    // program at most carries 101.
    const int p2 = One("SELECT ID FROM PROGRAMI WHERE ID_STAR = 101").toInt();
    EXPECT_EQ(Rows("SELECT OZNAKA, IME, ID_IZBIRNEGA_NABORA FROM PROGRAMI "
                   "WHERE ID_RAZ_PREDMETNIKA = ? ORDER BY OZNAKA",
                   {n}),
              QStringList({"P1|One|-", "P2|-|-1"}));
    EXPECT_EQ(Rows("SELECT IME, ID_TURNUSA, PREDPONA, STEVILO_UR FROM IZBIRNI_NABORI "
                   "WHERE ID_RAZ_PREDMETNIKA = ?",
                   {n}),
              QStringList({"Electives|0|-|-"}));
    // The set is found by its arrangement, which works because the source has exactly one set and
    // the copy should too.
    const int set = One("SELECT ID FROM IZBIRNI_NABORI WHERE ID_RAZ_PREDMETNIKA = ?", {n}).toInt();
    EXPECT_EQ(
        Rows("SELECT ID_ODDELKA FROM IZBIRNI_NABORI_ODDELKI WHERE ID_IZBIRNEGA_NABORA = ?", {set}),
        QStringList({"2"}));
    const int elective = One("SELECT ID FROM IZBIRNI_PREDMETI WHERE ID_STAR = 60").toInt();
    EXPECT_EQ(Rows("SELECT ID_IZBIRNEGA_NABORA, ID_PREDMETA, NORMATIV_MAX, NORMATIV_MIN, "
                   "STEVILO_UCITELJEV, STEVILO_UR FROM IZBIRNI_PREDMETI WHERE ID = ?",
                   {elective}),
              QStringList({QString("%1|12|20|5|1|2").arg(set)}));

    // Groups numbered above the largest id of their table (45), in source order.
    EXPECT_EQ(Rows("SELECT ID, OZNAKA, ID_IZBIRNEGA_PROGRAMA, ID_STAR FROM SKUPINE_PREDMETOV "
                   "WHERE ID_RAZ_PREDMETNIKA = ? ORDER BY ID",
                   {n}),
              QStringList({"45|$MAT|-|40", QString("46|ELE|%1|41").arg(p2)}));
    // The highest unit group id in the seed is 45, so 42 becomes 46 and 43 becomes 47. Subject
    // groups end at 44 in the seed, which is why their copies are 45 and 46.
    EXPECT_EQ(Rows("SELECT ID, OZNAKA, ID_IZBIRNEGA_PROGRAMA FROM SKUPINE_ODDELKOV "
                   "WHERE ID_RAZ_PREDMETNIKA = ? ORDER BY ID",
                   {n}),
              QStringList({"46|1AB|-", QString("47|ELE|%1").arg(p2)}));
    // The condition > 45 leaves out the seeded unit groups and keeps the copies: 46 has both units
    // as 42 does, and 47 has only unit 2 as 43 does.
    EXPECT_EQ(Rows("SELECT ID_SKUPINE, ID_ODDELKA FROM ODDELKI_V_SKUPINI WHERE ID_SKUPINE > 45 "
                   "ORDER BY 1, 2"),
              QStringList({"46|2", "46|3", "47|2"}));

    // Members: the child points to the copy of its parent, the elective member to the copy of
    // its elective subject.
    const int m140 = One("SELECT ID FROM PREDMETI_V_SKUPINI WHERE ID_STAR = 140").toInt();
    const int m142 = One("SELECT ID FROM PREDMETI_V_SKUPINI WHERE ID_STAR = 142").toInt();
    // Ordering by ID_STAR gives the copies of 140, 141 and 142 in that order. Only the second has
    // a parent and only the third an elective subject, so each translated reference is checked
    // next to nulls that must stay null.
    EXPECT_EQ(Rows("SELECT ID_SKUPINE, ID_PREDMETA, ID_NADREJENEGA_PREDMETA_V_SKUPINI, "
                   "ID_IZBIRNEGA_PREDMETA FROM PREDMETI_V_SKUPINI WHERE ID_SKUPINE IN (45, 46) "
                   "ORDER BY ID_STAR"),
              QStringList({"45|10|-|-", QString("45|11|%1|-").arg(m140),
                           QString("46|12|-|%1").arg(elective)}));

    // Lines and unit groups of programs: general groups translate to themselves.
    EXPECT_EQ(Rows("SELECT L.ID_PROGRAMA, ID_SKUPINE_PREDMETOV, ID_TURNUSA, STEVILO_UR, KODA "
                   "FROM PREDMETI_V_PROGRAMU L JOIN PROGRAMI P ON P.ID = L.ID_PROGRAMA "
                   "WHERE P.ID_RAZ_PREDMETNIKA = ? ORDER BY 1, 2",
                   {n}),
              QStringList({QString("%1|10|0|3|c").arg(p1), QString("%1|45|1|2|c").arg(p1),
                           QString("%1|46|0|2|c").arg(p2)}));
    // P1 keeps the general group 2 and gets 46 in place of 42, while P2 gets 47 in place of 43.
    EXPECT_EQ(
        Rows("SELECT ID_PROGRAMA, ID_SKUPINE_ODDELKOV FROM PROGRAM_SKUPINE "
             "WHERE ID_PREDMETNIKA = ? ORDER BY 1, 2",
             {n}),
        QStringList({QString("%1|2").arg(p1), QString("%1|46").arg(p1), QString("%1|47").arg(p2)}));

    // Arrangement rows: the one of another arrangement's program does not translate.
    EXPECT_EQ(Rows("SELECT ID_SKUPINE_ODDELKOV, ID_PROGRAMA, ID_PREDMETI_V_SKUPINI, "
                   "ID_SKUPINE_PREDMETOV, ID_UCITELJA, ID_ORIG FROM RAZPORED "
                   "WHERE ID_PREDMETNIKA = ? ORDER BY ID_ORIG",
                   {n}),
              QStringList({QString("2|%1|110|10|20|200").arg(p1),
                           QString("46|%1|%2|45|21|201").arg(p1).arg(m140),
                           QString("47|%1|%2|46|20|203").arg(p2).arg(m142)}));

    // Timetables: lessons of copied rows only, unprinted, unscheduled, without unit frames.
    const int t = One("SELECT ID FROM URNIKI WHERE ID_PREDMETNIKA = ?", {n}).toInt();
    EXPECT_EQ(One("SELECT IME FROM URNIKI WHERE ID = ?", {t}).toString(), "Main");
    // Joining through the copied arrangement rows turns each lesson back into its source row by
    // ID_ORIG. Hours 1 and 2 remain, and hour 3 is gone together with row 202.
    EXPECT_EQ(Rows("SELECT R.ID_ORIG, T.ID_PROSTORA, DAN, URA, TIP, T.ID_TURNUSA, "
                   "ODDELEK_NASTISNJEN FROM TERMINI T JOIN RAZPORED R ON R.ID = T.ID_RAZPOREDA "
                   "WHERE ID_URNIKA = ? ORDER BY URA",
                   {t}),
              QStringList({"200|30|2|1|r|1|0", "201|30|2|2|r|1|0"}));
    EXPECT_EQ(f.count("VELJAVNOST_URNIKA", "ID_URNIKA = ?", {t}), 0);
    EXPECT_EQ(f.count("ODDELKI_OKVIR", "ID_URNIKA = ?", {t}), 0);

    // Students: places, places in subject groups and choices follow their copies.
    EXPECT_EQ(Rows("SELECT ID_UCENCA, ID_ODDELKA, ID_STAR FROM KSV_UCENCI_ODDELKA "
                   "WHERE ID_PREDMETNIKA = ? ORDER BY ID_UCENCA",
                   {n}),
              QStringList({"70|2|80", "71|3|81"}));
    // Student 70 stays the same person, while the group 42, program 100 and member 140 are
    // replaced by their copies.
    EXPECT_EQ(Rows("SELECT ID_UCENCA, ID_SKUPINE_ODDELKOV, ID_PROGRAMA, ID_PREDMETI_V_SKUPINI, "
                   "ID_TURNUSA FROM KSV_UCENCI_PREDMETA WHERE ID_PREDMETNIKA = ?",
                   {n}),
              QStringList({QString("70|46|%1|%2|1").arg(p1).arg(m140)}));
    // The choice is reached through the copied place, whose ID_STAR of 80 proves that it hangs on
    // the new place and not on the seeded one.
    EXPECT_EQ(Rows("SELECT C.ID_IZBIRNEGA_PREDMETA, K.ID_STAR, TIP FROM IZBIRNI_PREDMETI_UCENCI C "
                   "JOIN KSV_UCENCI_ODDELKA K ON K.ID = C.ID_UCENCI_ODDELKA "
                   "WHERE K.ID_PREDMETNIKA = ?",
                   {n}),
              QStringList({QString("%1|80|I").arg(elective)}));

    // The source and the other arrangement are as they were.
    EXPECT_EQ(Rows("SELECT * FROM RAZPORED WHERE ID_ORIG IS NULL ORDER BY ID"), sourceRows);
    // Arrangement 2 was seeded with one program and one subject group, so a larger count would
    // mean that copies landed in the wrong arrangement.
    EXPECT_EQ(f.count("PROGRAMI", "ID_RAZ_PREDMETNIKA = 2"), 1);
    EXPECT_EQ(f.count("SKUPINE_PREDMETOV", "ID_RAZ_PREDMETNIKA = 2"), 1);
    EXPECT_EQ(f.count("TERMINI", "ID_URNIKA = 90"), 3);
}

// What each combination of options brings over besides the arrangement row.
struct OptionCase {
    // Becomes the last part of the test's name, so it must be unique within the suite and use only
    // characters GoogleTest accepts there, which excludes spaces.
    const char* name;
    CopyOptions options;
    // Expected counts in the new arrangement, given by position in the cases below. The number in
    // subjectGroups is also checked against unit groups, because the seed has two of each in
    // arrangement 1.
    int mentors, places, programs, subjectGroups, rows, timetables, lessons, studentsInGroups,
        choices;
};

// Inherits the seeding from School, so each option case starts from the same untouched source.
class Options : public School, public ::testing::WithParamInterface<OptionCase> {};

// Calls the row copying function directly and judges the result by counts alone; the translated
// values are covered by the full copy test.
TEST_P(Options, CopyBringsOnlyWhatIsTicked) {
    const OptionCase& c = GetParam();
    const int n = CopyArrangementRows(f.db(), 1, "Copy", c.options);
    const QVariantList p{n};
    EXPECT_EQ(f.count("ODDELKI_V_PREDMETNIKU", "ID_PREDMETNIKA = ?", p), 2);
    EXPECT_EQ(
        f.count("ODDELKI_V_PREDMETNIKU", "ID_PREDMETNIKA = ? AND ID_RAZREDNIKA IS NOT NULL", p),
        c.mentors);
    // Shifts do not depend on any option: whatever is ticked, exactly one of the two enrolments
    // keeps shift 2.
    EXPECT_EQ(f.count("ODDELKI_V_PREDMETNIKU", "ID_PREDMETNIKA = ? AND ID_IZMENE = 2", p), 1);
    EXPECT_EQ(f.count("KSV_UCENCI_ODDELKA", "ID_PREDMETNIKA = ?", p), c.places);
    EXPECT_EQ(f.count("PROGRAMI", "ID_RAZ_PREDMETNIKA = ?", p), c.programs);
    // Sets follow the programs option and not the selections option, which governs only the
    // students' choices.
    EXPECT_EQ(f.count("IZBIRNI_NABORI", "ID_RAZ_PREDMETNIKA = ?", p), c.programs ? 1 : 0);
    EXPECT_EQ(f.count("SKUPINE_PREDMETOV", "ID_RAZ_PREDMETNIKA = ?", p), c.subjectGroups);
    EXPECT_EQ(f.count("SKUPINE_ODDELKOV", "ID_RAZ_PREDMETNIKA = ?", p), c.subjectGroups);
    EXPECT_EQ(f.count("PROGRAM_SKUPINE", "ID_PREDMETNIKA = ?", p), c.programs ? 3 : 0);
    EXPECT_EQ(f.count("RAZPORED", "ID_PREDMETNIKA = ?", p), c.rows);
    EXPECT_EQ(f.count("URNIKI", "ID_PREDMETNIKA = ?", p), c.timetables);
    EXPECT_EQ(
        f.count("TERMINI", "ID_URNIKA IN (SELECT ID FROM URNIKI WHERE ID_PREDMETNIKA = ?)", p),
        c.lessons);
    EXPECT_EQ(f.count("KSV_UCENCI_PREDMETA", "ID_PREDMETNIKA = ?", p), c.studentsInGroups);
    EXPECT_EQ(f.count("IZBIRNI_PREDMETI_UCENCI",
                      "ID_UCENCI_ODDELKA IN (SELECT ID FROM KSV_UCENCI_ODDELKA "
                      "WHERE ID_PREDMETNIKA = ?)",
                      p),
              c.choices);
}

// The values fill CopyOptions by position. All six are bool, so a reordering of its fields would
// compile without complaint and quietly change the meaning of every case.
CopyOptions Opts(bool mentors, bool students, bool programs, bool selections, bool arrangement,
                 bool timetables) {
    return {mentors, students, programs, selections, arrangement, timetables};
}

// The Defaults case pins down a default CopyOptions: programs and arrangement rows come over, but
// no mentors, students or timetables. In StudentsWithoutSelections the student's place in a
// subject group is copied (1) while the choice is not (0). Timetables gives 3 rows but 2 lessons,
// because the lesson on 202 is dropped.
INSTANTIATE_TEST_SUITE_P(
    ArrangementCopy, Options,
    ::testing::Values(
        OptionCase{"Defaults", CopyOptions{}, 0, 0, 2, 2, 3, 0, 0, 0, 0},
        OptionCase{"NoPrograms", Opts(false, false, false, false, false, false), 0, 0, 0, 0, 0, 0,
                   0, 0, 0},
        OptionCase{"NoProgramsWithMentorsAndStudents", Opts(true, true, false, false, false, false),
                   2, 2, 0, 0, 0, 0, 0, 0, 0},
        OptionCase{"ProgramsWithoutRows", Opts(false, false, true, false, false, false), 0, 0, 2, 2,
                   0, 0, 0, 0, 0},
        OptionCase{"StudentsWithoutSelections", Opts(false, true, true, false, true, false), 0, 2,
                   2, 2, 3, 0, 0, 1, 0},
        OptionCase{"Timetables", Opts(false, false, true, false, true, true), 0, 0, 2, 2, 3, 1, 2,
                   0, 0}),
    [](const ::testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.name); });

// Copies the same source twice and then copies a copy. Old ids recorded by one run must not
// mislead the next, and the third copy has to resolve references to groups that are themselves
// copies.
TEST_F(School, CopiesInARowAndCopiesOfCopiesStayIndependent) {
    const int a = CopyArrangement(f.db(), 1, "First", All());
    const int b = CopyArrangement(f.db(), 1, "Second", All());
    const int c = CopyArrangement(f.db(), a, "Third", All());
    // The last check in the loop counts arrangement rows whose references all hold. The coalesce
    // calls let general groups pass, since their null arrangement is replaced by the row's own,
    // and the join on M.ID_SKUPINE demands that the member belongs to the row's subject group. A
    // row with a stray reference drops out and the count falls below 3.
    for (int n : {a, b, c}) {
        SCOPED_TRACE(n);
        const QVariantList p{n};
        EXPECT_EQ(f.count("PROGRAMI", "ID_RAZ_PREDMETNIKA = ?", p), 2);
        EXPECT_EQ(f.count("SKUPINE_PREDMETOV", "ID_RAZ_PREDMETNIKA = ?", p), 2);
        EXPECT_EQ(f.count("RAZPORED", "ID_PREDMETNIKA = ?", p), 3);
        EXPECT_EQ(
            f.count("TERMINI", "ID_URNIKA IN (SELECT ID FROM URNIKI WHERE ID_PREDMETNIKA = ?)", p),
            2);
        EXPECT_EQ(f.count("IZBIRNI_PREDMETI_UCENCI",
                          "ID_UCENCI_ODDELKA IN (SELECT ID FROM KSV_UCENCI_ODDELKA "
                          "WHERE ID_PREDMETNIKA = ?)",
                          p),
                  1);
        // Every reference of an arrangement row stays inside the arrangement or is general.
        EXPECT_EQ(f.count("RAZPORED R JOIN PROGRAMI P ON P.ID = R.ID_PROGRAMA "
                          "JOIN SKUPINE_ODDELKOV U ON U.ID = R.ID_SKUPINE_ODDELKOV "
                          "JOIN SKUPINE_PREDMETOV G ON G.ID = R.ID_SKUPINE_PREDMETOV "
                          "JOIN PREDMETI_V_SKUPINI M ON M.ID = R.ID_PREDMETI_V_SKUPINI "
                          "AND M.ID_SKUPINE = G.ID",
                          "R.ID_PREDMETNIKA = ? AND P.ID_RAZ_PREDMETNIKA = R.ID_PREDMETNIKA "
                          "AND coalesce(U.ID_RAZ_PREDMETNIKA, R.ID_PREDMETNIKA) = R.ID_PREDMETNIKA "
                          "AND coalesce(G.ID_RAZ_PREDMETNIKA, R.ID_PREDMETNIKA) = R.ID_PREDMETNIKA",
                          p),
                  3);
    }
    // Two groups of the source, one of arrangement 2 and two for each of the three copies make 9,
    // so no run added groups elsewhere.
    EXPECT_EQ(f.count("SKUPINE_PREDMETOV", "ID_RAZ_PREDMETNIKA IS NOT NULL"), 2 + 1 + 3 * 2);
}

// Forces an error late in a second copy, when nearly everything has already been written, and
// expects the database and the current context to look as they did before it.
TEST_F(School, AFailingStatementRollsTheWholeCopyBack) {
    CopyArrangement(f.db(), 1, "First", All());
    // The first copy has filled ID_STAR and ID_ORIG, so this snapshot also shows whether the
    // failed run leaves changed or cleared origin ids behind, not just extra rows.
    const QStringList scratch = Rows("SELECT ID, ID_STAR FROM PROGRAMI ORDER BY ID") +
                                Rows("SELECT ID, ID_STAR FROM SKUPINE_PREDMETOV ORDER BY ID") +
                                Rows("SELECT ID, ID_ORIG FROM RAZPORED ORDER BY ID");
    const int arrangements = f.count("PREDMETNIKI");
    const core::CurrentContext before = core::current();
    // The lessons are the last statement of the copy.
    f.db().execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON TERMINI BEGIN SELECT RAISE(ABORT, 'refused'); END");

    // All() matters here, since without timetables no lesson would be inserted and the trigger
    // would never fire. In SQLite, ABORT undoes only the failing statement and keeps the
    // transaction open, so earlier inserts disappear only if the copy rolls back itself.
    EXPECT_THROW(CopyArrangement(f.db(), 1, "Second", All()), db::DbError);

    EXPECT_EQ(f.count("PREDMETNIKI"), arrangements);
    EXPECT_EQ(f.count("PREDMETNIKI", "IME = 'Second'"), 0);
    EXPECT_EQ(Rows("SELECT ID, ID_STAR FROM PROGRAMI ORDER BY ID") +
                  Rows("SELECT ID, ID_STAR FROM SKUPINE_PREDMETOV ORDER BY ID") +
                  Rows("SELECT ID, ID_ORIG FROM RAZPORED ORDER BY ID"),
              scratch);
    // The current arrangement may move only once a copy has succeeded; otherwise it would name an
    // arrangement that was rolled back.
    EXPECT_EQ(core::current().arrangementId, before.arrangementId);
    EXPECT_FALSE(f.db().inTransaction());
}

TEST_F(School, NameCheck) {
    // Adds a name with a letter outside ASCII. SQLite's built-in case folding covers ASCII only,
    // so matching "čEBELA" needs a comparison that knows Unicode.
    Ins("PREDMETNIKI", {{"ID", 3}, {"IME", "Čebela"}});
    const struct {
        const char* name;
        const char* expected;  // the refusal; empty: the copy may go on
    } cases[] = {
        {"", "Name should not be empty."},
        {"   ", "Name should not be empty."},
        {"autumn", "This name is already used."},
        {" SPRING ", "This name is already used."},
        {"čEBELA", "This name is already used."},
        {"Winter", ""},
        {"Autumn's 'copy'", ""},
    };
    for (const auto& c : cases) {
        const core::Outcome out = CheckArrangementName(f.db(), QString::fromUtf8(c.name));
        // An expected text that starts with the terminating zero is empty, which stands for a name
        // that is accepted; any other text means a refusal.
        EXPECT_EQ(out.refused(), *c.expected != 0) << c.name;
        EXPECT_EQ(out.text, c.expected) << c.name;
    }
    // Apostrophes must reach the table unchanged, which would fail if the name were pasted into
    // the SQL text without quoting.
    const int n = CopyArrangementRows(f.db(), 1, "Autumn's 'copy'", {});
    EXPECT_EQ(One("SELECT IME FROM PREDMETNIKI WHERE ID = ?", {n}).toString(), "Autumn's 'copy'");
}

TEST_F(School, TimetablesCounted) {
    EXPECT_EQ(CountTimetables(f.db(), 1), 1);
    EXPECT_EQ(CountTimetables(f.db(), 2), 0);
}

// Needs no fixture because the rules work on a CopyOptions value alone. Ticking an option pulls in
// what it depends on, and unticking one clears what depends on it: without students of units the
// selections go, but programs stay.
TEST(OptionRules, EachRuleSetsWhatItNeedsAndMentorsHaveNone) {
    using O = CopyOption;
    // Each case holds the options before the click, the option clicked, its new value and the full
    // state expected afterwards. One start has selections ticked without students and keeps them,
    // so a rule handles the changed option and does not tidy up the rest.
    const struct {
        CopyOptions start;
        O changed;
        bool value;
        CopyOptions expected;
    } cases[] = {
        // Ticking timetables ticks the arrangement rows and programs.
        {Opts(0, 0, 0, 0, 0, 0), O::Timetables, true, Opts(0, 0, 1, 0, 1, 1)},
        // Unticking programs unticks the rows, the timetables and the selections.
        {Opts(1, 1, 1, 1, 1, 1), O::Programs, false, Opts(1, 1, 0, 0, 0, 0)},
        // Selections need students of units and programs.
        {Opts(0, 0, 0, 0, 0, 0), O::Selections, true, Opts(0, 1, 1, 1, 0, 0)},
        {Opts(0, 1, 1, 1, 0, 0), O::StudentsOfUnits, false, Opts(0, 0, 1, 0, 0, 0)},
        {Opts(0, 0, 0, 0, 0, 0), O::Arrangement, true, Opts(0, 0, 1, 0, 1, 0)},
        {Opts(0, 0, 1, 0, 1, 1), O::Arrangement, false, Opts(0, 0, 1, 0, 0, 0)},
        // A rule set by code raises no further rule: unticking the rows leaves programs.
        {Opts(0, 0, 1, 1, 1, 1), O::Timetables, false, Opts(0, 0, 1, 1, 1, 0)},
        {Opts(0, 0, 1, 0, 1, 0), O::Mentors, true, Opts(1, 0, 1, 0, 1, 0)},
        {Opts(1, 1, 1, 1, 1, 1), O::Mentors, false, Opts(0, 1, 1, 1, 1, 1)},
    };
    for (const auto& c : cases) {
        CopyOptions o = c.start;
        // The pointers must stand in the order of the CopyOption values, because the changed
        // option is cast to int and used as the index. The new value is written before the rule is
        // applied, as the rule receives only the option and reads its state from o.
        bool* field[] = {&o.mentors,    &o.studentsOfUnits, &o.programs,
                         &o.selections, &o.arrangement,     &o.timetables};
        *field[static_cast<int>(c.changed)] = c.value;
        ApplyOptionRule(o, c.changed);
        EXPECT_EQ(o, c.expected) << static_cast<int>(c.changed) << " " << c.value;
    }
}

}  // namespace
}  // namespace dd::arrangements
