// The database helpers: connections, recordsets, field values, SQL fragments, settings rows,
// ids, the current context and the upkeep procedures.

#include <gtest/gtest.h>

#include <QFile>
#include <cmath>

#include "core/GridLink.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/Schema.h"
#include "platform/db/DbError.h"
#include "support/ProjectFixture.h"
#include "support/Scoped.h"

using namespace dd::core;
using dd::db::DbError;
using dd::db::Field;
using dd::db::FieldType;
using dd::db::Recordset;
using dd::test::ProjectFixture;

namespace {

// One message as the handler received it. The text keeps its "#" placeholder, because the value
// for it travels separately in arg1.
struct Shown {
    int mode;
    QString text;
    QVariant arg1;
};

// Stands in for the message handler for as long as the object lives. The constructor remembers the
// handler it displaces and the destructor puts it back, so objects that overlap must be destroyed
// in reverse order of creation.
class RecordingMessages : public MessageHandler {
  public:
    RecordingMessages() { previous_ = setMessageHandler(this); }
    ~RecordingMessages() override { setMessageHandler(previous_); }
    int showMessage(int mode, const QString& text, const QVariant& arg1, const QVariant&,
                    bool) override {
        shown.push_back({mode, text, arg1});
        // The same answer is given whatever the mode, so a test with this handler cannot play a
        // planner who chooses.
        return 1;
    }
    std::vector<Shown> shown;

  private:
    MessageHandler* previous_ = nullptr;
};

// A grid that logs the calls made on it, so a test can check their order. Given a recordset, it
// also acts on it as the grid side of a requery or a cancel; without one it leaves the data alone
// and the log is its whole effect.
class FakeGrid : public GridLink {
  public:
    explicit FakeGrid(Recordset* source = nullptr) : source_(source) {}
    void Requery(const QString& k1, const QString& k2, const QString& k3) override {
        calls << "Requery(" + k1 + "," + k2 + "," + k3 + ")";
        if (source_) {
            source_->requery();
            // Ends on the last row on purpose: a caller that wants its old row back has to look
            // for it after the requery, and a test can tell whether it did.
            source_->moveLast();
        }
    }
    void RestoreRowPos(bool) override { calls << "RestoreRowPos"; }
    void AddNewCancel() override {
        calls << "AddNewCancel";
        // Drops the pending row here, so a caller that leaves the cancelling to the grid finds the
        // recordset out of its add state.
        if (source_) source_->cancelUpdate();
    }
    void RefreshDG() override { calls << "RefreshDG"; }
    void setDataSource(Recordset* rs) override {
        calls << "bind";
        bound = rs;
    }
    QStringList calls;
    Recordset* bound = nullptr;

  private:
    // Borrowed, not owned: the recordset must outlive the grid. Null means that calls are merely
    // logged.
    Recordset* source_;
};

// --- Connections and recordsets -------------------------------------------------------------

TEST(MBazaConnection, OpenReportsMissingAndDamagedFiles) {
    dd::test::TempDir dir;
    RecordingMessages messages;
    dd::db::Connection conn;
    const QString missing = dir.file("none.plr");

    // With false as the last argument a missing file is reported by the return value alone; the
    // same call with true also shows the message.
    EXPECT_FALSE(OpenConnection(conn, missing, false));
    EXPECT_TRUE(messages.shown.empty());

    EXPECT_FALSE(OpenConnection(conn, missing, true));
    // A fatal check, since the lines below index into the list and an empty one would be read out
    // of bounds.
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].mode, kMsgError);
    EXPECT_EQ(messages.shown[0].text, "The file # is missing.");
    EXPECT_EQ(messages.shown[0].arg1.toString(), missing);

    const QString text = dir.file("text.plr");
    QFile f(text);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("This is no database, only some text that is long enough to look like a header.\n");
    // Closing flushes the buffered text to disk, so that OpenConnection finds the wrong content
    // and not an empty file.
    f.close();
    EXPECT_FALSE(OpenConnection(conn, text, true));
    // The list still holds the message about the missing file, so the new one is the second, at
    // index 1.
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(messages.shown[1].mode, kMsgWarning);
    EXPECT_EQ(messages.shown[1].text, "The file # is of a wrong type or is corrupted.");
    EXPECT_EQ(messages.shown[1].arg1, QVariant(text));  // the file is named
    EXPECT_FALSE(conn.isOpen());

    const QString good = dir.file("good.plr");
    createSchemaFile(good);
    EXPECT_TRUE(OpenConnection(conn, good, true));
    EXPECT_TRUE(conn.isOpen());
    // Opening a missing file closes the connection that was open.
    EXPECT_FALSE(OpenConnection(conn, missing, false));
    EXPECT_FALSE(conn.isOpen());
}

