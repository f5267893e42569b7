/*
 * Holds the choices made for a new project taken from another one, and creates that project from
 * them. OpenSource reads the arrangements of the source, PlannerClick and Choose change ticks and
 * rows, and Mode, ArrangementId and TimetableId turn that state into what CreateProject hands to
 * the import. A row index means the same entry in a choice list, in the rows read for it and,
 * counted from one, in its recordset, so these three have to change together. CreateProject does
 * nothing until a source has been opened and listed, which saveEnabled_ records.
 */
#include "core/ImportSelection.h"

#include <QDir>
#include <QFileInfo>

#include "core/FileAside.h"
#include "core/IniFile.h"
#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "core/Paths.h"
#include "core/ProjectCopy.h"
#include "core/ProjectFiles.h"
#include "core/ProjectImport.h"
#include "core/ProjectReplacement.h"
#include "platform/db/Connection.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

namespace dd::core {
namespace {

using db::DbError;

// A shortened path takes 83 characters, three dots and the tail of 80, so cutting starts at 84,
// the first length that gets shorter by it. A path of 83 stays whole.
constexpr int kLongPath = 84;
constexpr int kShownTail = 80;

// The lines of what did not come across, under the message's first line.
QString LossList(const ImportLosses& losses) {
    // Two lines A and B become an empty line, then "A." and "B." on lines of their own: the join
    // ends every line but the last, which gets its full stop here.
    return QStringLiteral("\r\n\r\n") + losses.lines().join(QStringLiteral(".\r\n")) + '.';
}

}  // namespace

ImportSelection::ImportSelection() {
    boxes_[0] = {true, true};
}

// CloseSource lets no DbError out, which matters here because an exception leaving a destructor
// ends the program.
ImportSelection::~ImportSelection() {
    CloseSource();
}

QString ImportSelection::ShortenedPath(const QString& path) {
    if (path.size() < kLongPath) return path;
    return "..." + path.right(kShownTail);
}

void ImportSelection::CloseSource() {
    try {
        // The recordsets read through source_, so they are closed before it.
        arrangementRows_.close();
        timetableRows_.close();
        source_.close();
    } catch (const DbError&) {
    }
}

bool ImportSelection::OpenSource(const QString& path) {
    // With a cancelled dialog the answer is whether an earlier source is still open.
    if (path.isEmpty()) return source_.isOpen();
    sourcePath_ = path;
    try {
        // A refused opening is thrown as Closed so that it shares the clean-up below; that kind
        // then suppresses a second message.
        if (!OpenConnection(source_, path, true))
            throw DbError(DbError::Kind::Closed, "The file " + path + " cannot be opened.", 0);
        ListArrangements();
    } catch (const DbError& e) {
        // Nothing of the old source stays choosable: a new project needs a readable one.
        const bool reported = e.kind() == DbError::Kind::Closed;
        CloseSource();
        lists_[1] = List();
        lists_[2] = List();
        boxes_[1] = Box();
        boxes_[2] = Box();
        shownPath_.clear();
        saveEnabled_ = false;
        if (reported) return false;
        if (e.isGenericFailure())
            ShowMessage(kMsgWarning, QString::fromLatin1(kWrongTypeText), path);
        else
            ReportError(e);
        return false;
    }
    shownPath_ = ShortenedPath(path);
    // The folder is remembered once the source has been opened and listed, so a file that failed
    // does not change it.
    Settings().folders[kSourceProjectFolder] = FolderOf(path);
    saveEnabled_ = true;
    return true;
}

// Makes the first row current, which matches where ReadRows leaves the recordset. Visibility is
// left to the caller, since it depends on the boxes.
void ImportSelection::SetRows(List& list, const QList<Row>& rows) {
    list.items.clear();
    for (const Row& row : rows) list.items << row.name;
    list.current = rows.isEmpty() ? -1 : 0;
    list.locked = rows.size() < 2;
    list.tabStop = !list.locked;
}

QList<ImportSelection::Row> ImportSelection::ReadRows(db::Recordset& rs) {
    QList<Row> rows;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        rows << Row{rs.value("ID").toInt(), rs.value("IME").toString()};
    // The loop ends past the last row; going back puts the recordset on the row that SetRows makes
    // current.
    if (!rows.isEmpty()) rs.moveFirst();
    return rows;
}

// Starts the choice afresh for a new source. Timetables are not read here but when box 1 is ticked
// or an arrangement is chosen.
void ImportSelection::ListArrangements() {
    timetableRows_.close();
    arrangementRows_.open(source_, "SELECT ID, IME FROM PREDMETNIKI ORDER BY ID");
    arrangements_ = ReadRows(arrangementRows_);
    timetables_.clear();
    boxes_[1] = Box{false, arrangements_.isEmpty()};
    // Box 2 follows box 1, which is unticked now.
    boxes_[2] = Box{false, true};
    SetRows(lists_[1], arrangements_);
    lists_[1].visible = false;
    lists_[2] = List();
}

// Reads the timetables of the current row of list 1, so that row must be set before the call, as
// Choose does.
void ImportSelection::FillTimetables() {
    timetableRows_.open(source_, "SELECT ID, IME FROM URNIKI WHERE ID_PREDMETNIKA = ? ORDER BY ID",
                        {ArrangementId()});
    timetables_ = ReadRows(timetableRows_);
    SetRows(lists_[2], timetables_);
    if (timetables_.isEmpty()) {
        // A tick left on would ask for a timetable that is not there.
        boxes_[2] = Box{false, true};
        lists_[2].visible = false;
        return;
    }
    // A tick in box 2 survives a change to another arrangement that has timetables, and its list
    // stays shown.
    boxes_[2].locked = !boxes_[1].ticked;
    lists_[2].visible = boxes_[2].ticked;
}

void ImportSelection::PlannerClick(int index) {
    if (index < 0 || index > 2 || boxes_[index].locked) return;
    // The tick changes before the rules run, because FillTimetables reads it to decide whether box
    // 2 is locked.
    boxes_[index].ticked = !boxes_[index].ticked;
    try {
        if (index == 1) OnBox1(boxes_[1].ticked);
        if (index == 2) OnBox2(boxes_[2].ticked);
    } catch (const DbError& e) {
        ReportError(e);
    }
}

void ImportSelection::OnBox1(bool ticked) {
    if (!ticked) {
        boxes_[2] = Box{false, true};
        lists_[2].visible = false;
        lists_[1].visible = false;
        return;
    }
    FillTimetables();
    if (source_.isOpen()) lists_[1].visible = true;
    // Ticking box 1 frees box 2 but leaves it unticked, so a timetable comes along only after a
    // click of its own.
    if (!timetables_.isEmpty() && lists_[1].visible) boxes_[2] = Box{false, false};
}

void ImportSelection::OnBox2(bool ticked) {
    if (!ticked) {
        lists_[2].visible = false;
        return;
    }
    if (source_.isOpen()) lists_[2].visible = true;
    boxes_[1].ticked = true;
}

void ImportSelection::Choose(int list, int row) {
    if (list < 1 || list > 2 || row < 0 || row >= lists_[list].items.size()) return;
    // List rows count from 0 and recordset positions from 1: row 2 is position 3.
    lists_[list].current = row;
    (list == 1 ? arrangementRows_ : timetableRows_).setAbsolutePosition(row + 1);
    if (list != 1) return;
    try {
        FillTimetables();
    } catch (const DbError& e) {
        ReportError(e);
    }
}

int ImportSelection::Mode() const {
    // Box 2 is asked first because box 1 is ticked along with it and would hide it.
    if (boxes_[2].ticked) return kImportWithTimetable;
    if (boxes_[1].ticked) return kImportArrangement;
    return kImportBasicData;
}

// The id follows the current row whether or not box 1 is ticked; the ticks are told by Mode. With
// ids 4 and 9 listed, row 1 gives 9.
int ImportSelection::ArrangementId() const {
    const int row = lists_[1].current;
    return row >= 0 && row < arrangements_.size() ? arrangements_[row].id : -1;
}

int ImportSelection::TimetableId() const {
    const int row = lists_[2].current;
    return row >= 0 && row < timetables_.size() ? timetables_[row].id : -1;
}

ImportSelection::SaveResult ImportSelection::CreateProject(const QString& targetPath) {
    if (targetPath.isEmpty() || !saveEnabled_) return kKeepOpen;
    const QString optionDb = Paths().optionDbPath;
    if (SameFile(targetPath, sourcePath_) || SameFile(targetPath, optionDb)) {
        ShowMessage(kMsgWarning, QStringLiteral("A project cannot be written over the file #."),
                    targetPath);
        return kKeepOpen;
    }
    // Noted before the replacement starts, while the connection still tells which project was
    // open.
    const QString previous = ProjectConnection().isOpen() ? ProjectConnection().path() : QString();
    ProjectReplacement replacing(targetPath);
    if (!replacing.claim()) return kKeepOpen;
    const QString fileName = QFileInfo(targetPath).fileName();
    Settings().folders[kProjectFolder] = FolderOf(targetPath);
    ShowMessage(kMsgProgress, QStringLiteral("Creating project #"), fileName);
    // The project is built under a temporary name beside the target and takes the target's
    // name only when complete: a failure leaves no half project, and a file the planner
    // agreed to write over stays as it was (and open, when it is the open project).
    ImportResult imported;
    PlacedFile created;
    try {
        BuiltFile& building = replacing.build(kWorkImporting);
        // Built in memory whole, then written into the file (FileAside.h).
        db::Connection project;
        project.create(QStringLiteral(":memory:"));
        CopyOptionDatabase(project);
        imported = ImportFromProject(
            sourcePath_, project, Mode(), ArrangementId(), TimetableId(),
            [this](const ImportLosses& losses) { return AskToGoOnWithout(losses); });
        // The import has so far filled the database in memory alone, so leaving here writes
        // nothing to the target.
        if (!imported.completed) {
            CloseProgressMessage();
            return kKeepOpen;
        }
        building.writeDatabase(project);
        created = replacing.putInPlace();
    } catch (const std::exception& e) {
        CloseProgressMessage();
        replacing.tellFailure(e, QStringLiteral("Project # could not be created."));
        return kKeepOpen;
    }
    replacing.release();
    if (!NewProjectTakesWrites(targetPath, created, previous,
                               QStringLiteral("Project # could not be created."))) {
        CloseProgressMessage();
        return kKeepOpen;
    }
    ProjectState& state = Project();
    state.projectFolder = FolderOf(targetPath);
    state.projectFileName = fileName;
    // The file is complete by now, so a failure to open it still finishes the window's work, but
    // the project does not enter the recent files.
    if (!OpenProjectDatabase(targetPath, true, &replacing.lock())) {
        CloseProgressMessage();
        return kFinished;
    }
    AddRecentFile(targetPath);
    if (imported.losses.isEmpty()) {
        ShowMessage(kMsgCloseProgress, QStringLiteral("Project # has been created."), fileName);
        return kFinished;
    }
    ShowMessage(kMsgCloseProgress,
                QStringLiteral("Project # has been created, but not everything came across:") +
                    LossList(imported.losses),
                fileName);
    return kFinished;
}

// Called from inside the import, before the target is replaced. An answer other than Yes counts as
// a refusal.
bool ImportSelection::AskToGoOnWithout(const ImportLosses& losses) const {
    return ShowMessage(kMsgQuestion | kKeepProgress,
                       QStringLiteral("Not everything can be brought over from #:") +
                           LossList(losses) +
                           QStringLiteral("\r\n\r\nDo you want to create the project without "
                                          "these rows?"),
                       QFileInfo(sourcePath_).fileName()) == kAnswerYes;
}

}  // namespace dd::core
