/*
 * Turns the text of a student file into rows of KSV_UCENEC. The bytes are decoded and cut into
 * records, the header record is mapped to columns, and each further record is tested against those
 * columns by position. ImportCsvRecords goes over the records twice with one ImportRun, first to
 * check and then to write, and commits only after the last insert. The set of labels already met
 * belongs to one pass and must be emptied between the two. A refusal travels back as an
 * ImportMessage whose "#" marks are filled just before it is shown.
 */
#include "students/StudentImport.h"

#include <QFile>
#include <QStringDecoder>
#include <optional>

#include "core/MGlavni.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Reader.h"
#include "platform/sys/Clock.h"
#include "platform/text/Codepage.h"
#include "students/StudentValues.h"

namespace dd::students {

namespace {

// One header label with the column it fills. The label is compared without case, and the column
// name goes into the INSERT text as it stands.
struct HeaderLabel {
    const char* label;
    const char* column;
    bool required;
};
// The header labels and the columns they fill.
constexpr HeaderLabel kLabels[] = {
    {"ID", "OZNAKA", true},
    {"Name", "IME", true},
    {"Last name", "PRIIMEK", true},
    {"Middle name", "VMESNOIME", false},
    {"Sex", "SPOL", true},
    {"Date of birth", "DATUMROJSTVA", false},
    {"Enrolment year", "LETOVPISA", false},
    {"Class", "PARALELKA", false},
    {"Field", "USMERITEV", false},
};
// The order in which a missing required label is named.
constexpr const char* kRequiredOrder[] = {"ID", "Last name", "Name", "Sex"};

constexpr int kLabelLength = kImportLabelLength;
constexpr int kNameLength = kImportNameLength;
constexpr int kClassLength = kImportCodeLength;

// Gives an empty string for a label that is not in the table; the labels of kRequiredOrder are all
// in it.
QString columnOf(const char* label) {
    for (const HeaderLabel& l : kLabels)
        if (qstrcmp(l.label, label) == 0) return QString::fromLatin1(l.column);
    return {};
}

// The split comes after normalising, when a semicolon inside quotes is already a Tab and can no
// longer divide a value. Such Tabs are still in the values returned.
QStringList valuesOf(const QString& record) {
    return NormaliseCsvLine(record).split(QLatin1Char(';'));
}

// The first n characters of text, a character of two UTF-16 units not split at the end.
QString cutTo(const QString& text, int n) {
    if (text.size() <= n) return text;
    // If the nth unit is the first half of a pair, the whole pair is left out, so the result may
    // be n - 1 units long.
    return text.left(text.at(n - 1).isHighSurrogate() ? n - 1 : n);
}

// A case rule may lengthen a value ("ß" in capitals is "SS"): the value is cut after it.
QString nameCase(const QString& v) {
    // Only the first character stays a capital: "ANA MARIJA" becomes "Ana marija".
    return cutTo(v.left(1).toUpper() + v.mid(1).toLower(), kNameLength);
}

// The label as the register's NOCASE column compares it: ASCII letters without case.
QString labelKey(const QString& label) {
    QString key = label;
    // Letters outside ASCII keep their case, so "č1" and "Č1" are two labels here while "a1" and
    // "A1" are one.
    for (QChar& c : key)
        if (c.unicode() < 128) c = c.toLower();
    return key;
}

// Text in UTF-16 or UTF-32: a byte order mark of either, or, without one, a zero byte in
// every other place (a text in one of the encodings read holds none, but for a stray one).
bool isWideText(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) return true;
    // The length is given because the literal begins with zero bytes and would otherwise be read
    // as empty. The little-endian UTF-32 mark begins with FF FE and is caught by the line above.
    if (bytes.startsWith(QByteArray("\x00\x00\xFE\xFF", 4))) return true;
    const qsizetype zeros = bytes.count('\0');
    // A quarter of zero bytes is enough: "ID" in UTF-16 has 2 zeros in 4 bytes, and 2 * 4 >= 4.
    // Without the size test an empty file would pass as wide text, since 0 >= 0.
    return bytes.size() >= 2 && zeros * 4 >= bytes.size();
}

// UTF-8 is tried first because it can fail: a Windows-1250 letter such as "č" (E8) followed by an
// ASCII letter is not valid UTF-8. The fallback reads the same bytes again from the start.
QString decode(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    // The decoder converts when its result becomes a QString, so the error flag has a meaning only
    // after the line above.
    if (!utf8.hasError()) return text.startsWith(QChar(0xFEFF)) ? text.mid(1) : text;
    return text::fromCp1250(bytes);
}

// A record without control characters (a zero, a bell, an escape ...): they would be stored
// and cut the name on screen. A Tab stays: it is the file's own semicolon in a value.
QString withoutControls(const QString& record) {
    QString out;
    out.reserve(record.size());
    for (const QChar c : record)
        if (c == QLatin1Char('\t') || c.category() != QChar::Other_Control) out += c;
    return out;
}

// How many records pass between two progress texts: the status line and the message loop
// are not worth a record each.
constexpr int kProgressStep = 1000;

// For 2500 records the text appears at 1, 1000, 2000 and 2500.
bool showsProgress(int n, int count) {
    return n == 1 || n == count || n % kProgressStep == 0;
}

}  // namespace

