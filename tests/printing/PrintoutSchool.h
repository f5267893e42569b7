#pragma once
// A small school for the timetable printouts: arrangement 1 "2024/25 A" with timetable 1
// "Main", the turns 0, I, II and III, the periods 0 to 15, and helpers that add units (each
// with its one-member group, placed in the arrangement), teachers, rooms, subjects (with
// their one-member groups), arrangement rows and lessons. Ids are given, so tests can name
// them; a unit's group has the unit's id.

#include <QString>
#include <initializer_list>

#include "core/MBaza.h"
#include "support/ProjectFixture.h"

namespace dd::printing::test {

class PrintoutSchool {
  public:
    PrintoutSchool() {
        project.seedTimeStructure();
        project.insert("TURNUSI", {{"ID", 2}, {"OZNAKA", "II"}});
        project.insert("TURNUSI", {{"ID", 3}, {"OZNAKA", "III"}});
        project.insert("PREDMETNIKI", {{"ID", 1}, {"IME", "2024/25 A"}});
        project.insert("URNIKI", {{"ID", 1}, {"ID_PREDMETNIKA", 1}, {"IME", "Main"}});
        project.insert("URNIKI", {{"ID", 2}, {"ID_PREDMETNIKA", 1}, {"IME", "Other"}});
        project.insert("PROGRAMI", {{"ID", 1}, {"OZNAKA", "P1"}, {"ID_RAZ_PREDMETNIKA", 1}});
        setTurn(0);
    }

    // The current arrangement and timetable, with turn 0 ("0") to 3 ("III").
    static void setTurn(int turn) {
        static const char* const labels[] = {"0", "I", "II", "III"};
        core::CurrentContext& c = core::current();
        c.arrangementId = 1;
        c.arrangementName = "2024/25 A";
        c.timetableId = 1;
        c.timetableName = "Main";
        c.turnId = turn;
        c.turnLabel = labels[turn];
    }

    int teacher(int id, const QString& label, const QString& surname = {},
                const QString& firstName = {}) {
        QVariantMap v{{"ID", id}, {"OZNAKA", label}};
        if (!surname.isEmpty()) v["PRIIMEK"] = surname;
        if (!firstName.isEmpty()) v["IME"] = firstName;
        project.insert("UCITELJI", v);
        return id;
    }
    int unit(int id, const QString& label, int mentor = 0) {
        project.insert("ODDELKI", {{"ID", id}, {"OZNAKA", label}});
        project.insert("SKUPINE_ODDELKOV", {{"ID", id}, {"OZNAKA", label}});
        project.insert("ODDELKI_V_SKUPINI", {{"ID_ODDELKA", id}, {"ID_SKUPINE", id}});
        QVariantMap placed{{"ID_ODDELKA", id}, {"ID_PREDMETNIKA", 1}};
        if (mentor) placed["ID_RAZREDNIKA"] = mentor;
        project.insert("ODDELKI_V_PREDMETNIKU", placed);
        return id;
    }
    // A unit group of several units.
    int unitGroup(int id, const QString& label, std::initializer_list<int> units) {
        project.insert("SKUPINE_ODDELKOV",
                       {{"ID", id}, {"OZNAKA", label}, {"ID_RAZ_PREDMETNIKA", 1}});
        for (int u : units)
            project.insert("ODDELKI_V_SKUPINI", {{"ID_ODDELKA", u}, {"ID_SKUPINE", id}});
        return id;
    }
    int room(int id, const QString& label, const QString& name = {}) {
        project.insert("PROSTORI", {{"ID", id}, {"OZNAKA", label}, {"IME", name}});
        return id;
    }
    int subject(int id, const QString& label) {
        project.insert("PREDMETI", {{"ID", id}, {"OZNAKA", label}, {"IME", label + " name"}});
        project.insert("SKUPINE_PREDMETOV", {{"ID", id}, {"OZNAKA", label}});
        return id;
    }
    // A user-made subject group ("$...") of the arrangement.
    int subjectGroup(int id, const QString& label) {
        project.insert("SKUPINE_PREDMETOV",
                       {{"ID", id}, {"OZNAKA", label}, {"ID_RAZ_PREDMETNIKA", 1}});
        return id;
    }
    // An arrangement row of program 1; subjectGroup 0 means the subject's own group.
    int row(int id, int unitGroupId, int subjectId, int teacherId, int turn = 1,
            int subjectGroupId = 0) {
        QVariantMap v{{"ID", id},
                      {"ID_PREDMETNIKA", 1},
                      {"ID_PROGRAMA", 1},
                      {"ID_SKUPINE_ODDELKOV", unitGroupId},
                      {"ID_SKUPINE_PREDMETOV", subjectGroupId ? subjectGroupId : subjectId},
                      {"ID_PREDMETA", subjectId},
                      {"ID_TURNUSA", turn},
                      {"ID_PREDMETI_V_SKUPINI", id}};
        if (teacherId) v["ID_UCITELJA"] = teacherId;
        project.insert("RAZPORED", v);
        return id;
    }
    // A lesson of timetable 1 (room 0: none).
    int lesson(int rowId, int roomId, int day, int period, int turn = 1, int timetable = 1) {
        QVariantMap v{{"ID_URNIKA", timetable},
                      {"ID_RAZPOREDA", rowId},
                      {"DAN", day},
                      {"URA", period},
                      {"TIP", "r"},
                      {"ID_TURNUSA", turn}};
        if (roomId) v["ID_PROSTORA"] = roomId;
        return int(project.insert("TERMINI", v));
    }
    // A student placed in a unit.
    int student(int id, const QString& label, int unitId, const QString& surname = {},
                const QString& firstName = {}) {
        QVariantMap v{{"ID", id}, {"OZNAKA", label}};
        if (!surname.isEmpty()) v["PRIIMEK"] = surname;
        if (!firstName.isEmpty()) v["IME"] = firstName;
        project.insert("KSV_UCENEC", v);
        project.insert("KSV_UCENCI_ODDELKA",
                       {{"ID_UCENCA", id}, {"ID_ODDELKA", unitId}, {"ID_PREDMETNIKA", 1}});
        return id;
    }

    int marked(const char* column, const QString& where = "1", const QVariantList& params = {}) {
        return project.count("TERMINI", QString(column) + " = 1 AND " + where, params);
    }

    dd::test::ProjectFixture project;
};

}  // namespace dd::printing::test
