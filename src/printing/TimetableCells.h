#pragma once
// What the individual and the tabular timetables share below the builder
// (printing/TimetableBuilder.h, which includes this header and never the other way round): the
// lessons as a record source gives them, the options of a printout, the lessons of one object
// collected into a cell grid, and the text lines of one cell. A cell's lines go
// to a CellLines: into the report document as the table is built, or into the measure of
// what its column needs before the widths are laid out, so that both read the same lines.

#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <array>
#include <functional>
#include <vector>

#include "printing/ColumnRoom.h"

namespace dd::printing {

// One lesson of one object, as a record source gives it.
struct LessonRow {
    qint64 objectId = 0;
    QString object;
    QString mentor;
    qint64 mentorId = 0;
    int day = 0;
    int period = 0;
    QString turn;
    QString subjectGroup;
    qint64 arrangementRow = 0;
    QString subject;
    QString room;
    QString teacher;
    QString unitGroup;
};
struct LessonLine {
    QString unitGroup;
    QString subject;
    QString room;
    QString teacher;
    qint64 arrangementRow = 0;
};
struct TurnEntry {
    QString turn;
    QString subjectGroup;
    std::vector<LessonLine> lines;
};
struct GridCell {
    bool used = false;
    std::vector<TurnEntry> entries;
};
// Cells by period 0 to 15 and day 0 to 5 (day 0 unused).
using CellGrid = std::array<std::array<GridCell, 6>, 16>;

struct TimetableOptions {
    QString kindTitle;
    int from = 0;
    int to = 15;
    bool newPage = false;
    bool subjectGroups = false;
    bool teachers = false;
    bool rooms = false;
    bool units = false;
    bool subjects = true;
    bool mentor = false;
    bool tabular = false;
    bool smallFont = false;
    bool wholeNames = false;
    bool newPageEachDay = false;
    QStringList periodNames;
    QStringList periodLabels;
    std::function<void(int value, int total)> progress;
};

// Text and box styles of the timetables, and their lines.
namespace timetable {
inline constexpr int kTeacher = 7;
inline constexpr int kSubject = 8;
inline constexpr int kRoom = 9;
inline constexpr int kUnit = 10;
inline constexpr int kGroup = 11;
inline constexpr int kTurn = 12;
inline constexpr int kTableHeader = 13;
inline constexpr int kRowHeader = 14;
inline constexpr int kTableRowHeader = 15;
inline constexpr int kBoxCell = 2;
inline constexpr int kBoxHead = 4;
inline constexpr int kLineHeight = 210;
inline constexpr int kLastPeriod = 15;
}  // namespace timetable

// The report's small sizes (small) or its normal ones.
void UseTimetableFont(bool small);

// The text of a period (its name or its label), empty past the list.
QString PeriodText(const QStringList& texts, int period);

// Where the lines of a cell go.
class CellLines {
  public:
    virtual ~CellLines() = default;
    virtual void line(int height, int lineStyle) = 0;
    virtual void text(const QString& value, int style, bool padding = true, int offset = 0) = 0;
};

// Into the current cell of the report document.
class DocumentLines : public CellLines {
  public:
    void line(int height, int lineStyle) override;
    void text(const QString& value, int style, bool padding, int offset) override;
};

// Into a column's demand: the texts of a line stand side by side, so a line needs the sum of
// its texts, at full size and at the least size; an empty text gives its part to its
// neighbour and needs nothing.
class ColumnTexts : public CellLines {
  public:
    explicit ColumnTexts(ColumnDemand& column) : column_(column) {}
    void line(int height, int lineStyle) override;
    void text(const QString& value, int style, bool padding, int offset) override;

  private:
    ColumnDemand& column_;
    int need_ = 0;
    int least_ = 0;
};

// Adds a lesson row to the cell of its period and day.
void CollectLesson(CellGrid& grid, const LessonRow& row);

// The lines of one cell of an individual timetable, and of one cell of the tabular table
// (whose lesson lines are lineHeight high).
void AddIndividualCellLines(CellLines& out, const GridCell& cell, const TimetableOptions& o);
void AddTabularCellLines(CellLines& out, const GridCell& cell, const TimetableOptions& o,
                         int lineHeight);

}  // namespace dd::printing
