#pragma once
// A school for the day and realization reports: a seeded project whose timetable "Main" of
// the arrangement "2025/26" is in force from Monday 1 September 2025 to 30 June 2026 with
// one turn (I), and builders of its lessons, absences and substitutions. Lessons are in
// turn I; every arrangement row names its subject, subject group and group member.
//
// rows() reads the current report document back as the texts of each row's cells, dates in
// the short form the printout shows.

#include <QDate>
#include <QList>
#include <QLocale>
#include <QStringList>

#include "core/MainWindowState.h"
#include "core/ProjectFiles.h"
#include "printing/RecordingSurface.h"
#include "printing/ReportDocument.h"
#include "printing/ReportLayout.h"
#include "printing/ReportStyles.h"
#include "support/Scoped.h"
#include "platform/db/Reader.h"
#include "support/SeededProject.h"

namespace dd::reports::test {

inline QDate D(int y, int m, int d) {
    return QDate(y, m, d);
}

class ReportSchool : public dd::test::SeededProject {
  public:
    ReportSchool() {
        arrangementId = arrangement("2025/26");
        timetableId = timetable(arrangementId, "Main");
        validity(timetableId, D(2025, 9, 1), D(2026, 6, 30));
    }

    void validity(int timetable, const QDate& from, const QDate& to, int turns = 1,
                  int startTurn = 1) {
        insert("VELJAVNOST_URNIKA", {{"ID_URNIKA", timetable},
                                     {"VELJA_OD", from},
                                     {"VELJA_DO", to},
                                     {"STEVILO_TURNUSOV", turns},
                                     {"ZACETNI_TURNUS_IZMENE_A", startTurn}});
    }
    void holiday(const QDate& from, const QDate& to, const QString& reason = "Holiday") {
        insert("PROSTI_DNEVI", {{"DATUM_OD", from}, {"DATUM_DO", to}, {"RAZLOG", reason}});
    }
    // A unit group of several units (the units keep their own groups too).
    int unitGroup(const QString& label, std::initializer_list<int> units) {
        const int id = int(insert("SKUPINE_ODDELKOV", {{"OZNAKA", label}}));
        for (int unit : units) insert("ODDELKI_V_SKUPINI", {{"ID_ODDELKA", unit}, {"ID_SKUPINE", id}});
        return id;
    }
    // A subject group of several subjects; returns the group id.
    int subjectGroup(const QString& label, std::initializer_list<int> subjects) {
        const int id = int(insert("SKUPINE_PREDMETOV", {{"OZNAKA", label}}));
        for (int subject : subjects)
            insert("PREDMETI_V_SKUPINI", {{"ID_SKUPINE", id}, {"ID_PREDMETA", subject}});
        return id;
    }
    int member(int group, int subject) {
        return value("SELECT ID FROM PREDMETI_V_SKUPINI WHERE ID_SKUPINE = ? AND ID_PREDMETA = ?",
                     {group, subject});
    }
    // An arrangement row: the teacher teaches the subject (of group, its own group when 0) to
    // the unit group, in turn I.
    int row(int teacher, int unitGroup, int subject, int group = 0, int arrangement = 0) {
        const int g = group ? group : subject;
        return int(insert("RAZPORED", {{"ID_PREDMETNIKA", arrangement ? arrangement : arrangementId},
                                       {"ID_UCITELJA", teacher},
                                       {"ID_SKUPINE_ODDELKOV", unitGroup},
                                       {"ID_SKUPINE_PREDMETOV", g},
                                       {"ID_PREDMETA", subject},
                                       {"ID_PREDMETI_V_SKUPINI", member(g, subject)},
                                       {"ID_TURNUSA", 1}}));
    }
    int lesson(int row, int day, int period, int room = 0, int timetable = 0, int turn = 1) {
        QVariantMap v{{"ID_URNIKA", timetable ? timetable : timetableId},
                      {"ID_RAZPOREDA", row},
                      {"DAN", day},
                      {"URA", period},
                      {"TIP", "a"},
                      {"ID_TURNUSA", turn}};
        if (room) v.insert("ID_PROSTORA", room);
        return int(insert("TERMINI", v));
    }
    int teacherAbsence(int teacher, const QDate& date, int from, int to) {
        return absence("ODSOTNOSTI_UCITELJEV", "ID_UCITELJA", teacher, date, from, to);
    }
    int unitAbsence(int unit, const QDate& date, int from, int to) {
        return absence("ODSOTNOSTI_ODDELKOV", "ID_ODDELKA", unit, date, from, to);
    }
    int roomAbsence(int room, const QDate& date, int from, int to) {
        return absence("ODSOTNOSTI_PROSTOROV", "ID_PROSTORA", room, date, from, to);
    }
    // A stored substitution of the lesson; 0 leaves teacher, subject or room out.
    int substitution(const QDate& date, int lesson, int teacher, int subject, int room,
                     bool occupied = false) {
        const int period = value("SELECT URA FROM TERMINI WHERE ID = ?", {lesson});
        const int day = value("SELECT DAN FROM TERMINI WHERE ID = ?", {lesson});
        const int group = value("SELECT RAZPORED.ID_SKUPINE_ODDELKOV FROM TERMINI INNER JOIN "
                                "RAZPORED ON RAZPORED.ID = TERMINI.ID_RAZPOREDA WHERE TERMINI.ID = ?",
                                {lesson});
        QVariantMap v{{"VELJA_OD", date}, {"DAN", day},         {"URA", period},
                      {"ID_TERMINA", lesson}, {"ID_SKUPINE_ODDELKOV", group},
                      {"ZASEDEN", occupied ? -1 : 0}, {"SPROSCEN", 0}};
        if (teacher) v.insert("ID_UCITELJA", teacher);
        if (subject) v.insert("ID_PREDMETA", subject);
        if (room) v.insert("ID_PROSTORA", room);
        return int(insert("SUPLENCE", v));
    }
    int value(const QString& sql, const QVariantList& params) {
        db::Reader r(db(), sql, params);
        return r.next() ? r.toInt(0) : 0;
    }

