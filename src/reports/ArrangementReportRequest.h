#pragma once
// What the report window hands over to the reports of the current arrangement at the moment
// of output. Both the dispatcher of those reports and the elective forms it hands pages to
// read it, so it sits below them.

#include <QString>
#include <QStringList>
#include <functional>

#include "core/Tables.h"
#include "printing/ReportTables.h"

namespace dd::reports {

struct ArrangementReportRequest {
    int pageId = -1;
    int buttonType = core::kBtnPrint;
    int arrangementId = -1;
    QString arrangementName;
    QString projectFileName;
    QStringList chosenIds;                         // the object list's ids, position 0 empty
    bool individualStudents = false;               // "Print individual students" (page 87)
    QString directions;                            // the directions box (pages 90 to 92)
    printing::ReportArray* reportTable = nullptr;  // the window's value table (page 88)
    // The status line's progress, value of total (nothing when not given).
    std::function<void(int value, int total)> progress;
};

}  // namespace dd::reports
