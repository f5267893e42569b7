// The elective sets below the page: the checks of a save, the turn-change question and its
// removal of members, the deletion's refusal, question and cascade, and the units of a set.

#include <gtest/gtest.h>

#include "platform/db/Recordset.h"
#include "students/ElectiveSeed.h"
#include "students/ElectiveSets.h"

using dd::students::ElectiveSetField;
using dd::students::ElectiveSetFields;
using dd::test::ElectiveSeed;

namespace {

// The row goes in by a direct insert, so none of the checks of a save run on it. The turn defaults
// to 1, whose label is "I"; a null QVariant stores a set without a turn.
int NamedSet(ElectiveSeed& p, const QString& name, const QString& prefix, int arrangement,
             const QVariant& turn = 1) {
    return int(p.insert("IZBIRNI_NABORI", {{"IME", name},
                                           {"PREDPONA", prefix},
                                           {"ID_TURNUSA", turn},
                                           {"ID_RAZ_PREDMETNIKA", arrangement}}));
}

// A member of a subject group of the arrangement standing for the elective subject.
int Member(ElectiveSeed& p, int arrangement, int electiveSubject, int program = 0) {
    // Each call makes a group of its own, so two members never share one and their arrangement is
    // the one passed in.
    QVariantMap group{{"OZNAKA", "$G"}, {"ID_RAZ_PREDMETNIKA", arrangement}};
    // With program 0 the column is left out of the insert, and the group belongs to no elective
    // program. Only the deletion test passes a program.
    if (program) group.insert("ID_IZBIRNEGA_PROGRAMA", program);
    const int g = int(p.insert("SKUPINE_PREDMETOV", group));
    // The member carries both the plain subject and the elective one. The first is looked up from
    // the second, so the two cannot disagree.
    return int(p.insert("PREDMETI_V_SKUPINI", {{"ID_SKUPINE", g},
                                               {"ID_PREDMETA", p.subjectOf(electiveSubject)},
                                               {"ID_IZBIRNEGA_PREDMETA", electiveSubject}}));
}

TEST(ElectiveSets, TheChecksOfASaveInTheirOrder) {
    ElectiveSeed p;
    const int other = p.arrangement("Other");
    // The id is kept because the last case saves this same set again and has to name it.
    const int sport = NamedSet(p, "Sport", "SP", p.arrangementId);
    // The apostrophe is deliberate: the "quoted name used" case expects the lookup to find a name
    // that holds a quote character.
    NamedSet(p, "Art's", "AR", p.arrangementId);
    NamedSet(p, "Music", "MU", other);
    // Each row breaks one rule at most and keeps its other fields acceptable, so the field and the
    // text tell which check refused. A name of one blank counts as empty, and "sport " still
    // collides with "Sport" despite its small letter and trailing blank. Music is accepted because
    // it is taken only in the other arrangement.
    const struct {
        const char* what;
        ElectiveSetFields fields;
        // Null stands for a new set. With the id of a stored set the search for duplicates passes
        // over that row, so Sport can keep its own name and prefix.
        QVariant setId;
        std::optional<ElectiveSetField> field;
        QString text;
    } cases[] = {
        {"no name", {" ", "X", "I"}, {}, ElectiveSetField::Name, "Name should not be empty."},
        {"no prefix", {"New", "", "I"}, {}, ElectiveSetField::Prefix, "Prefix cannot be empty."},
        {"name used", {"sport ", "X", "I"}, {}, ElectiveSetField::Name, "This name is already used."},
        {"quoted name used", {"Art's", "X", "I"}, {}, ElectiveSetField::Name,
         "This name is already used."},
        {"prefix used", {"New", "sp", "I"}, {}, ElectiveSetField::Prefix,
         "This prefix is already used."},
        {"no such turn", {"New", "X", "IX"}, {}, ElectiveSetField::Turn,
         "Choose a turn from the list."},
        {"another arrangement's set", {"Music", "MU", "I"}, {}, std::nullopt, {}},
        {"the set itself", {"Sport", "SP", "0"}, sport, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        const auto refusal = CheckElectiveSet(p.db(), p.arrangementId, c.fields, c.setId);
        // This has to be an ASSERT: if a case that should pass were refused, the loop would go on
        // to read c.field, which is empty there.
        ASSERT_EQ(refusal.has_value(), c.field.has_value()) << c.what;
        if (!refusal) continue;
        EXPECT_EQ(refusal->field, *c.field) << c.what;
        EXPECT_EQ(refusal->text, c.text) << c.what;
    }
    // A null turn and an id without a row both give "0". The same "0" is accepted as a turn by the
    // last case of the table above.
    EXPECT_EQ(dd::students::TurnLabelOf(p.db(), QVariant()), "0");
    EXPECT_EQ(dd::students::TurnLabelOf(p.db(), 99), "0");
    EXPECT_EQ(dd::students::TurnLabelOf(p.db(), 1), "I");
}

TEST(ElectiveSets, ATurnChangeAsksOnlyWhenTheSetsSubjectsAreInGroupsAndRemovesThoseMembers) {
    ElectiveSeed p;
    const int other = p.arrangement("Other");
    const int set = NamedSet(p, "Sport", "SP", p.arrangementId, 1);
    const int empty = NamedSet(p, "Empty", "EM", p.arrangementId, QVariant());
    const int subject = p.electiveSubject(set, "FOO", 10, 1);
    // Only the presence of a question is reported, so the expectations below say nothing about its
    // wording.
    const auto question = [&](int s, int turn) {
        return dd::students::TurnChangeQuestion(p.db(), p.arrangementId, s, turn).has_value();
    };
    EXPECT_FALSE(question(set, 2));  // in no group
    const int mine = Member(p, p.arrangementId, subject);
    // The same elective subject also stands in a group of the other arrangement. This member must
    // neither be counted nor removed when the set leaves the groups of the project's own
    // arrangement.
    const int foreign = Member(p, other, subject);
    EXPECT_FALSE(question(set, 1));    // the same turn
    EXPECT_FALSE(question(empty, 2));  // no stored turn
    // Both conditions hold now: the subject is in a group, and the turn goes from the stored 1 to
    // 2. The call made before the member existed had the same turns and asked nothing.
    EXPECT_TRUE(question(set, 2));
    // Two members carry the subject, yet the result is 1, because the removal is limited to the
    // arrangement passed in.
    EXPECT_EQ(dd::students::RemoveSetFromGroups(p.db(), p.arrangementId, set), 1);
    EXPECT_EQ(p.count("PREDMETI_V_SKUPINI", "ID = ?", {mine}), 0);
    EXPECT_EQ(p.count("PREDMETI_V_SKUPINI", "ID = ?", {foreign}), 1);
}

TEST(ElectiveSets, DeletingASetRefusesWhenScheduledAsksAndTakesItsGroups) {
    ElectiveSeed p;
    const int set = NamedSet(p, "Sport", "SP", p.arrangementId);
    const int kept = NamedSet(p, "Art", "AR", p.arrangementId);
    const int subject = p.electiveSubject(set, "FOO", 10, 1);
    const int keptSubject = p.electiveSubject(kept, "BAR", 10, 1);
    // The student's choice and the unit of the set on the next line give the cascade something to
    // remove; the counts of both tables are expected to be zero at the end.
    p.choose(p.student(p.unit("1A"), "S1"), subject);
    p.insert("IZBIRNI_NABORI_ODDELKI", {{"ID_IZBIRNEGA_NABORA", set}, {"ID_ODDELKA", p.unit("1B")}});

    // No group holds the subject yet, so the second line stays empty. The name comes back as the
    // argument, apart from the text with its #.
    auto q = dd::students::ElectiveSetDeletionQuestion(p.db(), set, "Sport");
    EXPECT_EQ(q.text, "Confirm deletion of elective set #.");
    EXPECT_EQ(q.argument, "Sport");
    EXPECT_EQ(q.secondLine, "");

    // An elective group holding the set's subject, with an arrangement row of its member.
    const int program = int(p.insert("PROGRAMI", {{"OZNAKA", "$0001"},
                                                  {"ID_RAZ_PREDMETNIKA", p.arrangementId},
                                                  {"ID_IZBIRNEGA_NABORA", -1}}));
    // The program stores -1 as its set, so it does not point at the set being deleted. What links
    // the two is the elective subject of this member, and the deletion has to find the program by
    // that way.
    const int member = Member(p, p.arrangementId, subject, program);
    // A second program holds a subject of the kept set. It shows that the cascade stops at the
    // groups of the deleted set.
    const int keptMember = Member(p, p.arrangementId, keptSubject,
                                  int(p.insert("PROGRAMI", {{"OZNAKA", "$0002"},
                                                            {"ID_RAZ_PREDMETNIKA", p.arrangementId},
                                                            {"ID_IZBIRNEGA_NABORA", -1}})));
    // The arrangement row refers to both the program and the member, and the lessons below are
    // placed on it. It has to go with them.
    const int row = int(p.insert("RAZPORED", {{"ID_PREDMETNIKA", p.arrangementId},
                                              {"ID_PROGRAMA", program},
                                              {"ID_PREDMETI_V_SKUPINI", member},
                                              {"ID_UCITELJA", p.teacher("T")},
                                              {"ID_TURNUSA", 1}}));
    // A lesson in this timetable does not block the deletion. The one in "Autumn", which is made
    // with true as the last argument, does.
    p.lesson(p.timetable(p.arrangementId, "Draft"), row);
    EXPECT_EQ(dd::students::ElectiveSetDeletionRefusal(p.db(), set), std::nullopt);
    // The same call as before now returns the warning, since a group holds the set's subject.
    q = dd::students::ElectiveSetDeletionQuestion(p.db(), set, "Sport");
    EXPECT_EQ(q.secondLine, "Groups will be deleted from all arrangements and timetables!");

    const int lesson = p.lesson(p.timetable(p.arrangementId, "Autumn", true), row);
    EXPECT_EQ(dd::students::ElectiveSetDeletionRefusal(p.db(), set), "This set is already scheduled.");
    // This takes away the ground for the refusal before the set is deleted. The lesson in "Draft"
    // stays, so the deletion runs while the arrangement row is still in use by a timetable.
    p.db().execute("DELETE FROM TERMINI WHERE ID = ?", {lesson});

    dd::students::DeleteElectiveSet(p.db(), set);
    EXPECT_EQ(p.count("IZBIRNI_NABORI", "ID = ?", {set}), 0);
    EXPECT_EQ(p.count("PROGRAMI", "ID = ?", {program}), 0);
    EXPECT_EQ(p.count("IZBIRNI_PREDMETI", "ID = ?", {subject}), 0);
    // The count has no condition: the only choice made was for the deleted set's subject, so the
    // whole table must be empty.
    EXPECT_EQ(p.count("IZBIRNI_PREDMETI_UCENCI"), 0);
    EXPECT_EQ(p.count("IZBIRNI_NABORI_ODDELKI"), 0);
    EXPECT_EQ(p.count("RAZPORED"), 0);
    // Art's member and the set itself, checked next, prove that the deletion did not reach beyond
    // the set it was given.
    EXPECT_EQ(p.count("PREDMETI_V_SKUPINI", "ID = ?", {keptMember}), 1);
    EXPECT_EQ(p.count("IZBIRNI_NABORI", "ID = ?", {kept}), 1);
}

TEST(ElectiveSets, TheUnitsOfASetAreAddedAndRemovedTogether) {
    ElectiveSeed p;
    const int set = NamedSet(p, "Sport", "SP", p.arrangementId);
    const int a = p.unit("1A"), b = p.unit("1B"), c = p.unit("1C");
    dd::students::SaveSetUnits(p.db(), set, {a, b}, {});
    // The first list is added and the second removed in one call: 1A and 1B, plus 1C, less 1A,
    // leaves 1B and 1C.
    dd::students::SaveSetUnits(p.db(), set, {c}, {a});
    dd::db::Recordset rs;
    dd::students::OpenSetUnits(p.db(), rs, set);
    QStringList labels;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) labels << rs.value("OZNAKA").toString();
    EXPECT_EQ(labels, (QStringList{"1B", "1C"}));
    // A failing row takes the others back with it.
    p.db().execute("CREATE TRIGGER refuse BEFORE INSERT ON IZBIRNI_NABORI_ODDELKI "
                   "WHEN NEW.ID_ODDELKA = " + QString::number(a) +
                   " BEGIN SELECT RAISE(ABORT, 'refused'); END");
    // Adding 1A hits the trigger, so the removal of 1B asked for in the same call must not remain
    // either.
    EXPECT_ANY_THROW(dd::students::SaveSetUnits(p.db(), set, {a}, {b}));
    // Two rows are 1B and 1C as before. A removal that had stayed in force would leave one.
    EXPECT_EQ(p.count("IZBIRNI_NABORI_ODDELKI"), 2);
}

}  // namespace
