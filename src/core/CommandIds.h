#pragma once
// The ids of the command-button catalogue (core/Tables.h), by what each key does. A page
// lists its keys with these names when it attaches the command bar or asks a question
// with keys of its own; the catalogue gives each id its key, caption and type.
//
// Several ids show the same key and caption: they differ in the type they report or in
// being passed through to the page.

namespace dd::core {

enum class CommandId : int {
    Find = 0,                   // F3 "Find"
    FindPassThrough = 1,        // F3 "Find", passed through
    New = 2,                    // F6 "New"
    NewAlt = 3,                 // F6 "New"
    Edit = 4,                   // F5 "Edit"
    Copy = 5,                   // F7 "Copy"
    CopyAlt = 6,                // F7 "Copy"
    CopyTurn = 7,               // F8 "Copy turn"
    Delete = 8,                 // F9 "Delete"
    DeleteAll = 9,              // F10 "Delete all"
    DeleteYear = 10,            // F10 "Delete year", passed through
    DeleteAllPassThrough = 11,  // F10 "Delete all", passed through
    Save = 12,                  // F12 "Save"
    CancelF10 = 13,             // F10 "Cancel"
    Undo = 14,                  // F11 "Undo"
    AddNew = 15,                // F6 "Add new"
    DeleteAlt = 16,             // F9 "Delete"
    Construct = 17,             // F5 "Construct"
    Continue = 18,              // F5 "Continue"
    Finish = 19,                // F5 "Finish"
    AddNewIns = 20,             // Ins "Add new"
    DeletePassThrough = 21,     // F9 "Delete", passed through
    ToPrinter = 22,             // F5 "To printer"
    Csv = 23,                   // F6 "CSV"
    ToFile = 24,                // F6 "To file"
    SelectivePrint = 25,        // F12 "Sel. print."
    Html = 26,                  // F11 "HTML"
    Xml = 27,                   // F10 "XML"
    Unprinted = 28,             // F2 "Unprinted"
    DeleteTurn = 29,            // F10 "Delete turn"
    Assign = 30,                // F5 "Assign"
    Cancel = 31,                // Esc "Cancel" (the second key of a confirmation)
    Ok = 32,                    // Enter "OK"
    EscCancel = 33,             // Esc "Cancel", passed through
    AddMarked = 34,             // Ins "Add marked"
    DeleteMarked = 35,          // F11 "Delete marked"
    DeleteSelected = 36,        // F9 "Delete selected"
    ChangeDay = 37,             // Ins "Change day"
    ConfirmIns = 38,            // Ins "Confirm"
    ConfirmF2 = 39,             // F2 "Confirm"
    ConfirmF7 = 40,             // F7 "Confirm"
    ConfirmF9 = 41,             // F9 "Confirm"
    ConfirmF11 = 42,            // F11 "Confirm"
    DeleteF11 = 43,             // F11 "Delete"
    DeleteF10 = 44,             // F10 "Delete"
    AddNewInsPassThrough = 45,  // Ins "Add new", passed through
    Yes = 46,                   // Enter "Yes"
    No = 47,                    // Esc "No"
    Browse = 49,                // F11 "Browse"
    Replacement = 50,           // F4 "Repl."
    Import = 52,                // F7 "Import"
    ImportAlt = 56,             // F7 "Import"
    CancelF10PassThrough = 57,  // F10 "Cancel", passed through
};

// The catalogue id as the number the catalogue is indexed by.
constexpr int ToInt(CommandId id) {
    return static_cast<int>(id);
}

}  // namespace dd::core