TEST(MBazaRecordset, OpenRecordsetClosesFirstAndActionStatementsLeaveItClosed) {
    ProjectFixture p;
    Recordset rs;
    EXPECT_FALSE(HasRecords(nullptr));
    EXPECT_FALSE(HasRecords(rs));
    OpenRecordset(rs, "SELECT * FROM TURNUSI");
    EXPECT_TRUE(rs.isOpen());
    EXPECT_FALSE(HasRecords(rs));
    // The recordset is still open from the SELECT. A statement without rows must leave it closed,
    // not showing the earlier result.
    OpenRecordset(rs, "INSERT INTO TURNUSI (ID, OZNAKA) VALUES (0, '0')");
    EXPECT_FALSE(rs.isOpen());
    EXPECT_FALSE(HasRecords(&rs));
    // A bare table name is accepted in place of a SELECT. The row found here also proves that the
    // INSERT above was carried out.
    OpenRecordset(rs, "TURNUSI");
    EXPECT_TRUE(HasRecords(rs));
    CloseRecordset(rs);
    EXPECT_FALSE(rs.isOpen());
    CloseRecordset(rs);  // a closed one is left alone
}

// No ProjectFixture is created here, so the project connection is closed. The failure must reach
// the caller as a DbError of kind Closed, which distinguishes it from an error in the SQL.
TEST(MBazaRecordset, WithoutAProjectTheClosedConnectionFailsToTheCaller) {
    Recordset rs;
    try {
        OpenRecordset(rs, "SELECT * FROM TURNUSI");
        ADD_FAILURE() << "no failure";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbError::Kind::Closed);
    }
    EXPECT_THROW(ReadIniAttribute("Verzija"), DbError);
}

TEST(MBazaRecordset, NativeErrorCodeTellsADuplicateLabel) {
    ProjectFixture p;
    p.insert("PROSTORI", {{"ID", 1}, {"OZNAKA", "R1"}});
    Recordset rs;
    OpenRecordset(rs, "SELECT * FROM PROSTORI");
    // Before anything has failed the code is 0, so the duplicate code read at the end comes from
    // the failed update.
    EXPECT_EQ(NativeErrorCode(rs), 0);
    rs.addNew();
    // Differs from the stored "R1" in case alone: labels that are equal apart from case count as
    // duplicates.
    rs.setValue("OZNAKA", "r1");
    EXPECT_THROW(rs.update(), DbError);
    EXPECT_EQ(NativeErrorCode(rs), dd::db::kNativeDuplicate);
}

// --- Field values -------------------------------------------------------------------------

Field field(FieldType type, const QVariant& value) {
    // Built by hand without a database, so that a type can be paired with a value a real column
    // might not deliver, such as -1 in a Boolean.
    Field f;
    f.info.type = type;
    f.value = value;
    return f;
}

// The three conversions differ by type. Doubles become text with a blank where the minus sign
// would stand: 2.5 gives " 2.5" but -2.0 gives "-2". A Decimal stays a number in FieldText and
// becomes such text in the other two. An Integer stays a number but is quoted in SQL, 5 as '5'.
// Null and empty text both become the literal Null, while a null Boolean counts as false.
TEST(MBazaFields, TextValueAndLiteralByTypeAndValue) {
    struct Case {
        FieldType type;
        QVariant value;
        QVariant text;
        QVariant fieldValue;
        QString literal;
    };
    const std::vector<Case> cases = {
        {FieldType::Boolean, QVariant(), "No", 0, "0"},
        {FieldType::Boolean, true, "Yes", 1, "1"},
        {FieldType::Boolean, -1, "Yes", 1, "1"},
        {FieldType::Boolean, false, "No", 0, "0"},
        {FieldType::VarWChar, QVariant(), QString(), QString(), "Null"},
        {FieldType::VarWChar, QString(), QString(), QString(), "Null"},
        {FieldType::VarWChar, "O'Neil", "O'Neil", "O'Neil", "'O''Neil'"},
        {FieldType::Double, 2.5, " 2.5", " 2.5", " 2.5"},
        {FieldType::Double, -2.0, "-2", "-2", "-2"},
        {FieldType::Double, 15.5, " 15.5", " 15.5", " 15.5"},
        {FieldType::Decimal, 15.5, 15.5, " 15.5", " 15.5"},
        {FieldType::Integer, 5, 5, 5, "'5'"},
        {FieldType::Integer, QVariant(), QString(), QString(), "Null"},
    };
    for (const auto& c : cases) {
        // The two traces name the type and the value of the failing row, as the cases share the
        // same three checks.
        SCOPED_TRACE(int(c.type));
        SCOPED_TRACE(c.value.toString().toStdString());
        const Field f = field(c.type, c.value);
        EXPECT_EQ(FieldText(f), c.text);
        EXPECT_EQ(FieldValue(f), c.fieldValue);
        EXPECT_EQ(FieldSqlLiteral(f), c.literal);
    }
}