// The quote state runs over the whole record: "Novak;Ana";1-A in the file becomes Novak, a Tab,
// Ana;1 A. A quote that is not closed turns the semicolons after it into Tabs, so the remaining
// values join into one. Hyphens go in dates as well: 2001-05-03 reaches the date test as 2001 05
// 03.
QString NormaliseCsvLine(const QString& text) {
    QString out;
    out.reserve(text.size());
    bool inQuotes = false;
    for (const QChar c : text) {
        if (c == QLatin1Char('"')) {
            inQuotes = !inQuotes;
        } else if (c == QLatin1Char(';') && inQuotes) {
            out += QLatin1Char('\t');
        } else if (c == QLatin1Char('\'')) {
            continue;
        } else if (c == QLatin1Char('-')) {
            out += QLatin1Char(' ');
        } else {
            out += c;
        }
    }
    return out;
}

QString RestoreSemicolons(const QString& value) {
    QString out = value;
    out.replace(QLatin1Char('\t'), QLatin1Char(';'));
    return out;
}

CsvRecords ReadCsvRecords(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {{}, file.errorString()};
    const QByteArray bytes = file.readAll();
    // readAll() returns what it got even when reading broke off, so the error is asked for
    // afterwards; otherwise half a file could be imported.
    if (file.error() != QFileDevice::NoError) return {{}, file.errorString()};
    return CsvRecordsOf(bytes);
}

CsvRecords CsvRecordsOf(const QByteArray& bytes) {
    // Tested before decoding, because zero bytes are valid UTF-8 and plain wide text without a
    // mark could decode without an error.
    if (isWideText(bytes)) {
        CsvRecords wide;
        wide.error = QStringLiteral("The file is in an encoding that the import does not read.");
        wide.wrongEncoding = true;
        return wide;
    }
    QString text = decode(bytes);
    // The pair is replaced before the single CR; in the other order each Windows line end would
    // give an extra blank record.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList records = text.split(QLatin1Char('\n'));
    // Runs after the split, since line ends are control characters too and would be dropped with
    // the rest. A blank line between records stays in the list and keeps its number.
    for (QString& record : records) record = withoutControls(record);
    while (!records.isEmpty() && records.last().trimmed().isEmpty()) records.removeLast();
    return {records, std::nullopt};
}

// The columns keep the positions of the header's values, which is how a record's values find their
// column later.
ImportHeader DolociImenaPolj(const QString& record) {
    ImportHeader header;
    const QString normalised = NormaliseCsvLine(record);
    if (normalised.isEmpty()) {
        header.noValue = true;
        return header;
    }
    for (const QString& value : normalised.split(QLatin1Char(';'))) {
        // Blanks around a label are not trimmed, so " ID" matches nothing. A hyphen has become a
        // blank by now, so "Last-name" matches "Last name".
        const QString upper = RestoreSemicolons(value).toUpper();
        QString column;
        for (const HeaderLabel& l : kLabels) {
            if (QString::fromLatin1(l.label).toUpper() != upper) continue;
            // A label met again fills nothing: its column is filled once.
            if (!header.columns.contains(QLatin1String(l.column))) column = l.column;
            break;
        }
        // An unknown label adds an empty entry rather than none; skipping it would shift the
        // columns after it onto the wrong values.
        header.columns << column;
    }
    for (const char* label : kRequiredOrder) {
        if (header.columns.contains(columnOf(label))) continue;
        header.refusal = ImportMessage{
            QStringLiteral("A required field is missing ") + QString::fromLatin1(label),
            {},
            {},
            true};
        break;
    }
    return header;
}

