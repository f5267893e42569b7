// Loading the working lists of an assignment run and counting its result.

#include <QHash>
#include <QStringList>
#include <algorithm>

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "students/ElectiveAssignment.h"

namespace dd::students {

namespace {

// The elective subjects of the arrangement's sets, most chosen ('I') first; subjects nobody
// chose come last, ties in the order of the subjects. TurnFound is Null when the set's turn
// names no turn of the project.
const char* const kSubjectsSql =
    "SELECT E.ID, E.ID_PREDMETA, E.NORMATIV_MAX, E.NORMATIV_MIN, E.STEVILO_UCITELJEV, "
    "E.STEVILO_UR, N.ID_TURNUSA, T.ID AS TurnFound, P.OZNAKA "
    "FROM IZBIRNI_NABORI N INNER JOIN IZBIRNI_PREDMETI E ON N.ID = E.ID_IZBIRNEGA_NABORA "
    "LEFT JOIN (SELECT C.ID_IZBIRNEGA_PREDMETA, COUNT(C.ID) AS Stevilo "
    "FROM IZBIRNI_NABORI N2 INNER JOIN IZBIRNI_PREDMETI E2 ON N2.ID = E2.ID_IZBIRNEGA_NABORA "
    "INNER JOIN IZBIRNI_PREDMETI_UCENCI C ON E2.ID = C.ID_IZBIRNEGA_PREDMETA "
    "WHERE C.TIP = 'I' AND N2.ID_RAZ_PREDMETNIKA = ? GROUP BY C.ID_IZBIRNEGA_PREDMETA) AS Q "
    "ON E.ID = Q.ID_IZBIRNEGA_PREDMETA "
    "LEFT JOIN TURNUSI T ON T.ID = N.ID_TURNUSA "
    "LEFT JOIN PREDMETI P ON P.ID = E.ID_PREDMETA "
    "WHERE N.ID_RAZ_PREDMETNIKA = ? "
    "ORDER BY Q.Stevilo DESC, E.ID";

// Every choice of a student enrolled in the arrangement, by elective subject; within a
// subject the units with more 'I' choosers of it first, then by unit, then as entered.
const char* const kChoosersSql =
    "SELECT C.ID_IZBIRNEGA_PREDMETA AS Subject, K.ID_ODDELKA, K.ID_UCENCA, C.TIP, "
    "C.ID_UCENCI_ODDELKA "
    "FROM KSV_UCENCI_ODDELKA K INNER JOIN IZBIRNI_PREDMETI_UCENCI C "
    "ON K.ID = C.ID_UCENCI_ODDELKA "
    "LEFT JOIN (SELECT K2.ID_ODDELKA, C2.ID_IZBIRNEGA_PREDMETA, COUNT(K2.ID_UCENCA) AS Stevilo "
    "FROM KSV_UCENCI_ODDELKA K2 INNER JOIN IZBIRNI_PREDMETI_UCENCI C2 "
    "ON K2.ID = C2.ID_UCENCI_ODDELKA "
    "WHERE K2.ID_PREDMETNIKA = ? AND C2.TIP = 'I' "
    "GROUP BY K2.ID_ODDELKA, C2.ID_IZBIRNEGA_PREDMETA) AS QSt "
    "ON QSt.ID_ODDELKA = K.ID_ODDELKA AND QSt.ID_IZBIRNEGA_PREDMETA = C.ID_IZBIRNEGA_PREDMETA "
    "WHERE K.ID_PREDMETNIKA = ? "
    "ORDER BY C.ID_IZBIRNEGA_PREDMETA, QSt.Stevilo DESC, K.ID_ODDELKA, C.ID";

const char* const kTeachersSql =
    "SELECT ID_PREDMETA, ID_UCITELJA FROM UCITELJ_PREDMET WHERE ID_UCITELJA IS NOT NULL "
    "ORDER BY rowid";

const QString kRefusal =
    "Automatic assignment is not possible. Subjects without norms, periods or turn";

bool isChosen(const QVariant& type) {
    return type.toString().compare("I", Qt::CaseInsensitive) == 0;
}

// The numbers the phases divide and compare by, and the turn that keeps groups apart. A
// subject of 0 periods gets no cycle when the groups are written: its students would count
// as assigned and then have no row.
bool canBeAssigned(const QVariantMap& row) {
    return !row["NORMATIV_MAX"].isNull() && row["NORMATIV_MAX"].toInt() > 0 &&
           !row["NORMATIV_MIN"].isNull() && !row["STEVILO_UR"].isNull() &&
           row["STEVILO_UR"].toInt() > 0 && !row["STEVILO_UCITELJEV"].isNull() &&
           !row["TurnFound"].isNull();
}

}  // namespace

core::Outcome ElectiveAssignment::LoadAssignmentData(db::Connection& conn, int arrangementId) {
    clearLists();
    const QVariantList twice{arrangementId, arrangementId};
    const QList<QVariantMap> subjectRows = db::selectRows(conn, kSubjectsSql, twice);
    QHash<int, int> subjectAt;  // IZBIRNI_PREDMETI.ID -> position
    std::vector<bool> valid;
    for (const QVariantMap& row : subjectRows) {
        ElectiveSubject s;
        s.ElectiveSubjectId = row["ID"].toInt();
        s.SubjectId = row["ID_PREDMETA"].toInt();
        s.NormMax = row["NORMATIV_MAX"].toInt();
        s.NormMin = row["NORMATIV_MIN"].toInt();
        s.TeacherCount = row["STEVILO_UCITELJEV"].toInt();
        s.Periods = row["STEVILO_UR"].toInt();
        s.TurnId = row["ID_TURNUSA"].toInt();
        s.label = row["OZNAKA"].isNull() ? QString::number(s.ElectiveSubjectId)
                                         : row["OZNAKA"].toString();
        subjectAt.insert(s.ElectiveSubjectId, AddSubject(s));
        valid.push_back(canBeAssigned(row));
    }

    QHash<int, std::vector<QVariantMap>> choosersOf;
    for (const QVariantMap& row : db::selectRows(conn, kChoosersSql, twice)) {
        choosersOf[row["Subject"].toInt()].push_back(row);
    }
    QHash<int, std::vector<int>> teachersOf;
    for (const QVariantMap& row : db::selectRows(conn, kTeachersSql)) {
        teachersOf[row["ID_PREDMETA"].toInt()].push_back(row["ID_UCITELJA"].toInt());
    }

    // Students stand in the order in which the subjects' chooser lists first meet them.
    QHash<int, int> studentAt;  // EnrolmentId -> position
    for (int s = 0; s < static_cast<int>(subjects_.size()); ++s) {
        for (const QVariantMap& row : choosersOf.value(subjects_[s].ElectiveSubjectId)) {
            const int enrolment = row["ID_UCENCI_ODDELKA"].toInt();
            auto it = studentAt.constFind(enrolment);
            if (it == studentAt.constEnd()) {
                ElectiveStudent st;
                st.StudentId = row["ID_UCENCA"].toInt();
                st.EnrolmentId = enrolment;
                st.UnitId = row["ID_ODDELKA"].toInt();
                it = studentAt.insert(enrolment, AddStudent(st));
            }
            AddChoice(*it, s, isChosen(row["TIP"]) ? ChoiceType::Chosen : ChoiceType::Reserve);
        }
        for (int teacherId : teachersOf.value(subjects_[s].SubjectId)) {
            subjects_[s].TeacherIndexes.push_back(AddTeacher(teacherId));
        }
    }

    QStringList refused;
    for (int s = 0; s < static_cast<int>(subjects_.size()); ++s) {
        const ElectiveSubject& subject = subjects_[s];
        if (!valid[s] && subject.ChosenCount + subject.ReserveCount > 0) refused << subject.label;
    }
    if (refused.isEmpty()) return core::Outcome::unchanged();
    clearLists();
    return core::Outcome::refused(kRefusal + ":  " + refused.join(", "));
}

bool ElectiveAssignment::GroupIsWritten(int group) const {
    for (const ElectiveMember& m : groups_[group].Members) {
        if (m.SubjectIndex != kNoIndex && subjects_[m.SubjectIndex].Periods > 0) return true;
    }
    return false;
}

AssignmentResult ElectiveAssignment::Result() const {
    AssignmentResult r;
    QHash<int, std::vector<int>> studentsOfUnit;
    for (int i = 0; i < static_cast<int>(students_.size()); ++i) {
        const ElectiveStudent& st = students_[i];
        studentsOfUnit[st.UnitId].push_back(i);
        int remaining = st.ChosenCount;
        for (const StudentChoice& c : st.Choices) {
            if (c.GroupIndex == kNoIndex) continue;
            --remaining;
            ++(c.Type == ChoiceType::Chosen ? r.AssignedSubjects : r.AssignedReserves);
        }
        r.Unassigned += remaining;
    }
    // Students outside count only over the groups that are stored: the groups emptied by the
    // split into unit components, and groups without periods, take no time of anybody's week.
    for (int g = 0; g < static_cast<int>(groups_.size()); ++g) {
        if (!GroupIsWritten(g)) continue;
        ++r.Groups;
        for (const ElectiveMember& m : groups_[g].Members) {
            if (m.SubjectIndex != kNoIndex) ++r.Members;
        }
        for (int unit : groups_[g].UnitIds) {
            for (int i : studentsOfUnit.value(unit)) {
                const auto& choices = students_[i].Choices;
                const bool attends =
                    std::any_of(choices.begin(), choices.end(),
                                [g](const StudentChoice& c) { return c.GroupIndex == g; });
                if (!attends) ++r.StudentsOutside;
            }
        }
    }
    return r;
}

}  // namespace dd::students
