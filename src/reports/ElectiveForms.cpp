/*
 * Lays out one form per student for elective subjects: the selection form, the report of what was
 * assigned, and the form for completing a selection. The two builders at the end open one query
 * over the chosen units and walk it in order; the current record fills the heading, and further
 * queries per student fetch the subject lists. The button type decides the rendering: print gives
 * headed forms with joined lists, other types give rows with one cell per subject. Cells go into
 * the row begun last, so a row, its label and its list must be written in that order.
 */
#include "reports/ElectiveForms.h"

#include <QStringList>
#include <QVariantMap>
#include <functional>

#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/PersonNames.h"
#include "core/Tables.h"
#include "platform/db/Recordset.h"
#include "printing/ChosenTable.h"
#include "printing/ReportDocument.h"
#include "printing/ReportRowDrawing.h"
#include "printing/ReportTables.h"
#include "reports/ArrangementReportRequest.h"
#include "reports/ReportCells.h"
#include "reports/ReportPages.h"

namespace dd::reports {

using namespace cells;

namespace {

// On each kind of form the label and list widths add up to kFormWidth, so rows of two cells end at
// the same right edge as the full-width rows.
constexpr int kSelectionLabelWidth = 3000;
constexpr int kSelectionListWidth = kFormWidth - kSelectionLabelWidth;
constexpr int kResultLabelWidth = 2100;
constexpr int kResultListWidth = kFormWidth - kResultLabelWidth;

const QString kSelectionTitle = QStringLiteral("Selection of elective subjects");

// A null variant becomes an empty text, so the heading can still be composed for a unit whose left
// join found no mentor.
QString text(const db::Recordset& rs, const QString& field) {
    return core::FieldValue(rs, field).toString();
}

// The one test that separates paper from files: each button type other than print takes the file
// layout.
bool printed(int buttonType) {
    return buttonType == core::kBtnPrint;
}

QString arrangementTitle(const ArrangementReportRequest& request) {
    return "Arrangement: " + request.arrangementName;
}

// A full-width row of one cell.
void formRow(const QString& value, int boxStyle, int textStyle, int topOffset = 0) {
    printing::AddRow(topOffset, false, false, false);
    cell(value, boxStyle, textStyle, kFormWidth);
}

// The heading of a printed form: the arrangement's header on a page of its own, the title,
// and the student's block with name and label, mentor and unit.
void formHeading(const ArrangementReportRequest& request, const QString& title,
                 const QString& student, const QString& label, const QString& mentor,
                 const QString& unit) {
    printing::AddReportHeader(arrangementTitle(request), QString(), false, false, QString());
    formRow(QString(), kBoxNone, kSecondHeaderCenterLarge);
    formRow(title, kBoxNone, kSecondHeaderCenter);
    printing::AddBlock(true, 0, false, -1, QString(), false);
    formRow(QString(), kBoxNone, kSecondHeaderCenterLarge);
    formRow(student + " - " + label, kBoxNone, kSecondHeaderCenterLarge);
    formRow(QString(), kBoxNone, kSecondHeaderCenter);
    formRow("Mentor: " + mentor, kBoxNone, kSecondHeaderCenter);
    formRow("Unit: " + unit, kBoxNone, kSecondHeaderCenter);
}

// Used when the query finds no student: the document then consists of a header with the title and
// the arrangement's name.
void beginEmpty(const ArrangementReportRequest& request, const QString& title) {
    printing::AddReportHeader(title, arrangementTitle(request), false, true, QString());
}

// --- Page 90 -------------------------------------------------------------------------------------

QString selectionFormsSql(const printing::ChosenTable& units) {
    // The choices are left joined, so a student who chose nothing still gives one record and
    // therefore a form. A student with two chosen subjects and one reserve gives three records.
    // The walker opens a form whenever the student changes, so these must follow each other; the
    // student's ID in the sort order keeps two students of the same name in one unit from mixing.
    const QString tip = core::TipTextSql("IZBIRNI_PREDMETI_UCENCI", QString());
    return "SELECT ODDELKI.OZNAKA AS OznakaOddelka, KSV_UCENCI_ODDELKA.ID_ODDELKA, " +
           FirstLastNameSql("KSV_UCENEC") +
           " AS Ucenec, KSV_UCENEC.ID AS ID_Ucenca, KSV_UCENCI_ODDELKA.ID AS UCENCI_ODDELKA_ID, "
           "KSV_UCENEC.OZNAKA AS OznakaUcenca, IZBIRNI_PREDMETI_UCENCI.ID_IZBIRNEGA_PREDMETA, " +
           tip + " AS OznakaTipa, " + TipInOznakaPredmeta() + " AS OznakaPredmeta, " +
           "Names.ShownFirstLastName AS Razrednik "
           "FROM KSV_UCENCI_ODDELKA" +
           units.join("IZBRANI", "KSV_UCENCI_ODDELKA.ID_ODDELKA") +
           "INNER JOIN ODDELKI ON KSV_UCENCI_ODDELKA.ID_ODDELKA = ODDELKI.ID "
           "INNER JOIN KSV_UCENEC ON KSV_UCENEC.ID = KSV_UCENCI_ODDELKA.ID_UCENCA "
           "INNER JOIN ODDELKI_V_PREDMETNIKU "
           "ON ODDELKI_V_PREDMETNIKU.ID_PREDMETNIKA = KSV_UCENCI_ODDELKA.ID_PREDMETNIKA "
           "AND ODDELKI_V_PREDMETNIKU.ID_ODDELKA = KSV_UCENCI_ODDELKA.ID_ODDELKA "
           "LEFT JOIN UCITELJI ON ODDELKI_V_PREDMETNIKU.ID_RAZREDNIKA = UCITELJI.ID" +
           core::ShownNamesJoin("UCITELJI", true) +
           "LEFT JOIN IZBIRNI_PREDMETI_UCENCI "
           "ON KSV_UCENCI_ODDELKA.ID = IZBIRNI_PREDMETI_UCENCI.ID_UCENCI_ODDELKA "
           "LEFT JOIN IZBIRNI_PREDMETI "
           "ON IZBIRNI_PREDMETI.ID = IZBIRNI_PREDMETI_UCENCI.ID_IZBIRNEGA_PREDMETA "
           "LEFT JOIN PREDMETI ON PREDMETI.ID = IZBIRNI_PREDMETI.ID_PREDMETA "
           "WHERE KSV_UCENCI_ODDELKA.ID_PREDMETNIKA = :arrangement "
           "ORDER BY ODDELKI.OZNAKA COLLATE LOCALE, " +
           core::TeacherNameSql("KSV_UCENEC") + " COLLATE LOCALE, KSV_UCENEC.ID, " + tip +
           ", PREDMETI.OZNAKA COLLATE LOCALE";
}

// The subjects the arrangement's elective sets offer to a unit, labelled as given.
QString offeredSubjectsSql(const QString& label) {
    // The caller's label goes into the SELECT as it stands and may use the columns of PREDMETI; it
    // comes back as Oznaka, the field both renderings read. The arrangement is tested on the set,
    // since otherwise sets given to the unit in another arrangement would be listed too.
    return "SELECT " + label +
           " AS Oznaka "
           "FROM IZBIRNI_NABORI_ODDELKI "
           "INNER JOIN IZBIRNI_PREDMETI "
           "ON IZBIRNI_NABORI_ODDELKI.ID_IZBIRNEGA_NABORA = IZBIRNI_PREDMETI.ID_IZBIRNEGA_NABORA "
           "INNER JOIN IZBIRNI_NABORI ON IZBIRNI_NABORI.ID = IZBIRNI_PREDMETI.ID_IZBIRNEGA_NABORA "
           "INNER JOIN PREDMETI ON PREDMETI.ID = IZBIRNI_PREDMETI.ID_PREDMETA "
           "WHERE IZBIRNI_NABORI_ODDELKI.ID_ODDELKA = :unit "
           "AND IZBIRNI_NABORI.ID_RAZ_PREDMETNIKA = :arrangement "
           "ORDER BY PREDMETI.OZNAKA COLLATE LOCALE";
}

// The recordset belongs to the caller and so stays open while the subjects are being written.
void openOffered(db::Connection& conn, db::Recordset& rs, const QString& label,
                 const QVariant& unit, int arrangementId) {
    core::OpenRecordset(rs, offeredSubjectsSql(label),
                        QVariantMap{{"unit", unit}, {"arrangement", arrangementId}}, &conn);
}

// What a student chose while the records of the student's form are walked.
struct Choices {
    // Both lists belong to the open form alone. The close functions empty them after writing;
    // otherwise the next student would inherit the subjects.
    QStringList chosen;
    QStringList reserves;
    void add(const db::Recordset& rs) {
        // OznakaTipa is the text that TipTextSql makes of the type, so the letters compared below
        // are those of that text. The record of a student without choices matches neither and adds
        // nothing.
        const QString type = text(rs, "OznakaTipa");
        const QString subject = core::FieldText(rs, "OznakaPredmeta").toString();
        if (type == "S") chosen << subject;
        if (type == "R") reserves << subject;
    }
};

// Both rows are written even when a list is empty, so a student without choices gets blank cells.
// The pairs hold pointers, so clear() empties the lists of choices itself and not copies.
void closePrintedForm(Choices& choices) {
    for (const auto& [caption, list] :
         {std::pair<QString, QStringList*>{"Elective subjects", &choices.chosen},
          std::pair<QString, QStringList*>{"Reserve subject", &choices.reserves}}) {
        printing::AddRow(0, false, false, false);
        cell(caption, kBoxPlain, kTextLeft, kSelectionLabelWidth);
        cell(list->join(", "), kBoxPlain, kTextLeft, kSelectionListWidth);
        list->clear();
    }
    DodajDatumInPodpis(kFormWidth);
}

// Walks the forms query: every record counts for the progress; a new student closes the
// open form (close) and opens the next (open); every record adds its choice.
void walkSelectionForms(db::Recordset& rs, const ArrangementReportRequest& request,
                        const std::function<void(const db::Recordset&)>& open,
                        const std::function<void(Choices&)>& close) {
    printing::BeginReport(false, false);
    // The total is of records, not of forms: three students with two choices each count up to 6.
    const int total = rs.recordCount();
    int count = 0;
    bool formOpen = false;
    QVariant student;
    Choices choices;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        ++count;
        if (request.progress) request.progress(count, total);
        // For records A, A, B this opens A, then closes A and opens B. While no form is open the
        // first half of the test decides, so the first record opens a form whatever its ID, and
        // nothing is closed before it.
        if (!formOpen || rs.value("ID_Ucenca") != student) {
            // Closing must come first: output is added at the end of the document, so the other
            // order would put one student's choices under the next one's heading.
            if (formOpen) close(choices);
            open(rs);
            student = rs.value("ID_Ucenca");
            formOpen = true;
        }
        choices.add(rs);
    }
    // The last student has no successor whose record would close the form.
    if (formOpen) close(choices);
}

// Opening a form writes the heading, the directions and the offered subjects. The student's own
// choices are known only after the last of the student's records, so they are left to
// closePrintedForm.
void NapolniIzbirneObrazcePrinter(db::Connection& conn, db::Recordset& rs,
                                  const ArrangementReportRequest& request) {
    walkSelectionForms(
        rs, request,
        [&](const db::Recordset& r) {
            formHeading(request, kSelectionTitle, text(r, "Ucenec"), text(r, "OznakaUcenca"),
                        text(r, "Razrednik"), text(r, "OznakaOddelka"));
            IzpisiNavodilo(request.directions, kFormWidth);
            formRow(QString(), kBoxNone, kSecondHeaderCenter);
            formRow(QStringLiteral("Subject selection"), kBoxTitle, kTableHeader);
            printing::AddRow(0, false, false, false);
            cell(QStringLiteral("Available"), kBoxPlain, kTextLeft, kSelectionLabelWidth);
            db::Recordset offered;
            // Queried again for each student, because the offer depends on the unit in the current
            // record.
            openOffered(conn, offered, TipInOznakaPredmeta(), r.value("ID_ODDELKA"),
                        request.arrangementId);
            IzpisiSeznamPredmetov(offered, kSelectionListWidth, core::kBtnPrint);
        },
        closePrintedForm);
}

// The file counterpart of closePrintedForm, without date and signature. The empty first cell puts
// the caption in the second column, under "Subjects in set": chosen subjects MA and FI give an
// empty cell, "Elective subjects", "MA", "FI".
void writeFileLists(Choices& choices) {
    for (const auto& [caption, list] :
         {std::pair<QString, QStringList*>{"Elective subjects", &choices.chosen},
          std::pair<QString, QStringList*>{"Reserve subject", &choices.reserves}}) {
        printing::AddRow(0, false, false, false);
        cell(QString(), kBoxPlain, kTextLeft, kSelectionLabelWidth);
        cell(caption, kBoxPlain, kTextLeft, kSelectionLabelWidth);
        for (const QString& subject : *list)
            cell(subject, kBoxPlain, kTextLeft, kSelectionLabelWidth);
        list->clear();
    }
}

void NapolniIzbirneObrazceDatoteka(db::Connection& conn, db::Recordset& rs,
                                   const ArrangementReportRequest& request) {
    walkSelectionForms(
        rs, request,
        [&](const db::Recordset& r) {
            // Each student starts a block of their own, with unit, label and name as three cells
            // of one row instead of the printed heading.
            printing::AddBlock(true, 0, false, -1, QString(), false);
            printing::AddRow(0, false, false, false);
            cell(core::FieldValue(r, "OznakaOddelka"), kBoxNone, kSecondHeaderCenter, kFormWidth);
            cell(core::FieldValue(r, "OznakaUcenca"), kBoxNone, kSecondHeaderCenterLarge,
                 kFormWidth);
            cell(core::FieldValue(r, "Ucenec"), kBoxNone, kSecondHeaderCenterLarge, kFormWidth);
            printing::AddRow(0, false, false, false);
            cell(QString(), kBoxNone, kSecondHeaderCenter, kFormWidth);
            cell(QStringLiteral("Subjects in set"), kBoxPlain, kTextLeft, kSelectionLabelWidth);
            // Only the sets of the current arrangement, as on the printed form.
            db::Recordset offered;
            // The offered subjects carry their bare label here, while the choices that
            // writeFileLists adds later have the subject's type in brackets.
            openOffered(conn, offered, "PREDMETI.OZNAKA", r.value("ID_ODDELKA"),
                        request.arrangementId);
            if (core::HasRecords(offered))
                for (offered.moveFirst(); !offered.eof(); offered.moveNext())
                    cell(core::FieldText(offered, "Oznaka"), kBoxPlain, kTextLeft,
                         kSelectionLabelWidth);
        },
        writeFileLists);
}

// --- Pages 91 and 92 -----------------------------------------------------------------------------

QString formStudentsSql(const printing::ChosenTable& units, bool unassignedOnly) {
    const QString name = core::TeacherNameSql("KSV_UCENEC");
    const QString q1 =
        "SELECT KSV_UCENCI_ODDELKA.ID_UCENCA, Count(IZBIRNI_PREDMETI_UCENCI.ID) AS "
        "SteviloIzbranih, "
        "IZBIRNI_PREDMETI_UCENCI.ID_UCENCI_ODDELKA, ODDELKI.OZNAKA AS OznakaOddelka, "
        "ODDELKI.ID AS ID_ODDELKA "
        "FROM KSV_UCENCI_ODDELKA "
        "INNER JOIN IZBIRNI_PREDMETI_UCENCI "
        "ON KSV_UCENCI_ODDELKA.ID = IZBIRNI_PREDMETI_UCENCI.ID_UCENCI_ODDELKA "
        "INNER JOIN ODDELKI ON KSV_UCENCI_ODDELKA.ID_ODDELKA = ODDELKI.ID "
        "WHERE KSV_UCENCI_ODDELKA.ID_PREDMETNIKA = :arrangement "
        "AND IZBIRNI_PREDMETI_UCENCI.TIP = 'I' "
        "GROUP BY KSV_UCENCI_ODDELKA.ID_UCENCA, IZBIRNI_PREDMETI_UCENCI.ID_UCENCI_ODDELKA, "
        "ODDELKI.OZNAKA, ODDELKI.ID";
    // Counts the elective subjects the student has been placed in. The tests on PREDMETI_V_SKUPINI
    // and PROGRAMI are those of assignedSql and must stay like them, or this count would disagree
    // with the subjects listed on the form.
    const QString q2 =
        "SELECT Count(PREDMETI_V_SKUPINI.ID_PREDMETA) AS SteviloDodeljenih, "
        "KSV_UCENCI_PREDMETA.ID_UCENCA "
        "FROM KSV_UCENCI_PREDMETA "
        "INNER JOIN PREDMETI_V_SKUPINI "
        "ON PREDMETI_V_SKUPINI.ID = KSV_UCENCI_PREDMETA.ID_PREDMETI_V_SKUPINI "
        "INNER JOIN PROGRAMI ON PROGRAMI.ID = KSV_UCENCI_PREDMETA.ID_PROGRAMA "
        "WHERE PREDMETI_V_SKUPINI.ID_NADREJENEGA_PREDMETA_V_SKUPINI IS NULL "
        "AND PROGRAMI.ID_RAZ_PREDMETNIKA = :arrangement "
        "AND PROGRAMI.ID_IZBIRNEGA_NABORA IS NOT NULL "
        "GROUP BY KSV_UCENCI_PREDMETA.ID_UCENCA";
    // Q2 is left joined, so a student with no assignment at all has null there. Null fails the
    // comparison, hence the separate IS NULL test. With 3 choices, a student with 2 assigned is
    // kept (3 > 2), one with 3 is not, and one with none comes in through the second condition.
    // The forms run by student name across all chosen units, unlike the selection forms, which go
    // unit by unit.
    return "SELECT KSV_UCENEC.ID AS IdUcenca, Q1.OznakaOddelka, Q1.ID_UCENCI_ODDELKA, " + name +
           " AS Ucenec, Q1.SteviloIzbranih, Q2.SteviloDodeljenih, "
           "KSV_UCENEC.OZNAKA AS OznakaUcenca, " +
           name +
           " AS PrimekIme, Names.ShownName AS Razrednik, ODDELKI_V_PREDMETNIKU.ID_ODDELKA "
           "FROM (" +
           q1 + ") AS Q1" + units.join("IZBRANI", "Q1.ID_ODDELKA") +
           "INNER JOIN KSV_UCENEC ON KSV_UCENEC.ID = Q1.ID_UCENCA "
           "LEFT JOIN (" +
           q2 +
           ") AS Q2 ON Q1.ID_UCENCA = Q2.ID_UCENCA "
           "INNER JOIN ODDELKI_V_PREDMETNIKU ON Q1.ID_ODDELKA = ODDELKI_V_PREDMETNIKU.ID_ODDELKA "
           "LEFT JOIN UCITELJI ON ODDELKI_V_PREDMETNIKU.ID_RAZREDNIKA = UCITELJI.ID" +
           core::ShownNamesJoin("UCITELJI", true) +
           "WHERE ODDELKI_V_PREDMETNIKU.ID_PREDMETNIKA = :arrangement " +
           (unassignedOnly ? "AND (Q1.SteviloIzbranih > Q2.SteviloDodeljenih "
                             "OR Q2.SteviloDodeljenih IS NULL) "
                           : "") +
           "ORDER BY " + name + " COLLATE LOCALE, KSV_UCENEC.ID";
}

QString choicesSql() {
    return "SELECT " + TipInOznakaPredmeta() +
           " AS OZNAKA "
           "FROM IZBIRNI_PREDMETI_UCENCI "
           "INNER JOIN IZBIRNI_PREDMETI "
           "ON IZBIRNI_PREDMETI.ID = IZBIRNI_PREDMETI_UCENCI.ID_IZBIRNEGA_PREDMETA "
           "INNER JOIN PREDMETI ON IZBIRNI_PREDMETI.ID_PREDMETA = PREDMETI.ID "
           "WHERE IZBIRNI_PREDMETI_UCENCI.ID_UCENCI_ODDELKA = :membership "
           "AND IZBIRNI_PREDMETI_UCENCI.TIP = :type "
           "ORDER BY OZNAKA COLLATE LOCALE";
}

// The student's placements are not bound to one arrangement by themselves, so the test on PROGRAMI
// keeps those of other arrangements out of the list and out of the count the caller takes from it.
QString assignedSql() {
    return "SELECT " + TipInOznakaPredmeta() +
           " AS OZNAKA "
           "FROM KSV_UCENCI_PREDMETA "
           "INNER JOIN PREDMETI_V_SKUPINI "
           "ON PREDMETI_V_SKUPINI.ID = KSV_UCENCI_PREDMETA.ID_PREDMETI_V_SKUPINI "
           "INNER JOIN PREDMETI ON PREDMETI.ID = PREDMETI_V_SKUPINI.ID_PREDMETA "
           "INNER JOIN PROGRAMI ON PROGRAMI.ID = KSV_UCENCI_PREDMETA.ID_PROGRAMA "
           "WHERE KSV_UCENCI_PREDMETA.ID_UCENCA = :student "
           "AND PROGRAMI.ID_RAZ_PREDMETNIKA = :arrangement "
           "AND PREDMETI_V_SKUPINI.ID_NADREJENEGA_PREDMETA_V_SKUPINI IS NULL "
           "AND PROGRAMI.ID_IZBIRNEGA_NABORA IS NOT NULL "
           "ORDER BY OZNAKA COLLATE LOCALE";
}

// The set subjects offered to the unit that still have room in one of their elective-group
// members and that the student is not in yet.
QString availableSql() {
    // One record per group member with the number of students in it. COALESCE turns the null of a
    // member without students into 0; left as null it would fail the test for room, and an empty
    // group would look full.
    const QString perMember =
        "SELECT COALESCE(QStevilo.StUc, 0) AS SteviloUcencev, PREDMETI_V_SKUPINI.ID_PREDMETA, "
        "IZBIRNI_PREDMETI.ID_IZBIRNEGA_NABORA, PREDMETI_V_SKUPINI.ID_IZBIRNEGA_PREDMETA "
        "FROM PROGRAMI "
        "INNER JOIN SKUPINE_PREDMETOV ON PROGRAMI.ID = SKUPINE_PREDMETOV.ID_IZBIRNEGA_PROGRAMA "
        "INNER JOIN PREDMETI_V_SKUPINI ON SKUPINE_PREDMETOV.ID = PREDMETI_V_SKUPINI.ID_SKUPINE "
        "LEFT JOIN (SELECT Count(ID) AS StUc, ID_PREDMETI_V_SKUPINI FROM KSV_UCENCI_PREDMETA "
        "GROUP BY ID_PREDMETI_V_SKUPINI) AS QStevilo "
        "ON PREDMETI_V_SKUPINI.ID = QStevilo.ID_PREDMETI_V_SKUPINI "
        "INNER JOIN IZBIRNI_PREDMETI "
        "ON PREDMETI_V_SKUPINI.ID_IZBIRNEGA_PREDMETA = IZBIRNI_PREDMETI.ID "
        "WHERE SKUPINE_PREDMETOV.ID_RAZ_PREDMETNIKA = :arrangement";
    // The electives the student is already in, to be excluded by NOT IN. The inner join on the ID
    // keeps null out of this list, which matters because a single null would make NOT IN reject
    // every subject.
    const QString taken =
        "SELECT IZBIRNI_PREDMETI.ID "
        "FROM KSV_UCENCI_PREDMETA "
        "INNER JOIN PREDMETI_V_SKUPINI "
        "ON PREDMETI_V_SKUPINI.ID = KSV_UCENCI_PREDMETA.ID_PREDMETI_V_SKUPINI "
        "INNER JOIN IZBIRNI_PREDMETI "
        "ON PREDMETI_V_SKUPINI.ID_IZBIRNEGA_PREDMETA = IZBIRNI_PREDMETI.ID "
        "INNER JOIN IZBIRNI_NABORI ON IZBIRNI_NABORI.ID = IZBIRNI_PREDMETI.ID_IZBIRNEGA_NABORA "
        "WHERE KSV_UCENCI_PREDMETA.ID_UCENCA = :student "
        "AND IZBIRNI_NABORI.ID_RAZ_PREDMETNIKA = :arrangement";
    // The room test applies to each member. With NORMATIV_MAX 20 and members holding 20 and 18
    // students the second one passes (18 < 20), and that is enough to offer the subject. DISTINCT
    // folds the repeats when several members pass.
    return "SELECT DISTINCT " + TipInOznakaPredmeta() +
           " AS OZNAKA "
           "FROM PREDMETI "
           "INNER JOIN IZBIRNI_PREDMETI ON PREDMETI.ID = IZBIRNI_PREDMETI.ID_PREDMETA "
           "INNER JOIN (" +
           perMember +
           ") AS Q1 ON IZBIRNI_PREDMETI.ID = Q1.ID_IZBIRNEGA_PREDMETA "
           "INNER JOIN IZBIRNI_NABORI_ODDELKI "
           "ON Q1.ID_IZBIRNEGA_NABORA = IZBIRNI_NABORI_ODDELKI.ID_IZBIRNEGA_NABORA "
           "WHERE Q1.SteviloUcencev < IZBIRNI_PREDMETI.NORMATIV_MAX "
           "AND IZBIRNI_PREDMETI.ID NOT IN (" +
           taken +
           ") "
           "AND IZBIRNI_NABORI_ODDELKI.ID_ODDELKA = :unit "
           "ORDER BY OZNAKA COLLATE LOCALE";
}

// A section: its label and its subjects; the number of subjects listed.
int section(db::Connection& conn, const QString& caption, const QString& sql,
            const QVariantMap& params, int buttonType, bool onlyWithSubjects = false) {
    db::Recordset rs;
    core::OpenRecordset(rs, sql, params, &conn);
    const int count = core::HasRecords(rs) ? rs.recordCount() : 0;
    // Leaves before the label is written, so an optional section without subjects takes no row.
    // Other sections keep their label beside an empty list.
    if (onlyWithSubjects && count == 0) return 0;
    DodajHeaderVrstice(caption, buttonType, kResultLabelWidth);
    // IzpisiSeznamPredmetov reads on from the current record, so the set has to stand on its first
    // one.
    if (count > 0) rs.moveFirst();
    IzpisiSeznamPredmetov(rs, kResultListWidth, buttonType);
    return count;
}

// Here the query gives one record per student, so each turn of the loop is a complete form, unlike
// in walkSelectionForms. Both pages share the choices and the assignments; the completion form
// goes on with the available subjects.
void NapolniDodeljeneObrazce(db::Connection& conn, db::Recordset& rs,
                             const ArrangementReportRequest& request) {
    const bool unassignedPage = request.pageId == kPageUnassignedForms;
    const QString title = unassignedPage ? QStringLiteral("Selection completion")
                                         : QStringLiteral("Selection report");
    const int buttonType = request.buttonType;
    if (!core::HasRecords(rs)) {
        beginEmpty(request, title);
        // This exit skips the end of the function, so it clears the status text itself.
        core::ClearStatusText();
        return;
    }
    printing::BeginReport(false, false);
    // The CSV carries the arrangement and the title once, ahead of all students; on paper
    // formHeading repeats them for each student.
    if (buttonType == core::kBtnCsv) {
        printing::AddReportHeader(arrangementTitle(request), QString(), false, false, QString());
        formRow(title, kBoxNone, kSecondHeaderCenter);
        formRow(QString(), kBoxNone, kSecondHeaderCenterLarge);
    }
    const int total = rs.recordCount();
    int count = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        ++count;
        if (request.progress) request.progress(count, total);
        if (printed(buttonType)) {
            formHeading(request, title, text(rs, "Ucenec"), text(rs, "OznakaUcenca"),
                        text(rs, "Razrednik"), text(rs, "OznakaOddelka"));
            // The standard sentences stand in for directions that are empty or hold only blanks;
            // directions with any text replace them.
            if (unassignedPage && request.directions.trimmed().isEmpty()) {
                formRow(QStringLiteral("Some selected subject were not assigned."), kBoxNone,
                        kTextLeft, 300);
                formRow(QStringLiteral("You can choose from available subjects only."), kBoxNone,
                        kTextLeft, -60);
            }
            IzpisiNavodilo(request.directions, kFormWidth);
            formRow(QStringLiteral("The results of assignment"), kBoxTitle, kTableHeader);
        } else {
            printing::AddBlock(true, 0, false, -1, QString(), false);
            formRow(QString(), kBoxNone, kSecondHeaderCenterLarge);
            printing::AddRow(0, false, false, false);
            cell(core::FieldValue(rs, "OznakaOddelka"), kBoxNone, kSecondHeaderCenter, kFormWidth);
            cell(core::FieldValue(rs, "OznakaUcenca"), kBoxNone, kSecondHeaderCenterLarge,
                 kFormWidth);
            cell(core::FieldValue(rs, "Ucenec"), kBoxNone, kSecondHeaderCenterLarge, kFormWidth);
        }
        const QVariant membership = rs.value("ID_UCENCI_ODDELKA");
        // Holds the three values that availableSql binds. The other sections get maps of their own
        // with just the names their query uses.
        const QVariantMap student{{"student", rs.value("IdUcenca")},
                                  {"arrangement", request.arrangementId},
                                  {"unit", rs.value("ID_ODDELKA")}};
        // The counts of chosen and assigned subjects are kept for the difference printed below.
        // The reserves' count is dropped, as they take no part in it.
        const int chosen = section(conn, "Elective subjects", choicesSql(),
                                   {{"membership", membership}, {"type", "I"}}, buttonType);
        section(conn, "Reserve subject", choicesSql(), {{"membership", membership}, {"type", "R"}},
                buttonType, true);
        const int assigned = section(
            conn, "Assigned subjects", assignedSql(),
            {{"student", student["student"]}, {"arrangement", request.arrangementId}}, buttonType);
        // The selection report ends here; what follows belongs to the completion form.
        if (!unassignedPage) continue;
        // With 3 chosen and 2 assigned subjects the line shows 1. The query for this page lets
        // through only students with more choices than assignments, so the number is at least 1 as
        // long as the lists and the query count alike.
        if (printed(buttonType))
            formRow("Additional selection  - number of unassigned subjects: " +
                        QString::number(chosen - assigned),
                    kBoxTitle, kTableHeader);
        section(conn, "Available", availableSql(), student, buttonType);
        // Only paper gets the blank cell for the student's new selection and the place for date
        // and signature.
        if (printed(buttonType)) {
            DodajHeaderVrstice(QStringLiteral("Selection"), core::kBtnPrint, kResultLabelWidth);
            cell(QString(), kBoxPlain, kTableHeader, kResultListWidth);
            DodajDatumInPodpis(kFormWidth);
        }
    }
    core::ClearStatusText();
}

}  // namespace

