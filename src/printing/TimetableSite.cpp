#include "printing/TimetableSite.h"

#include <QFileInfo>
#include <QLocale>
#include <filesystem>

#include "core/MBaza.h"
#include "core/MainWindowState.h"
#include "core/Paths.h"
#include "core/ProjectFiles.h"
#include "core/TextHelpers.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Clock.h"
#include "printing/ExportFile.h"
#include "printing/ReportExport.h"
#include "printing/TimetablePrintouts.h"

namespace dd::printing {
namespace {


// A lesson of the current timetable in any turn, of a unit group with a member unit.
const char* const kListLessons =
    " INNER JOIN TERMINI ON TERMINI.ID_RAZPOREDA = RAZPORED.ID WHERE TERMINI.ID_URNIKA = ?"
    " AND RAZPORED.ID_SKUPINE_ODDELKOV IN (SELECT ID_SKUPINE FROM ODDELKI_V_SKUPINI)";

void openTeacherList(db::Connection& db, db::Recordset& rs) {
    core::OpenRecordset(rs,
                        "SELECT DISTINCT" + core::TeacherNameSql("UCITELJI", true) +
                            " AS opis, UCITELJI.OZNAKA AS Oznaka FROM UCITELJI INNER JOIN RAZPORED"
                            " ON RAZPORED.ID_UCITELJA = UCITELJI.ID" +
                            kListLessons + " ORDER BY UCITELJI.OZNAKA COLLATE LOCALE",
                        QVariantList{core::current().timetableId}, &db);
}

void openRoomList(db::Connection& db, db::Recordset& rs) {
    core::OpenRecordset(rs,
                        QString("SELECT DISTINCT PROSTORI.OZNAKA AS Oznaka, PROSTORI.IME AS Opis"
                                " FROM PROSTORI INNER JOIN TERMINI ON TERMINI.ID_PROSTORA ="
                                " PROSTORI.ID INNER JOIN RAZPORED ON RAZPORED.ID ="
                                " TERMINI.ID_RAZPOREDA WHERE TERMINI.ID_URNIKA = ? AND"
                                " RAZPORED.ID_SKUPINE_ODDELKOV IN (SELECT ID_SKUPINE FROM"
                                " ODDELKI_V_SKUPINI) ORDER BY PROSTORI.OZNAKA COLLATE LOCALE"),
                        QVariantList{core::current().timetableId}, &db);
}

void openSubjectList(db::Connection& db, db::Recordset& rs) {
    core::OpenRecordset(
        rs,
        QString("SELECT DISTINCT SKUPINE_PREDMETOV.OZNAKA AS Oznaka,"
                " SKUPINE_PREDMETOV.IME AS opis FROM SKUPINE_PREDMETOV INNER JOIN"
                " RAZPORED ON RAZPORED.ID_SKUPINE_PREDMETOV = SKUPINE_PREDMETOV.ID") +
            kListLessons + " ORDER BY SKUPINE_PREDMETOV.OZNAKA COLLATE LOCALE",
        QVariantList{core::current().timetableId}, &db);
}

QString folderOf(const QString& path) {
    const std::filesystem::path parent = std::filesystem::path(path.toStdString()).parent_path();
    QString folder = QString::fromStdString(parent.string());
    if (!folder.isEmpty() && !folder.endsWith('/')) folder += '/';
    return folder;
}

QString listText(const db::Recordset& rs, const char* field) {
    return core::HtmlLatin2(core::FieldValue(rs, field).toString());
}

}  // namespace

QString SiteKind(int pageId) {
    switch (pageId) {
        case kPageTeachers:
            return QStringLiteral("Teacher");
        case kPageStudents:
            return QStringLiteral("Student");
        case kPageRooms:
            return QStringLiteral("Room");
        default:
            return QStringLiteral("Unit");
    }
}

QString SiteKindPlural(int pageId) {
    return SiteKind(pageId) + "s";
}

int SiteMenuWidth(int pageId, bool unitAndStudentName) {
    if (pageId == kPageTeachers) return 200;
    if (pageId == kPageStudents) return unitAndStudentName ? 250 : 180;
    return 100;
}

QString SiteSuffix() {
    const core::CurrentContext& c = core::current();
    return core::SafeFileName("_" + c.arrangementName + "_" + c.timetableName + "_" + c.turnLabel);
}

core::Outcome HtmlReportUrniki(db::Connection& db, int pageId, bool unitAndStudentName,
                               const QString& exportFileName) {
    const QString folder = folderOf(exportFileName);
    const core::ProgramPaths& paths = core::Paths();
    // Every file that fails is named once: a page where it fails (OpenOutputFile), a program
    // file in the answer. The answer says whether the whole site was written.
    core::Outcome copied = core::Outcome::saved();
    for (const QString& source : {paths.logoPath, paths.styleSheetPath, paths.dotsImagePath}) {
        core::Outcome copy = CopyProgramFile(source, folder);
        if (!copy.stored()) copied = std::move(copy);
    }
    const core::Outcome notFinished = copied.stored() ? core::Outcome::unchanged() : copied;
    const QString suffix = SiteSuffix();
    const QString menu = core::SafeFileName(SiteKindPlural(pageId) + suffix + ".html");
    bool complete = UstvariFrameSet(exportFileName, menu, SiteMenuWidth(pageId, unitAndStudentName));
    if (!UstvariHtmlSezaname(db, folder))
        return core::Outcome::refused(QStringLiteral("Cannot form the lists"));
    if (!ExportHtmlIndex(folder + menu, suffix, SiteKind(pageId))) return notFinished;
    QStringList skipped;
    if (!ExportHtmlPages(suffix, folder, SiteKind(pageId), &skipped)) return notFinished;
    if (!complete || !skipped.isEmpty() || !copied.stored()) return notFinished;
    return core::Outcome::warned(core::Outcome::Kind::Saved, QStringLiteral("Export is finished."));
}

bool UstvariFrameSet(const QString& exportFileName, const QString& menuFileName, int menuWidth) {
    ExportFile out;
    if (!out.open(exportFileName)) return false;
    out.writeLine(QStringLiteral("<HTML><HEAD>"));
    out.writeLine(HtmlHeadLines().join(QStringLiteral("\r\n")));
    out.writeLine(QStringLiteral("</HEAD>"));
    out.writeLine(QString("<frameset cols=\"%1,*\">").arg(menuWidth));
    out.writeLine("<frame name=\"vsebina\" target=\"main\" scrolling=\"auto\" src=\"" +
                  menuFileName + "\">");
    out.writeLine(QStringLiteral("<frame name=\"main\" src=\"") + "Teachers.html" +
                  "\" target=\"main\" scrolling=\"auto\" noresize>");
    for (const char* line :
         {"<noframes>",
          "<body><table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" width=\"100%\"><tr><td>",
          "</td></tr></table><table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" "
          "width=\"100%\"><tr><td valign=\"top\" width=\"1%\">",
          "</td><td valign=\"top\" width=\"24\"></td><td valign=\"top\">",
          "<p>This page uses frames, but your browser doesn't support them.",
          "</td></tr></table></body>", "</noframes>", "</frameset>", "</html>"})
        out.writeLine(QString::fromLatin1(line));
    out.commit();
    return true;
}

bool UstvariHtmlSezaname(db::Connection& db, const QString& folder) {
    struct List {
        void (*open)(db::Connection&, db::Recordset&);
        const char* base;
        const char* title;
    };
    const List lists[] = {{openTeacherList, "Teachers", "List of teachers"},
                          {openRoomList, "Rooms", "List of rooms"},
                          {openSubjectList, "Subjects", "List of subjects"}};
    for (const List& list : lists) {
        db::Recordset rs;
        try {
            list.open(db, rs);
        } catch (const db::DbError&) {
            // A damaged file: the caller names the lists that could not be formed.
            return false;
        }
        const bool written = UstvariSeznam(rs, folder, QString::fromLatin1(list.base),
                                           QString::fromLatin1(list.title));
        core::CloseRecordset(rs);
        if (!written) return false;
    }
    return true;
}

bool UstvariSeznam(db::Recordset& list, const QString& folder, const QString& baseName,
                   const QString& title) {
    ExportFile out;
    if (!out.open(folder + core::SafeFileName(baseName + ".html"))) return false;
    out.writeLine(QStringLiteral("<HTML><HEAD>"));
    out.writeLine(HtmlHeadLines().join(QStringLiteral("\r\n")));
    for (const char* line : {"</HEAD>", "<BODY>", "<table border=\"0\" width=\"100%\">", "<tr>"})
        out.writeLine(QString::fromLatin1(line));
    out.writeLine("<td width=\"45%\"><p align=\"center\"><a class=Title>" +
                  core::HtmlLatin2(core::Project().schoolName) + "</a></p></td>");
    for (const char* line : {"</tr>", "</table>", "<table border=\"0\" width=\"100%\">", "<tr>"})
        out.writeLine(QString::fromLatin1(line));
    out.writeLine("<td width=\"33%\"><a class=Title>" + core::HtmlLatin2(title) + "</a></td>");
    out.writeLine(QStringLiteral("<td width=\"33%\">"));
    out.writeLine("<p align=\"center\"><a class=Title>" + QStringLiteral("DadadeDeziv") + " " +
                  core::VersionText() + "</a></p>");
    out.writeLine(QStringLiteral("</td>"));
    out.writeLine(QStringLiteral("<td width=\"34%\">"));
    out.writeLine("<p align=\"right\"><a class=title>" + QStringLiteral("Date") + ": " +
                  QLocale().toString(sys::today(), QLocale::ShortFormat) + "</a></td>");
    for (const char* line : {"</tr>", "</table><br>", "<table border=\"0\" width=\"100%\">"})
        out.writeLine(QString::fromLatin1(line));
    if (list.isOpen()) {
        for (list.moveFirst(); !list.eof(); list.moveNext()) {
            out.writeLine(QStringLiteral("<tr>"));
            out.writeLine("<td width=\"12%\"><a class=List>" + listText(list, "Oznaka") +
                          "</a></td>");
            out.writeLine("<td width=\"88%\"><a class=List>" + listText(list, "Opis") +
                          "</a></td>");
            out.writeLine(QStringLiteral("</tr>"));
        }
    }
    for (const char* line : {"</table>", "</BODY>", "</HTML>"})
        out.writeLine(QString::fromLatin1(line));
    out.commit();
    return true;
}

}  // namespace dd::printing