TEST(MBazaFields, WithoutACurrentRowTheFallbacksFollowTheFieldType) {
    ProjectFixture p;
    Recordset rs;
    OpenRecordset(rs, "SELECT KABINET, OZNAKA FROM PROSTORI");
    // The table is empty, so the answers below can come from the column's type alone: KABINET
    // behaves as a false Boolean and OZNAKA as empty text.
    ASSERT_TRUE(rs.eof());
    EXPECT_EQ(FieldText(rs, "KABINET"), "No");
    EXPECT_EQ(FieldValue(rs, "KABINET"), 0);
    EXPECT_EQ(FieldSqlLiteral(rs, "KABINET"), "0");
    EXPECT_EQ(FieldText(rs, "OZNAKA"), QString());
    EXPECT_EQ(FieldSqlLiteral(rs, "OZNAKA"), "Null");
    // A column that the recordset does not have yields empty text and no exception.
    EXPECT_EQ(FieldValue(rs, "NO_SUCH"), QString());
}

TEST(MBazaFields, NzNumberAndEmptyToNull) {
    EXPECT_EQ(NzNumber(QVariant()), 0);
    EXPECT_EQ(NzNumber("abc"), 0);
    // Text with a leading blank, the form in which FieldText writes a positive Double, converts
    // back to the number.
    EXPECT_EQ(NzNumber(" 15.5"), 15.5);
    EXPECT_EQ(NzNumber(7), 7);
    // True counts as -1 here, whereas FieldValue gives 1 for a true Boolean; the two results must
    // not be compared with each other.
    EXPECT_EQ(NzNumber(true), -1);

    EXPECT_TRUE(EmptyToNull(QString()).isNull());
    EXPECT_TRUE(EmptyToNull("").isNull());
    EXPECT_EQ(EmptyToNull("  ab "), "ab");
    // Trimming does not lead to null: blanks become an empty text that is not null, and just a
    // text that was empty from the start turns into null.
    const QVariant blanks = EmptyToNull("   ");
    EXPECT_FALSE(blanks.isNull());
    EXPECT_EQ(blanks, QString(""));
    EXPECT_EQ(EmptyToNull(5), 5);
}

// --- SQL fragments --------------------------------------------------------------------------

TEST(MBazaFragments, NameExpressionsOnRows) {
    ProjectFixture p;
    p.insert("UCITELJI", {{"ID", 1}, {"OZNAKA", "T1"}, {"VMESNOIME", "M"}, {"IME", "Ana"}});
    p.insert("UCITELJI", {{"ID", 2}, {"OZNAKA", "T2"}, {"PRIIMEK", "Novak"}, {"IME", "Ana"}});
    // Lets the database evaluate the expression on one row, so the tests check the resulting name
    // and not the wording of the SQL.
    auto eval = [&](const QString& expr, int id) {
        return p.db().scalar("SELECT " + expr + " FROM UCITELJI WHERE ID = ?", {id}).toString();
    };
    // Teacher 1 has no PRIIMEK, so the label T1 takes its place, followed directly by VMESNOIME, a
    // blank and IME. With false as the second argument the label is left out and "M Ana" remains.
    EXPECT_EQ(eval(TeacherNameSql(), 1), "T1M Ana");
    EXPECT_EQ(eval(TeacherNameSql("UCITELJI", false), 1), "M Ana");
    EXPECT_EQ(eval(TeacherNameSql(), 2), "Novak Ana");
    // The two blanks are the separators on either side of the empty VMESNOIME. For teacher 1 the
    // same pattern ends in a blank, because a missing PRIIMEK is not replaced by the label here.
    EXPECT_EQ(eval(TeacherNameFirstLastSql(), 2), "Ana  Novak");
    EXPECT_EQ(eval(TeacherNameFirstLastSql("UCITELJI"), 1), "Ana M ");
    EXPECT_EQ(eval(CStrSql("ID * 10"), 2), "20");
}

