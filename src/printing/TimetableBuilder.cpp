#include "printing/TimetableBuilder.h"

#include <algorithm>
#include <memory>

#include "core/MBaza.h"
#include "core/MGlavni.h"
#include "printing/ColumnRoom.h"
#include "printing/LineTexts.h"
#include "printing/ReportDocument.h"
#include "printing/ReportStyles.h"
#include "printing/ReportTables.h"
#include "printing/TimetableCells.h"

namespace dd::printing {

// --- The builder -------------------------------------------------------------------------------

void GetPeriodRange(bool truncate, const QString& fromText, const QString& toText, int& from,
                    int& to) {
    if (!truncate) {
        from = 0;
        to = timetable::kLastPeriod;
        return;
    }
    auto number = [](const QString& text, int fallback) {
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        if (!ok) return fallback;
        return std::clamp(RoundHalfEven(std::clamp(value, -1.0, 16.0)), 0, timetable::kLastPeriod);
    };
    from = number(fromText, timetable::kLastPeriod);
    to = number(toText, 0);
}

void BuildTimetables(const TimetableOptions& o, const std::vector<LessonRow>& rows,
                     const ChosenIds& ids) {
    const core::CurrentContext& context = core::current();
    const QString turnText =
        context.turnId != 0 ? QStringLiteral("Turn") + ": " + context.turnLabel : QString();
    DayRanges ranges{};
    TabularLayout layout;
    if (o.tabular) {
        ranges = ComputeDayRanges(rows, o.from, o.to);
        UseTimetableFont(o.smallFont);  // the widths follow the font
        layout = LayOutTabular(rows, ranges, o);
        AddTabularHeadRows(ranges, o, layout);
    }
    auto grid = std::make_unique<CellGrid>();
    qint64 lastId = -1;
    int counter = 0;
    bool firstObject = true;
    int first = o.from, last = o.to;
    QString objectName;
    QString mentor;
    // An individual timetable is built once its lessons are known, so that its columns
    // (head included) take the room its texts need.
    auto emitObject = [&] {
        if (o.tabular) {
            FillTabularRow(*grid, ranges, o, layout);
            return;
        }
        const IndividualLayout individual = LayOutIndividual(*grid, first, last, o, turnText);
        AddTimetableHeader(o.kindTitle, objectName, turnText, o.newPage,
                           o.mentor ? QStringLiteral("Mentor") + ": " + mentor : QString(),
                           individual.widths, individual.table != nullptr);
        BuildIndividualGrid(*grid, first, last, o, individual);
    };
    // Every row is of a chosen object: the record sources start from the chosen ids.
    for (const LessonRow& row : rows) {
        if (row.objectId != lastId) {
            lastId = row.objectId;
            ++counter;
            if (o.progress) o.progress(counter, static_cast<int>(ids.size()) - 1);
            if (!firstObject) emitObject();
            firstObject = false;
            if (o.tabular) DodajGlavoVrstice(row.object, layout.object);
            objectName = row.object;
            mentor = row.mentor;
            *grid = CellGrid{};
            first = o.from;
            last = o.to;
        }
        first = std::min(first, row.period);
        last = std::max(last, row.period);
        CollectLesson(*grid, row);
    }
    // Only an object that began is emitted: without one, a tabular printout keeps its title
    // and head rows alone instead of a row without a name.
    if (!firstObject) emitObject();
    core::ClearStatusText();
}

}  // namespace dd::printing