namespace {

// The inserted value of v for a column other than OZNAKA, or the warning refusing the record.
struct ColumnValue {
    // Left invalid when there is nothing to store, as for an empty date of birth.
    QVariant value;
    std::optional<ImportMessage> refusal;
};

// Tests and converts by column name; the class and field columns have no branch of their own and
// reach the last line. The record number serves the warnings only.
ColumnValue columnValue(const QString& column, const QString& v, int recordNumber,
                        int currentYear) {
    const QString row = QString::number(recordNumber);
    if (column == QLatin1String("IME") || column == QLatin1String("VMESNOIME") ||
        column == QLatin1String("PRIIMEK"))
        return {nameCase(v), {}};
    if (column == QLatin1String("SPOL")) {
        // Only the first letter counts, in either case: "female" is stored as "Z" and "male" as
        // "M". An empty value is refused.
        const QString first = v.left(1).toUpper();
        if (first == QLatin1String("M")) return {QStringLiteral("M"), {}};
        if (first == QLatin1String("F")) return {QStringLiteral("Z"), {}};
        return {{},
                ImportMessage{QStringLiteral("Wrong label for sex in row ") + row +
                                  QStringLiteral(". Sex can only be # or #."),
                              QStringLiteral("M"), QStringLiteral("F"), true}};
    }
    if (column == QLatin1String("DATUMROJSTVA")) {
        if (v.isEmpty()) return {};
        const QDate date = DateFromText(v);
        if (date.isValid()) return {date, {}};
        return {{}, ImportMessage{QStringLiteral("Wrong date in row ") + row, {}, {}, true}};
    }
    if (column == QLatin1String("LETOVPISA")) {
        if (const std::optional<int> year = NormaliseEnrolmentYear(v, currentYear))
            return {*year, {}};
        return {{},
                ImportMessage{QStringLiteral("Wrong format of # in raw ") + row, column, {}, true}};
    }
    return {cutTo(v.toUpper(), kClassLength), {}};
}

}  // namespace

// Kept out of the header, so users of ImportRun need not include the database reader. The
// destructor is defined below this struct because the unique_ptr needs the complete type to delete
// it.
struct ImportRun::Statements {
    std::optional<db::Reader> labelPresent;
    std::optional<db::Reader> insert;
};

ImportRun::ImportRun(db::Connection& conn, const QStringList& columns)
    : conn_(conn),
      columns_(columns),
      currentYear_(sys::today().year()),
      statements_(std::make_unique<Statements>()) {}

ImportRun::~ImportRun() = default;

bool ImportRun::labelPresent(const QString& label) {
    const QVariantMap params{{QStringLiteral("Oznaka"), label}};
    std::optional<db::Reader>& r = statements_->labelPresent;
    if (r)
        r->rerun(params);
    else
        r.emplace(conn_, "SELECT EXISTS (SELECT 1 FROM KSV_UCENEC WHERE OZNAKA = :Oznaka)", params);
    const bool present = r->next() && r->toInt(0) != 0;
    // Reads the statement to its end, so that it is finished before the next record runs it again.
    while (r->next()) {
    }
    return present;
}

// The INSERT text is built once from the header's columns, without the empty ones. The map of each
// later record must therefore have the same keys, which holds because DodajUcencaVBazo skips the
// same empty columns.
void ImportRun::insert(const QVariantMap& values) {
    std::optional<db::Reader>& r = statements_->insert;
    if (r) {
        r->rerun(values);
    } else {
        // The header's columns are the program's own names, and so are the parameters'.
        QStringList names;
        QStringList marks;
        for (const QString& column : columns_) {
            if (column.isEmpty()) continue;
            names << column;
            marks << QLatin1Char(':') + column;
        }
        r.emplace(conn_,
                  "INSERT INTO KSV_UCENEC (" + names.join(QLatin1Char(',')) + ") VALUES (" +
                      marks.join(QLatin1Char(',')) + ")",
                  values);
    }
    while (r->next()) {
    }
}

RecordTest DodajUcencaVBazo(ImportRun& run, const QString& record, bool write, int recordNumber,
                            QSet<QString>& labelsOfFile) {
    const QStringList values = valuesOf(record);
    const QStringList& columns = run.columns();
    QVariantMap bound;
    for (int i = 0; i < columns.size(); ++i) {
        const QString& column = columns[i];
        if (column.isEmpty()) continue;
        // A record shorter than the header gives empty values for the missing columns; values
        // beyond the last column are ignored.
        const QString v = i < values.size() ? RestoreSemicolons(values[i]) : QString();
        ColumnValue value;
        if (column == QLatin1String("OZNAKA")) {
            // The cut comes before the comparison, so two IDs that differ only after the 13th
            // character count as the same student. The warning below shows the ID uncut.
            const QString label = cutTo(v, kLabelLength);
            // The set catches a repeat inside the file, which the register cannot show during the
            // checking pass because nothing has been inserted yet.
            if (labelsOfFile.contains(labelKey(label)) || run.labelPresent(label)) {
                return {
                    ImportMessage{QStringLiteral("Student # in row # is already in the database."),
                                  QStringLiteral("ID ") + v, recordNumber, false},
                    label};
            }
            labelsOfFile.insert(labelKey(label));
            value.value = label;
        } else {
            value = columnValue(column, v, recordNumber, run.currentYear());
            if (value.refusal) return {value.refusal, {}};
        }
        bound.insert(column, value.value);
    }
    // Reached only when every column has passed, so a refused record is not inserted in part.
    if (write) run.insert(bound);
    return {};
}