TEST(MBazaFragments, ChoiceTypeGenderAndDateTexts) {
    ProjectFixture p;
    p.insert("KSV_UCENEC", {{"ID", 1}, {"SPOL", "M"}});
    p.insert("KSV_UCENEC", {{"ID", 2}, {"SPOL", "Z"}});
    EXPECT_EQ(p.db()
                  .scalar("SELECT " + GenderNameSql("KSV_UCENEC") + " FROM KSV_UCENEC WHERE ID = 1")
                  .toString(),
              "male");
    // The argument qualifies the column, so it must be the alias: once a query renames the table
    // to K, SQLite no longer knows it by its own name.
    EXPECT_EQ(p.db()
                  .scalar("SELECT " + GenderNameSql("K") + " FROM KSV_UCENEC AS K WHERE ID = 2")
                  .toString(),
              "female");
    struct Case {
        QVariant tip;
        QString text;
        int order;
    };
    for (const Case& c : {Case{"I", "S", 1}, Case{"R", "R", 2}, Case{QVariant(), "-", 3}}) {
        // Leaves one row per round, so the scalar queries below cannot pick up the row of an
        // earlier case.
        p.db().execute("DELETE FROM IZBIRNI_PREDMETI_UCENCI");
        p.insert("IZBIRNI_PREDMETI_UCENCI", {{"TIP", c.tip}});
        EXPECT_EQ(p.db()
                      .scalar("SELECT " + TipTextSql("T", "-") + " FROM IZBIRNI_PREDMETI_UCENCI T")
                      .toString(),
                  c.text);
        EXPECT_EQ(
            p.db().scalar("SELECT " + TipOrderSql("T") + " FROM IZBIRNI_PREDMETI_UCENCI T").toInt(),
            c.order);
    }
    {
        // German writes dates with dots and the day first. SqlDate must ignore the locale and keep
        // year-month-day; the block ends the locale's effect before the next check.
        dd::test::ScopedLocale german{QLocale(QLocale::German)};
        EXPECT_EQ(SqlDate(QDate(2014, 2, 1)), " '2014-02-01' ");
        // An invalid date becomes an unquoted NULL, not a quoted empty text.
        EXPECT_EQ(SqlDate(QDate()), " NULL ");
    }
    EXPECT_EQ(IifSql("a", "b", "c"), " iif(a, b, c) ");
}

TEST(MBazaFragments, InListSql) {
    // The second argument is the index to start from: 1 skips the 3 and leaves 5 and 9.
    EXPECT_EQ(InListSql({3, 5, 9}, 1), "(5,9)");
    EXPECT_EQ(InListSql({3, 5, 9}), "(3,5,9)");
    // Text that reads as a number is written without quotes.
    EXPECT_EQ(InListSql({"4", 2.5}), "(4,2.5)");
    // Starting at index 3 of three values leaves nothing to list, which is an error and not an
    // empty pair of brackets.
    EXPECT_THROW(InListSql({3, 5, 9}, 3), DbError);
    // Values are written straight into the statement, so text that is not a number throws and
    // never becomes part of the SQL.
    EXPECT_THROW(InListSql({3, "1) OR (1=1"}), DbError);
    EXPECT_THROW(InListSql({3, QVariant()}), DbError);
}

// --- Settings rows and ids ----------------------------------------------------------------

TEST(MBazaIni, WriteInsertsUpdatesAndDeletesOnTheGivenConnection) {
    ProjectFixture p;
    EXPECT_EQ(ReadIniAttribute("Ime_Sole"), "");
    WriteIniAttribute("Ime_Sole", "St Mary's");
    EXPECT_EQ(ReadIniAttribute("Ime_Sole"), "St Mary's");
    WriteIniAttribute("Ime_Sole", "O'Brien's \"school\"; --");
    EXPECT_EQ(ReadIniAttribute("Ime_Sole"), "O'Brien's \"school\"; --");
    // The second write changed the existing row; a second INI row for the attribute would make the
    // count 2.
    EXPECT_EQ(p.count("INI", "ATRIBUT = 'Ime_Sole'"), 1);
    // Writing empty text deletes the row. As a missing row reads as empty text, a reader sees no
    // difference between the two.
    WriteIniAttribute("Ime_Sole", "");
    EXPECT_EQ(p.count("INI", "ATRIBUT = 'Ime_Sole'"), 0);

    dd::db::Connection option;
    const QString path = p.folder().file("pl.opm");
    createSchemaFile(path);
    ASSERT_TRUE(OpenConnection(option, path));
    WriteIniAttribute(kIniDefaultNormMax, "30", &option);
    EXPECT_EQ(ReadIniAttribute(kIniDefaultNormMax, &option), "30");
    // Without a connection argument the project is read. It must not see the value written to the
    // option database.
    EXPECT_EQ(ReadIniAttribute(kIniDefaultNormMax), "");
}