    int arrangementId = 0;
    int timetableId = 0;

  private:
    int absence(const char* table, const char* column, int id, const QDate& date, int from, int to) {
        return int(insert(table, {{column, id}, {"OD_DNE", date}, {"OD_URE", from}, {"DO_URE", to}}));
    }
};

// Every row of the document as the texts of its cells (the items of a cell joined).
inline QList<QStringList> rows() {
    QList<QStringList> out;
    for (const printing::ReportBlock& block : printing::CurrentReport().Blocks)
        for (const printing::ReportRow& row : block.Rows) {
            QStringList cells;
            for (const printing::ReportColumn& cell : row.Columns) {
                QStringList parts;
                for (const printing::ReportLine& line : cell.Lines)
                    for (const printing::ReportItem& item : line.Items)
                        parts << (item.Value.typeId() == QMetaType::QDate
                                      ? QLocale().toString(item.Value.toDate(), QLocale::ShortFormat)
                                      : item.Value.toString());
                cells << parts.join(QString());
            }
            out << cells;
        }
    return out;
}

// The report engine with a recording printer and a fixed school, version and clock.
class ReportEngineScope {
  public:
    ReportEngineScope() {
        printing::InitReportStyles();
        printing::SetReportPrinter(&printer);
        core::Project().schoolName = "Test school";
        core::Project().projectFileName = "school.plr";
        core::SetVersionText("1.0.0");
    }
    ~ReportEngineScope() { printing::SetReportPrinter(nullptr); }

    dd::test::ScopedClock clock{QDate(2025, 11, 20)};
    printing::RecordingSurface printer{11000, 15000};
};

}  // namespace dd::reports::test
