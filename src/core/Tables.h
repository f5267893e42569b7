#pragma once
// The fixed look-up tables of the whole program: 20 font types, 25 colour types, the
// catalogue of command buttons and the label lists of the time structure.
//
// Controls carry only numbers (a font type, a colour type, a button id) and look the values
// up here, so the look of the program changes in one place. The tables are built once at
// start-up (InitTextTables, then InitTables) and never change afterwards; the accessors build
// them on first use as well, so a control created before start-up finished gets the same
// values.
//
// Colour values keep the desktop convention of the original layout: &HBBGGRR with the red
// byte lowest, and a value with the highest bit set (0x80000000 + n) names system colour n,
// which is resolved at the moment of use (see the window library).

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

#include "core/CommandIds.h"

namespace dd::core {

inline constexpr int kFontTypes = 20;
inline constexpr int kColourTypes = 25;
inline constexpr int kCommandButtonIds = 58;  // ids 0 to 57; not every id holds a button

struct FontEntry {
    QString name;
    int size = 0;  // points
    bool bold = false;
};

using FontTableType = std::array<FontEntry, kFontTypes>;
using ColourTableType = std::array<std::uint32_t, kColourTypes>;

// A colour value with this bit set is a system colour; the low bits are its index.
inline constexpr std::uint32_t kSystemColourFlag = 0x80000000u;
// System colour indexes used by the tables.
inline constexpr int kSysColourWindow = 5;
inline constexpr int kSysColourWindowText = 8;
inline constexpr int kSysColourButtonFace = 15;
inline constexpr int kSysColourButtonShadow = 16;
inline constexpr int kSysColourButtonText = 18;

struct CommandButton {
    int keyCode = 0;  // virtual-key code of the keyboard key
    QString keyCaption;
    int type = 0;  // what ButtonClick reports to the page
    QString caption;
    bool passThrough = false;
};

// Button types reported to the pages.
enum ButtonType : int {
    kBtnByKeyCode = 0,
    kBtnFind = 1,
    kBtnFindPassThrough = 2,
    kBtnNew = 3,
    kBtnEdit = 4,
    kBtnCopy = 5,
    kBtnCopyTurn = 6,
    kBtnDelete = 7,
    kBtnSave = 8,
    kBtnUndo = 11,
    kBtnCancel = 12,
    kBtnConstruct = 13,
    kBtnContinue = 14,
    kBtnAddNewIns = 15,
    kBtnDeletePassThrough = 16,
    kBtnNotPrinted = 17,
    kBtnPrint = 18,
    kBtnSelectivePrint = 19,
    kBtnCsv = 20,
    kBtnToFile = 21,
    kBtnHtml = 22,
    kBtnXml = 23,
    kBtnDeleteTurn = 25,
    kBtnOk = 26,
    kBtnBrowse = 27,
    kBtnEscCancel = 29,
    kBtnImport = 32,
    kBtnDeleteYear = 33,
    kBtnDeleteAllPassThrough = 34,
    kBtnFinish = 36,
};

// Catalogue ids the core's own windows use (the names of core/CommandIds.h as numbers).
inline constexpr int kButtonCancelEsc = ToInt(CommandId::Cancel);
inline constexpr int kButtonOk = ToInt(CommandId::Ok);
inline constexpr int kButtonYes = ToInt(CommandId::Yes);
inline constexpr int kButtonNo = ToInt(CommandId::No);

// Colour types of the colour table that the windows and controls name.
enum ColourType : int {
    kColourMoverPlate = 1,    // the plate behind the mover box's lists and buttons
    kColourFocusBack = 2,     // caption band of the mover list that has the focus
    kColourFocusText = 3,     // its text
    kColourKeyFace = 4,       // an enabled command-bar key
    kColourKeyDisabled = 5,   // a disabled command-bar key
    kColourControlBack = 6,   // background of captions, options and display-only fields
    kColourBarBack = 7,       // command bar, status line, header line, frames
    kColourControlText = 8,   // text of buttons and frames
    kColourLogoDark = 10,     // the lower copy of the command bar's product title
    kColourLogoLight = 11,    // its upper copy
    kColourLightEdge = 12,    // upper and left edge of a raised line
    kColourDarkEdge = 13,     // lower and right edge of a raised line
    kColourCaptionBack = 14,  // caption band of a mover list without the focus
    kColourCaptionText = 15,  // its text
    kColourKeyText = 16,      // the text of a command key
    kColourMainBack = 17,     // main window, its background and the tab strip
    kColourLocked = 22,       // an input field while locked
    kColourEditable = 23,     // an input field while editable
};

// Font types of the font table that the windows and controls name.
enum FontType : int {
    kFontFixed = 0,          // Courier New 11
    kFontLabel = 2,          // captions of fields and options
    kFontKey = 5,            // command-bar keys and buttons
    kFontGridRows = 7,       // the rows of a data grid
    kFontGridHeader = 8,     // the column captions of a data grid
    kFontListFixed = 10,     // mover lists
    kFontMoverCaption = 12,  // mover captions
    kFontFrame = 14,         // editor frame captions
};

// Fill the table passed to them (also used for a temporary copy before TablesLoaded).
void FillFontTable(FontTableType& table);
void FillColourTable(ColourTableType& table);

// The tables; built on first use when start-up has not built them yet.
const FontTableType& FontTable();
const ColourTableType& ColourTable();
// The catalogue entry of id, or nothing for an id that holds no button.
std::optional<CommandButton> CommandButtonTable(int id);

// Text tables: index as the tables name them (days 1 Monday to 7 Sunday; others from 0).
// Out of range indexes give the empty text.
QString DayNames(int day);
QString DayAbbreviations(int day);
QString DayInitials(int day);
QString DayShortNames(int day);
QString PriorityNames(int difficulty);
QString TeacherLabelModeNames(int mode);
QString UnitLabelModeNames(int mode);
QString TurnNames(int turn);
QString ShiftNames(int shift);

// Fills the day, difficulty and label-mode tables from the default locale (the system's
// regional settings).
void InitTextTables();
// Builds the command-button, font and colour tables and the turn and shift names, then sets
// TablesLoaded. The tab groups are reset by the page map, which calls this afterwards.
void InitTables();
void FillTurnShiftNames();
bool TablesLoaded();

}  // namespace dd::core
