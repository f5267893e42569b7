#pragma once
// How the grid and the text mover open the find pop-up.
//
// The pop-up is a window of the shell, which sits above the control library, so the
// controls cannot name it. The shell installs an opener at start-up (InstallFindPopup in
// shell/FIskanje.h); a control hands it what to search and where to stand. Without an
// opener (a test of a control alone) Find does nothing.

#include <QString>
#include <functional>

class QListWidget;

namespace dd::db {
class Recordset;
}

namespace dd::controls {

struct FindRequest {
    // Placement in screen twips: the pop-up's left edge and the line its bottom stands on.
    int left = 0;
    int bottom = 0;
    int width = 0;       // the pop-up's width in twips
    int fieldWidth = 0;  // the text field's width in twips
    bool upperCase = true;
    QString prompt;
    // Grid mode: the recordset moved by the search, the column searched, labels of groups
    // begin with "$", and what repaints the grid after each hit.
    dd::db::Recordset* recordset = nullptr;
    QString field;
    bool groupFlag = false;
    std::function<void()> refresh;
    // List mode: the list whose selection follows the typed text.
    QListWidget* list = nullptr;
};

using FindOpener = std::function<void(const FindRequest&)>;
void SetFindOpener(FindOpener opener);
// Opens the pop-up modally; false when no opener is installed.
bool OpenFindPopup(const FindRequest& request);

}  // namespace dd::controls
