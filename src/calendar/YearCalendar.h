#pragma once
// The year calendar of the calendar page, without its widgets: twelve month rows of up to 31
// day columns, what each day cell shows (weekday letter or the digit of a changed day, its
// colours, its information text) and the planner's selection, a day or a range.
//
// The page owns one YearCalendar and a grid that only shows it:
//   ShowSchoolYear   the window (StartMonth August, StartYear of the school year that holds
//                    the given day) and the selection on that day;
//   Paint            NapolniKoledar without the widgets: reads the validity rows, holidays and
//                    changed days of the window once and fills every cell in the fixed order
//                    holiday, validity (holidays win), selection, text colour, text, and then
//                    the changed days; finds the start and stop cells and moves a selection
//                    that is not shown to the first day;
//   Caption          NapisiCaption's texts for the information panel "Interval";
//   CurrentCellChanged / SelectionChanged   the grid's events from the planner's mouse and
//                    keys, with the rules for cells without a date;
//   NextYear ...     the four navigation steps.
//
// Grid coordinates are those of the page's grid: row 0 and column 0 are the heads, rows 1 to
// 12 the months from StartMonth on, column c day c. A cell without a date (day 31 of a short
// month) has an invalid date, the "0" of the old grid. Painting never stops on a data error:
// a list that cannot be read counts as empty, a value that cannot be read as missing.

#include <QDate>
#include <QString>
#include <array>
#include <cstdint>

namespace dd::db {
class Connection;
}

namespace dd::calendar {

struct TurnList;
struct PaintLists;

// A colour as 0xRRGGBB; the windows turn it into their own colour type.
using Rgb = std::uint32_t;
constexpr Rgb MakeRgb(int red, int green, int blue) {
    return (Rgb(red) << 16) | (Rgb(green) << 8) | Rgb(blue);
}

namespace colours {
inline constexpr Rgb kPlainDay = MakeRgb(250, 250, 240);
inline constexpr Rgb kSelection = MakeRgb(74, 115, 159);
inline constexpr Rgb kMouseDown = MakeRgb(238, 238, 255);
inline constexpr Rgb kHoliday = MakeRgb(255, 176, 176);
inline constexpr Rgb kHolidayCurrent = MakeRgb(255, 128, 128);
inline constexpr Rgb kValidityFirst = MakeRgb(208, 255, 208);
inline constexpr Rgb kValidityNext = MakeRgb(176, 255, 176);
inline constexpr Rgb kValidityCurrent = MakeRgb(255, 255, 128);
inline constexpr Rgb kChangedDay = MakeRgb(255, 96, 160);
inline constexpr Rgb kChangedDayCurrent = MakeRgb(255, 0, 128);
inline constexpr Rgb kSaturdayText = MakeRgb(0, 0, 255);
inline constexpr Rgb kSundayText = MakeRgb(170, 34, 34);
inline constexpr Rgb kWeekdayText = MakeRgb(96, 96, 96);
inline constexpr Rgb kChangedDayText = MakeRgb(0, 0, 0);
inline constexpr Rgb kScrollBar = MakeRgb(224, 224, 224);
}  // namespace colours

// The pages of the calendar window; which list's current row paints in its highlight colour.
enum class CalendarMode { None = 0, Schedule = 51, Holidays = 52, DayChange = 53 };

// The current rows of the page's lists (-1 for none).
struct CalendarHighlight {
    CalendarMode mode = CalendarMode::None;
    int validityId = -1;
    int holidayId = -1;
    int changedDayId = -1;
};

struct CellPos {
    int row = 1;
    int col = 1;
    bool operator==(const CellPos&) const = default;
};

struct CalendarCell {
    QDate date;      // CellDates; invalid for a cell without a date
    QString text;    // weekday letter, or the digit of a changed day
    QString info;    // CellInfo: the holiday or validity text
    QString newDay;  // CellNewDay: the name of the weekday a changed day holds
    Rgb back = colours::kPlainDay;
    Rgb fore = colours::kWeekdayText;
};

// What the information panel shows (NapisiCaption).
struct CalendarCaptionTexts {
    QString OdL, StartDateL, DoL, StopDateL, NovL, NovDanL, InformacijaL;
    bool newDayShown = false;
    QString frameCaption;  // CalendarCaption for Koledarframe
};

class YearCalendar {
  public:
    static constexpr int kRows = 13;
    static constexpr int kCols = 32;

    YearCalendar();

    int StartMonth = 8;
    int StartYear = 2000;
    QDate startdate;  // where the selection began; invalid for a cell without a date
    QDate StopDate;   // where it ended; equal to startdate for one day, earlier when backwards
    bool RangeShown = false;
    QString CalendarCaption;
    CellPos startCell;
    CellPos stopCell;
    // Whether the last painting met a day of a validity interval ("Delete marked").
    bool scheduledDayShown = false;

    // The school year (August to July) that contains today, with today selected.
    void ShowSchoolYear(const QDate& today);
    // Day 1 of StartMonth in StartYear, and the same day a year later (not shown).
    QDate FirstShownDay() const;
    QDate EndOfWindow() const;

    void Paint(db::Connection& conn, const TurnList& turns, const CalendarHighlight& highlight);
    const CalendarCell& cell(int row, int col) const;
    // The cell that shows date by the changed days' rule (row of its month, column of its
    // day); meaningful only for a date of the window.
    CellPos CellOfDate(const QDate& date) const;

    CalendarCaptionTexts Caption(const CellPos& current) const;

    // The planner moved the grid's current cell (a click or an arrow key).
    void CurrentCellChanged(const CellPos& current);
    // The grid's selection now runs from current to corner; true when the grid must be
    // painted again (a range began, or a range became one day).
    bool SelectionChanged(const CellPos& current, const CellPos& corner);

    void NextYear();
    void PreviousYear();
    void NextMonth();
    void PreviousMonth();

  private:
    CalendarCell& at(int row, int col);
    int monthOfRow(int row) const;
    int yearOfRow(int row) const;
    void moveSelection(const QDate& start);
    void fillDays(const PaintLists& lists, const TurnList& turns,
                  const CalendarHighlight& highlight);

    std::array<CalendarCell, kRows * kCols> cells_;
};

// "Calendar 2024 / 2025", or "Calendar 2026" for a window that starts in January.
QString CalendarCaptionFor(int startMonth, int startYear);

}  // namespace dd::calendar