TEST(MBazaIds, NextFreeIdOverOneOrTwoTables) {
    ProjectFixture p;
    // An empty table gives 2, not 1.
    EXPECT_EQ(NextFreeId(p.db(), "ODDELKI", "ID"), 2);
    EXPECT_EQ(NextFreeId(p.db(), "ODDELKI", "ID", "SKUPINE_ODDELKOV", "ID"), 2);
    p.insert("ODDELKI", {{"ID", 7}, {"OZNAKA", "1a"}});
    EXPECT_EQ(NextFreeId(p.db(), "ODDELKI", "ID"), 8);
    // With two tables the larger of both highest ids counts: 7 and none give 8 here, 7 and 12 give
    // 13 below, in whichever order the tables are named.
    EXPECT_EQ(NextFreeId(p.db(), "ODDELKI", "ID", "SKUPINE_ODDELKOV", "ID"), 8);
    p.insert("SKUPINE_ODDELKOV", {{"ID", 12}, {"OZNAKA", "$x"}});
    EXPECT_EQ(NextFreeId(p.db(), "ODDELKI", "ID", "SKUPINE_ODDELKOV", "ID"), 13);
    EXPECT_EQ(NextFreeId(p.db(), "SKUPINE_ODDELKOV", "ID", "ODDELKI", "ID"), 13);
    // A table name cannot be bound as a parameter, so one that carries a second statement must be
    // refused with an exception.
    EXPECT_THROW(NextFreeId(p.db(), "ODDELKI; DROP TABLE INI", "ID"), DbError);
}

TEST(MBazaNames, DisplayNameAndCodeWithName) {
    ProjectFixture p;
    p.insert("UCITELJI", {{"ID", 1}, {"OZNAKA", "NA"}, {"PRIIMEK", "Novak"}, {"IME", "Ana"}});
    p.insert("UCITELJI", {{"ID", 2}, {"OZNAKA", "XY"}});
    p.insert("UCITELJI", {{"ID", 3}, {"OZNAKA", "Kos"}, {"PRIIMEK", "kos"}});
    Recordset rs;
    OpenRecordset(rs, "SELECT * FROM UCITELJI ORDER BY ID");
    EXPECT_EQ(TeacherDisplayName(rs), "Ana  Novak");
    EXPECT_EQ(TeacherCodeAndName(rs), "NA - Ana  Novak");
    rs.moveNext();
    EXPECT_EQ(TeacherDisplayName(rs), "XY");
    // With no name entered the display name is already the label, and it is not repeated as "XY -
    // XY".
    EXPECT_EQ(TeacherCodeAndName(rs), "XY");
    rs.moveNext();
    // The name "kos" equals the label "Kos" apart from case, so here too the label stands alone.
    EXPECT_EQ(TeacherCodeAndName(rs), "Kos");
}

// --- Current context ------------------------------------------------------------------------

TEST(MBazaContext, FindCurrentArrangementFallsBackToTheFirstRow) {
    ProjectFixture p;
    p.insert("PREDMETNIKI", {{"ID", 3}, {"IME", "First"}});
    p.insert("PREDMETNIKI", {{"ID", 4}, {"IME", "Second"}});
    Recordset rs;
    OpenRecordset(rs, "SELECT * FROM PREDMETNIKI ORDER BY ID");
    // False means that the current arrangement was not among the rows. The call then changes the
    // shared context to the first row, id and name together.
    EXPECT_FALSE(FindCurrentArrangement(rs));
    EXPECT_EQ(current().arrangementId, 3);
    EXPECT_EQ(current().arrangementName, "First");

    current().arrangementId = 4;
    current().arrangementName = "Second";
    // Reopening puts the recordset on ID 3, so finding it on ID 4 afterwards shows that the call
    // moved it.
    OpenRecordset(rs, "SELECT * FROM PREDMETNIKI ORDER BY ID");
    EXPECT_TRUE(FindCurrentArrangement(rs));
    EXPECT_EQ(rs.value("ID").toInt(), 4);
}

