#pragma once
// SQL fragments over the students' tables that the student pages, the electives and the
// reports share, each written once here so that every list names and sorts students the
// same way.

#include <QString>

namespace dd::core {

// StudentName: a student's display name in SQL over the columns of table (KSV_UCENEC or its
// alias): the surname and a blank (the label OZNAKA, without a blank, when the surname is
// Null), the middle name and a blank (nothing when Null), the first name (nothing when Null),
// left-trimmed. Lists of students sort by it.
QString StudentNameSql(const QString& table = QStringLiteral("KSV_UCENEC"));

// QPredmetiUcenci: the subject rows as a derived table of that name, to stand in a FROM
// clause. One row is one member of a subject group (PREDMETI_V_SKUPINI) that a program gives,
// in one turn, to one unit group of the program's own arrangement; only the arrangement's
// subject groups take part (the general one-subject groups never do), with the member's
// elective subject and its elective set where it has them. Its columns:
//   OznakaSkuOdd, OznakaSkuPre, OznakaPre  labels of unit group, subject group, subject
//   ID_PreVSku                             the member (PREDMETI_V_SKUPINI.ID)
//   ID_TURNUSA, OznakaTurnusa              the turn in which the program carries the group
//   ID_PREDMETNIKA, ID_PROGRAMA            the arrangement and the program
//   ID_SkuOdd, ID_SkuPre                   the unit group and the subject group
//   JeOddelek                              1 for a general unit group (no arrangement), else 0
//   NiIzbirni                              1 unless the unit group is an elective group
//   ImeNabora                              the elective set of the member's elective subject
//   ID_IZBIRNEGA_NABORA                    the program's elective set
//   ID_PREDMETA, ID_IZBIRNEGA_PREDMETA     the subject and the elective subject it stands for
//   ID_NADREJENEGAPREVSKU                  the first-cycle member of a later cycle
// JeOddelek and NiIzbirni are 1 or 0: test them with "<> 0".
QString SubjectRowsSql();

}  // namespace dd::core