// --- Form elements -------------------------------------------------------------------------------

QString TipInOznakaPredmeta() {
    // Label MA with type N gives "MA (N)"; with a null or empty type it gives "MA". Null needs its
    // own branch because joining it with || would turn the whole label into null. The column names
    // are qualified, so the query must have PREDMETI under its own name.
    return "PREDMETI.OZNAKA || " + core::IifSql("(PREDMETI.TIP IS NULL) OR (PREDMETI.TIP = '')",
                                                "''", "' (' || PREDMETI.TIP || ')'");
}

// Begins the row and leaves it open, so the cells written next stand beside the label. In a CSV an
// empty cell goes first and moves the label to the second column.
void DodajHeaderVrstice(const QString& text, int buttonType, int labelWidth) {
    printing::AddRow(0, false, false, false);
    if (buttonType == core::kBtnCsv) cell(QString(), kBoxPlain, kTextLeft, labelWidth);
    cell(text, kBoxPlain, kTextLeft, labelWidth);
}

// Writes into the row already open and reads from the current record to the end, so the caller
// must have begun the row and placed the recordset. On paper the labels share one column of
// listWidth and wrap inside it; in a file each label is a cell of its own and listWidth plays no
// part.
void IzpisiSeznamPredmetov(db::Recordset& rs, int listWidth, int buttonType) {
    QStringList labels;
    if (core::HasRecords(rs))
        for (; !rs.eof(); rs.moveNext()) labels << core::FieldValue(rs, "Oznaka").toString();
    if (!printed(buttonType)) {
        for (const QString& label : labels) cell(label, kBoxPlain, kTextLeft, 100);
        return;
    }
    printing::AddColumn(kBoxPlain, listWidth, false, false);
    AddWrappedLabels(labels, listWidth - 150, true);
}

