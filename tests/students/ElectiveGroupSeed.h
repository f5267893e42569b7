#pragma once
// An elective group of the current arrangement written row by row, as the automatic
// assignment and the elective-groups page leave it: the program (elective), its unit group
// with its units, one subject group and program line per cycle, and each elective subject as
// a first-cycle member with one child member in each further cycle it runs in. Students are
// placed on a member (every cycle) with attend().

#include <QString>
#include <utility>
#include <vector>

#include "arrangements/ArrangementSeed.h"
#include "core/MBaza.h"
#include "students/ElectiveSeed.h"

namespace dd::test {

struct ElectiveGroupRows {
    int program = 0;
    int unitGroup = 0;
    int turn = 0;
    std::vector<int> members;                // first-cycle members, in the order given
    std::vector<std::vector<int>> children;  // each member's later-cycle members
};

// label: the group's label; units: its units; subjects: each elective subject with the number
// of cycles it runs in (at least 1).
inline ElectiveGroupRows electiveGroup(ElectiveSeed& p, const QString& label,
                                       const std::vector<int>& units,
                                       const std::vector<std::pair<int, int>>& subjects,
                                       int turn = 1) {
    ElectiveGroupRows g;
    g.turn = turn;
    g.program = program(p, p.arrangementId, label, label, true);
    g.unitGroup = core::NextFreeId(p.db(), "ODDELKI", "ID", "SKUPINE_ODDELKOV", "ID");
    p.insert("SKUPINE_ODDELKOV", {{"ID", g.unitGroup},
                                  {"OZNAKA", label},
                                  {"IME", "Elective"},
                                  {"ID_RAZ_PREDMETNIKA", p.arrangementId},
                                  {"ID_IZBIRNEGA_PROGRAMA", g.program}});
    for (int unit : units)
        p.insert("ODDELKI_V_SKUPINI", {{"ID_SKUPINE", g.unitGroup}, {"ID_ODDELKA", unit}});
    follows(p, p.arrangementId, g.program, g.unitGroup);
    int cycles = 1;
    for (const auto& s : subjects) cycles = std::max(cycles, s.second);
    g.members.assign(subjects.size(), 0);
    g.children.assign(subjects.size(), {});
    for (int cycle = 0; cycle < cycles; ++cycle) {
        const int group = core::NextFreeId(p.db(), "SKUPINE_PREDMETOV", "ID");
        p.insert("SKUPINE_PREDMETOV", {{"ID", group},
                                       {"OZNAKA", label},
                                       {"IME", "Elective"},
                                       {"ID_RAZ_PREDMETNIKA", p.arrangementId},
                                       {"ID_IZBIRNEGA_PROGRAMA", g.program}});
        line(p, g.program, group, turn, 1);
        for (std::size_t i = 0; i < subjects.size(); ++i) {
            if (cycle >= subjects[i].second) continue;
            const int elective = subjects[i].first;
            QVariantMap row{{"ID_SKUPINE", group},
                            {"ID_PREDMETA", p.subjectOf(elective)},
                            {"ID_IZBIRNEGA_PREDMETA", elective}};
            if (cycle > 0) row.insert("ID_NADREJENEGA_PREDMETA_V_SKUPINI", g.members[i]);
            const int member = int(p.insert("PREDMETI_V_SKUPINI", row));
            if (cycle == 0)
                g.members[i] = member;
            else
                g.children[i].push_back(member);
        }
    }
    return g;
}

// The student on the group's i-th member, one row per cycle.
inline void attend(ElectiveSeed& p, const ElectiveGroupRows& g, std::size_t i, int studentId) {
    std::vector<int> members{g.members[i]};
    members.insert(members.end(), g.children[i].begin(), g.children[i].end());
    for (int member : members) {
        p.insert("KSV_UCENCI_PREDMETA", {{"ID_UCENCA", studentId},
                                         {"ID_SKUPINE_ODDELKOV", g.unitGroup},
                                         {"ID_PREDMETNIKA", p.arrangementId},
                                         {"ID_PROGRAMA", g.program},
                                         {"ID_PREDMETI_V_SKUPINI", member},
                                         {"ID_TURNUSA", g.turn}});
    }
}

}  // namespace dd::test
