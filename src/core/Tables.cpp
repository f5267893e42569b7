/*
 * Keeps the look-up data in two function-local statics, one for the texts and one for fonts,
 * colours and buttons, and hands out entries by number. The day, turn, shift, font, colour and
 * button accessors check whether their table is filled and fill it first if not, so they work
 * before InitTables or InitTextTables has run. The two text helpers at the top turn an index
 * outside a list into an empty text. The priority and label-mode lists are not stored but built
 * anew for each call.
 */
#include "core/Tables.h"

#include <QLocale>

namespace dd::core {
namespace {

// The day arrays have eight slots so that day 1 to 7 indexes them directly; slot 0 stays empty.
struct TextTables {
    std::array<QString, 8> dayNames, dayAbbreviations, dayInitials, dayShortNames;
    bool daysFilled = false;
    QStringList turnNames, shiftNames;
};

// The object is constructed at the first call, so code that runs during static initialization can
// use it too.
TextTables& texts() {
    static TextTables t;
    return t;
}

// Each table has its own flag because each can be filled on its own at first use; tablesLoaded is
// separate and is set by InitTables alone.
struct Loaded {
    FontTableType fonts;
    ColourTableType colours{};
    std::array<std::optional<CommandButton>, kCommandButtonIds> buttons;
    bool fontsFilled = false, coloursFilled = false, buttonsFilled = false;
    bool tablesLoaded = false;
};

Loaded& loaded() {
    static Loaded l;
    return l;
}

// Marks n as a system colour index: sys(15) gives 0x8000000F.
constexpr std::uint32_t sys(int n) {
    return kSystemColourFlag + static_cast<std::uint32_t>(n);
}

// Fills the slots by id. Ids 48, 51, 53, 54 and 55 are not set, so their slots stay empty
// optionals. One key serves several ids with different types: F10 (code 121) is "Delete all" with
// type 7 at id 9 and "Cancel" with type 12 at id 13.
void FillCommandButtonTable() {
    auto& b = loaded().buttons;
    // Takes the key caption before the key code, while CommandButton stores the code first; the
    // braces below swap them.
    auto set = [&b](int id, const char* key, int code, int type, const char* caption, bool pass) {
        b[id] = CommandButton{code, key, type, caption, pass};
    };
    set(0, "F3", 114, 1, "Find", false);
    set(1, "F3", 114, 2, "Find", true);
    set(2, "F6", 117, 3, "New", false);
    set(3, "F6", 117, 3, "New", false);
    set(4, "F5", 116, 4, "Edit", false);
    set(5, "F7", 118, 5, "Copy", false);
    set(6, "F7", 118, 5, "Copy", false);
    set(7, "F8", 119, 6, "Copy turn", false);
    set(8, "F9", 120, 7, "Delete", false);
    set(9, "F10", 121, 7, "Delete all", false);
    set(10, "F10", 121, 33, "Delete year", true);
    set(11, "F10", 121, 34, "Delete all", true);
    set(12, "F12", 123, 8, "Save", false);
    set(13, "F10", 121, 12, "Cancel", false);
    set(14, "F11", 122, 11, "Undo", false);
    set(15, "F6", 117, 3, "Add new", false);
    set(16, "F9", 120, 7, "Delete", false);
    set(17, "F5", 116, 13, "Construct", true);
    set(18, "F5", 116, 14, "Continue", true);
    set(19, "F5", 116, 36, "Finish", true);
    set(20, "Ins", 45, 15, "Add new", true);
    set(21, "F9", 120, 16, "Delete", true);
    set(22, "F5", 116, 18, "To printer", true);
    set(23, "F6", 117, 20, "CSV", true);
    set(24, "F6", 117, 21, "To file", true);
    set(25, "F12", 123, 19, "Sel. print.", true);
    set(26, "F11", 122, 22, "HTML", true);
    set(27, "F10", 121, 23, "XML", true);
    set(28, "F2", 113, 17, "Unprinted", true);
    set(29, "F10", 121, 25, "Delete turn", true);
    set(30, "F5", 116, 13, "Assign", true);
    set(31, "Esc", 27, 12, "Cancel", false);
    set(32, "Enter", 13, 26, "OK", true);
    set(33, "Esc", 27, 29, "Cancel", true);
    set(34, "Ins", 45, 0, "Add marked", true);
    set(35, "F11", 122, 0, "Delete marked", true);
    set(36, "F9", 120, 0, "Delete selected", true);
    set(37, "Ins", 45, 0, "Change day", true);
    set(38, "Ins", 45, 0, "Confirm", true);
    set(39, "F2", 113, 0, "Confirm", true);
    set(40, "F7", 118, 0, "Confirm", true);
    set(41, "F9", 120, 0, "Confirm", true);
    set(42, "F11", 122, 0, "Confirm", true);
    set(43, "F11", 122, 0, "Delete", false);
    set(44, "F10", 121, 0, "Delete", false);
    set(45, "Ins", 45, 0, "Add new", true);
    set(46, "Enter", 13, 26, "Yes", true);
    set(47, "Esc", 27, 12, "No", true);
    set(49, "F11", 122, 27, "Browse", true);
    set(50, "F4", 115, 0, "Repl.", false);
    set(52, "F7", 118, 32, "Import", true);
    set(56, "F7", 118, 32, "Import", true);
    set(57, "F10", 121, 0, "Cancel", true);
    loaded().buttonsFilled = true;
}

// The table argument refers to an array inside texts(), which InitTextTables fills in place, so
// the reference already shows the new names when it is read below.
QString dayEntry(const std::array<QString, 8>& table, int day) {
    if (!texts().daysFilled) InitTextTables();
    if (day < 1 || day > 7) return {};
    return table[day];
}

QString listEntry(const QStringList& list, int i) {
    if (i < 0 || i >= list.size()) return {};
    return list[i];
}

}  // namespace

// A font type is the position in this list, so an entry inserted or dropped in the middle shifts
// every later type. Position 7, for example, must stay Times New Roman 9 for kFontGridRows.
void FillFontTable(FontTableType& t) {
    const QString courier = "Courier New", sans = "MS Sans Serif";
    t = {{{courier, 11, false},  {sans, 8, true},
          {sans, 10, false},     {sans, 10, true},
          {"System", 10, false}, {sans, 8, false},
          {sans, 8, false},      {"Times New Roman", 9, false},
          {sans, 9, false},      {sans, 8, true},
          {courier, 10, false},  {courier, 8, false},
          {sans, 8, true},       {"Arial", 9, false},
          {sans, 8, false},      {courier, 8, false},
          {sans, 8, true},       {sans, 8, true},
          {courier, 10, true},   {sans, 8, false}}};
}

// The position is the colour type, as with the fonts. Values hold blue, green, red from high to
// low: 0x9F734A is red 74, green 115, blue 159, and 0xFF is pure red.
void FillColourTable(ColourTableType& t) {
    const std::uint32_t face = sys(kSysColourButtonFace);
    t = {0xF0FAFA,
         0xE0E0E0,
         0x9F734A,
         0xFFFFFF,
         face,
         face,
         0xC2BDB0,
         face,
         sys(kSysColourWindowText),
         0xE0FFFF,
         0xE0E0E0,
         sys(kSysColourButtonShadow),
         0xF0F0F0,
         0x404040,
         0xA09A9A,
         0xFFFFFF,
         sys(kSysColourButtonText),
         face,
         0xFF,
         0x9F734A,
         0xC2BDB0,
         0xAAA8F4,
         0xE0E0E0,
         0xF0FAFA,
         0xC0C0FF};
}

// The reference points into the static object and stays valid for the whole run.
const FontTableType& FontTable() {
    Loaded& l = loaded();
    if (!l.fontsFilled) {
        FillFontTable(l.fonts);
        l.fontsFilled = true;
    }
    return l.fonts;
}

const ColourTableType& ColourTable() {
    Loaded& l = loaded();
    if (!l.coloursFilled) {
        FillColourTable(l.colours);
        l.coloursFilled = true;
    }
    return l.colours;
}

// Returns a copy of the slot. The range check guards the array access; an id such as 48 passes it
// and still gives nothing, because its slot was never set.
std::optional<CommandButton> CommandButtonTable(int id) {
    if (!loaded().buttonsFilled) FillCommandButtonTable();
    if (id < 0 || id >= kCommandButtonIds) return std::nullopt;
    return loaded().buttons[id];
}

// QLocale numbers the days from Monday as 1 to Sunday as 7, the same as these tables. With an
// English locale day 1 gives "Monday", "MON", "M" and "Mo". A further call overwrites the names
// from the locale that is then the default.
void InitTextTables() {
    TextTables& t = texts();
    const QLocale locale;
    for (int day = 1; day <= 7; ++day) {
        const QString name = locale.dayName(day, QLocale::LongFormat);
        t.dayNames[day] = name;
        t.dayAbbreviations[day] = name.left(3).toUpper();
        t.dayInitials[day] = name.left(1).toUpper();
        t.dayShortNames[day] = name.left(2);
    }
    t.daysFilled = true;
}

// Position is the number: turn 0 is "0", turn 3 is "III", shift 0 is "A". Both lists end at index
// 8.
void FillTurnShiftNames() {
    texts().turnNames = {"0", "I", "II", "III", "IV", "V", "VI", "VII", "VIII"};
    texts().shiftNames = {"A", "B", "C", "D", "E", "F", "G", "H", "I"};
}

// Leaves the day names to InitTextTables. Fonts and colours go through their accessors, so a table
// that a control has already caused to be built is kept. The flag comes last, when everything
// above is in place.
void InitTables() {
    FillCommandButtonTable();
    (void)FontTable();
    (void)ColourTable();
    FillTurnShiftNames();
    loaded().tablesLoaded = true;
}

bool TablesLoaded() {
    return loaded().tablesLoaded;
}

QString DayNames(int day) {
    return dayEntry(texts().dayNames, day);
}
QString DayAbbreviations(int day) {
    return dayEntry(texts().dayAbbreviations, day);
}
QString DayInitials(int day) {
    return dayEntry(texts().dayInitials, day);
}
QString DayShortNames(int day) {
    return dayEntry(texts().dayShortNames, day);
}

// Index 0 is "Non automatic" and 3 is "High"; 4 or -1 gives the empty text.
QString PriorityNames(int difficulty) {
    return listEntry({"Non automatic", "Low", "Medium", "High"}, difficulty);
}
QString TeacherLabelModeNames(int mode) {
    return listEntry({"Subjects", "Units", "Rooms"}, mode);
}
QString UnitLabelModeNames(int mode) {
    return listEntry({"Subjects", "Teachers", "Rooms"}, mode);
}

// An empty list means not yet filled. The fill sets turns and shifts together, so whichever
// accessor comes first serves both.
QString TurnNames(int turn) {
    if (texts().turnNames.isEmpty()) FillTurnShiftNames();
    return listEntry(texts().turnNames, turn);
}

QString ShiftNames(int shift) {
    if (texts().shiftNames.isEmpty()) FillTurnShiftNames();
    return listEntry(texts().shiftNames, shift);
}

}  // namespace dd::core
