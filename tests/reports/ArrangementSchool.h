/*
 * Fills a seeded database with the rows an arrangement report needs, runs one report page over
 * them and reads the result back as plain text. Most builders return the id of the row they
 * insert, and later builders take those ids: a program and a unit group meet in follows(), and a
 * membership from inUnit() goes into choice(). Referenced rows therefore come first, then build(),
 * and only then the row readers, which look at the one current report held by the printing module.
 * The constructor also sets that module's printer and the project texts, so the object has to
 * exist before a page is built.
 */
#pragma once
// A small arrangement for the report tests: builders of programs, their subject-group rows,
// the unit groups that follow them, arrangement rows, students and elective data over a
// SeededProject, and the document read back as the texts of its rows.

#include <QStringList>
#include <QVariantMap>

#include "core/MainWindowState.h"
#include "core/ProjectFiles.h"
#include "core/Tables.h"
#include "printing/RecordingSurface.h"
#include "printing/ReportDocument.h"
#include "printing/ReportLayout.h"
#include "printing/ReportStyles.h"
#include "reports/ArrangementReports.h"
#include "support/Scoped.h"
#include "support/SeededProject.h"

namespace dd::reports::test {

// The texts of a row's cells; a cell of several lines gives its lines joined by "|".
inline QStringList rowTexts(const printing::ReportRow& row) {
    // Items within a line are joined without a separator, so the items "a" and "b" read "ab",
    // while two lines holding them read "a|b". A cell without lines still adds an empty text,
    // which keeps list indexes equal to column indexes.
    QStringList cells;
    for (const printing::ReportColumn& cell : row.Columns) {
        QStringList lines;
        for (const printing::ReportLine& line : cell.Lines) {
            QString text;
            for (const printing::ReportItem& item : line.Items) text += item.Value.toString();
            lines << text;
        }
        cells << lines.join('|');
    }
    return cells;
}

// Every row of the document.
inline QList<QStringList> documentRows() {
    // Block borders are lost here: a block of two rows followed by one of three gives five entries
    // in document order.
    QList<QStringList> out;
    for (const printing::ReportBlock& block : printing::CurrentReport().Blocks)
        for (const printing::ReportRow& row : block.Rows) out << rowTexts(row);
    return out;
}

// The rows of the first block whose first cell reads text.
inline QList<QStringList> blockStartingWith(const QString& text) {
    // The whole first cell is compared, so a first cell of two lines matches only when text holds
    // both joined by "|". When several blocks match, the first one wins; when none does, the
    // result is an empty list.
    for (const printing::ReportBlock& block : printing::CurrentReport().Blocks) {
        // A block without rows has no Rows[0] to read.
        if (block.Rows.empty()) continue;
        const QStringList first = rowTexts(block.Rows[0]);
        if (first.isEmpty() || first[0] != text) continue;
        QList<QStringList> out;
        for (const printing::ReportRow& row : block.Rows) out << rowTexts(row);
        return out;
    }
    return {};
}

// Holds the arrangement that the builders write into by default, together with the printer and
// clock the reports run under. The printer is registered globally by address and unregistered on
// destruction, so two objects alive at once would disturb each other: the first to go leaves the
// other without a printer.
class ArrangementSchool {
  public:
    static constexpr int kTurn0 = 0;
    static constexpr int kTurnI = 1;

    // Members are initialised before this body runs, so the printer is already complete when its
    // address is handed out. The project texts set here are global too, and the destructor does
    // not restore them.
    explicit ArrangementSchool(dd::test::SeededProject& p) : project(p) {
        printing::InitReportStyles();
        printing::SetReportPrinter(&printer);
        core::Project().schoolName = "Test school";
        core::Project().projectFileName = "school.plr";
        core::SetVersionText("1.0.0");
        arrangement = project.arrangement("2026");
    }
    // The destructor body runs before the members are destroyed, so the global pointer is cleared
    // while the printer still exists.
    ~ArrangementSchool() { printing::SetReportPrinter(nullptr); }