TEST(MBazaContext, TurnsAndTimetables) {
    ProjectFixture p;
    p.seedTimeStructure();
    p.insert("PREDMETNIKI", {{"ID", 3}, {"IME", "A"}});
    p.insert("URNIKI", {{"ID", 8}, {"ID_PREDMETNIKA", 3}, {"IME", "Autumn"}});
    Recordset rs;
    current().turnId = 1;
    OpenRecordset(rs, "SELECT * FROM TURNUSI ORDER BY ID");
    EXPECT_TRUE(FindCurrentTurn(rs));
    EXPECT_EQ(rs.value("ID").toInt(), 1);
    // No turn has the id 9, so the search fails and the context falls back to turn 0 with its
    // label.
    current().turnId = 9;
    rs.moveFirst();
    EXPECT_FALSE(FindCurrentTurn(rs));
    EXPECT_EQ(current().turnId, 0);
    EXPECT_EQ(current().turnLabel, "0");

    OpenRecordset(rs, "SELECT * FROM URNIKI");
    SelectTimetable(rs);
    EXPECT_EQ(current().timetableId, 8);
    EXPECT_EQ(current().timetableName, "Autumn");
    // Takes no argument and answers for the timetable that SelectTimetable has just made current,
    // so the order of these calls matters.
    EXPECT_FALSE(TimetableHasValidity());
    p.insert("VELJAVNOST_URNIKA", {{"ID_URNIKA", 8}, {"VELJA_OD", QDate(2024, 9, 2)}});
    EXPECT_TRUE(TimetableHasValidity());

    rs.addNew();  // a new row not yet saved
    SelectTimetable(rs);
    EXPECT_EQ(current().timetableId, -1);
    EXPECT_EQ(current().timetableName, "");
    // The pending row has to be dropped before the recordset is used for another query.
    rs.cancelUpdate();
    OpenRecordset(rs, "SELECT * FROM URNIKI WHERE ID = -5");
    // Set by hand so that the -1 below must come from the call on the empty result, not from the
    // earlier one on the new row.
    current().timetableId = 8;
    SelectTimetable(rs);
    EXPECT_EQ(current().timetableId, -1);
}

// --- Upkeep ---------------------------------------------------------------------------------

TEST(MBazaUpkeep, CreateUnitFramesWritesFiveDaysForEveryTurnOfTheShift) {
    ProjectFixture p;
    p.insert("TURNUSI", {{"ID", 0}, {"OZNAKA", "0"}});
    p.insert("TURNUSI", {{"ID", 1}, {"OZNAKA", "I"}});
    p.insert("TURNUSI", {{"ID", 2}, {"OZNAKA", "II"}});
    p.insert("IZMENE", {{"ID", 1}, {"OZNAKA", "A"}});
    // Turn 0 gets start hours like the others, so its absence from the result shows that
    // CreateUnitFrames leaves it out, not that data was lacking.
    for (int turn : {0, 1, 2}) {
        // The hours encode where they came from: ten times the turn plus the day, so turn 2 on the
        // third day starts at 23. One query can then detect a swapped day or turn.
        p.insert("IZMENA_TURNUS", {{"ID_TURNUSA", turn},
                                   {"ID_IZMENE", 1},
                                   {"PRVA_URA_PON", 10 * turn + 1},
                                   {"PRVA_URA_TOR", 10 * turn + 2},
                                   {"PRVA_URA_SRE", 10 * turn + 3},
                                   {"PRVA_URA_CET", 10 * turn + 4},
                                   {"PRVA_URA_PET", 10 * turn + 5}});
    }
    p.insert("PREDMETNIKI", {{"ID", 5}, {"IME", "A"}});
    p.insert("PREDMETNIKI", {{"ID", 6}, {"IME", "B"}});
    p.insert("URNIKI", {{"ID", 50}, {"ID_PREDMETNIKA", 5}, {"IME", "U"}});
    for (int unit : {1, 2, 3, 4}) p.insert("ODDELKI", {{"ID", unit}, {"OZNAKA", unit}});
    p.insert("ODDELKI_V_PREDMETNIKU", {{"ID_ODDELKA", 1}, {"ID_PREDMETNIKA", 5}, {"ID_IZMENE", 1}});
    p.insert("ODDELKI_V_PREDMETNIKU", {{"ID_ODDELKA", 2}, {"ID_PREDMETNIKA", 5}, {"ID_IZMENE", 1}});
    p.insert("ODDELKI_V_PREDMETNIKU", {{"ID_ODDELKA", 3}, {"ID_PREDMETNIKA", 5}});  // no shift
    // Unit 4 has a shift but belongs to arrangement 6, while timetable 50 belongs to arrangement
    // 5, so it must get no frames.
    p.insert("ODDELKI_V_PREDMETNIKU", {{"ID_ODDELKA", 4}, {"ID_PREDMETNIKA", 6}, {"ID_IZMENE", 1}});
    current().arrangementId = 5;

    CreateUnitFrames(50);
    // Two units, times turns 1 and 2, times five days makes 20. The same count restricted to units
    // 1 and 2 shows that units 3 and 4 have none.
    EXPECT_EQ(p.count("ODDELKI_OKVIR"), 20);
    EXPECT_EQ(p.count("ODDELKI_OKVIR", "ID_URNIKA = 50 AND ID_ODDELKA IN (1, 2)"), 20);
    EXPECT_EQ(p.count("ODDELKI_OKVIR", "ID_TURNUSA = 0"), 0);
    EXPECT_EQ(p.count("ODDELKI_OKVIR", "PRVA_URA <> 10 * ID_TURNUSA + DAN"), 0);
}

