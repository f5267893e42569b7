#pragma once
// What the window of a new project made from another project decides, below the window:
// the source file and its arrangements and timetables, the three data boxes with their
// locks and the two choice lists with their visibility, and the creation of the project.
//
// Box 0 (elementary data) is always ticked and locked. Box 1 takes one arrangement, box 2
// one of its timetables; box 2 can be ticked only while box 1 is, and each list is shown only
// while its box is ticked. A list with fewer than two entries is locked and has no tab stop.
// The window mirrors this state into its controls after every call; setting a box by code
// raises nothing, only PlannerClick runs the box's rules.

#include <QList>
#include <QString>
#include <QStringList>

#include "core/ProjectImport.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace dd::core {

class ImportSelection {
  public:
    struct Box {
        bool ticked = false;
        bool locked = true;
    };
    struct List {
        QStringList items;
        int current = -1;
        bool visible = false;
        bool locked = true;
        bool tabStop = false;
    };
    // After Save: the window stays open (cancelled, refused, failed) or its work is done.
    enum SaveResult { kKeepOpen, kFinished };

    ImportSelection();
    ~ImportSelection();

    // Opens the chosen source and lists its arrangements; an empty path (a cancelled dialog)
    // changes nothing. False when it could not be read: the planner has been told, both
    // lists are hidden and Save is off until a readable source is chosen.
    bool OpenSource(const QString& path);
    void CloseSource();

    // The planner clicked box 0, 1 or 2: a locked box ignores it, any other toggles and
    // applies its rules.
    void PlannerClick(int index);
    // The planner chose entry row of list 1 (arrangements) or 2 (timetables).
    void Choose(int list, int row);

    // Creates the project at targetPath (from the save dialog) from the choice. A source or
    // option database chosen as the target is refused, and so is a project that another
    // program has open (ProjectReplacement.h). Any failure leaves nothing of the new
    // project, and is reported once the file is let go, naming the new file and saying what
    // was kept; a file of that name stays as it was (and open, when it is the open one). A
    // project that was created but fails to open stays. Rows that cannot come across are
    // named in the closing message; when the arrangement's or timetable's rows are among
    // them, the planner is asked first, and No leaves the window open and nothing written.
    SaveResult CreateProject(const QString& targetPath);

    // The import mode and the chosen arrangement and timetable ids (-1 when none).
    int Mode() const;
    int ArrangementId() const;
    int TimetableId() const;

    const Box& box(int index) const { return boxes_[index]; }
    const List& list(int index) const { return lists_[index]; }
    QString SourcePath() const { return sourcePath_; }
    // The path as the display field shows it.
    QString ShownPath() const { return shownPath_; }
    bool SaveEnabled() const { return saveEnabled_; }
    bool SourceOpen() const { return source_.isOpen(); }
    // The source's arrangements and the chosen arrangement's timetables (ID, IME), standing
    // on the chosen rows: the row sources of the two choice lists.
    db::Recordset& arrangementRows() { return arrangementRows_; }
    db::Recordset& timetableRows() { return timetableRows_; }

    // "..." and the last 80 characters of a path of 84 characters or more.
    static QString ShortenedPath(const QString& path);

  private:
    // Asks whether the project is to be made without the rows that cannot come across.
    bool AskToGoOnWithout(const ImportLosses& losses) const;
    struct Row {
        int id;
        QString name;
    };
    void ListArrangements();
    void FillTimetables();
    void OnBox1(bool ticked);
    void OnBox2(bool ticked);
    static void SetRows(List& list, const QList<Row>& rows);
    static QList<Row> ReadRows(db::Recordset& rs);

    db::Connection source_;
    QString sourcePath_;
    QString shownPath_;
    QList<Row> arrangements_;
    QList<Row> timetables_;
    db::Recordset arrangementRows_;
    db::Recordset timetableRows_;
    Box boxes_[3];
    List lists_[3];  // 1 and 2 are used
    bool saveEnabled_ = false;
};

}  // namespace dd::core