// The empty row comes before the test for text, so it parts the heading from what follows even
// when there are no directions.
void IzpisiNavodilo(const QString& directions, int width) {
    printing::AddRow(0, false, false, false);
    cell(QString(), kBoxNone, kRowHeader, width);
    QString text = directions;
    // Without this the carriage return would stay at the end of each split line and be measured
    // and printed with its last word.
    text.replace("\r\n", "\n");
    if (text.isEmpty()) return;
    for (const QString& line : text.split('\n')) RazdeliVrstico(line, width);
}

// Fills lines greedily: a word joins the current line while the measured result still fits. If "a
// b" fits and "a b c" does not, "a b" is written with height 180 and "c" starts the next line,
// which ends the paragraph with height 270.
void RazdeliVrstico(const QString& line, int width) {
    // Rows of running text, so that its lines stand 180 twips apart and a paragraph ends 270
    // below its last line.
    const auto addLine = [width](const QString& text, int height) {
        printing::AddRunningTextRow();
        printing::AddCell(text, kBoxNone, kRowHeader, width, height);
    };
    QString current;
    for (const QString& word : line.split(' ')) {
        const QString candidate = current.isEmpty() ? word : current + " " + word;
        // A word that starts a line is taken without measuring. One wider than the form thus gets
        // a line to itself, uncut, and no empty line is written before it.
        if (current.isEmpty() || printing::MeasureTextWidth(candidate, kTextLeft) <= width) {
            current = candidate;
        } else {
            addLine(current, 180);
            current = word;
        }
    }
    // An empty input line splits into one empty word and leaves nothing here, so a blank line in
    // the directions adds no row.
    if (!current.isEmpty()) addLine(current, 270);
}

