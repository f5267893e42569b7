// Storing the planner's choice: the one SUPLENCE row of a lesson and date inserted, changed in
// place or deleted, the refusal of a room without a teacher, and the room-only row.

#include <gtest/gtest.h>

#include "platform/db/Reader.h"
#include "substitutions/SubstitutionStore.h"
#include "substitutions/SubstitutionSchool.h"

namespace dd::substitutions {
namespace {

using test::kMonday;
constexpr int kNull = -999;  // an empty column in the expected rows

class Storing : public ::testing::Test {
  protected:
    Storing() {
        planned = school.teacher("ABS");
        sub = school.teacher("SUB");
        unit = school.unit("1A");
        math = school.subject("MAT");
        art = school.subject("ART");
        own = school.room("R1");
        other = school.room("R2");
        lessonId = school.lesson(planned, unit, math, 1, 3, own);
    }
    // The choice with the candidate grid shown (the planned teacher absent).
    SubstitutionChoice choice(int teacher, int subject, int room) {
        SubstitutionChoice c;
        c.date = kMonday;
        c.dayNumber = 1;
        c.period = 3;
        c.lesson.LessonId = lessonId;
        c.lesson.UnitGroupId = unit;
        c.teacherGridShown = true;
        c.teacherId = teacher;
        c.subjectId = subject;
        c.roomGridShown = true;
        c.roomId = room;
        return c;
    }
    // The stored row: teacher, subject, room, unit group, ZASEDEN, SPROSCEN ("-" for Null).
    QString row() {
        db::Reader r(school.db(),
                     "SELECT ID_UCITELJA, ID_PREDMETA, ID_PROSTORA, ID_SKUPINE_ODDELKOV, ZASEDEN, "
                     "SPROSCEN, URA, DAN FROM SUPLENCE WHERE VELJA_OD = ? AND ID_TERMINA = ?",
                     {kMonday, lessonId});
        if (!r.next()) return "none";
        QStringList out;
        for (int i = 0; i < 8; ++i) out << (r.isNull(i) ? "-" : r.text(i));
        return out.join(' ');
    }
    QString ids(std::initializer_list<int> values) {
        QStringList out;
        for (int v : values) out << (v == kNull ? "-" : QString::number(v));
        return out.join(' ');
    }

    test::SubstitutionSchool school;
    int planned = 0, sub = 0, unit = 0, math = 0, art = 0, own = 0, other = 0, lessonId = 0;
};

TEST_F(Storing, ANewRowNeedsATeacher) {
    EXPECT_EQ(StoreSubstitution(school.db(), choice(-1, -1, -1)).answer.kind,
              core::Outcome::Kind::Unchanged);
    const StoreResult refused = StoreSubstitution(school.db(), choice(-1, math, other));
    EXPECT_TRUE(refused.answer.refused());
    EXPECT_TRUE(refused.answer.inWindow) << "a warning in a message window";
    EXPECT_EQ(refused.answer.text, "Teacher must be specified when room is specified.");
    EXPECT_EQ(school.count("SUPLENCE"), 0);
}

TEST_F(Storing, InsertsChangesInPlaceAndDeletes) {
    SubstitutionChoice c = choice(sub, math, other);
    c.occupied = true;
    c.released = true;
    EXPECT_EQ(StoreSubstitution(school.db(), c).change, StoreChange::Inserted);
    EXPECT_EQ(row(), ids({sub, math, other, unit, -1, -1, 3, 1}));
    const int id = school.db().scalar("SELECT ID FROM SUPLENCE").toInt();

    // "engag." with "no room": the same row, subject and room emptied.
    c = choice(sub, -1, -1);
    EXPECT_EQ(StoreSubstitution(school.db(), c).change, StoreChange::Updated);
    EXPECT_EQ(row(), ids({sub, kNull, kNull, unit, 0, 0, 3, 1}));
    EXPECT_EQ(school.db().scalar("SELECT ID FROM SUPLENCE").toInt(), id);

    // The room list hidden: the lesson's own room.
    c = choice(sub, art, -1);
    c.roomGridShown = false;
    StoreSubstitution(school.db(), c);
    EXPECT_EQ(row(), ids({sub, art, own, unit, 0, 0, 3, 1}));

    // "free" deletes the stored row whatever room is chosen.
    EXPECT_EQ(StoreSubstitution(school.db(), choice(-1, -1, other)).change, StoreChange::Deleted);
    EXPECT_EQ(school.count("SUPLENCE"), 0);
}

TEST_F(Storing, ARoomOnlyRowRepeatsThePlannedLessonAndNoRoomDeletesIt) {
    SubstitutionChoice c = choice(-1, -1, other);
    c.teacherGridShown = false;
    c.lesson.UnitGroupId = -1;
    EXPECT_EQ(StoreSubstitution(school.db(), c).change, StoreChange::Inserted);
    EXPECT_EQ(row(), ids({planned, math, other, unit, 0, 0, 3, 1}));
    c.roomId = own;
    EXPECT_EQ(StoreSubstitution(school.db(), c).change, StoreChange::Updated);
    EXPECT_EQ(row(), ids({planned, math, own, unit, 0, 0, 3, 1}));
    c.roomId = -1;
    EXPECT_EQ(StoreSubstitution(school.db(), c).change, StoreChange::Deleted);
    EXPECT_EQ(StoreSubstitution(school.db(), c).answer.kind, core::Outcome::Kind::Unchanged);
    EXPECT_EQ(school.count("SUPLENCE"), 0);
}

TEST_F(Storing, ALessonGoneMeanwhileWritesNothing) {
    school.db().execute("DELETE FROM TERMINI");
    EXPECT_EQ(StoreSubstitution(school.db(), choice(sub, math, other)).change,
              StoreChange::LessonGone);
    EXPECT_EQ(school.count("SUPLENCE"), 0);
}

}  // namespace
}  // namespace dd::substitutions
