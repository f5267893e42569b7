// The subjects of the elective sets below the page: the checks of a save in their order,
// the subjects still free for a set, and the save and deletion of a row.

#include <gtest/gtest.h>

#include "platform/db/Recordset.h"
#include "students/ElectiveSeed.h"
#include "students/SetSubjects.h"

using dd::students::SetSubjectField;
using dd::students::SetSubjectFields;
using dd::test::ElectiveSeed;

namespace {

TEST(SetSubjects, TheChecksOfASaveInTheirOrder) {
    ElectiveSeed p;
    const int set = p.electiveSet();
    // The helper returns the row of the elective subject, while the check takes the id of the
    // plain subject, hence the lookup.
    const int taken = p.subjectOf(p.electiveSubject(set, "ART", 10, 1));
    const int free = p.subject("BIO");
    // The fields are the periods, the maximum, the minimum and the teachers, in that order, as the
    // stored columns in the next test show.
    const SetSubjectFields good{"2", "20", "5", "1"};
    // The first five rows each spoil one number and leave the others valid. Empty periods are
    // reported as 0, whereas an empty maximum or minimum has a text of its own. A minimum of 6
    // against a maximum of 5 is refused on the minimum's field.
    const struct {
        const char* what;
        SetSubjectFields fields;
        // The subject is examined only when a row is added. That is why the cases about numbers
        // pass false with a null subject, and why the edited row is accepted without one.
        bool adding;
        QVariant subject;
        std::optional<SetSubjectField> field;
        QString text;
    } cases[] = {
        {"no teachers",
         {"2", "20", "5", "0"},
         false,
         {},
         SetSubjectField::Teachers,
         "Number of teachers cannot be 0."},
        {"no periods",
         {"", "20", "5", "1"},
         false,
         {},
         SetSubjectField::Periods,
         "Number of periods cannot be 0."},
        {"no maximum",
         {"2", "", "5", "1"},
         false,
         {},
         SetSubjectField::NormMax,
         "Max. num. of students cannot be empty."},
        {"no minimum",
         {"2", "20", "", "1"},
         false,
         {},
         SetSubjectField::NormMin,
         "Min. num. of students cannot be empty."},
        {"minimum above maximum",
         {"2", "5", "6", "1"},
         false,
         {},
         SetSubjectField::NormMin,
         "Min. num. of students cannot be above the maximum."},
        {"no subject", good, true, {}, SetSubjectField::Subject, "Choose a subject from the list."},
        {"subject in the set", good, true, taken, SetSubjectField::Subject,
         "Subject # is already in the set."},
        {"a free subject", good, true, free, std::nullopt, {}},
        {"an edited row", good, false, {}, std::nullopt, {}},
    };
    for (const auto& c : cases) {
        // The label "ART" is passed for the message, but the expected text keeps its #, so the
        // label is not merged into the text.
        const auto outcome = CheckSetSubject(p.db(), set, c.fields, c.adding, c.subject, "ART");
        // The ASSERT protects the reading of c.field below, which is empty for the accepted cases.
        ASSERT_EQ(outcome.refused(), c.field.has_value()) << c.what;
        if (!outcome.refused()) continue;
        EXPECT_EQ(SetSubjectField(outcome.field), *c.field) << c.what;
        EXPECT_EQ(outcome.text, c.text) << c.what;
    }
}

TEST(SetSubjects, ASavedSubjectIsNoLongerFreeAndADeletedOneTakesItsChoicesAndMembers) {
    ElectiveSeed p;
    const int set = p.electiveSet();
    const int other = p.electiveSet();
    const int art = p.subject("ART");
    p.subject("BIO");
    p.electiveSubject(other, "CHE", 10, 1);  // free for the first set
    // The list is opened anew on each call, so it shows what is stored at that moment.
    const auto freeLabels = [&] {
        dd::db::Recordset rs;
        dd::students::OpenFreeSubjects(p.db(), rs, set);
        QStringList labels;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) labels << rs.value("OZNAKA").toString();
        return labels;
    };
    // CHE is listed although the other set holds it, because a subject is free or taken for one
    // set at a time.
    EXPECT_EQ(freeLabels(), (QStringList{"ART", "BIO", "CHE"}));
    // A null row id means a new row. The result is the id of the subject, not that of the row, so
    // the row has to be looked up afterwards.
    EXPECT_EQ(dd::students::SaveSetSubject(p.db(), set, {}, art, {"2", "20", "5", "3"}), art);
    EXPECT_EQ(freeLabels(), (QStringList{"BIO", "CHE"}));
    // The subject alone identifies the row, since ART was saved in only one set.
    const int row =
        p.db().scalar("SELECT ID FROM IZBIRNI_PREDMETI WHERE ID_PREDMETA = ?", {art}).toInt();
    EXPECT_EQ(p.count("IZBIRNI_PREDMETI",
                      "ID = ? AND ID_IZBIRNEGA_NABORA = ? AND NORMATIV_MAX = 20 "
                      "AND STEVILO_UR = 2 AND NORMATIV_MIN = 5 AND "
                      "STEVILO_UCITELJEV = 3",
                      {row, set}),
              1);
    // With a row id the save updates that row. The subject is null here, and the next check shows
    // that the row keeps ART rather than losing it.
    dd::students::SaveSetSubject(p.db(), set, row, {}, {"4", "30", "6", "2"});
    EXPECT_EQ(p.count("IZBIRNI_PREDMETI",
                      "ID = ? AND ID_PREDMETA = ? AND STEVILO_UR = 4 AND "
                      "NORMATIV_MAX = 30",
                      {row, art}),
              1);

    // Its choice and its member in an elective group go with it.
    p.choose(p.student(p.unit("1A"), "S1"), row);
    const int program = int(p.insert("PROGRAMI", {{"OZNAKA", "$0001"},
                                                  {"ID_RAZ_PREDMETNIKA", p.arrangementId},
                                                  {"ID_IZBIRNEGA_NABORA", -1}}));
    const int group = int(p.insert("SKUPINE_PREDMETOV", {{"OZNAKA", "$0001"},
                                                         {"ID_RAZ_PREDMETNIKA", p.arrangementId},
                                                         {"ID_IZBIRNEGA_PROGRAMA", program}}));
    // The member refers to the row through ID_IZBIRNEGA_PREDMETA, the link by which the deletion
    // can find it.
    p.insert("PREDMETI_V_SKUPINI",
             {{"ID_SKUPINE", group}, {"ID_PREDMETA", art}, {"ID_IZBIRNEGA_PREDMETA", row}});
    dd::students::DeleteSetSubject(p.db(), row);
    // The row, the student's choice and the member are checked one by one, because each lies in a
    // different table.
    EXPECT_EQ(p.count("IZBIRNI_PREDMETI", "ID = ?", {row}), 0);
    EXPECT_EQ(p.count("IZBIRNI_PREDMETI_UCENCI"), 0);
    EXPECT_EQ(p.count("PREDMETI_V_SKUPINI", "ID_SKUPINE = ?", {group}), 0);
    // The last save stored 2 teachers for ART. With its only row gone the answer is 0 and not a
    // failure.
    EXPECT_EQ(dd::students::TeachersOfSubject(p.db(), art), 0);
}

}  // namespace
