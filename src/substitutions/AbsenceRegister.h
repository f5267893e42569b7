#pragma once
// What the absence register (pages 54 teachers, 55 rooms, 56 units) reads and writes.
//
// The grid: one row per teacher, room or unit with the state of each period 0 to 15 on the
// working date: absent, a lesson held, or a lesson in an absent period. It comes from the
// page's query over the saved queries of the date (OdsotnostiUciteljev ..., QTerminiPU,
// QTerminiO) with Datum, IzbranDan, IzbranUrnik and IzbranTurnus bound.
//
// A change (AddAbsences, RemoveAbsences) cuts the range od..do out of each selected object's
// intervals of the date, stores the parts outside it again and, when adding, the range
// itself; touching intervals are never merged. Substitutions of the date that the change
// makes void are found first (the window asks before it deletes them) and deleted with the
// change. The whole change, every object and the substitutions, is one transaction.

#include <QDate>
#include <QString>
#include <array>
#include <vector>

namespace dd::db {
class Connection;
}

namespace dd::substitutions {

struct DayContext;

inline constexpr int kPeriodCount = 16;

enum class AbsenceKind { Teachers, Rooms, Units };
// The kind a page id of the register shows (54 teachers, 55 rooms, 56 units).
AbsenceKind KindOfPage(int pageId);

enum class PeriodState { Free, Absent, Lesson, AbsentLesson };

struct AbsenceGridRow {
    int objectId = -1;
    QString name;  // OBJEKT; a name two teachers share is followed by the label
    std::array<PeriodState, kPeriodCount> periods{};
};
// The grid of the date in the page's order (teachers by surname, middle name, first name and
// id; rooms and units by label).
std::vector<AbsenceGridRow> ReadAbsenceGrid(db::Connection& conn, AbsenceKind kind,
                                            const DayContext& day);

// VrstaPotrditve: the kind of change the confirmation dialog names.
enum class ConfirmationKind : int {
    RemoveTeachers = 57,
    RemoveRooms = 58,
    AddTeachers = 60,
    AddRooms = 61,
    AddUnits = 62,
};
// The frame caption of the dialog ("Add absences of teacher" ...).
QString ConfirmationCaption(ConfirmationKind kind);

struct AbsenceChange {
    AbsenceKind kind = AbsenceKind::Teachers;
    QDate date;
    int od = 0;  // ZacetnaUra
    int to = 0;  // KoncnaUra
    bool adding = true;
    std::vector<int> objectIds;  // in grid order
};
ConfirmationKind ConfirmationOf(const AbsenceChange& change);

// What the status line says after a key of the register: what the change left stored, that a
// declined change left everything as it was, or that Ins and F9 change nothing while no period
// is chosen (the names' column current).
inline constexpr const char* kTextNoPeriodChosen =
    "No period chosen, nothing changed: choose the periods right of the names.";
inline constexpr const char* kTextNothingChanged = "Nothing changed.";
// "Ann Absent is absent in periods 2 to 4." for one object (its name), "3 rooms are not absent
// in period 5." for several.
QString AbsenceChangeText(const AbsenceChange& change, const QString& objectName);

// AddingVoidsSubstitutions / RemovingVoidsSubstitutions: whether some selected object has a
// stored substitution of the date in the range that the change voids (removing absences of
// units voids none).
bool ChangeVoidsSubstitutions(db::Connection& conn, const AbsenceChange& change);
// The ids of those substitutions.
std::vector<int> VoidedSubstitutions(db::Connection& conn, const AbsenceChange& change);

// ApplyAbsenceRange for every object and, with deleteVoided, the deletion of the voided
// substitutions, in one transaction: all of it or nothing.
void ApplyAbsenceChange(db::Connection& conn, const AbsenceChange& change, bool deleteVoided);

// The interval change of one object (inside the caller's transaction).
void ApplyAbsenceRange(db::Connection& conn, AbsenceKind kind, const QDate& date, int objectId,
                       int od, int to, bool adding);

}  // namespace dd::substitutions