namespace {

// A warning of the import as it is shown: its "#" filled with its values.
QString shownText(const ImportMessage& message) {
    return core::SubstituteHash(core::SubstituteHash(message.text, message.arg1, message.quote),
                                message.arg2, message.quote);
}

}  // namespace

ImportResult ImportStudents(db::Connection& conn, const QString& path,
                            const ImportProgress& progress) {
    ImportResult result;
    const CsvRecords file = ReadCsvRecords(path);
    if (file.error) {
        result.message =
            file.wrongEncoding
                ? ImportMessage{QStringLiteral("The file # is not in an encoding that the import "
                                               "reads. Save it as UTF-8 or Windows-1250 text and "
                                               "import it again."),
                                path, {}, true}
                : ImportMessage{QStringLiteral("The file # cannot be read."), path, {}, true};
        result.outcome = core::Outcome::failed(shownText(*result.message));
        return result;
    }
    return ImportCsvRecords(conn, file.records, progress);
}

ImportResult ImportCsvRecords(db::Connection& conn, const QStringList& records,
                              const ImportProgress& progress) {
    ImportResult result;
    if (records.isEmpty()) return result;
    const ImportHeader header = DolociImenaPolj(records.first());
    if (header.noValue) {
        result.outcome = core::Outcome::unchanged();
        return result;
    }
    if (header.refusal) {
        result.outcome = core::Outcome::refused(shownText(*header.refusal));
        result.message = header.refusal;
        return result;
    }
    // The header sits at index 0, so a record's number is also its index in the list.
    const int count = int(records.size()) - 1;
    // Fills the result for either pass. The return that follows leaves the transaction without
    // commit().
    auto refused = [&result](const RecordTest& test) {
        result.outcome = core::Outcome::refused(shownText(*test.refusal));
        result.refused = 1;
        result.message = test.refusal;
        result.existingLabel = test.existingLabel;
        return result;
    };
    // Lives across both passes, so the label test prepared while checking is run again while
    // writing.
    ImportRun run(conn, header.columns);
    QSet<QString> labels;
    {
        // Nothing is written here: the transaction only holds the file's lock for the pass.
        db::Transaction read(conn);
        for (int n = 1; n <= count; ++n) {
            if (progress && showsProgress(n, count))
                progress(QStringLiteral("Checking ") + QString::number(n));
            const RecordTest test = DodajUcencaVBazo(run, records[n], false, n, labels);
            if (test.refusal) return refused(test);
        }
    }
    // The checking pass has put every ID of the file in the set; if they stayed, the first record
    // of the writing pass would be refused as a repeat.
    labels.clear();
    db::Transaction transaction(conn);
    for (int n = 1; n <= count; ++n) {
        if (progress && showsProgress(n, count))
            progress(QStringLiteral("Writing ") + QString::number(n));
        // Wrapped around one record, so the handler knows which number failed. Returning from it
        // skips the commit, and the records inserted before are undone with it.
        try {
            const RecordTest test = DodajUcencaVBazo(run, records[n], true, n, labels);
            if (test.refusal) return refused(test);
        } catch (const db::DbError&) {
            result.outcome = core::Outcome::failed(
                QStringLiteral("The student in row # could not be written: nothing was imported."));
            result.outcome.argument = n;
            result.error = std::current_exception();
            result.failedRecord = n;
            return result;
        }
    }
    // Stands outside the try, so an error of the commit itself goes to the caller as an exception.
    // The count is set only after the commit has succeeded.
    transaction.commit();
    result.inserted = count;
    return result;
}

// A refused import reads 0 added and 1 refused; one stopped by a database error reads 0 and 0.
QString ImportSummary(const ImportResult& result) {
    return QStringLiteral("Import ended: %1 students added, %2 refused.")
        .arg(result.inserted)
        .arg(result.refused);
}

}  // namespace dd::students
