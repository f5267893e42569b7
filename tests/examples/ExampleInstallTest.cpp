// The example school a new user opens first: its constructed week, the school it shares with
// the option database, and a project made from it that brings everything across.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

#include "core/IniFile.h"
#include "core/Paths.h"
#include "core/ProjectImport.h"
#include "core/Schema.h"
#include "examples/ExampleInstall.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "support/TempDir.h"
#include "timetable/TimetableLoader.h"

namespace dd::examples {
namespace {

// A small school and a short third round keep the test quick; the medium school of the
// first run goes the same way.
const InstallSettings kSmall{SchoolSize::Small, 1, 2000};

QByteArray Checksum(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

class ExampleInstallTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QDir().mkpath(dir.file("app"));
        paths.appFolder = dir.file("app");
        paths.optionTemplatePath = dir.file("app/pl.opp");
        paths.optionDbPath = dir.file("app/pl.opm");
        paths.exampleProjectPath = dir.file("docs/TimeTables/example.plr");
        core::createSchemaFile(paths.optionTemplatePath);
    }
    static QList<QVariantMap> Rows(const QString& path, const QString& sql) {
        db::Connection conn;
        conn.open(path);
        return db::selectRows(conn, sql);
    }
    static int Count(const QString& path, const QString& table) {
        return Rows(path, "SELECT COUNT(*) AS N FROM " + table).first().value("N").toInt();
    }

