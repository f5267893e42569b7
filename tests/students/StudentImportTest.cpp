// The CSV import of students below its window: the line normalisation, the header, the rules
// of every value, the two passes with their warnings, and the files that cannot be read or
// that the database refuses (nothing is half imported).

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFile>
#include <QStringEncoder>
#include <algorithm>

#include "core/MGlavni.h"
#include "platform/sys/Clock.h"
#include "platform/text/Codepage.h"
#include "students/StudentImport.h"
#include "support/SeededProject.h"

using namespace dd;
using namespace dd::students;
using Kind = dd::core::Outcome::Kind;

namespace {

// The tests write real files into the project's folder and import them into its database. The
// messages of the latest import are kept in progress.
class StudentImportTest : public ::testing::Test {
  protected:
    // The clock stands still at 1 September 2024, so a result cannot change with the day on which
    // the tests run. TearDown sets it free again for the tests that follow.
    void SetUp() override { sys::setFixedNow(QDateTime(QDate(2024, 9, 1), QTime(8, 0))); }
    void TearDown() override { sys::setFixedNow({}); }

    // The same file is overwritten on each call, so the path is the same whatever the bytes. The
    // QFile closes when the function returns, which puts the bytes on disk before the import opens
    // them.
    QString file(const QByteArray& bytes) {
        const QString path = project.folder().file("students.csv");
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return path;
    }
    ImportResult import(const QByteArray& bytes) {
        // Without this, the messages of an earlier import in the same test would be mixed with the
        // new ones.
        progress.clear();
        return ImportStudents(project.db(), file(bytes),
                              [this](const QString& text) { progress << text; });
    }
    // The warning as the status line shows it.
    static QString shown(const ImportResult& r) { return r.outcome.text; }

