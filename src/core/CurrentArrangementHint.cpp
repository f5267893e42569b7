#include "core/CurrentArrangementHint.h"

#include <QString>
#include <algorithm>
#include <array>

#include "core/Context.h"
#include "core/MGlavni.h"
#include "core/PageMap.h"

namespace dd::core {
namespace {

// The hint stands on the status line: a page shown once an arrangement is current takes it
// away again, so that it never speaks of an arrangement that has been chosen meanwhile.
bool hintShown = false;

constexpr std::array kPagesOfTheArrangement = {
    page::kSubjectGroups,
    page::kPrograms,
    page::kSubjectsInPrograms,
    page::kMentorsAndShifts,
    page::kUnitsInPrograms,
    page::kProgramsInUnits,
    page::kArrangementByTeacher,
    page::kArrangementByUnit,
    page::kStudentsInUnits,
    page::kStudentsOfSubjects,
    page::kElectiveSets,
    page::kElectiveSetSubjects,
    page::kElectiveSetUnits,
    page::kStudentSelections,
    page::kAutomaticAssignment,
    page::kAssignmentPerSubject,
    page::kAssignmentPerStudent,
    page::kAssignmentDifferences,
    page::kElectiveGroups,
    page::kFirstPeriods,
    page::kAutomatic,
    page::kReportUnitGroups,
    page::kReportSubjectsInUnits,
    page::kReportGroups,
    page::kReportSubjectsInPrograms,
    page::kReportByProgram,
    page::kReportMentorsAndShifts,
    page::kReportUnitArrangements,
    page::kReportTeacherArrangements,
    page::kReportStudentsOfGroup,
    page::kReportStudentsOfUnit,
    page::kReportStudentCount,
    page::kReportSelectionForms,
    page::kReportUnassignedForms,
    page::kReportAssignments,
    page::kReportSelectionSummary,
};

}  // namespace

bool SayWhenNoArrangementIsCurrent() {
    if (current().arrangementId >= 0) {
        if (hintShown) ShowMessage(kMsgStatusWarning, QString());
        hintShown = false;
        return true;
    }
    ShowMessage(kMsgStatusWarning, QString::fromLatin1(kNoCurrentArrangementText));
    hintShown = true;
    return false;
}

bool PageNeedsCurrentArrangement(int pageId) {
    return std::find(kPagesOfTheArrangement.begin(), kPagesOfTheArrangement.end(), pageId) !=
           kPagesOfTheArrangement.end();
}

void SayWhenPageLacksArrangement(int pageId) {
    if (PageNeedsCurrentArrangement(pageId)) SayWhenNoArrangementIsCurrent();
}

}  // namespace dd::core
