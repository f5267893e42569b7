// The unscheduling question the board asks through the shell: unanswered until the timetable
// windows register their dialog, then the registered dialog's answer with the texts passed on.

#include <gtest/gtest.h>

#include "shell/UnscheduleQuestion.h"

namespace dd::shell {
namespace {

TEST(UnscheduleQuestion, AnswersThroughTheRegisteredDialogAndNotConfirmedWithoutOne) {
    RegisterUnscheduleDialog({});
    const UnscheduleAnswer none = AskUnschedule({"Main", "T1", "I"}, false);
    EXPECT_FALSE(none.confirmed);
    EXPECT_FALSE(none.includePermanent);

    QStringList seenTexts;
    bool seenTeacherView = false;
    RegisterUnscheduleDialog([&](const QStringList& texts, bool teacherView) {
        seenTexts = texts;
        seenTeacherView = teacherView;
        return UnscheduleAnswer{true, true};
    });
    const UnscheduleAnswer answer = AskUnschedule({"Main", "T1", "I", "Smith"}, true);
    EXPECT_TRUE(answer.confirmed);
    EXPECT_TRUE(answer.includePermanent);
    EXPECT_EQ(seenTexts, QStringList({"Main", "T1", "I", "Smith"}));
    EXPECT_TRUE(seenTeacherView);
    RegisterUnscheduleDialog({});
}

}  // namespace
}  // namespace dd::shell