    // An arrangementId of 0 stands for the arrangement of this object; another id puts the program
    // into a different one. The name and the set are left out of the insert when not given, so the
    // database decides what those columns hold.
    int program(const QString& label, const QString& name = {}, int arrangementId = 0,
                const QVariant& set = {}) {
        QVariantMap row{{"OZNAKA", label},
                        {"ID_RAZ_PREDMETNIKA", arrangementId ? arrangementId : arrangement}};
        if (!name.isEmpty()) row.insert("IME", name);
        if (set.isValid()) row.insert("ID_IZBIRNEGA_NABORA", set);
        return int(project.insert("PROGRAMI", row));
    }
    // Takes the id of a subject group, not of a subject. A program with lessons in two turns needs
    // two calls, one for each turn.
    void programRow(int programId, int subjectGroup, int turn, int periods, int length,
                    int difficulty = 0) {
        project.insert("PREDMETI_V_PROGRAMU", {{"ID_PROGRAMA", programId},
                                               {"ID_SKUPINE_PREDMETOV", subjectGroup},
                                               {"ID_TURNUSA", turn},
                                               {"STEVILO_UR", periods},
                                               {"DOLZINA_TERMINA", length},
                                               {"ZAHTEVNOST", difficulty}});
    }
    // Links a unit group to a program through ids that must come from earlier calls, such as
    // unitGroup() and program().
    void follows(int programId, int unitGroup, int arrangementId = 0) {
        project.insert("PROGRAM_SKUPINE",
                       {{"ID_PREDMETNIKA", arrangementId ? arrangementId : arrangement},
                        {"ID_PROGRAMA", programId},
                        {"ID_SKUPINE_ODDELKOV", unitGroup}});
    }
    // A subject group of the arrangement (optionally an elective group's) with its members.
    int subjectGroup(const QString& label, const QList<int>& subjects,
                     const QVariant& electiveProgram = {}) {
        QVariantMap row{{"OZNAKA", label}, {"ID_RAZ_PREDMETNIKA", arrangement}};
        if (electiveProgram.isValid()) row.insert("ID_IZBIRNEGA_PROGRAMA", electiveProgram);
        // The group goes in first because its new id is what the member rows refer to. Two
        // subjects therefore make three rows: one group and two members.
        const int id = int(project.insert("SKUPINE_PREDMETOV", row));
        for (int s : subjects) member(id, s);
        return id;
    }
    // Both optional values are tested with isValid(), not for zero: an omitted argument leaves the
    // column out, while a QVariant holding 0 would be written as 0.
    int member(int group, int subject, const QVariant& parent = {},
               const QVariant& setSubject = {}) {
        QVariantMap row{{"ID_SKUPINE", group}, {"ID_PREDMETA", subject}};
        if (parent.isValid()) row.insert("ID_NADREJENEGA_PREDMETA_V_SKUPINI", parent);
        if (setSubject.isValid()) row.insert("ID_IZBIRNEGA_PREDMETA", setSubject);
        return int(project.insert("PREDMETI_V_SKUPINI", row));
    }
    // The member of a subject's own group.
    int ownMember(int subject) {
        // The subject's id is used as the group id, so this works only for a subject whose own
        // group has the same number as the subject.
        return project.db()
            .scalar("SELECT ID FROM PREDMETI_V_SKUPINI WHERE ID_SKUPINE = ?", {subject})
            .toInt();
    }
    // A unit group of the arrangement (optionally an elective group's) holding units.
    int unitGroup(const QString& label, const QList<int>& units,
                  const QVariant& electiveProgram = {}) {
        QVariantMap row{{"OZNAKA", label}, {"ID_RAZ_PREDMETNIKA", arrangement}};
        if (electiveProgram.isValid()) row.insert("ID_IZBIRNEGA_PROGRAMA", electiveProgram);
        // As with subject groups, the id must exist before the units can be attached to it.
        const int id = int(project.insert("SKUPINE_ODDELKOV", row));
        for (int u : units)
            project.insert("ODDELKI_V_SKUPINI", {{"ID_ODDELKA", u}, {"ID_SKUPINE", id}});
        return id;
    }
    // The teacher has no default, so each caller has to decide; an empty QVariant() makes a
    // placement without one. The subject is passed beside its member row and nothing here checks
    // that the two agree, so the caller must keep them matching.
    int placement(int unitGroupId, int programId, int subjectGroup, int memberId, int subject,
                  int turn, const QVariant& teacher, const QVariant& roomGroup = {}) {
        QVariantMap row{{"ID_PREDMETNIKA", arrangement},    {"ID_SKUPINE_ODDELKOV", unitGroupId},
                        {"ID_PROGRAMA", programId},         {"ID_SKUPINE_PREDMETOV", subjectGroup},
                        {"ID_PREDMETA", subject},           {"ID_TURNUSA", turn},
                        {"ID_PREDMETI_V_SKUPINI", memberId}};
        if (teacher.isValid()) row.insert("ID_UCITELJA", teacher);
        if (roomGroup.isValid()) row.insert("ID_SKUPINE_PROSTOROV", roomGroup);
        return int(project.insert("RAZPORED", row));
    }
    // Shift has no default either: pass QVariant() for a unit without a shift.
    void unitInArrangement(int unit, const QVariant& shift, const QVariant& mentor = {}) {
        QVariantMap row{{"ID_ODDELKA", unit}, {"ID_PREDMETNIKA", arrangement}};
        if (shift.isValid()) row.insert("ID_IZMENE", shift);
        if (mentor.isValid()) row.insert("ID_RAZREDNIKA", mentor);
        project.insert("ODDELKI_V_PREDMETNIKU", row);
    }
    // A student (sex "M", "Z" or empty) and the student's membership of a unit.
    int student(const QString& label, const QString& surname, const QString& name,
                const QString& sex = "Z") {
        // Only the student row is written here; the membership needs a separate inUnit() call with
        // the returned id.
        QVariantMap row{{"OZNAKA", label}, {"PRIIMEK", surname}, {"IME", name}};
        if (!sex.isEmpty()) row.insert("SPOL", sex);
        return int(project.insert("KSV_UCENEC", row));
    }
    // Returns the id of the membership, not of the student. It is this id that choice() expects.
    int inUnit(int studentId, int unit) {
        return int(project.insert(
            "KSV_UCENCI_ODDELKA",
            {{"ID_UCENCA", studentId}, {"ID_ODDELKA", unit}, {"ID_PREDMETNIKA", arrangement}}));
    }
    // Takes the student's id, unlike choice(), and memberId is the id of a row in a subject group,
    // as returned by member() or ownMember().
    void inSubject(int studentId, int unitGroupId, int programId, int memberId, int turn) {
        project.insert("KSV_UCENCI_PREDMETA", {{"ID_UCENCA", studentId},
                                               {"ID_SKUPINE_ODDELKOV", unitGroupId},
                                               {"ID_PREDMETNIKA", arrangement},
                                               {"ID_PROGRAMA", programId},
                                               {"ID_PREDMETI_V_SKUPINI", memberId},
                                               {"ID_TURNUSA", turn}});
    }

