/*
 * Fills the fixture's database with rows that refer to each other by the ids the builders return.
 * Callers work from the outside in: an arrangement first, then its timetable and rows, then
 * lessons that join the two. Units, subjects and rooms share one id with their own group, and the
 * arrangement rows depend on that.
 */
#include "support/SeededProject.h"

#include "core/MBaza.h"

namespace dd::test {

namespace {
// An invalid QVariant is bound as Null, so an omitted name differs from an empty string in the
// table.
QVariant orNull(const QString& text) {
    return text.isEmpty() ? QVariant() : QVariant(text);
}
}  // namespace

// The base constructor has already opened the project, so the inserts can run here.
SeededProject::SeededProject() {
    seedTimeStructure();
}

// Units, subjects and rooms take the id above both the table and its group table.
int SeededProject::nextId(const QString& table, const QString& groupTable) {
    return core::NextFreeId(db(), table, "ID", groupTable, "ID");
}

int SeededProject::teacher(const QString& label, const QString& name, const QString& middleName,
                           const QString& lastName) {
    // No ID is given, so the database assigns it and insert() hands it back as the rowid.
    return int(insert("UCITELJI", {{"OZNAKA", label},
                                   {"IME", orNull(name)},
                                   {"VMESNOIME", orNull(middleName)},
                                   {"PRIIMEK", orNull(lastName)}}));
}

int SeededProject::unit(const QString& label, const QString& name) {
    // One id has to be free in both tables: arrangementRow() writes the unit id straight into the
    // group column.
    const int id = nextId("ODDELKI", "SKUPINE_ODDELKOV");
    insert("ODDELKI", {{"ID", id}, {"OZNAKA", label}, {"IME", orNull(name)}});
    insert("SKUPINE_ODDELKOV", {{"ID", id}, {"OZNAKA", label}, {"IME", orNull(name)}});
    insert("ODDELKI_V_SKUPINI", {{"ID_ODDELKA", id}, {"ID_SKUPINE", id}});
    return id;
}

int SeededProject::subject(const QString& label, const QString& name) {
    // Taken before either insert, so that the subject and its group get the same number.
    const int id = nextId("PREDMETI", "SKUPINE_PREDMETOV");
    insert("PREDMETI", {{"ID", id}, {"OZNAKA", label}, {"IME", orNull(name)}});
    insert("SKUPINE_PREDMETOV", {{"ID", id}, {"OZNAKA", label}, {"IME", orNull(name)}});
    insert("PREDMETI_V_SKUPINI", {{"ID_SKUPINE", id}, {"ID_PREDMETA", id}});
    return id;
}

int SeededProject::room(const QString& label, const QString& name) {
    const int id = nextId("PROSTORI", "SKUPINE_PROSTOROV");
    insert("PROSTORI", {{"ID", id}, {"OZNAKA", label}, {"IME", orNull(name)}});
    insert("SKUPINE_PROSTOROV", {{"ID", id}, {"OZNAKA", label}, {"IME", orNull(name)}});
    insert("PROSTORI_V_SKUPINI", {{"ID_SKUPINE", id}, {"ID_PROSTORA", id}});
    return id;
}

int SeededProject::arrangement(const QString& name) {
    return int(insert("PREDMETNIKI", {{"IME", name}}));
}

int SeededProject::timetable(int arrangementId, const QString& name, bool scheduled) {
    const int id = int(insert("URNIKI", {{"ID_PREDMETNIKA", arrangementId}, {"IME", name}}));
    // An unscheduled timetable gets no validity row at all, rather than an empty interval.
    if (scheduled)
        insert("VELJAVNOST_URNIKA", {{"ID_URNIKA", id},
                                     {"VELJA_OD", "2026-09-01"},
                                     {"VELJA_DO", "2027-06-24"},
                                     {"STEVILO_TURNUSOV", 1},
                                     {"ZACETNI_TURNUS_IZMENE_A", 1}});
    return id;
}

int SeededProject::arrangementRow(int arrangementId, int teacherId, int unitId, int subjectId) {
    QVariantMap row{
        {"ID_PREDMETNIKA", arrangementId}, {"ID_UCITELJA", teacherId}, {"ID_TURNUSA", 0}};
    // 0 means no unit; the column is then left out of the INSERT and keeps the table's default.
    if (unitId) row.insert("ID_SKUPINE_ODDELKOV", unitId);
    if (subjectId) row.insert("ID_SKUPINE_PREDMETOV", subjectId);
    return int(insert("RAZPORED", row));
}

// The caller passes a row of the timetable's own arrangement, and a period from the seeded 0 to
// 15.
int SeededProject::lesson(int timetableId, int arrangementRowId, int day, int period) {
    return int(insert("TERMINI", {{"ID_URNIKA", timetableId},
                                  {"ID_RAZPOREDA", arrangementRowId},
                                  {"DAN", day},
                                  {"URA", period},
                                  {"TIP", "a"},
                                  {"ID_TURNUSA", 0}}));
}

}  // namespace dd::test
