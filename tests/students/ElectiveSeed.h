#pragma once
// A seeded project with an arrangement and the rows the elective assignment reads: elective
// sets with their turns, elective subjects with their norms, students enrolled in units of
// the arrangement and their choices. Each builder inserts the smallest consistent set of rows
// and returns the new id.

#include <QString>
#include <QVariant>

#include "support/SeededProject.h"

namespace dd::test {

class ElectiveSeed : public SeededProject {
  public:
    ElectiveSeed() : arrangementId(arrangement("2026")) {}

    const int arrangementId;

    // IZBIRNI_NABORI of the arrangement; turnId as given (an invalid QVariant stores Null).
    int electiveSet(const QVariant& turnId = 1, int arrangement = 0) {
        return int(insert("IZBIRNI_NABORI", {{"IME", "Set"},
                                             {"ID_TURNUSA", turnId},
                                             {"ID_RAZ_PREDMETNIKA", arrangement ? arrangement
                                                                                : arrangementId}}));
    }
    // A subject with its own group and its IZBIRNI_PREDMETI row in the set.
    int electiveSubject(int set, const QString& label, const QVariant& normMax,
                        const QVariant& normMin, const QVariant& periods = 1, int teachers = 1) {
        const int subjectId = subject(label);
        return int(insert("IZBIRNI_PREDMETI", {{"ID_IZBIRNEGA_NABORA", set},
                                               {"ID_PREDMETA", subjectId},
                                               {"NORMATIV_MAX", normMax},
                                               {"NORMATIV_MIN", normMin},
                                               {"STEVILO_UCITELJEV", teachers},
                                               {"STEVILO_UR", periods}}));
    }
    // The PREDMETI id of an elective subject.
    int subjectOf(int electiveSubjectId) {
        return db().scalar("SELECT ID_PREDMETA FROM IZBIRNI_PREDMETI WHERE ID = ?",
                           {electiveSubjectId})
            .toInt();
    }
    // A student (KSV_UCENEC) enrolled in the unit; returns the enrolment (KSV_UCENCI_ODDELKA).
    int student(int unit, const QString& label, int arrangement = 0) {
        const int studentId = int(insert("KSV_UCENEC", {{"OZNAKA", label}, {"PRIIMEK", label}}));
        return int(insert("KSV_UCENCI_ODDELKA",
                          {{"ID_UCENCA", studentId},
                           {"ID_ODDELKA", unit},
                           {"ID_PREDMETNIKA", arrangement ? arrangement : arrangementId}}));
    }
    int studentOf(int enrolment) {
        return db().scalar("SELECT ID_UCENCA FROM KSV_UCENCI_ODDELKA WHERE ID = ?", {enrolment})
            .toInt();
    }
    void choose(int enrolment, int electiveSubjectId, const QString& type = "I") {
        insert("IZBIRNI_PREDMETI_UCENCI", {{"ID_IZBIRNEGA_PREDMETA", electiveSubjectId},
                                           {"ID_UCENCI_ODDELKA", enrolment},
                                           {"TIP", type}});
    }
    // count students of the unit who each choose the subject; their enrolments' first id.
    int students(int unit, int count, int electiveSubjectId, const QString& type = "I") {
        int first = 0;
        for (int i = 0; i < count; ++i) {
            const int e = student(unit, QString("S%1-%2").arg(unit).arg(nextStudent_++));
            if (i == 0) first = e;
            choose(e, electiveSubjectId, type);
        }
        return first;
    }
    void teaches(int teacherId, int subjectId) {
        insert("UCITELJ_PREDMET", {{"ID_UCITELJA", teacherId}, {"ID_PREDMETA", subjectId}});
    }

  private:
    int nextStudent_ = 0;  // labels stay unique when a unit gets students twice
};

}  // namespace dd::test