    // An elective set of the arrangement offered to the units.
    int electiveSet(const QVariant& name, const QList<int>& units, int arrangementId = 0) {
        // The set is always placed in turn kTurnI. Its id is needed before the units can be
        // linked, one row for each.
        const int id = int(project.insert(
            "IZBIRNI_NABORI", {{"IME", name},
                               {"ID_RAZ_PREDMETNIKA", arrangementId ? arrangementId : arrangement},
                               {"ID_TURNUSA", kTurnI}}));
        for (int u : units)
            project.insert("IZBIRNI_NABORI_ODDELKI",
                           {{"ID_IZBIRNEGA_NABORA", id}, {"ID_ODDELKA", u}});
        return id;
    }
    // Returns the id that choice() takes, and that member() accepts as setSubject. The lower limit
    // is fixed at 1 student; only the upper one can be chosen.
    int setSubject(int set, int subject, int maxStudents = 20, int periods = 2) {
        return int(project.insert("IZBIRNI_PREDMETI", {{"ID_IZBIRNEGA_NABORA", set},
                                                       {"ID_PREDMETA", subject},
                                                       {"NORMATIV_MAX", maxStudents},
                                                       {"NORMATIV_MIN", 1},
                                                       {"STEVILO_UR", periods}}));
    }
    // A student's choice ("I") or reserve ("R") on a membership of a unit.
    void choice(int membership, int setSubjectId, const QString& type) {
        // The membership comes from inUnit() and the subject from setSubject(); swapping in a
        // student id or a plain subject id would point at the wrong rows.
        project.insert("IZBIRNI_PREDMETI_UCENCI", {{"ID_IZBIRNEGA_PREDMETA", setSubjectId},
                                                   {"ID_UCENCI_ODDELKA", membership},
                                                   {"TIP", type}});
    }

    // Builds the page into a fresh document as the report window would, for arrangement
    // "2026" of the file "school.plr"; request carries the page's inputs.
    void build(ArrangementReportRequest request, int page, int buttonType = core::kBtnPrint) {
        // The request is a copy, so a test can reuse its own for several pages. The fields set
        // here overwrite whatever the caller put in them.
        request.pageId = page;
        request.buttonType = buttonType;
        request.arrangementId = arrangement;
        request.arrangementName = "2026";
        request.projectFileName = "school.plr";
        printing::BeginReport(false, false);
        BuildArrangementReport(project.db(), request);
    }

    // Only a reference: the project has to outlive this object.
    dd::test::SeededProject& project;
    // A fixed date keeps texts that contain the current day the same on each run.
    dd::test::ScopedClock clock{QDate(2025, 3, 4)};
    printing::RecordingSurface printer{11000, 15000};
    // Stays 0 until the constructor body fills it in; no real id may be 0, since the builders read
    // 0 as a request for this default.
    int arrangement = 0;
};

}  // namespace dd::reports::test
