#pragma once
// The import of students from a semicolon-separated text file with a header record.
//
// The file is read whole (UTF-8, or Windows-1250 when it is not valid UTF-8; UTF-16 and
// UTF-32 text is refused as an encoding the import does not read); each line is one record (a comma
// inside a value never splits a student), a line end at the very end and blank lines after the last
// record are no records. Records are numbered from 1, the first after the header being record 1.
// Each record passes through NormaliseCsvLine, is split at ";" and each value passes through
// RestoreSemicolons. Control characters (a zero byte, a bell ...) are dropped from every record; a
// Tab stays.
//
// ImportStudents runs two passes over the records: a checking pass that tests every record
// and writes nothing, in one read transaction (the file's lock is taken once, not once a
// record), then a writing pass that tests each record again and inserts it, all in one
// transaction. The first refused record ends the import with its warning; two
// records with the same ID are refused in the checking pass like an ID already in the
// register, so nothing is written. A record the database refuses rolls the whole import
// back. Values reach the INSERT only as bound parameters; the column names come from the
// program's own table of header labels.

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

#include "core/Outcome.h"

namespace dd::db {
class Connection;
}

namespace dd::students {

// How many characters of a value the import keeps: of an ID, of a name (first, middle, last)
// and of a class or field.
inline constexpr int kImportLabelLength = 13;
inline constexpr int kImportNameLength = 15;
inline constexpr int kImportCodeLength = 3;

// NormaliseCsvLine: a double quote flips the in-quotes state and is dropped; a ";" inside
// quotes becomes a Tab; an apostrophe is dropped; a hyphen becomes a blank; every other
// character passes.
QString NormaliseCsvLine(const QString& text);
// RestoreSemicolons: every Tab of a value becomes ";".
QString RestoreSemicolons(const QString& value);

// A status-line warning: text with "#" for its arguments (quote: text arguments in
// apostrophes).
struct ImportMessage {
    QString text;
    QVariant arg1;
    QVariant arg2;
    bool quote = true;
};

// The records of a file, or why it could not be read.
struct CsvRecords {
    QStringList records;
    std::optional<QString> error;  // the system's reason; the file could not be read
    bool wrongEncoding = false;    // UTF-16 or UTF-32 text: not an encoding the import reads
};
CsvRecords ReadCsvRecords(const QString& path);
// The records of a file's bytes, as ReadCsvRecords reads them.
CsvRecords CsvRecordsOf(const QByteArray& bytes);

// DolociImenaPolj: the column of KSV_UCENEC of every header value ("" for a value that
// matches no label, and for a label met again), or the warning for the first required label
// missing ("ID", "Last name", "Name", "Sex" in this order). noValue: the header is empty.
struct ImportHeader {
    QStringList columns;
    std::optional<ImportMessage> refusal;
    bool noValue = false;
};
ImportHeader DolociImenaPolj(const QString& record);

// What the records of one import share: the project, the header's columns, the current year
// (read once: the enrolment year of every record falls back on it) and the two statements of
// a record, the test for a label already present and the INSERT, each prepared on its first
// use and run again for every further record.
class ImportRun {
  public:
    ImportRun(db::Connection& conn, const QStringList& columns);
    ~ImportRun();
    ImportRun(const ImportRun&) = delete;
    ImportRun& operator=(const ImportRun&) = delete;

    const QStringList& columns() const { return columns_; }
    int currentYear() const { return currentYear_; }
    // Does the register hold a student of this label (as its NOCASE column compares)?
    bool labelPresent(const QString& label);
    // Inserts one student: a value for each column of the header, by column name.
    void insert(const QVariantMap& values);

  private:
    struct Statements;
    db::Connection& conn_;
    QStringList columns_;
    int currentYear_;
    std::unique_ptr<Statements> statements_;
};

// DodajUcencaVBazo: tests one record against the header's columns and, with write, inserts
// it. labelsOfFile holds the IDs of the records tested before in the same pass. A refusal
// carries its warning; one of an ID already present also the label to show in the register.
struct RecordTest {
    std::optional<ImportMessage> refusal;
    QString existingLabel;
};
RecordTest DodajUcencaVBazo(ImportRun& run, const QString& record, bool write, int recordNumber,
                            QSet<QString>& labelsOfFile);

// What an import came to. outcome:
//   Saved      every record inserted (none from an empty file or a lone header);
//   Unchanged  the header holds no value: nothing to say, nothing done;
//   Refused    a header or record refused: text is its warning as shown (message holds its
//              parts), existingLabel the student already present;
//   Failed     the file could not be read (text as shown, no error), or the database refused
//              a record (error, at failedRecord, the record's number also the argument of
//              text); rolled back.
struct ImportResult {
    core::Outcome outcome = core::Outcome::saved();
    int inserted = 0;
    int refused = 0;  // records refused (the first refusal ends the import)
    std::optional<ImportMessage> message;
    QString existingLabel;
    std::exception_ptr error;
    int failedRecord = 0;
};
// Shows the progress text ("Checking n", "Writing n") and lets the window breathe: for the
// first and the last record of a pass and every thousandth between, never once a record.
using ImportProgress = std::function<void(const QString& text)>;
ImportResult ImportStudents(db::Connection& conn, const QString& path,
                            const ImportProgress& progress);
// The import of records read already, the header first: what ImportStudents does once it has
// read its file.
ImportResult ImportCsvRecords(db::Connection& conn, const QStringList& records,
                              const ImportProgress& progress);
// What the import says when it ends: how many students it added and how many records it
// refused.
QString ImportSummary(const ImportResult& result);

}  // namespace dd::students
