/*
 * Decides whether an arrangement's elective groups may be deleted, deletes them once that is
 * confirmed, and refuses teacher-based assignment while a selected subject has no teacher. The
 * checks answer with a core::Outcome, and a question is answered by calling again with confirmed
 * set. Nothing is kept between calls, so each call reads the database afresh.
 */
#include "students/AutomaticAssignmentRules.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "students/ElectiveGroupWriter.h"

namespace dd::students {

core::Outcome CheckElectiveGroupDeletion(db::Connection& conn, int arrangementId,
                                         bool forAssignment, bool confirmed) {
    const ElectiveGroupUse use = ElectiveGroupsInUse(conn, arrangementId);
    if (use.Groups == 0) return core::Outcome::unchanged();
    // Tested before confirmed, so an earlier confirmation cannot override a group that is
    // scheduled by the time of the second call.
    if (use.Scheduled > 0)
        return core::Outcome::refused(QString::fromLatin1(
            forAssignment ? kTextScheduledNoAssignment : kTextScheduledNoDeletion));
    if (confirmed) return core::Outcome::unchanged();
    return core::Outcome::ask(
        QString::fromLatin1(forAssignment ? kTextDeleteBeforeAssignment : kTextConfirmDeleteAll),
        use.Arranged > 0 ? QString::fromLatin1(kTextDeletedEverywhere) : QString());
}

core::Outcome DeleteAllElectiveGroups(db::Connection& conn, int arrangementId, bool confirmed) {
    // The confirmed call runs the check again; there Unchanged means go ahead, while a refusal is
    // handed back and nothing is deleted.
    const core::Outcome check = CheckElectiveGroupDeletion(conn, arrangementId, false, confirmed);
    // Unconfirmed and unchanged: no group to delete.
    if (!confirmed || check.kind != core::Outcome::Kind::Unchanged) return check;
    DeleteElectiveGroups(conn, arrangementId);
    return core::Outcome::saved();
}

QStringList SelectedSubjectsWithoutTeacher(db::Connection& conn, int arrangementId) {
    // The EXISTS test does not look at the type of the choice, so a reserve counts like a chosen
    // subject. DISTINCT folds a subject offered in several sets into one label.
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

core::Outcome CheckUseTeachers(db::Connection& conn, int arrangementId) {
    const QStringList labels = SelectedSubjectsWithoutTeacher(conn, arrangementId);
    // Returning here keeps the precondition of NoTeacherText, whose sentence needs at least one
    // label.
    if (labels.isEmpty()) return core::Outcome::unchanged();
    return core::Outcome::refused(NoTeacherText(labels));
}

}  // namespace dd::students
