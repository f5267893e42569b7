#pragma once
// Rows of programs for the arrangement tests, on top of SeededProject: programs of an
// arrangement (ordinary or of an elective group), their lines, the unit groups that follow
// them and arrangement rows of a program line. Each returns the new id where the table has
// one.

#include "core/MBaza.h"
#include "support/SeededProject.h"

namespace dd::test {

inline int program(SeededProject& p, int arrangementId, const QString& label,
                   const QString& name = {}, bool electiveGroup = false) {
    QVariantMap row{{"OZNAKA", label}, {"ID_RAZ_PREDMETNIKA", arrangementId}};
    if (!name.isEmpty()) row.insert("IME", name);
    if (electiveGroup) row.insert("ID_IZBIRNEGA_NABORA", -1);
    return int(p.insert("PROGRAMI", row));
}

inline void line(SeededProject& p, int programId, int subjectGroupId, int turnId, int periods,
                 int block = 1, int difficulty = 2) {
    p.insert("PREDMETI_V_PROGRAMU", {{"ID_PROGRAMA", programId},
                                     {"ID_SKUPINE_PREDMETOV", subjectGroupId},
                                     {"ID_TURNUSA", turnId},
                                     {"STEVILO_UR", periods},
                                     {"DOLZINA_TERMINA", block},
                                     {"ZAHTEVNOST", difficulty},
                                     {"KODA", "K"}});
}

inline void follows(SeededProject& p, int arrangementId, int programId, int unitGroupId) {
    p.insert("PROGRAM_SKUPINE", {{"ID_PREDMETNIKA", arrangementId},
                                 {"ID_PROGRAMA", programId},
                                 {"ID_SKUPINE_ODDELKOV", unitGroupId}});
}

// A subject group or unit group that belongs to the arrangement ("$" label).
inline int arrangementGroup(SeededProject& p, const QString& table, int arrangementId,
                            const QString& label) {
    const int id = core::NextFreeId(p.db(), table, "ID");
    p.insert(table, {{"ID", id}, {"OZNAKA", label}, {"ID_RAZ_PREDMETNIKA", arrangementId}});
    return id;
}

// An arrangement row of the program's line (subject group, turn) with a teacher.
inline int programRow(SeededProject& p, int arrangementId, int programId, int subjectGroupId,
                      int turnId, int teacherId) {
    return int(p.insert("RAZPORED", {{"ID_PREDMETNIKA", arrangementId},
                                     {"ID_PROGRAMA", programId},
                                     {"ID_SKUPINE_PREDMETOV", subjectGroupId},
                                     {"ID_TURNUSA", turnId},
                                     {"ID_UCITELJA", teacherId}}));
}

}  // namespace dd::test
