#pragma once
// What the timetable printout page knows below its window: the eleven kinds of printout it
// serves (by page id), the lists of objects each kind offers, the option array each kind
// keeps in the settings file, the period names the printouts print, the turn conditions,
// the test whether an id was chosen, and the printed marks set after the individual
// timetables of units, teachers or rooms went to the printer.
//
// Chosen ids follow the page's convention: element 0 is a placeholder 0, elements 1 and up
// are the chosen objects in list order. The chosen ids reach SQL as a table of ids the
// queries join from (printing/ChosenTable.h), every other value as a bound parameter; the only
// SQL text built from data is a turn condition, made from an integer.

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>

#include "core/PageMap.h"

namespace dd::db {
class Connection;
class Recordset;
}  // namespace dd::db

namespace dd::printing {

// The page ids of the printout page.
enum PrintoutPage : int {
    kPageRoomReservations = core::page::kPrintRoomReservations,
    kPageUnitReservations = core::page::kPrintUnitReservations,
    kPageTeacherReservations = core::page::kPrintTeacherReservations,
    kPageUnits = core::page::kPrintUnits,
    kPageTeachers = core::page::kPrintTeachers,
    kPageStudents = core::page::kPrintStudents,
    kPageFreeStudents = core::page::kPrintFreeStudents,
    kPageRooms = core::page::kPrintRooms,
    kPageTabularUnits = core::page::kPrintTabularUnits,
    kPageTabularTeachers = core::page::kPrintTabularTeachers,
    kPageTabularRooms = core::page::kPrintTabularRooms,
};

bool IsReservationsPage(int pageId);
bool IsIndividualPage(int pageId);  // 95, 96, 97, 99
bool IsTabularPage(int pageId);     // 100 to 102
bool IsPrintoutPage(int pageId);    // any of the eleven

// The title of the object list ("Units", "Teachers", "Students" or "Rooms").
QString ObjectListTitle(int pageId);

using ChosenIds = QVector<int>;

// The turn condition on field for turnId: " " for turn 0, else " AND " (withAnd) or " ",
// the field, " = ", the id and " ".
QString GetPogojTurnus(const QString& field, int turnId, bool withAnd);
// The condition of the current turn on TERMINI.ID_TURNUSA (" " for turn 0).
QString GetPogojTrenutnegaTurnusa();
// True when value equals one of the elements 1 and up.
bool JeNaListi(qint64 value, const ChosenIds& ids);
// The objects the page offers: columns "Oznaka" (shown) and "id"; the kinds with lessons
// only those with a lesson of the current timetable and (unless turn 0 is current) turn.
void OpenObjectList(db::Connection& conn, db::Recordset& rs, int pageId);
// The objects of pages 95, 96 and 99 that have lessons not yet marked as printed, column
// "ID" (a room id may be Null), in label order.
void OpenUnprintedObjects(db::Connection& conn, db::Recordset& rs, int pageId);

// Sets the printed mark of the page's kind (95 units, 96 teachers, 99 rooms) on the lessons
// of the chosen objects in the current timetable and turn: one statement for all of them, in
// one transaction; a failure sets no mark and travels to the caller. Other pages mark nothing,
// and so does a print of a project open read-only.
void OznaciNatisnjene(db::Connection& conn, int pageId, const ChosenIds& ids);

// The option array of the page's kind in the settings (nullptr for pages without options).
QStringList* OptionArray(int pageId);
// Element i of the page's options ("N" when missing); Store makes the array long enough.
QString OptionValue(int pageId, int element);
void StoreOption(int pageId, int element, const QString& value);

// The periods of the project in the order of URA: names (IME, or OZNAKA when IME is empty)
// and labels.
void ReadPeriodTexts(db::Connection& conn, QStringList& names, QStringList& labels);

}  // namespace dd::printing