    test::SeededProject project;
    QStringList progress;
};

TEST(StudentImportLines, QuotesApostrophesAndHyphensAreNormalised) {
    // A semicolon between quotes becomes a Tab, so that a later split at semicolons keeps the
    // value whole: "a;b" in quotes followed by ;c gives two values, not three. Quotes and
    // apostrophes are dropped and a hyphen becomes a blank. A quote that is never closed protects
    // the rest of the line.
    const struct {
        const char* line;
        const char* normalised;
    } cases[] = {
        {"a;b", "a;b"},
        {"\"a;b\";c", "a\tb;c"},
        {"O'Brien;Jean-Paul", "OBrien;Jean Paul"},
        {"\"it's\";\"x-y\"", "its;x y"},
        {"\"open;", "open\t"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NormaliseCsvLine(QString::fromLatin1(c.line)), QString::fromLatin1(c.normalised))
            << c.line;
    // The way back, for a value already split off: each Tab becomes a semicolon again, the last
    // one included.
    EXPECT_EQ(RestoreSemicolons("a\tb\t"), "a;b;");
}

TEST(StudentImportLines, HeadersMatchWithoutCaseAndNameTheFirstRequiredLabelMissing) {
    // "last-name" matches because its hyphen becomes a blank, but a label with a blank before it
    // does not match. When several are missing, one is named: ID comes before Last name, and Last
    // name before Name, as the last two rows show.
    const struct {
        const char* header;
        const char* missing;  // nullptr: accepted
    } cases[] = {
        {"id;NAME;last-name;Sex", nullptr},
        {"Sex;Last name;x;Name;ID;Class", nullptr},
        {"ID;Name; Last name;Sex", "A required field is missing Last name"},
        {"ID;Name;Last name", "A required field is missing Sex"},
        {"Name;Sex", "A required field is missing ID"},
        {"ID;Sex", "A required field is missing Last name"},
    };
    for (const auto& c : cases) {
        const ImportHeader h = DolociImenaPolj(QString::fromLatin1(c.header));
        EXPECT_FALSE(h.noValue);
        EXPECT_EQ(h.refusal.has_value(), c.missing != nullptr) << c.header;
        // Both sides are tested first, so a wrong answer fails the expectation above and does not
        // read an absent refusal or a null text.
        if (h.refusal && c.missing) EXPECT_EQ(h.refusal->text, c.missing) << c.header;
    }
    // The unknown label "x" keeps its place with an empty column name. Dropping it would shift
    // every later value into the wrong column.
    EXPECT_EQ(DolociImenaPolj("Sex;Last name;x;Name;ID;Class").columns,
              (QStringList{"SPOL", "PRIIMEK", "", "IME", "OZNAKA", "PARALELKA"}));
    // An empty header is told apart from one that lacks a label: noValue is set for it.
    EXPECT_TRUE(DolociImenaPolj("").noValue);
}

TEST_F(StudentImportTest, EveryValueFollowsItsColumnsRule) {
    // The second and third records end before the Note column, and they are still accepted. Note
    // matches no column, so its value is not stored.
    const ImportResult r = import(
        "ID;Name;Middle name;Last name;Sex;Date of birth;Enrolment year;Class;Field;Note\r\n"
        "ABCDEFGHIJKLMNOP;anna-marie;o'neil;abcdefghijklmnopqrst;female;2005-03-14;5;abcd;nat;x\r\n"
        "S2;\"bo;b\";;NOVAK;m;;70;a;\r\n"
        "S3;Cene;;Kos;F;;-5;;tech\r\n");
    ASSERT_TRUE(r.outcome.stored()) << shown(r).toStdString();
    EXPECT_EQ(r.inserted, 3);
    // The label is cut to 13 characters, the last name to 15 and the class to 3. Names get one
    // capital and small letters after it, class and field are all capitals, "female" is stored as
    // Z, and the year 5 becomes 2005.
    EXPECT_EQ(
        project.count("KSV_UCENEC",
                      "OZNAKA = 'ABCDEFGHIJKLM' AND IME = 'Anna marie' AND VMESNOIME = 'Oneil' "
                      "AND PRIIMEK = 'Abcdefghijklmno' AND SPOL = 'Z' "
                      "AND DATUMROJSTVA = '2005-03-14' AND LETOVPISA = '2005' "
                      "AND PARALELKA = 'ABC' AND USMERITEV = 'NAT'"),
        1);
    // The quoted semicolon is back in the name after the split. An empty date is stored as NULL,
    // but an empty text as an empty string. The year 70 becomes 1970, not 2070.
    EXPECT_EQ(
        project.count("KSV_UCENEC",
                      "OZNAKA = 'S2' AND IME = 'Bo;b' AND VMESNOIME = '' AND PRIIMEK = 'Novak' "
                      "AND SPOL = 'M' AND DATUMROJSTVA IS NULL AND LETOVPISA = '1970' "
                      "AND USMERITEV = ''"),
        1);
    // A leading hyphen became a blank: a positive 5.
    EXPECT_EQ(project.count("KSV_UCENEC", "OZNAKA = 'S3' AND LETOVPISA = '2005' AND SPOL = 'Z'"),
              1);
    // With three records only the first and the last of each pass are told, and the checking pass
    // ends before the writing begins.
    EXPECT_EQ(progress, (QStringList{"Checking 1", "Checking 3", "Writing 1", "Writing 3"}));
}

// A case rule that lengthens a value ("ß" in capitals is "SS") comes before the cut, so no
// value is stored longer than the import keeps.
TEST_F(StudentImportTest, AValueIsCutAfterItsCaseRule) {
    // The last name has 17 characters. Its capital turns ß into SS, which makes 18, and the cut
    // leaves SS and the 13 letters a to m. Cutting first would keep ß and 14 letters, and the
    // capital would then make that 16.
    const ImportResult r = import(QStringLiteral("ID;Last name;Name;Sex;Class;Field\n"
                                                 "S1;ßabcdefghijklmnop;ßa;F;ßab;xßy\n")
                                      .toUtf8());
    ASSERT_TRUE(r.outcome.stored()) << shown(r).toStdString();
    EXPECT_EQ(project.count("KSV_UCENEC",
                            "PRIIMEK = 'SSabcdefghijklm' AND length(PRIIMEK) = 15 AND IME = 'SSa' "
                            "AND PARALELKA = 'SSA' AND USMERITEV = 'XSS'"),
              1);
}

TEST_F(StudentImportTest, ACommaInsideAValueKeepsTheStudentInOneRecord) {
    // Only the semicolon separates values. A comma taken as a separator would push Ana into the
    // sex column.
    const ImportResult r = import("ID;Last name;Name;Sex;Class\nS1;Novak, Kos;Ana;F;1a\n");
    ASSERT_TRUE(r.outcome.stored()) << shown(r).toStdString();
    EXPECT_EQ(project.count("KSV_UCENEC"), 1);
    // The case rule covers the value as a whole: only its first letter stays a capital, so "Kos"
    // after the comma is stored as "kos".
    EXPECT_EQ(project.count("KSV_UCENEC", "PRIIMEK = 'Novak, kos' AND PARALELKA = '1A'"), 1);
}

TEST_F(StudentImportTest, ARefusedRecordEndsTheImportBeforeAnythingIsWritten) {
    // This is the one row in the register. Every case below must leave the count at 1.
    project.insert("KSV_UCENEC", {{"OZNAKA", "OLD"}, {"PRIIMEK", "Kos"}});
    const QByteArray header = "ID;Last name;Name;Sex;Date of birth;Enrolment year\n";
    // Rows are numbered from 1 after the header. Labels are compared without case and after the
    // cut to 13 characters, so two that differ only in the 14th collide; the warning shows the
    // label as written, existingLabel the cut one. Z is how F is stored, but it is not accepted in
    // a file. A blank line between records counts as a record and fails on its empty sex.
    const struct {
        const char* what;
        QByteArray rows;
        const char* warning;
        // Filled only when the refusal is about a label already in use; the other cases expect it
        // empty.
        const char* existing;
    } cases[] = {
        {"a label in the register", "N1;A;A;M;;\nold;B;B;M;;\n",
         "Student ID old in row  2 is already in the database.", "old"},
        {"the same new label twice", "N1;A;A;M;;\nN2;B;B;F;;\nn1;C;C;F;;\n",
         "Student ID n1 in row  3 is already in the database.", "n1"},
        {"only 13 characters count", "ABCDEFGHIJKLMX;A;A;M;;\nABCDEFGHIJKLMY;B;B;M;;\n",
         "Student ID ABCDEFGHIJKLMY in row  2 is already in the database.", "ABCDEFGHIJKLM"},
        {"sex Z", "N1;A;A;M;;\nN2;B;B;M;;\nN3;C;C;Z;;\n",
         "Wrong label for sex in row 3. Sex can only be  'M' or  'F'.", ""},
        {"sex empty", "N1;A;A;;;\n", "Wrong label for sex in row 1. Sex can only be  'M' or  'F'.",
         ""},
        {"a blank line", "N1;A;A;M;;\n\nN2;B;B;M;;\n",
         "Wrong label for sex in row 2. Sex can only be  'M' or  'F'.", ""},
        {"a date", "N1;A;A;M;2005-02-30;\n", "Wrong date in row 1", ""},
        {"a year too large", "N1;A;A;M;;\nN2;B;B;M;;40000\n",
         "Wrong format of  'LETOVPISA' in raw 2", ""},
        {"a year that is no number", "N1;A;A;M;;nan\n", "Wrong format of  'LETOVPISA' in raw 1",
         ""},
    };
    for (const auto& c : cases) {
        // The cases share one database and nothing is cleaned between them. N1 appears in most of
        // them and would be refused as a duplicate if an earlier case had written it.
        const ImportResult r = import(header + c.rows);
        EXPECT_TRUE(r.outcome.refused()) << c.what;
        EXPECT_EQ(shown(r), c.warning) << c.what;
        EXPECT_EQ(r.existingLabel, c.existing) << c.what;
        EXPECT_EQ(project.count("KSV_UCENEC"), 1) << c.what;
        // Some cases have good records before the bad one. That no writing was announced shows
        // that the whole file is checked first.
        EXPECT_FALSE(progress.join(',').contains("Writing")) << c.what;
    }
}

TEST_F(StudentImportTest, ARecordTheDatabaseRefusesRollsTheWholeImportBack) {
    // A trigger on the insert cannot be noticed by the checking pass, so the failure comes in the
    // writing pass, when N1 and N2 have already been inserted.
    project.db().execute(
        "CREATE TRIGGER REFUSE BEFORE INSERT ON KSV_UCENEC WHEN NEW.OZNAKA = 'N3' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    const ImportResult r =
        import("ID;Last name;Name;Sex\nN1;A;A;M\nN2;B;B;M\nN3;C;C;F\nN4;D;D;F\n");
    EXPECT_EQ(r.outcome.kind, Kind::Failed);
    // The record number is given twice, as the argument of the outcome and as failedRecord, and
    // both count from 1.
    EXPECT_EQ(r.outcome.argument.toInt(), 3);
    EXPECT_EQ(r.failedRecord, 3);
    // The error is set because the database raised one. A file that cannot be read or decoded also
    // ends as Failed, but without it.
    EXPECT_TRUE(r.error);
    EXPECT_EQ(project.count("KSV_UCENEC"), 0);
    // A transaction left open would take in whatever the connection does next.
    EXPECT_FALSE(project.db().inTransaction());
}

TEST_F(StudentImportTest, FilesWithoutStudentsInsertNothing) {
    // No bytes at all, a header alone, and a header followed only by blank lines all count as a
    // successful import of nobody. Blank lines are refused only when a record comes after them.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("ID;Name;Last name;Sex\r\n"),
                                    QByteArray("ID;Name;Last name;Sex\n\n  \n")}) {
        const ImportResult r = import(bytes);
        EXPECT_TRUE(r.outcome.stored());
        EXPECT_EQ(r.inserted, 0);
        EXPECT_FALSE(r.message.has_value());
    }
    // A blank first line leaves no header to name the columns, so the record below it is not read
    // as a student and the outcome is Unchanged.
    EXPECT_EQ(import("\nS1;A;A;M\n").outcome.kind, Kind::Unchanged);
    EXPECT_EQ(project.count("KSV_UCENEC"), 0);
}

TEST_F(StudentImportTest, AFileThatIsNotUtf8IsReadAsWindows1250) {
    const QString line = QStringLiteral("ID;Last name;Name;Sex\nŠ1;Čadež;Žan;M\n");
    import(text::toCp1250(line));
    // In Windows-1250 each of these letters is a single high byte, and such bytes followed by
    // plain letters are not valid UTF-8. That is how the two encodings can be told apart.
    EXPECT_EQ(project.count("KSV_UCENEC", "OZNAKA = 'Š1' AND PRIIMEK = 'Čadež' AND IME = 'Žan'"),
              1);
    import("\xEF\xBB\xBF" + QStringLiteral("ID;Last name;Name;Sex\nŠ2;Čop;Ana;F\n").toUtf8());
    // The byte order mark must be removed before the header is read. Otherwise it would stick to
    // the first label, and ID would be reported missing.
    EXPECT_EQ(project.count("KSV_UCENEC", "OZNAKA = 'Š2' AND PRIIMEK = 'Čop'"), 1);
}

// UTF-16 and UTF-32 text, with or without a byte order mark, is named as an encoding the
// import does not read (it would otherwise miss every header label), and nothing is written.
TEST_F(StudentImportTest, AWideTextFileIsNamedAsAnEncodingTheImportDoesNotRead) {
    const QString text = QStringLiteral("ID;Last name;Name;Sex\nS1;Kos;Ana;F\n");
    // A new encoder is made for every call, because an encoder keeps its state and writes the mark
    // only at the start of its output.
    const auto utf16 = [&](bool bigEndian, bool mark) {
        QStringEncoder e(bigEndian ? QStringEncoder::Utf16BE : QStringEncoder::Utf16LE,
                         mark ? QStringEncoder::Flag::WriteBom : QStringEncoder::Flag::Default);
        // The result of encode is evaluated on conversion, so the QByteArray has to be made while
        // the encoder still exists.
        return QByteArray(e.encode(text));
    };
    QStringEncoder utf32(QStringEncoder::Utf32LE, QStringEncoder::Flag::WriteBom);
    // UTF-16 is tried in both byte orders, with and without a mark. The mark of little-endian
    // UTF-32 begins with the two bytes of the UTF-16 one, and that file must end in the same
    // message.
    const QByteArray files[] = {utf16(false, true), utf16(true, true), utf16(false, false),
                                utf16(true, false), QByteArray(utf32.encode(text))};
    for (const QByteArray& bytes : files) {
        const ImportResult r = import(bytes);
        EXPECT_EQ(r.outcome.kind, Kind::Failed);
        // The outcome alone describes the failure; there is no database error behind it.
        EXPECT_FALSE(r.error);
        // Calling file again only rewrites the same bytes; it is used here for the path that the
        // message names.
        EXPECT_EQ(r.outcome.text, "The file  '" + file(bytes) +
                                      "' is not in an encoding that the import reads. Save it "
                                      "as UTF-8 or Windows-1250 text and import it again.");
    }
    EXPECT_EQ(project.count("KSV_UCENEC"), 0);
}

// A zero byte or another control character inside a value is dropped, in the header and in
// the values; a Tab stays the value's semicolon.
TEST_F(StudentImportTest, ControlCharactersAreDroppedFromEveryValue) {
    // The literal is split where a hexadecimal escape is followed by a character that is itself a
    // hex digit. Written together, the zero byte and the D of ID would be read as one escape.
    static const char raw[] =
        "I\x00"
        "D;Last name;Name;Sex;Field\nS\x01"
        "1;Ko\x00s;An\x1B"
        "a\x7F;F;A\tB\n";
    // The length is given because the text contains zero bytes, at which a plain C string would
    // end. The 1 taken off is the terminator added by the compiler.
    const ImportResult r = import(QByteArray(raw, sizeof raw - 1));
    ASSERT_TRUE(r.outcome.stored()) << shown(r).toStdString();
    EXPECT_EQ(
        project.count("KSV_UCENEC",
                      "OZNAKA = 'S1' AND PRIIMEK = 'Kos' AND IME = 'Ana' AND USMERITEV = 'A;B'"),
        1);
}

// The progress is told for the first and the last record of each pass and every thousandth
// between, and the end says how many students were added and refused.
TEST_F(StudentImportTest, ProgressIsToldEveryThousandRecordsAndTheEndCountsTheStudents) {
    // 2500 is not a multiple of 1000, so the last record is seen to be told in its own right and
    // not as one of the thousands.
    QByteArray bytes = "ID;Last name;Name;Sex\n";
    for (int i = 1; i <= 2500; ++i) bytes += "S" + QByteArray::number(i) + ";Kos;Ana;F\n";
    ImportResult r = import(bytes);
    EXPECT_EQ(r.inserted, 2500);
    EXPECT_EQ(progress,
              QStringList({"Checking 1", "Checking 1000", "Checking 2000", "Checking 2500",
                           "Writing 1", "Writing 1000", "Writing 2000", "Writing 2500"}));
    EXPECT_EQ(ImportSummary(r), "Import ended: 2500 students added, 0 refused.");
    // S7 is in the register from the first import. N1 is valid, yet it is not added either, so the
    // summary says 0 added and 1 refused.
    r = import("ID;Last name;Name;Sex\nN1;Kos;Ana;F\nS7;Kos;Ana;F\n");
    EXPECT_TRUE(r.outcome.refused());
    EXPECT_EQ(ImportSummary(r), "Import ended: 0 students added, 1 refused.");
    EXPECT_EQ(project.count("KSV_UCENEC"), 2500);
}

// The import prepares its two statements once and runs them again for every record, and every
// statement it runs, the checking pass's included, runs inside a transaction (the file's lock
// is taken once a pass, not once a record).
TEST_F(StudentImportTest, ItsStatementsArePreparedOnceAndRunInsideTransactions) {
    // The two maxima hold the highest run count seen on any single prepared statement, not the
    // total of all runs. That is what separates one statement used many times from many statements
    // used once.
    struct Watch {
        sqlite3* db = nullptr;
        int mostRunsOfASelect = 0;
        int mostRunsOfAnInsert = 0;
        int outsideATransaction = 0;
    } watch;
    watch.db = project.db().handle();
    // The lambda captures nothing, since SQLite takes a plain function pointer. The counters reach
    // it through the context argument.
    const auto noted = [](unsigned, void* context, void* p, void*) {
        auto* w = static_cast<Watch*>(context);
        auto* statement = static_cast<sqlite3_stmt*>(p);
        const QString sql = QString::fromUtf8(sqlite3_sql(statement));
        // The count belongs to the prepared statement and starts from zero when the SQL is
        // prepared anew, so a high value proves reuse. The last argument, 0, reads it without
        // resetting it.
        const int runs = sqlite3_stmt_status(statement, SQLITE_STMTSTATUS_RUN, 0);
        if (sql.startsWith("SELECT"))
            w->mostRunsOfASelect = std::max(w->mostRunsOfASelect, runs);
        else if (sql.startsWith("INSERT"))
            w->mostRunsOfAnInsert = std::max(w->mostRunsOfAnInsert, runs);
        else
            return 0;
        // Autocommit is on exactly when no transaction is open. Statements other than SELECT and
        // INSERT have returned before this line, among them the BEGIN that has to run outside one.
        if (sqlite3_get_autocommit(w->db)) ++w->outsideATransaction;
        return 0;
    };
    QByteArray bytes = "ID;Last name;Name;Sex;Enrolment year\n";
    for (int i = 1; i <= 50; ++i) bytes += "S" + QByteArray::number(i) + ";Kos;Ana;F;20\n";
    // The trace is set only around the import, so the statements of the seeding and of the later
    // checks are not counted.
    sqlite3_trace_v2(watch.db, SQLITE_TRACE_STMT, noted, &watch);
    const ImportResult r = import(bytes);
    // The trace holds a pointer to watch, a local variable. It is removed before the ASSERT, which
    // could leave the function early.
    sqlite3_trace_v2(watch.db, 0, nullptr, nullptr);
    ASSERT_EQ(r.inserted, 50);
    // The label's test runs twice a record (both passes), the INSERT once.
    EXPECT_GE(watch.mostRunsOfASelect, 99);
    // Fifty records need 50 inserts and 100 lookups. The limits are one lower, which allows for a
    // count that does not yet include the run being reported.
    EXPECT_GE(watch.mostRunsOfAnInsert, 49);
    EXPECT_EQ(watch.outsideATransaction, 0);
}

TEST_F(StudentImportTest, AFileThatCannotBeReadIsSaid) {
    const QString missing = project.folder().file("none.csv");
    // The helper of the fixture would create the file, so the import is called directly, with an
    // empty progress function.
    const ImportResult r = ImportStudents(project.db(), missing, {});
    EXPECT_EQ(r.outcome.kind, Kind::Failed);
    EXPECT_FALSE(r.error);
    EXPECT_EQ(r.outcome.text, "The file  '" + missing + "' cannot be read.");
}

}  // namespace
