/*
 * Gives the report builders their shared pieces: a one-line cell, a label list wrapped by measured
 * width, and people's names as an SQL expression or as a map read by one query.
 */
#include "reports/ReportCells.h"

#include "core/MBaza.h"
#include "core/PersonNames.h"
#include "platform/db/Reader.h"
#include "printing/ReportDocument.h"
#include "printing/ReportRowDrawing.h"

namespace dd::reports::cells {

void cell(const QVariant& value, int boxStyle, int textStyle, int width) {
    printing::AddCell(value, boxStyle, textStyle, width, kLineHeight);
}

void AddWrappedLabels(const QStringList& labels, int wrapWidth, bool emptyItem) {
    const auto addText = [](const QString& text) {
        printing::AddItem(text, kTextLeft, true, 0, 0);
    };
    printing::AddLine(kLineHeight, 0);
    QString current;
    for (const QString& label : labels) {
        const QString candidate = current.isEmpty() ? label : current + ", " + label;
        // An empty current line takes any label, however wide, so an overlong one stands alone and
        // no empty line precedes it. If "7A, 7B" fits and "7A, 7B, 8A" does not, "7A, 7B" is
        // written and "8A" begins the next line.
        if (!current.isEmpty() && printing::MeasureTextWidth(candidate, kTextLeft) > wrapWidth) {
            addText(current);
            printing::AddLine(kLineHeight, 0);
            current = label;
        } else {
            current = candidate;
        }
    }
    // The loop writes a line only when the next label overflows it, so the last one is still
    // waiting here.
    if (!current.isEmpty() || emptyItem) addText(current);
}

QString FirstLastNameSql(const QString& table) {
    return " trim(replace(" + core::TeacherNameFirstLastSql(table) + ", '  ', ' ')) ";
}

QHash<qint64, QString> ShownNamesById(db::Connection& conn, const QString& table, bool firstLast) {
    QHash<qint64, QString> names;
    db::Reader r(conn, "SELECT Names.ID, Names." +
                           QString(firstLast ? "ShownFirstLastName" : "ShownName") + " FROM " +
                           core::ShownNamesSql(table) + " AS Names");
    while (r.next()) names.insert(r.toInt64(0), r.text(1));
    return names;
}

}  // namespace dd::reports::cells