// Two empty rows leave space above the line. The signature cell takes the last 3000 of the width
// and the date the rest, so width must be larger than 3000.
void DodajDatumInPodpis(int width) {
    for (int i = 0; i < 2; ++i) {
        printing::AddRow(0, false, false, false);
        cell(QString(), kBoxNone, kSecondHeaderCenterLarge, width);
    }
    printing::AddRow(0, false, false, false);
    cell(QStringLiteral("Date:"), kBoxNone, kTextLeft, width - 3000);
    cell(QStringLiteral("Signature:"), kBoxNone, kTextLeft, 3000);
}

// --- Builders
// --------------------------------------------------------------------------------------

void NapolniIzbirneObrazce(db::Connection& conn, const ArrangementReportRequest& request) {
    QVariantMap params{{"arrangement", request.arrangementId}};
    // Built before the SQL, whose join to the chosen units comes from it. Being declared ahead of
    // rs, it is destroyed after it and so outlasts the recordset that reads through that join.
    const printing::ChosenTable units(conn, request.chosenIds);
    db::Recordset rs;
    core::OpenRecordset(rs, selectionFormsSql(units), params, &conn);
    // Every file (CSV, HTML, XML) takes the file rendering: a file of the forms that held
    // no student would be no export of them.
    if (!core::HasRecords(rs))
        beginEmpty(request, kSelectionTitle);
    else if (printed(request.buttonType))
        NapolniIzbirneObrazcePrinter(conn, rs, request);
    else
        NapolniIzbirneObrazceDatoteka(conn, rs, request);
    core::ClearStatusText();
}

// One query serves both pages; the flag narrows it to students with unassigned choices. Unlike in
// NapolniIzbirneObrazce, the empty result and the status text are dealt with in the function
// called at the end.
void NapolniIzbirneDodeljene(db::Connection& conn, const ArrangementReportRequest& request) {
    QVariantMap params{{"arrangement", request.arrangementId}};
    const printing::ChosenTable units(conn, request.chosenIds);
    db::Recordset rs;
    core::OpenRecordset(rs, formStudentsSql(units, request.pageId == kPageUnassignedForms), params,
                        &conn);
    NapolniDodeljeneObrazce(conn, rs, request);
}

}  // namespace dd::reports
