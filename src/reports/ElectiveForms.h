#pragma once
// The elective forms of the current arrangement, one per student of the chosen units: the
// selection forms (page 90), and after the assignment to elective groups the assignment
// results (page 92) and the forms of the students who were assigned fewer subjects than they
// chose (page 91).
//
// A printed form (button type 18) begins on a page of its own with the arrangement's header,
// the form's title and the student's name, mentor and unit, and gets the directions typed in
// the report window; the other outputs write the same content in compact rows. Each builder
// begins its own document. The forms read the elective data as the elective pages store it
// (sets, set subjects, the students' choices, the elective groups and their members).
//
// Every value is bound; nothing is caught.

#include <QString>

namespace dd::db {
class Connection;
class Recordset;
}  // namespace dd::db

namespace dd::reports {

struct ArrangementReportRequest;

// Width of a form and of its section labels.
inline constexpr int kFormWidth = 10350;

// The SQL expression of a subject's label followed by " (type)" when the subject has a type.
QString TipInOznakaPredmeta();
// Begins a row with a section label (for a file, an empty cell first).
void DodajHeaderVrstice(const QString& text, int buttonType, int labelWidth);
// The labels (field Oznaka) from the current record on: printed, one cell whose lines wrap at
// listWidth - 150; otherwise one narrow cell per label.
void IzpisiSeznamPredmetov(db::Recordset& rs, int listWidth, int buttonType);
// An empty row, then every paragraph of the directions word-wrapped to width.
void IzpisiNavodilo(const QString& directions, int width);
// One paragraph: lines 180 twips high, the last one 270; an empty paragraph adds nothing.
void RazdeliVrstico(const QString& line, int width);
// Two empty rows, then "Date:" (width - 3000) and "Signature:" (3000).
void DodajDatumInPodpis(int width);

// Page 90.
void NapolniIzbirneObrazce(db::Connection& conn, const ArrangementReportRequest& request);
// Pages 91 and 92.
void NapolniIzbirneDodeljene(db::Connection& conn, const ArrangementReportRequest& request);

}  // namespace dd::reports
