#include "students/AutomaticAssignmentRules.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "students/ElectiveGroupWriter.h"

namespace dd::students {

GroupDeletionCheck CheckElectiveGroupDeletion(db::Connection& conn, int arrangementId,
                                              bool forAssignment) {
    using Outcome = GroupDeletionCheck::Outcome;
    const ElectiveGroupUse use = ElectiveGroupsInUse(conn, arrangementId);
    if (use.Groups == 0) return {};
    if (use.Scheduled > 0)
        return {Outcome::Refused, QString::fromLatin1(forAssignment ? kTextScheduledNoAssignment
                                                                    : kTextScheduledNoDeletion),
                {}};
    return {Outcome::Ask,
            QString::fromLatin1(forAssignment ? kTextDeleteBeforeAssignment : kTextConfirmDeleteAll),
            use.Arranged > 0 ? QString::fromLatin1(kTextDeletedEverywhere) : QString()};
}

QStringList SelectedSubjectsWithoutTeacher(db::Connection& conn, int arrangementId) {
    const auto rows = db::selectRows(
        conn,
        "SELECT DISTINCT PREDMETI.OZNAKA AS Oznaka "
        "FROM IZBIRNI_PREDMETI "
        "INNER JOIN IZBIRNI_NABORI ON IZBIRNI_NABORI.ID = IZBIRNI_PREDMETI.ID_IZBIRNEGA_NABORA "
        "INNER JOIN PREDMETI ON PREDMETI.ID = IZBIRNI_PREDMETI.ID_PREDMETA "
        "WHERE IZBIRNI_NABORI.ID_RAZ_PREDMETNIKA = ? "
        "AND EXISTS (SELECT 1 FROM IZBIRNI_PREDMETI_UCENCI "
        "WHERE IZBIRNI_PREDMETI_UCENCI.ID_IZBIRNEGA_PREDMETA = IZBIRNI_PREDMETI.ID) "
        "AND NOT EXISTS (SELECT 1 FROM UCITELJ_PREDMET "
        "WHERE UCITELJ_PREDMET.ID_PREDMETA = IZBIRNI_PREDMETI.ID_PREDMETA) "
        "ORDER BY PREDMETI.OZNAKA COLLATE LOCALE",
        {arrangementId});
    QStringList labels;
    for (const auto& row : rows) labels << row["Oznaka"].toString();
    return labels;
}

QString NoTeacherText(const QStringList& labels) {
    return QStringLiteral("Subjects:  ") + labels.join(QStringLiteral(", ")) +
           QStringLiteral(" has no teacher assigned.");
}

std::optional<QString> CheckUseTeachers(db::Connection& conn, int arrangementId) {
    const QStringList labels = SelectedSubjectsWithoutTeacher(conn, arrangementId);
    if (labels.isEmpty()) return std::nullopt;
    return NoTeacherText(labels);
}

}  // namespace dd::students
