#include "printing/TimetableSite.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QStringList>
#include <QStringView>
#include <QUrl>
#include <functional>
#include <utility>
#include <vector>

#include "core/FileAside.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/MainWindowState.h"
#include "core/Paths.h"
#include "core/ProjectFiles.h"
#include "core/TextHelpers.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"
#include "platform/sys/Clock.h"
#include "printing/ExportFile.h"
#include "printing/HtmlText.h"
#include "printing/ReportDocument.h"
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

QString listText(const db::Recordset& rs, const char* field) {
    return HtmlText(core::FieldValue(rs, field).toString());
}

// The three lists in the order they are written, with their titles and their names.
struct ListPage {
    void (*open)(db::Connection&, db::Recordset&);
    const char* base;
    const char* title;
    QString SiteNames::*name;
};
const ListPage kLists[] = {{openTeacherList, "Teachers", "List of teachers", &SiteNames::teachers},
                           {openRoomList, "Rooms", "List of rooms", &SiteNames::rooms},
                           {openSubjectList, "Subjects", "List of subjects", &SiteNames::subjects}};
// The order of the lists in the menu.
const ListPage* const kMenuLists[] = {&kLists[0], &kLists[2], &kLists[1]};

// The picture the program's style sheet names: its copy cannot take another name.
const QString kDotsName = QStringLiteral("dots.gif");
constexpr const char* kNameOfThePicture =
    "The site cannot be written as #: its style sheet needs that name for its picture "
    "dots.gif. Choose another name.";

// The longest start of text whose UTF-8 takes at most bytes; never splits a character.
QString cutToBytes(const QString& text, int bytes) {
    QString out;
    int used = 0;
    for (char32_t c : QStringView(text).toUcs4()) {
        const QString one = QString::fromUcs4(&c, 1);
        used += static_cast<int>(one.toUtf8().size());
        if (used > bytes) break;
        out += one;
    }
    return out;
}

// stem, tag and extension, cut when too long: as much of the stem as fits, "~" and the first
// characters of a hash of the whole stem, then the tag and the extension.
QString fittedName(const QString& stem, const QString& tag, const QString& extension) {
    const QString whole = stem + tag + extension;
    if (whole.toUtf8().size() <= kSiteNameBytes) return whole;
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash(stem.toUtf8(), QCryptographicHash::Sha1).toHex().left(8));
    const QString end = "~" + hash + tag + extension;
    return cutToBytes(stem, kSiteNameBytes - static_cast<int>(end.toUtf8().size())) + end;
}

// Writes one file of the site, its lines put in by fill, and enters it in files. Only the
// frame set, which the planner named, is written where a link of its name leads; a file the
// site names itself replaces a link under its name.
bool writeSiteFile(const QString& path, const std::function<void(ExportFile&)>& fill,
                   SiteFiles& files, core::LinkUse links = core::LinkUse::Replace) {
    const QString name = QFileInfo(path).fileName();
    ExportFile out;
    // A file that cannot be opened is also named on the status line, where it fails.
    if (!out.open(path, links)) {
        const QString why = core::CheckWriteTarget(path, links).reason();
        files.failures << name + ": " +
                              (why.isEmpty() ? core::CannotWriteReason(core::WriteFault::Other)
                                             : why);
        return false;
    }
    fill(out);
    try {
        out.commit();
    } catch (const ExportError& error) {
        files.failures << name + ": " + core::CannotWriteReason(error.fault());
        return false;
    }
    files.written << name;
    return true;
}

void writeHead(ExportFile& out, const SiteNames& names) {
    out.writeLine(HtmlHeadLines(SiteLink(names.styleSheet)).join(QStringLiteral("\r\n")));
}

// The files of a site named with what became of them, at most ten of them by name, after
// head (whose "%1" is how many failed and "%2" how many files the site has).
QString siteFilesText(const QString& head, const QStringList& failures, int all) {
    constexpr int kNamed = 10;
    const int failed = static_cast<int>(failures.size());
    QString text = head.arg(failed).arg(all);
    for (const QString& line : failures.mid(0, kNamed)) text += "\r\n" + line;
    if (failed > kNamed) text += QStringLiteral("\r\nand %1 more.").arg(failed - kNamed);
    return text;
}

// How many of the site's files are missing, and which; each is built aside, so a file of its
// name in folder stays as it was.
QString incompleteText(const SiteFiles& files, const QString& folder) {
    return siteFilesText(
               QStringLiteral("The site is not complete: %1 of its %2 files could not be written."),
               files.failures, static_cast<int>(files.failures.size() + files.written.size())) +
           QStringLiteral("\r\nFiles of these names that were in %1 were kept as they were.")
               .arg(folder);
}

