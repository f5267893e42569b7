/*
 * Fills a fresh project file with generated rows, parents before the rows that refer to them: time
 * structure, teachers and units, then elective sets with their subjects, and last the students
 * with their choices. A single Dice, seeded once, is passed through the whole run, so adding,
 * removing or reordering a draw changes everything drawn after it. Ids are assigned by counting
 * instead of being read back, which lets later inserts refer to earlier rows directly. The weights
 * collected while writing subjects steer the choices drawn for students.
 */
#include "ElectiveSchool.h"

#include <QFile>
#include <QVariantList>
#include <algorithm>
#include <random>
#include <vector>

#include "core/Schema.h"
#include "platform/db/Connection.h"

namespace dd::bench {

namespace {

constexpr int kStudentsPerUnit = 30;
constexpr int kTeachers = 60;
constexpr int kSets = 2;
constexpr int kSubjectsPerSet = 40;
constexpr int kChosenPerSet = 2;
constexpr int kReservesPerSet = 1;

// Takes the engine's output modulo n instead of using a standard distribution, whose algorithm
// differs between libraries; the engine's sequence is fixed by the standard, so a seed gives the
// same numbers everywhere. below(n) yields 0 to n - 1, and for n of 1 or less returns 0 without
// advancing the engine. between includes both ends.
class Dice {
  public:
    explicit Dice(std::uint64_t seed) : engine_(seed) {}
    int below(int n) {
        return n <= 1 ? 0 : static_cast<int>(engine_() % static_cast<std::uint64_t>(n));
    }
    int between(int low, int high) { return low + below(high - low + 1); }