    test::TempDir dir;
    core::ProgramPaths paths;
};

TEST_F(ExampleInstallTest, InstallsAConstructedWeekOnceWithEveryLessonValid) {
    ASSERT_EQ(InstallExample(paths, kSmall), InstallResult::Installed);
    const QString example = paths.exampleProjectPath;
    // Built aside: nothing but the example is left in its folder.
    EXPECT_EQ(QDir(dir.file("docs/TimeTables")).entryList(QDir::Files), QStringList{"example.plr"});
    const int lessons = Count(example, "TERMINI");
    EXPECT_GT(lessons, 0);
    EXPECT_EQ(Count(example, "TERMINI WHERE ID_URNIKA = 1 AND ID_TURNUSA = 1"), lessons);
    // The construction's lessons, and the class hours, which a planner places by hand.
    const QString classHours =
        "TERMINI T JOIN RAZPORED R ON R.ID = T.ID_RAZPOREDA JOIN PREDMETI P ON P.ID = "
        "R.ID_PREDMETA WHERE P.OZNAKA = 'CLA'";
    EXPECT_EQ(Count(example, classHours + " AND T.TIP = 'r'"), UnitCount(kSmall.Size));
    EXPECT_EQ(Count(example, "TERMINI WHERE TIP = 'a'"), lessons - UnitCount(kSmall.Size));
    // Valid: a reload finds no overlap and no row it cannot hold, and deletes nothing.
    {
        db::Connection conn;
        conn.open(example);
        timetable::TimetableModel model;
        const timetable::LoadResult loaded =
            timetable::LoadTimetable(conn, model, {1, 1, 1, {}}, false);
        EXPECT_TRUE(loaded.OverlapReport.isEmpty()) << loaded.OverlapReport.toStdString();
        EXPECT_TRUE(loaded.Warnings.isEmpty()) << loaded.Warnings.join('\n').toStdString();
    }
    EXPECT_EQ(Count(example, "TERMINI"), lessons);
    // Every pair of a turn and a shift has its first periods.
    EXPECT_EQ(Count(example,
                    "TURNUSI T, IZMENE I WHERE NOT EXISTS (SELECT 1 FROM IZMENA_TURNUS X WHERE "
                    "X.ID_TURNUSA = T.ID AND X.ID_IZMENE = I.ID)"),
              0);
    // No lesson in a period its teacher or its unit is kept out of.
    EXPECT_EQ(Count(example,
                    "TERMINI T JOIN RAZPORED R ON R.ID = T.ID_RAZPOREDA JOIN "
                    "PREPOVEDI_UCITELJEV P ON P.ID_UCITELJA = R.ID_UCITELJA AND P.DAN = T.DAN "
                    "AND P.URA = T.URA"),
              0);
    EXPECT_EQ(Count(example,
                    "TERMINI T JOIN RAZPORED R ON R.ID = T.ID_RAZPOREDA JOIN ODDELKI_V_SKUPINI "
                    "G ON G.ID_SKUPINE = R.ID_SKUPINE_ODDELKOV JOIN PREPOVEDI_ODDELKOV P ON "
                    "P.ID_ODDELKA = G.ID_ODDELKA AND P.DAN = T.DAN AND P.URA = T.URA"),
              0);

    // The same seed and step budget give the same week; an example that is there stays.
    core::ProgramPaths again = paths;
    again.exampleProjectPath = dir.file("again/example.plr");
    again.optionDbPath = dir.file("again/pl.opm");
    ASSERT_EQ(InstallExample(again, kSmall), InstallResult::Installed);
    const QString lessonsSql =
        "SELECT ID_RAZPOREDA, ID_PROSTORA, DAN, URA FROM TERMINI ORDER BY ID";
    EXPECT_EQ(Rows(again.exampleProjectPath, lessonsSql), Rows(example, lessonsSql));
    const QByteArray before = Checksum(example);
    EXPECT_EQ(InstallExample(paths, kSmall), InstallResult::AlreadyThere);
    EXPECT_EQ(Checksum(example), before);
}

// The example's week is complete on the board: the construction places what it places
// automatically and every class hour stands at the end of a day of its unit, so the board
// shows no period left to place; the installer's figures are the board's.
TEST_F(ExampleInstallTest, TheWeekIsCompleteOnTheBoardAndTheFiguresAreTheBoards) {
    struct Case {
        const char* name;
        InstallSettings settings;
        int total;  // the school's periods a week
    };
    const Case cases[] = {{"small", kSmall, 8 * 30 + 3 * 2}, {"medium", {}, 24 * 30 + 3 * 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::ProgramPaths p = paths;
        p.exampleProjectPath = dir.file(QString("%1/example.plr").arg(c.name));
        p.optionDbPath = dir.file(QString("%1/pl.opm").arg(c.name));
        ConstructedWeek week;
        ASSERT_EQ(InstallExample(p, c.settings, &week), InstallResult::Installed);
        db::Connection conn;
        conn.open(p.exampleProjectPath);
        timetable::TimetableModel board;
        timetable::LoadTimetable(conn, board, {1, 1, 1, {}}, false);
        int total = 0, left = 0;
        for (int b = 1; b <= timetable::LastPosition(board.ModelBlocks); ++b) {
            total += board.ModelBlocks[b].Hours;
            left += std::max(0, board.ModelBlocks[b].HoursLeft);
        }
        EXPECT_EQ(total, c.total);
        EXPECT_EQ(left, 0);
        EXPECT_EQ(week.Total, total);
        EXPECT_EQ(week.Placed, total - left);
        EXPECT_EQ(WeekText(week), QString("%1 of %1 periods placed").arg(total));
        // Each class hour ends or begins a day of its unit: it leaves no gap.
        const QString unitLesson =
            "SELECT 1 FROM TERMINI T2 JOIN RAZPORED R2 ON R2.ID = T2.ID_RAZPOREDA JOIN "
            "ODDELKI_V_SKUPINI G2 ON G2.ID_SKUPINE = R2.ID_SKUPINE_ODDELKOV WHERE "
            "G2.ID_ODDELKA = G.ID_ODDELKA AND T2.DAN = T.DAN AND T2.URA %1";
        EXPECT_EQ(Count(p.exampleProjectPath,
                        "TERMINI T JOIN RAZPORED R ON R.ID = T.ID_RAZPOREDA JOIN PREDMETI S ON "
                        "S.ID = R.ID_PREDMETA JOIN ODDELKI_V_SKUPINI G ON G.ID_SKUPINE = "
                        "R.ID_SKUPINE_ODDELKOV WHERE S.OZNAKA = 'CLA' AND ((EXISTS (" +
                            unitLesson.arg("= T.URA - 1") + ") AND NOT EXISTS (" +
                            unitLesson.arg("> T.URA") + ")) OR (EXISTS (" +
                            unitLesson.arg("= T.URA + 1") + ") AND NOT EXISTS (" +
                            unitLesson.arg("< T.URA") + ")))"),
                  UnitCount(c.settings.Size));
    }
}

TEST(ExampleWeekText, SaysHowManyPeriodsAreLeftToTheBoard) {
    EXPECT_EQ(WeekText({726, 726}), "726 of 726 periods placed");
    EXPECT_EQ(WeekText({700, 726}), "700 of 726 periods placed, 26 left to place on the board");
    EXPECT_EQ(WeekText({0, 0}), "0 of 0 periods placed");
}

// The first run gives an option database without a school the example's school; one that
// holds a school name, a building, a room or a room group is left as it was.
// The example opens ready on its first start: its arrangement, timetable and turn are the
// current ones of the settings file, so its arrangement's units are listed at once. A planner
// who has a recent project keeps the ids of that project.
TEST_F(ExampleInstallTest, TheExampleIsCurrentInTheSettingsUnlessAnotherProjectIsRecent) {
    QDir().mkpath(dir.file("program"));
    core::SetUpPaths(dir.file("program"), dir.file("userdata"), dir.file("documents"));
    core::createSchemaFile(core::Paths().optionTemplatePath);
    ASSERT_EQ(InstallExample(core::Paths(), kSmall), InstallResult::Installed);
    const QString example = core::Paths().exampleProjectPath;
    core::IniSettings settings;
    core::IniCurrentIds ids;
    core::LoadIni(settings, ids);
    const QVariantMap chosen =
        Rows(example, "SELECT (SELECT ID_PREDMETNIKA FROM URNIKI WHERE ID = " +
                          QString::number(ids.timetableId) +
                          ") AS A, (SELECT count(*) FROM ODDELKI_V_PREDMETNIKU WHERE "
                          "ID_PREDMETNIKA = " +
                          QString::number(ids.arrangementId) +
                          ") AS UNITS, (SELECT count(*) FROM TURNUSI WHERE ID = " +
                          QString::number(ids.turnId) + ") AS TURN")
            .first();
    EXPECT_GT(ids.arrangementId, 0);
    EXPECT_EQ(chosen.value("A").toInt(), ids.arrangementId);
    EXPECT_GT(chosen.value("UNITS").toInt(), 0);
    EXPECT_EQ(chosen.value("TURN").toInt(), 1);

    // Installed again after the planner worked on another project: the ids stay.
    QFile::remove(example);
    core::WriteIniSection("[recent files]", {example + ".other"});
    QFile::copy(core::Paths().optionTemplatePath, example + ".other");
    core::WriteIniSection("[arrangement]", {"77"});
    ASSERT_EQ(InstallExample(core::Paths(), kSmall), InstallResult::Installed);
    core::LoadIni(settings, ids);
    EXPECT_EQ(ids.arrangementId, 77);
}

TEST_F(ExampleInstallTest, OptionDatabaseGetsTheSchoolOnlyWhenItHasNone) {
    const char* const infrastructure[] = {"STAVBE", "PROSTORI", "SKUPINE_PROSTOROV",
                                          "PROSTORI_V_SKUPINI"};
    struct Case {
        const char* name;
        QStringList held;  // what the option database holds before
        bool shared;
    };
    const Case cases[] = {
        {"missing", {}, true},
        {"empty copy of the template", {""}, true},
        {"school name", {"INSERT INTO INI (ATRIBUT, VREDNOST) VALUES ('Ime_Sole', 'Mine')"}, false},
        {"building", {"INSERT INTO STAVBE (ID, OZNAKA) VALUES (9, 'X')"}, false},
        {"room", {"INSERT INTO PROSTORI (ID, OZNAKA) VALUES (9, 'X')"}, false},
        {"room group", {"INSERT INTO SKUPINE_PROSTOROV (ID, OZNAKA) VALUES (9, '$X')"}, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core::ProgramPaths p = paths;
        p.optionDbPath = dir.file(QString("options%1/pl.opm").arg(n));
        p.exampleProjectPath = dir.file(QString("docs%1/example.plr").arg(n++));
        QDir().mkpath(QFileInfo(p.optionDbPath).absolutePath());
        if (!c.held.isEmpty()) {
            ASSERT_TRUE(QFile::copy(p.optionTemplatePath, p.optionDbPath));
            db::Connection conn;
            conn.open(p.optionDbPath);
            for (const QString& sql : c.held)
                if (!sql.isEmpty()) conn.execute(sql);
        }
        const QByteArray before = Checksum(p.optionDbPath);
        ASSERT_EQ(InstallExample(p, kSmall), InstallResult::Installed);
        if (!c.shared) {
            EXPECT_EQ(Checksum(p.optionDbPath), before);
            continue;
        }
        const QString name = "SELECT VREDNOST FROM INI WHERE ATRIBUT = 'Ime_Sole'";
        EXPECT_EQ(Rows(p.optionDbPath, name), Rows(p.exampleProjectPath, name));
        for (const char* table : infrastructure) {
            const QString all = QString("SELECT * FROM %1 ORDER BY 1, 2").arg(table);
            EXPECT_FALSE(Rows(p.exampleProjectPath, all).isEmpty()) << table;
            EXPECT_EQ(Rows(p.optionDbPath, all), Rows(p.exampleProjectPath, all)) << table;
        }
    }
}

// A project made from the installed example with its arrangement and timetable brings every
// row across: each table of the example holds as many rows in the new project.
TEST_F(ExampleInstallTest, ImportingTheExampleBringsEverythingAcross) {
    ASSERT_EQ(InstallExample(paths, kSmall), InstallResult::Installed);
    const QString made = dir.file("made.plr");
    ASSERT_TRUE(QFile::copy(paths.optionDbPath, made));
    const core::ImportResult result =
        core::ImportFromProject(paths.exampleProjectPath, made, core::kImportWithTimetable, 1, 1);
    EXPECT_TRUE(result.completed);
    EXPECT_TRUE(result.losses.isEmpty()) << result.losses.lines().join('\n').toStdString();
    int compared = 0;
    for (const core::TableDef& table : core::schemaTables()) {
        const int rows = Count(paths.exampleProjectPath, table.name);
        if (rows == 0) continue;
        ++compared;
        EXPECT_EQ(Count(made, table.name), rows) << table.name.toStdString();
    }
    EXPECT_GE(compared, 20);
    const QString name = "SELECT VREDNOST FROM INI WHERE ATRIBUT = 'Ime_Sole'";
    EXPECT_EQ(Rows(made, name), Rows(paths.exampleProjectPath, name));
}

}  // namespace
}  // namespace dd::examples
