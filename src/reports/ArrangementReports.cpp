/*
 * Ties each report page id to its title, its need for a selection and its builder, and sets the
 * standard header and footer for pages that have a title. The table kArrangementPages answers
 * questions about a page, while the switch in BuildArrangementReport picks the builder, so a new
 * page needs an entry in both. Simple lists are made here from one query each, and the larger
 * reports are handed on to builders elsewhere. All of them append to the current document, so the
 * order of calls decides the order of the output.
 */
#include "reports/ArrangementReports.h"

#include <QVariantList>
#include <vector>

#include "core/MBaza.h"
#include "core/PersonNames.h"
#include "platform/db/Recordset.h"
#include "printing/ReportDocument.h"
#include "reports/ArrangementLists.h"
#include "reports/ElectiveForms.h"
#include "reports/ReportCells.h"
#include "reports/ReportPages.h"
#include "reports/StudentReports.h"

namespace dd::reports {

namespace {

// One row of the page table, found by its pageId.
struct ArrangementPage {
    int pageId;
    const char* title;  // nullptr: the builder begins its own document
    // Only reported to callers through ArrangementPageNeedsSelection; BuildArrangementReport
    // itself does not look at it.
    bool needsSelection;
};

// A page missing here is refused by BuildArrangementReport even if the switch has a case for it. A
// titled page listed here without a case would get its header and footer but no content.
constexpr ArrangementPage kArrangementPages[] = {
    {kPageUnitGroups, "Unit groups", false},
    {kPageSubjectsInUnits, "Subjects in units", false},
    {kPageSubjectGroups, "Groups", false},
    {kPageSubjectsInPrograms, "Subjects in programs", false},
    {kPageByProgram, "By program", false},
    {kPageMentorsAndShifts, "Mentors and shifts", false},
    {kPageUnitsArrangements, "Units' arrangements", false},
    {kPageTeachersArrangements, "Teachers' arrangements", false},
    {kPageStudentsOfGroup, "Stud. of group", true},
    {kPageStudentsOfUnit, "Students of unit", true},
    {kPageElectivesReport, "Report", false},
    {kPageSelectionForms, nullptr, true},
    {kPageUnassignedForms, nullptr, true},
    {kPageAssignmentForms, nullptr, true},
    {kPageSelectionReport, "Selection report", false},
};

// The pointer leads into the constant table, so it stays valid for the whole run and nobody has to
// free it. Callers must check for nullptr, which stands for a page that is not in the table.
const ArrangementPage* pageOf(int pageId) {
    for (const ArrangementPage& page : kArrangementPages)
        if (page.pageId == pageId) return &page;
    return nullptr;
}

// Binds the arrangement id as the only value, so the query must hold exactly one placeholder. The
// queries passed in select the key first and the item second and sort by both in that order, which
// brings the items of one key together.
void groupedList(db::Connection& conn, const QString& sql, int arrangementId,
                 const QString& keyCaption, const QString& itemsCaption, int keyWidth,
                 const std::vector<int>& columnsBefore = {}) {
    db::Recordset rs;
    core::OpenRecordset(rs, sql, QVariantList{arrangementId}, &conn);
    printing::PrintGroupedList(rs, keyCaption, itemsCaption, keyWidth, columnsBefore);
}

// Units with the programs they follow, or programs with the units that follow them: the
// general unit groups and the general subject groups of the arrangement's programs.
const char* const kProgramJoin =
    "FROM PROGRAM_SKUPINE "
    "INNER JOIN SKUPINE_ODDELKOV ON SKUPINE_ODDELKOV.ID = PROGRAM_SKUPINE.ID_SKUPINE_ODDELKOV "
    "INNER JOIN PROGRAMI ON PROGRAMI.ID = PROGRAM_SKUPINE.ID_PROGRAMA "
    "INNER JOIN PREDMETI_V_PROGRAMU ON PROGRAMI.ID = PREDMETI_V_PROGRAMU.ID_PROGRAMA "
    "INNER JOIN SKUPINE_PREDMETOV "
    "ON SKUPINE_PREDMETOV.ID = PREDMETI_V_PROGRAMU.ID_SKUPINE_PREDMETOV "
    "WHERE PROGRAM_SKUPINE.ID_PREDMETNIKA = ? "
    "AND SKUPINE_ODDELKOV.ID_RAZ_PREDMETNIKA IS NULL "
    "AND SKUPINE_PREDMETOV.ID_RAZ_PREDMETNIKA IS NULL ";

// Limited to the unit groups that carry this arrangement's id and no ID_IZBIRNEGA_PROGRAMA. A
// group without units does not appear, because the joins start from the units.
void unitGroups(db::Connection& conn, int arrangementId) {
    groupedList(conn,
                "SELECT SKUPINE_ODDELKOV.OZNAKA AS skupina, ODDELKI.OZNAKA AS ODDELKI "
                "FROM ODDELKI "
                "INNER JOIN ODDELKI_V_SKUPINI ON ODDELKI.ID = ODDELKI_V_SKUPINI.ID_ODDELKA "
                "INNER JOIN SKUPINE_ODDELKOV ON SKUPINE_ODDELKOV.ID = ODDELKI_V_SKUPINI.ID_SKUPINE "
                "WHERE SKUPINE_ODDELKOV.ID_RAZ_PREDMETNIKA = ? "
                "AND SKUPINE_ODDELKOV.ID_IZBIRNEGA_PROGRAMA IS NULL "
                "ORDER BY SKUPINE_ODDELKOV.OZNAKA COLLATE LOCALE, ODDELKI.OZNAKA COLLATE LOCALE",
                arrangementId, "Group", "Units", 1600);
}

// DISTINCT is needed because the shared join runs through PREDMETI_V_PROGRAMU: a program with 12
// entries there would otherwise be named 12 times for the same unit group. The first piece is a
// QString so that + joins texts, since two plain character pointers cannot be added. The shared
// part already holds the WHERE and ends in a blank, so further conditions are added with AND.
void subjectsInUnits(db::Connection& conn, int arrangementId) {
    groupedList(
        conn,
        QStringLiteral("SELECT DISTINCT SKUPINE_ODDELKOV.OZNAKA AS Unit, "
                       "PROGRAMI.OZNAKA AS Programs ") +
            kProgramJoin +
            "AND SKUPINE_ODDELKOV.ID_IZBIRNEGA_PROGRAMA IS NULL "
            "ORDER BY SKUPINE_ODDELKOV.OZNAKA COLLATE LOCALE, PROGRAMI.OZNAKA COLLATE LOCALE",
        arrangementId, "Unit", "Programs", 1600);
}

// The same join read the other way round, with the program as the key. Its extra condition is on
// the program, not on the unit group as in subjectsInUnits.
void byProgram(db::Connection& conn, int arrangementId) {
    groupedList(
        conn,
        QStringLiteral("SELECT DISTINCT PROGRAMI.OZNAKA AS Program, "
                       "SKUPINE_ODDELKOV.OZNAKA AS Units ") +
            kProgramJoin +
            "AND PROGRAMI.ID_IZBIRNEGA_NABORA IS NULL "
            "ORDER BY PROGRAMI.OZNAKA COLLATE LOCALE, SKUPINE_ODDELKOV.OZNAKA COLLATE LOCALE",
        arrangementId, "Program", "Units", 2000);
}

// NapolniSkupine has to run first, both for its place in the report and because the list below
// needs its widths. When it printed nothing the widths are empty, and the list is printed with its
// key width of 1600 and no columns to follow.
void subjectGroups(db::Connection& conn, int arrangementId) {
    // The groups' subjects follow on the columns of the groups, so that the report's sheets
    // stand at one set of column edges.
    const std::vector<int> columns = NapolniSkupine(conn, arrangementId);
    // The list goes into a block of its own, so that a page it continues on repeats its
    // captions, not the last subject group's heading.
    printing::AddBlock(false, 0, false, 0, QString(), false);
    // No program is joined here, so a subject group that is not used in any program still appears
    // in this list, although it has no block above. A group without subjects is missing here but
    // can have a block.
    groupedList(conn,
                "SELECT SKUPINE_PREDMETOV.OZNAKA AS skupina, PREDMETI.OZNAKA AS prostor "
                "FROM PREDMETI "
                "INNER JOIN PREDMETI_V_SKUPINI ON PREDMETI.ID = PREDMETI_V_SKUPINI.ID_PREDMETA "
                "INNER JOIN SKUPINE_PREDMETOV "
                "ON PREDMETI_V_SKUPINI.ID_SKUPINE = SKUPINE_PREDMETOV.ID "
                "WHERE SKUPINE_PREDMETOV.ID_RAZ_PREDMETNIKA = ? "
                "AND SKUPINE_PREDMETOV.ID_IZBIRNEGA_PROGRAMA IS NULL "
                "ORDER BY SKUPINE_PREDMETOV.OZNAKA COLLATE LOCALE, PREDMETI.OZNAKA COLLATE LOCALE",
                arrangementId, "Group", "Subjects", 1600, columns);
}

// The shift is an inner join, so a unit without one is left out. ShownNamesJoin follows directly
// on the join condition and is followed directly by WHERE, so its text must bring the blanks on
// both sides.
void mentorsAndShifts(db::Connection& conn, int arrangementId) {
    db::Recordset rs;
    core::OpenRecordset(rs,
                        "SELECT ODDELKI.OZNAKA AS OznOdd, Names.ShownFirstLastName "
                        "AS razrednik, IZMENE.OZNAKA AS Izmena "
                        "FROM ODDELKI_V_PREDMETNIKU "
                        "INNER JOIN ODDELKI ON ODDELKI.ID = ODDELKI_V_PREDMETNIKU.ID_ODDELKA "
                        "INNER JOIN IZMENE ON IZMENE.ID = ODDELKI_V_PREDMETNIKU.ID_IZMENE "
                        "LEFT JOIN UCITELJI "
                        "ON UCITELJI.ID = ODDELKI_V_PREDMETNIKU.ID_RAZREDNIKA" +
                            core::ShownNamesJoin("UCITELJI", true) +
                            "WHERE ODDELKI_V_PREDMETNIKU.ID_PREDMETNIKA = ? "
                            "ORDER BY ODDELKI.OZNAKA COLLATE LOCALE",
                        QVariantList{arrangementId}, &conn);
    // Caption, width and style come in threes, one set for each of the 3 columns, in the order of
    // the SELECT.
    printing::PrintRecordsetTable(rs, 3,
                                  {"Unit", 1600, cells::kTextLeft, "Mentor", 3000, cells::kTextLeft,
                                   "Shift", 1000, cells::kTextCenter});
}

}  // namespace

bool IsArrangementReportPage(int pageId) {
    return pageOf(pageId) != nullptr;
}

// An unknown page also gives false, so the answer means something only for a page that
// IsArrangementReportPage accepts.
bool ArrangementPageNeedsSelection(int pageId) {
    const ArrangementPage* page = pageOf(pageId);
    return page && page->needsSelection;
}

// An unknown page and a page that begins its own document both give an empty text, so the title
// cannot tell them apart.
QString ArrangementReportTitle(int pageId) {
    const ArrangementPage* page = pageOf(pageId);
    return page && page->title ? QString::fromLatin1(page->title) : QString();
}

// Looks the page up first and leaves without touching the document when it is unknown.
void BuildArrangementReport(db::Connection& conn, const ArrangementReportRequest& request) {
    const ArrangementPage* page = pageOf(request.pageId);
    if (!page) return;
    const int arrangement = request.arrangementId;
    // Comes before the switch, because the builders append below the header. Pages without a title
    // skip both header and footer.
    if (page->title) {
        const QString title = QString::fromLatin1(page->title);
        printing::AddReportHeader(title, "Arrangement: " + request.arrangementName, false, true,
                                  QString());
        printing::SetPageFooter(request.projectFileName, title);
    }
    switch (request.pageId) {
        case kPageUnitGroups:
            unitGroups(conn, arrangement);
            break;
        case kPageSubjectsInUnits:
            subjectsInUnits(conn, arrangement);
            break;
        case kPageSubjectGroups:
            subjectGroups(conn, arrangement);
            break;
        case kPageSubjectsInPrograms:
            NapolniPredmetePredmetnika(conn, arrangement, request.buttonType);
            break;
        case kPageByProgram:
            byProgram(conn, arrangement);
            break;
        case kPageMentorsAndShifts:
            mentorsAndShifts(conn, arrangement);
            break;
        case kPageUnitsArrangements:
            NapolniPredmeteRazporedaOddelka(conn, arrangement, request.buttonType);
            break;
        case kPageTeachersArrangements:
            NapolniPredmeteRazporedaUcitelja(conn, arrangement, request.buttonType);
            break;
        case kPageStudentsOfGroup:
            NapolniUcencePredmetov(conn, arrangement, request.chosenIds, request.individualStudents,
                                   request.progress);
            break;
        case kPageStudentsOfUnit: {
            // Used only when the request brings no table. Both variables live inside the braces of
            // this case, since C++ does not allow a jump to a later case past their
            // initialisation.
            printing::ReportArray own;
            printing::ReportArray& table = request.reportTable ? *request.reportTable : own;
            // Must run before PrintStudentsOfUnits, which prints from the table filled here. When
            // the request points to a table, that one is used, so the caller still has it after
            // the output.
            NapolniUcenceOddelkov(conn, arrangement, request.chosenIds, table);
            PrintStudentsOfUnits(table);
            break;
        }
        case kPageElectivesReport:
            NapolniRazporedPorocilo(conn, arrangement, request.buttonType);
            break;
        case kPageSelectionForms:
            NapolniIzbirneObrazce(conn, request);
            break;
        // Both pages share one builder. It gets the whole request, whose pageId tells the two
        // apart.
        case kPageUnassignedForms:
        case kPageAssignmentForms:
            NapolniIzbirneDodeljene(conn, request);
            break;
        case kPageSelectionReport:
            NapolniIzbirniPorocilo(conn, arrangement);
            break;
        default:
            break;
    }
}

}  // namespace dd::reports