  private:
    std::mt19937_64 engine_;
};

void WriteTimeStructure(db::Connection& conn) {
    // The elective sets use their own number as ID_TURNUSA, so ids 1 and 2 must exist here.
    for (const auto& [id, label] : {std::pair{0, "0"}, std::pair{1, "I"}, std::pair{2, "II"}}) {
        conn.execute("INSERT INTO TURNUSI (ID, OZNAKA) VALUES (?, ?)", {id, label});
    }
    conn.execute("INSERT INTO IZMENE (ID, OZNAKA) VALUES (1, 'A')");
    for (int p = 0; p <= 15; ++p) {
        conn.execute("INSERT INTO URE (URA, OZNAKA, IME) VALUES (?, ?, ?)",
                     {p, QString::number(p), QString::number(p)});
    }
}

// Picks count different subjects of one set, each with its weight.
std::vector<int> Pick(Dice& dice, const std::vector<int>& weights, int count) {
    std::vector<int> picked;
    int total = 0;
    for (int w : weights) total += w;
    // A subject drawn twice is thrown away and drawn again, so the loop ends only if at least
    // count weights are positive. The order of the result matters: the caller treats the first
    // ones as chosen and the rest as reserves.
    while (static_cast<int>(picked.size()) < count) {
        int roll = dice.below(total);
        // Walks the weights until the roll falls inside one. With weights 12, 5, 3 a roll of 14
        // passes the first, leaving 2, and stops at index 1. As the roll is below the total, the
        // walk cannot run off the end.
        int s = 0;
        while (roll >= weights[s]) roll -= weights[s++];
        if (std::find(picked.begin(), picked.end(), s) == picked.end()) picked.push_back(s);
    }
    return picked;
}

}  // namespace

ElectiveSchoolIds WriteElectiveSchool(const QString& path, int students, std::uint64_t seed) {
    // Removes a file left at this path, so that the project is created from nothing.
    QFile::remove(path);
    db::Connection conn;
    conn.create(path);
    core::createProjectSchema(conn);
    Dice dice(seed);
    ElectiveSchoolIds ids;
    ids.Students = students;
    // Rounds up, so 31 students need 2 units; with no students there is still one unit.
    ids.Units = std::max(1, (students + kStudentsPerUnit - 1) / kStudentsPerUnit);

    db::Transaction tx(conn);
    WriteTimeStructure(conn);
    conn.execute("INSERT INTO PREDMETNIKI (ID, IME) VALUES (1, 'Electives')");
    ids.ArrangementId = 1;
    for (int t = 1; t <= kTeachers; ++t) {
        conn.execute("INSERT INTO UCITELJI (ID, OZNAKA, PRIIMEK) VALUES (?, ?, ?)",
                     {t, QString("T%1").arg(t), QString("Teacher %1").arg(t)});
    }
    for (int u = 1; u <= ids.Units; ++u) {
        // Ten letters to a number: unit 1 is 1A, 10 is 1J, 11 is 2A and 50 is 5J.
        const QString label = QString("%1%2").arg(1 + (u - 1) / 10).arg(QChar('A' + (u - 1) % 10));
        conn.execute("INSERT INTO ODDELKI (ID, OZNAKA) VALUES (?, ?)", {u, label});
        conn.execute("INSERT INTO SKUPINE_ODDELKOV (ID, OZNAKA) VALUES (?, ?)", {u, label});
        conn.execute("INSERT INTO ODDELKI_V_SKUPINI (ID_ODDELKA, ID_SKUPINE) VALUES (?, ?)", {u, u});
        conn.execute(
            "INSERT INTO ODDELKI_V_PREDMETNIKU (ID_ODDELKA, ID_PREDMETNIKA, ID_IZMENE) "
            "VALUES (?, 1, 1)",
            {u});
    }

    // Sets and subjects; electiveIds[set][i] is the IZBIRNI_PREDMETI id of the set's i-th.
    std::vector<std::vector<int>> electiveIds(kSets);
    std::vector<std::vector<int>> weights(kSets);
    // Runs on across the sets, so set 1 has ids 1 to 40 and set 2 has 41 to 80. The same number
    // serves as subject, subject group and elective id.
    int subjectId = 0;
    for (int set = 1; set <= kSets; ++set) {
        conn.execute(
            "INSERT INTO IZBIRNI_NABORI (ID, IME, ID_TURNUSA, ID_RAZ_PREDMETNIKA, PREDPONA) "
            "VALUES (?, ?, ?, 1, ?)",
            {set, QString("Set %1").arg(set), set, QString("E%1").arg(set)});
        for (int u = 1; u <= ids.Units; ++u) {
            conn.execute(
                "INSERT INTO IZBIRNI_NABORI_ODDELKI (ID_IZBIRNEGA_NABORA, ID_ODDELKA) "
                "VALUES (?, ?)",
                {set, u});
        }
        for (int i = 0; i < kSubjectsPerSet; ++i) {
            ++subjectId;
            const QString label = QString("E%1%2").arg(set).arg(i, 2, 10, QChar('0'));
            conn.execute("INSERT INTO PREDMETI (ID, OZNAKA, IME) VALUES (?, ?, ?)",
                         {subjectId, label, "Elective " + label});
            conn.execute("INSERT INTO SKUPINE_PREDMETOV (ID, OZNAKA) VALUES (?, ?)",
                         {subjectId, label});
            conn.execute("INSERT INTO PREDMETI_V_SKUPINI (ID_SKUPINE, ID_PREDMETA) VALUES (?, ?)",
                         {subjectId, subjectId});
            const int teachers = dice.between(1, 3);
            std::vector<int> taught;
            // Repeated teachers are skipped before the insert, so no pair is written twice and the
            // rows match STEVILO_UCITELJEV.
            while (static_cast<int>(taught.size()) < teachers) {
                const int t = 1 + dice.below(kTeachers);
                if (std::find(taught.begin(), taught.end(), t) != taught.end()) continue;
                taught.push_back(t);
                conn.execute("INSERT INTO UCITELJ_PREDMET (ID_UCITELJA, ID_PREDMETA) VALUES (?, ?)",
                             {t, subjectId});
            }
            // Values in braces are evaluated left to right, so the draws for maximum, minimum and
            // periods keep a fixed order. The smallest maximum, 16, stays above the largest
            // minimum, 12.
            conn.execute(
                "INSERT INTO IZBIRNI_PREDMETI (ID, ID_IZBIRNEGA_NABORA, ID_PREDMETA, NORMATIV_MAX, "
                "NORMATIV_MIN, STEVILO_UCITELJEV, STEVILO_UR) VALUES (?, ?, ?, ?, ?, ?, ?)",
                {subjectId, set, subjectId, dice.between(16, 30), dice.between(6, 12), teachers,
                 dice.between(1, 3)});
            electiveIds[set - 1].push_back(subjectId);
            // A few favourites, a broad middle and some that too few take to fill a group.
            weights[set - 1].push_back(i % 8 == 0 ? 12 : i % 8 == 5 ? 1 : 3 + dice.below(6));
        }
    }
    ids.Subjects = subjectId;

    for (int s = 1; s <= students; ++s) {
        // Students 1 to 30 go to unit 1 and 31 to unit 2, which agrees with the rounding used for
        // ids.Units.
        const int unit = 1 + (s - 1) / kStudentsPerUnit;
        conn.execute("INSERT INTO KSV_UCENEC (ID, OZNAKA, PRIIMEK, IME) VALUES (?, ?, ?, ?)",
                     {s, QString("U%1").arg(s, 5, 10, QChar('0')), QString("Student %1").arg(s),
                      "Ana"});
        conn.execute(
            "INSERT INTO KSV_UCENCI_ODDELKA (ID, ID_UCENCA, ID_ODDELKA, ID_PREDMETNIKA) "
            "VALUES (?, ?, ?, 1)",
            {s, s, unit});
        for (int set = 0; set < kSets; ++set) {
            const std::vector<int> picked =
                Pick(dice, weights[set], kChosenPerSet + kReservesPerSet);
            for (int k = 0; k < static_cast<int>(picked.size()); ++k) {
                conn.execute(
                    "INSERT INTO IZBIRNI_PREDMETI_UCENCI (ID_IZBIRNEGA_PREDMETA, "
                    "ID_UCENCI_ODDELKA, TIP) VALUES (?, ?, ?)",
                    {electiveIds[set][picked[k]], s, k < kChosenPerSet ? "I" : "R"});
                ++ids.Choices;
            }
        }
    }
    tx.commit();
    conn.close();
    return ids;
}

}  // namespace dd::bench