TEST(MBazaUpkeep, RemoveStaleElectiveMembersKeepsOnlyLiveElectiveSubjects) {
    ProjectFixture p;
    p.insert("PREDMETNIKI", {{"ID", 5}, {"IME", "A"}});
    p.insert("PREDMETI", {{"ID", 7}, {"OZNAKA", "MAT"}});
    p.insert("PREDMETI", {{"ID", 8}, {"OZNAKA", "ANG"}});
    p.insert("IZBIRNI_NABORI", {{"ID", 1}, {"IME", "Set"}, {"ID_RAZ_PREDMETNIKA", 5}});
    // Subject 7 is the sole elective of arrangement 5; subject 8 exists but is in no elective set.
    p.insert("IZBIRNI_PREDMETI", {{"ID_IZBIRNEGA_NABORA", 1}, {"ID_PREDMETA", 7}});
    p.insert("PROGRAMI", {{"ID", 40}, {"OZNAKA", "E"}, {"ID_RAZ_PREDMETNIKA", 5}});
    // 20: group of a live elective program; 21: its program is gone; 22: no elective group.
    p.insert(
        "SKUPINE_PREDMETOV",
        {{"ID", 20}, {"OZNAKA", "$E1"}, {"ID_RAZ_PREDMETNIKA", 5}, {"ID_IZBIRNEGA_PROGRAMA", 40}});
    p.insert(
        "SKUPINE_PREDMETOV",
        {{"ID", 21}, {"OZNAKA", "$E2"}, {"ID_RAZ_PREDMETNIKA", 5}, {"ID_IZBIRNEGA_PROGRAMA", 99}});
    p.insert("SKUPINE_PREDMETOV", {{"ID", 22}, {"OZNAKA", "$S"}, {"ID_RAZ_PREDMETNIKA", 5}});
    const qint64 kept = p.insert("PREDMETI_V_SKUPINI", {{"ID_SKUPINE", 20}, {"ID_PREDMETA", 7}});
    // Goes although its group is live, because subject 8 is not elective. The next row goes
    // although subject 7 is elective, because program 99 does not exist.
    p.insert("PREDMETI_V_SKUPINI", {{"ID_SKUPINE", 20}, {"ID_PREDMETA", 8}});
    p.insert("PREDMETI_V_SKUPINI", {{"ID_SKUPINE", 21}, {"ID_PREDMETA", 7}});
    // Subject 8 again, but in a group without an elective program, so the membership is none of
    // the clean-up's concern and stays.
    const qint64 plain = p.insert("PREDMETI_V_SKUPINI", {{"ID_SKUPINE", 22}, {"ID_PREDMETA", 8}});

    RemoveStaleElectiveMembers();
    const auto rows = dd::db::selectRows(p.db(), "SELECT ID FROM PREDMETI_V_SKUPINI ORDER BY ID");
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0]["ID"].toLongLong(), kept);
    EXPECT_EQ(rows[1]["ID"].toLongLong(), plain);
}

// --- Grid-bound recordsets ----------------------------------------------------------------

class MBazaGrid : public ::testing::Test {
  protected:
    // Starts on the middle of three rows, so that staying, falling back to the first and jumping
    // to the last can be told apart.
    void SetUp() override {
        for (auto [id, label] : {std::pair{1, "1a"}, {2, "1b"}, {3, "1c"}}) {
            p.insert("ODDELKI", {{"ID", id}, {"OZNAKA", label}});
        }
        OpenRecordset(rs, "SELECT * FROM ODDELKI ORDER BY OZNAKA");
        rs.moveNext();  // 1b
    }
    // Declared before the recordset so that it is destroyed after it: the recordset must not
    // outlive the project it reads from.
    ProjectFixture p;
    Recordset rs;
};