// The files of the site that cannot be written where they go, each with its reason, found
// before the first file is written.
QStringList refusedFiles(const core::WriteCheck& frameSet, const QString& folder,
                         const SiteNames& names, const QStringList& pageFiles) {
    QStringList refused;
    if (frameSet.refused()) refused << names.frameSet + ": " + frameSet.reason();
    const core::ProgramPaths& paths = core::Paths();
    for (const auto& [source, name] :
         {std::pair{paths.logoPath, names.logo}, std::pair{paths.styleSheetPath, names.styleSheet},
          std::pair{paths.dotsImagePath, names.dots}}) {
        QString reason;
        const core::Outcome check = CheckProgramFile(source, folder, name, &reason);
        if (!check.stored()) refused << name + ": " + reason;
    }
    QStringList own;
    for (const ListPage& list : kLists) own << names.*list.name;
    own << names.menu;
    for (const QString& page : pageFiles)
        if (!page.isEmpty()) own << page;
    for (const QString& name : own) {
        const core::WriteCheck check =
            core::CheckWriteTarget(folder + name, core::LinkUse::Replace);
        if (check.refused()) refused << name + ": " + check.reason();
    }
    return refused;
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

QString SiteFileName(const QString& stem, QSet<QString>& taken, const QString& extension) {
    QString name = fittedName(stem, QString(), extension);
    for (int n = 2; taken.contains(name.toLower()); ++n)
        name = fittedName(stem, "~" + QString::number(n), extension);
    taken.insert(name.toLower());
    return name;
}

QStringList SitePageNames(const QStringList& names, const QString& kind, const QString& suffix,
                          QSet<QString>& taken) {
    QStringList pages;
    // A name is written into the menu too, and what no file carries is no part of it.
    for (const QString& name : names)
        pages << (name.isEmpty() ? QString()
                                 : SiteFileName(ExportableText(core::SafeFileName(kind) + "_" +
                                                               core::SafeFileName(name) + suffix),
                                                taken));
    return pages;
}

QString SiteLink(const QString& fileName) {
    return QString::fromLatin1(QUrl::toPercentEncoding(fileName));
}

core::Outcome AllotSiteNames(const QString& frameSet, const QString& menuStem, SiteNames& names,
                             QSet<QString>& taken) {
    if (frameSet.compare(kDotsName, Qt::CaseInsensitive) == 0)
        return core::Outcome::refused(QString::fromLatin1(kNameOfThePicture), 0, frameSet);
    names.frameSet = frameSet;
    taken.insert(frameSet.toLower());
    names.logo = SiteFileName(QStringLiteral("pl"), taken, QStringLiteral(".gif"));
    names.styleSheet = SiteFileName(QStringLiteral("pl"), taken, QStringLiteral(".css"));
    names.dots = SiteFileName(QStringLiteral("dots"), taken, QStringLiteral(".gif"));
    for (const ListPage& list : kLists)
        names.*list.name = SiteFileName(core::SafeFileName(QString::fromLatin1(list.base)), taken);
    names.menu = SiteFileName(menuStem, taken);
    return core::Outcome::saved();
}

core::Outcome HtmlReportUrniki(db::Connection& db, int pageId, bool unitAndStudentName,
                               const QString& exportFileName) {
    // The frame set is written where a link leads, so every other file of the site goes
    // there too, or its links would lead nowhere; a link that is not followed (one that leads
    // nowhere, another user's in a shared folder) writes nothing.
    const core::WriteCheck frameSet = core::CheckWriteTarget(exportFileName);
    if (frameSet.linkRefused())
        return core::Outcome::refused(
            frameSet.text(), 0, frameSet.first(),
            frameSet.second().isEmpty() ? QVariant() : QVariant(frameSet.second()));
    const QString folder = core::FolderOf(frameSet.path);
    const QString suffix = SiteSuffix();
    SiteNames names;
    QSet<QString> taken;
    const core::Outcome allotted =
        AllotSiteNames(QFileInfo(frameSet.path).fileName(),
                       core::SafeFileName(SiteKindPlural(pageId) + suffix), names, taken);
    if (!allotted.stored()) return allotted;
    const std::vector<ReportBlock>& blocks = CurrentReport().Blocks;
    QStringList objects;
    for (const ReportBlock& block : blocks) objects << block.Name;
    const QStringList pageFiles = SitePageNames(objects, SiteKind(pageId), suffix, taken);

    // Every file is checked before the first is written: a site that cannot be written whole
    // writes nothing.
    const QStringList refused = refusedFiles(frameSet, folder, names, pageFiles);
    if (!refused.isEmpty()) {
        const int all = 8 + static_cast<int>(pageFiles.size() - pageFiles.count(QString()));
        return core::Outcome::failed(siteFilesText(
            QStringLiteral("The site has not been written: %1 of its %2 files cannot be "
                           "written there."),
            refused, all));
    }

    const core::ProgramPaths& paths = core::Paths();
    SiteFiles files;
    for (const auto& [source, name] :
         {std::pair{paths.logoPath, names.logo}, std::pair{paths.styleSheetPath, names.styleSheet},
          std::pair{paths.dotsImagePath, names.dots}}) {
        QString reason;
        if (CopyProgramFile(source, folder, name, &reason).stored())
            files.written << name;
        else
            files.failures << name + ": " + reason;
    }
    UstvariFrameSet(exportFileName, names, SiteMenuWidth(pageId, unitAndStudentName), files);
    if (!UstvariHtmlSezaname(db, folder, names, files))
        return core::Outcome::refused(QStringLiteral("Cannot form the lists"));

    // The pages first, so that the menu links only those that were written.
    QList<HtmlLink> pages;
    for (size_t i = 0; i < blocks.size(); ++i) {
        const QString& file = pageFiles[static_cast<qsizetype>(i)];
        if (file.isEmpty()) continue;
        const ReportBlock& block = blocks[i];
        const auto fill = [&](ExportFile& out) {
            WriteHtmlBlockPage(out, block, SiteLink(names.styleSheet));
        };
        if (writeSiteFile(folder + file, fill, files)) pages.append({SiteLink(file), block.Name});
    }
    QList<HtmlLink> lists;
    for (const ListPage* list : kMenuLists) {
        const QString& file = names.*list->name;
        if (files.written.contains(file))
            lists.append({SiteLink(file), QString::fromLatin1(list->base)});
    }
    const auto fillMenu = [&](ExportFile& out) {
        ExportHtmlIndex(out, SiteLink(names.styleSheet), SiteLink(names.logo), pages, lists);
    };
    writeSiteFile(folder + names.menu, fillMenu, files);

    if (!files.failures.isEmpty()) return core::Outcome::failed(incompleteText(files, folder));
    return core::Outcome::warned(core::Outcome::Kind::Saved, QStringLiteral("Export is finished."));
}

bool UstvariFrameSet(const QString& exportFileName, const SiteNames& names, int menuWidth,
                     SiteFiles& files) {
    return writeSiteFile(
        exportFileName,
        [&](ExportFile& out) {
            out.writeLine(QStringLiteral("<HTML><HEAD>"));
            writeHead(out, names);
            out.writeLine(QStringLiteral("</HEAD>"));
            out.writeLine(QString("<frameset cols=\"%1,*\">").arg(menuWidth));
            out.writeLine("<frame name=\"vsebina\" target=\"main\" scrolling=\"auto\" src=\"" +
                          SiteLink(names.menu) + "\">");
            out.writeLine("<frame name=\"main\" src=\"" + SiteLink(names.teachers) +
                          "\" target=\"main\" scrolling=\"auto\" noresize>");
            for (const char* line :
                 {"<noframes>",
                  "<body><table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" "
                  "width=\"100%\"><tr><td>",
                  "</td></tr></table><table border=\"0\" cellpadding=\"0\" cellspacing=\"0\" "
                  "width=\"100%\"><tr><td valign=\"top\" width=\"1%\">",
                  "</td><td valign=\"top\" width=\"24\"></td><td valign=\"top\">",
                  "<p>This page uses frames, but your browser doesn't support them.",
                  "</td></tr></table></body>", "</noframes>", "</frameset>", "</html>"})
                out.writeLine(QString::fromLatin1(line));
        },
        files, core::LinkUse::Follow);
}

bool UstvariHtmlSezaname(db::Connection& db, const QString& folder, const SiteNames& names,
                         SiteFiles& files) {
    for (const ListPage& list : kLists) {
        db::Recordset rs;
        try {
            list.open(db, rs);
        } catch (const db::DbError&) {
            // A damaged file: the caller names the lists that could not be formed.
            return false;
        }
        UstvariSeznam(rs, folder, names.*list.name, QString::fromLatin1(list.title), names, files);
        core::CloseRecordset(rs);
    }
    return true;
}

bool UstvariSeznam(db::Recordset& list, const QString& folder, const QString& fileName,
                   const QString& title, const SiteNames& names, SiteFiles& files) {
    const auto fill = [&](ExportFile& out) {
        out.writeLine(QStringLiteral("<HTML><HEAD>"));
        writeHead(out, names);
        for (const char* line :
             {"</HEAD>", "<BODY>", "<table border=\"0\" width=\"100%\">", "<tr>"})
            out.writeLine(QString::fromLatin1(line));
        out.writeLine("<td width=\"45%\"><p align=\"center\"><a class=Title>" +
                      HtmlText(core::Project().schoolName) + "</a></p></td>");
        for (const char* line :
             {"</tr>", "</table>", "<table border=\"0\" width=\"100%\">", "<tr>"})
            out.writeLine(QString::fromLatin1(line));
        out.writeLine("<td width=\"33%\"><a class=Title>" + HtmlText(title) + "</a></td>");
        out.writeLine(QStringLiteral("<td width=\"33%\">"));
        out.writeLine("<p align=\"center\"><a class=Title>" +
                      HtmlText(QStringLiteral("DadadeDeziv") + " " + core::VersionText()) +
                      "</a></p>");
        out.writeLine(QStringLiteral("</td>"));
        out.writeLine(QStringLiteral("<td width=\"34%\">"));
        out.writeLine("<p align=\"right\"><a class=title>" + QStringLiteral("Date") + ": " +
                      HtmlText(QLocale().toString(sys::today(), QLocale::ShortFormat)) +
                      "</a></td>");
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
    };
    return writeSiteFile(folder + fileName, fill, files);
}

}  // namespace dd::printing
