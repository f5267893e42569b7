/*
 * Turns the planner's choice into at most one insert, update or delete on SUPLENCE, and words the
 * outcome for the status line. StoreSubstitution reads the lesson's arrangement, looks for a
 * stored row, and then lets the two grid flags and the negative ids pick the statement. StoredText
 * works from the StoreResult of that call and runs no query, so it needs the same choice that was
 * stored.
 */
#include "substitutions/SubstitutionStore.h"

#include "platform/db/Connection.h"
#include "platform/db/Reader.h"

namespace dd::substitutions {

namespace {

// A negative id means nothing was chosen and becomes an empty QVariant, which Qt SQL binds as
// NULL: -1 gives NULL, while 0 stays 0.
QVariant OrNull(int id) {
    return id < 0 ? QVariant() : QVariant(id);
}

// The lesson's arrangement data.
struct LessonRow {
    QVariant roomId;  // TERMINI.ID_PROSTORA
    QVariant subjectId;
    QVariant teacherId;
    QVariant unitGroupId;
};

}  // namespace

StoreResult StoreSubstitution(db::Connection& conn, const SubstitutionChoice& c) {
    LessonRow lesson;
    {
        // The inner block ends the reader before the next statement runs on the same connection.
        db::Reader r(conn,
                     "SELECT TERMINI.ID_PROSTORA, RAZPORED.ID_PREDMETA, RAZPORED.ID_UCITELJA, "
                     "RAZPORED.ID_SKUPINE_ODDELKOV FROM RAZPORED INNER JOIN TERMINI ON "
                     "RAZPORED.ID = TERMINI.ID_RAZPOREDA WHERE TERMINI.ID = ?",
                     {c.lesson.LessonId});
        // Checked ahead of the grid flags, so a vanished lesson gives LessonGone even when both
        // grids are hidden.
        if (!r.next()) return {core::Outcome::unchanged(), StoreChange::LessonGone};
        lesson = {r.value(0), r.value(1), r.value(2), r.value(3)};
    }
    if (!c.teacherGridShown && !c.roomGridShown) return {};
    // A room id counts only while its grid is shown; a leftover 12 under a hidden grid is no
    // choice.
    const bool roomChosen = c.roomGridShown && c.roomId >= 0;
    // Should several rows match, the order puts the lowest ID first; the statements below touch
    // only the one id taken here.
    const QVariant stored =
        conn.scalar("SELECT ID FROM SUPLENCE WHERE VELJA_OD = ? AND ID_TERMINA = ? ORDER BY ID",
                    {c.date, c.lesson.LessonId});
    // The room of a substitution with a teacher: the chosen one, none, or the lesson's own
    // while the room list is hidden.
    const QVariant teacherRoom = c.roomGridShown ? OrNull(c.roomId) : lesson.roomId;

    if (!stored.isValid()) {
        // With no stored row, "free" has nothing to delete, so only a room chosen beside it needs
        // an answer.
        if (c.teacherGridShown && c.teacherId < 0) {
            if (roomChosen)
                return {core::Outcome::refused(QString::fromLatin1(kTextTeacherNeeded)),
                        StoreChange::None};
            return {};
        }
        const QString insert =
            "INSERT INTO SUPLENCE (VELJA_OD, ID_TERMINA, DAN, URA, ID_UCITELJA, ID_PREDMETA, "
            "ID_PROSTORA, ID_SKUPINE_ODDELKOV, ZASEDEN, SPROSCEN) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
            "?, ?)";
        if (c.teacherGridShown) {
            conn.execute(insert, {c.date, c.lesson.LessonId, c.dayNumber, c.period, c.teacherId,
                                  OrNull(c.subjectId), teacherRoom, OrNull(c.lesson.UnitGroupId),
                                  c.occupied, c.released});
            return {core::Outcome::saved(), StoreChange::Inserted};
        }
        // The room grid must be shown here, so this is "no room" without a stored row: the plan
        // already stands.
        if (!roomChosen) return {};
        // The planned values pass through as the QVariants read above, so a NULL column stays
        // NULL.
        conn.execute(insert, {c.date, c.lesson.LessonId, c.dayNumber, c.period, lesson.teacherId,
                              lesson.subjectId, c.roomId, lesson.unitGroupId, false, false});
        return {core::Outcome::saved(), StoreChange::Inserted};
    }

    const int id = stored.toInt();
    // Teacher -1 with room 12 deletes the row too: once a row is stored, the room is not looked
    // at.
    if ((c.teacherGridShown && c.teacherId < 0) ||
        (!c.teacherGridShown && c.roomGridShown && c.roomId < 0)) {
        conn.execute("DELETE FROM SUPLENCE WHERE ID = ?", {id});
        return {core::Outcome::saved(), StoreChange::Deleted};
    }
    if (c.teacherGridShown) {
        // Date, lesson, day, period and unit group keep their stored values. With the room grid
        // hidden, teacherRoom puts the planned room back over a different stored one.
        conn.execute(
            "UPDATE SUPLENCE SET ID_UCITELJA = ?, ID_PREDMETA = ?, ZASEDEN = ?, SPROSCEN = ?, "
            "ID_PROSTORA = ? WHERE ID = ?",
            {c.teacherId, OrNull(c.subjectId), c.occupied, c.released, teacherRoom, id});
        return {core::Outcome::saved(), StoreChange::Updated};
    }
    // The earlier exits leave only a shown room grid with an id of 0 or more, so no NULL can be
    // needed.
    conn.execute("UPDATE SUPLENCE SET ID_PROSTORA = ? WHERE ID = ?", {c.roomId, id});
    return {core::Outcome::saved(), StoreChange::Updated};
}

QString StoredText(const StoreResult& result, const SubstitutionChoice& c,
                   const ChoiceLabels& labels) {
    const QString lesson = QStringLiteral("%1, period %2").arg(labels.unit).arg(c.period);
    const QString room = labels.room.isEmpty() ? QStringLiteral("no room")
                                               : QStringLiteral("room %1").arg(labels.room);
    switch (result.change) {
        case StoreChange::Inserted:
        case StoreChange::Updated:
            if (!c.teacherGridShown) return QStringLiteral("Stored for %1: %2.").arg(lesson, room);
            // One arg call fills all four places in a single pass, so a percent sign in a label is
            // not taken for a place marker.
            return QStringLiteral("Stored for %1: teacher %2, %3, %4.")
                .arg(lesson, labels.teacher,
                     labels.subject.isEmpty() ? QStringLiteral("engag.")
                                              : QStringLiteral("subject %1").arg(labels.subject),
                     room);
        case StoreChange::Deleted:
            return QStringLiteral("Substitution of %1 deleted: %2.")
                .arg(lesson, c.teacherGridShown ? QStringLiteral("the teacher is not replaced")
                                                : QStringLiteral("the room is as planned"));
        case StoreChange::None:
        case StoreChange::LessonGone:
            break;
    }
    return {};
}

}  // namespace dd::substitutions