TEST_F(MBazaGrid, RequeryAtKeyBringsBackTheRowByItsKey) {
    p.insert("ODDELKI", {{"ID", 4},
                         {
                             "OZNAKA",
                             "1",
                         }});
    // The new label "1" sorts before "1a" and pushes "1b" from position 2 to 3. Returning to the
    // old position would give "1a", so the row has to be found by its key.
    RequeryAtKey(rs, "OZNAKA");
    EXPECT_EQ(rs.recordCount(), 4);
    EXPECT_EQ(rs.value("OZNAKA").toString(), "1b");

    // A statement changed the row's key meanwhile: the first row becomes current.
    p.db().execute("UPDATE ODDELKI SET OZNAKA = '9z' WHERE ID = 2");
    // The recordset still holds the key "1b" from its last read, and no row has that key after the
    // requery.
    RequeryAtKey(rs, "OZNAKA");
    EXPECT_EQ(rs.value("OZNAKA").toString(), "1");

    // The planner saved a new key in the current row: found by the new key.
    rs.setAbsolutePosition(3);
    // The order is now 1, 1a, 1c, 9z, so position 3 is "1c". Its new key "1ab" keeps it third.
    rs.setValue("OZNAKA", "1ab");
    rs.update();
    RequeryAtKey(rs, "OZNAKA");
    EXPECT_EQ(rs.value("OZNAKA").toString(), "1ab");

    rs.moveLast();
    // An empty key column means there is nothing to search by, and the requery ends on the first
    // row; positions count from 1.
    RequeryAtKey(rs, "");
    EXPECT_EQ(rs.absolutePosition(), 1);
}

TEST_F(MBazaGrid, RequeryAtKeyWithAGridRequeriesThroughItAndBindsAgain) {
    FakeGrid grid(&rs);
    RequeryAtKey(rs, "ID", &grid);
    EXPECT_EQ(grid.calls, (QStringList{"Requery(,,)", "bind"}));
    EXPECT_EQ(grid.bound, &rs);
    // The fake grid left the recordset on ID 3, so ID 2 shows that the key was sought after the
    // grid's requery.
    EXPECT_EQ(rs.value("ID").toInt(), 2);
}

TEST_F(MBazaGrid, RequeryGridRestoreAndFindAndShow) {
    FakeGrid grid;
    // The first key is empty, so the ones after it are dropped and the grid receives three empty
    // keys. In the next call the keys are filled from the front and passed on.
    RequeryGrid(rs, grid, "", "ID", "OZNAKA");
    RequeryGrid(rs, grid, "OZNAKA", "ID");
    RestoreGridRow(rs, grid);
    EXPECT_EQ(grid.calls, (QStringList{"Requery(,,)", "Requery(OZNAKA,ID,)", "RestoreRowPos"}));

    grid.calls.clear();
    FindAndShow("ID", 3, rs, &grid);
    EXPECT_EQ(rs.value("OZNAKA").toString(), "1c");
    // No row has ID 77: the first row becomes current, and the grid is refreshed just as after a
    // hit.
    FindAndShow("ID", 77, rs, &grid);
    EXPECT_EQ(rs.absolutePosition(), 1);
    EXPECT_EQ(grid.calls, (QStringList{"RefreshDG", "RefreshDG"}));
}

TEST_F(MBazaGrid, CancelAddNewDropsThePendingRowAndShowsTheLast) {
    rs.addNew();
    rs.setValue("OZNAKA", "new");
    // Without a grid the function cancels the pending row itself, then moves to the last row,
    // "1c", not back to "1b" where the adding began.
    CancelAddNew(rs, nullptr);
    EXPECT_EQ(rs.editMode(), dd::db::EditMode::None);
    EXPECT_EQ(rs.recordCount(), 3);
    EXPECT_EQ(rs.value("OZNAKA").toString(), "1c");
    EXPECT_EQ(p.count("ODDELKI"), 3);

    FakeGrid grid(&rs);
    rs.addNew();
    CancelAddNew(rs, &grid);
    // With a grid the cancelling is left to it, and the recordset is bound again afterwards, in
    // this order.
    EXPECT_EQ(grid.calls, (QStringList{"AddNewCancel", "bind"}));
    EXPECT_EQ(rs.value("OZNAKA").toString(), "1c");
}

}  // namespace
