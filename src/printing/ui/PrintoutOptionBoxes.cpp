/*
 * Answers questions about the option boxes from one constant table, in which a single row holds a
 * box's caption, stored element and position. The lookups scan that table by page number, while
 * the period elements and the truncation box are separate rules keyed by the same page numbers.
 * Those rules have to agree with the rows, so a change to a page's boxes may need a change in
 * both.
 */
#include "printing/ui/PrintoutOptionBoxes.h"

#include <QStringList>

#include "printing/TimetablePrintouts.h"

namespace dd::printing {
namespace {

// Box numbers and elements are independent: on kPageUnits box 2 keeps element 2, but box 1 keeps
// element 0. Within a page neither number may repeat, and the order of the rows is the order of
// the captions in includeBoxesText.
constexpr BoxPlace kBoxes[] = {
    {kPageUnits, 2, "New page for each timetable", 2, 0},
    {kPageUnits, 1, "Truncate empty periods", 0, 480},
    {kPageUnits, 3, "Include subject groups", 1, 1920},
    {kPageUnits, 4, "Include teachers", 3, 2400},
    {kPageUnits, 5, "Small font", 6, 2880},
    {kPageTeachers, 2, "New page for each timetable", 1, 0},
    {kPageTeachers, 1, "Truncate empty periods", 0, 480},
    {kPageTeachers, 4, "Include rooms", 2, 1920},
    {kPageStudents, 2, "New page for each timetable", 2, 0},
    {kPageStudents, 1, "Truncate empty periods", 0, 480},
    {kPageStudents, 3, "Include subject groups", 1, 1920},
    {kPageStudents, 4, "Include teachers", 3, 2400},
    {kPageStudents, 5, "Print unit and students name", 6, 2880},
    {kPageFreeStudents, 3, "Print gaps", 1, 0},
    {kPageFreeStudents, 1, "Print free periods", 0, 480},
    {kPageRooms, 2, "New page for each timetable", 1, 0},
    {kPageRooms, 1, "Truncate empty periods", 0, 480},
    {kPageRooms, 4, "Include teachers", 2, 2400},
    {kPageTabularUnits, 1, "New page for each day (A4 format)", 0, 0},
    {kPageTabularUnits, 2, "Small font", 2, 480},
    {kPageTabularUnits, 5, "Truncate empty periods", 1, 960},
    {kPageTabularUnits, 4, "Include subjects", 3, 2160},
    {kPageTabularUnits, 8, "Include subject groups", 6, 2640},
    {kPageTabularUnits, 7, "Include rooms", 4, 3120},
    {kPageTabularUnits, 6, "Include teachers", 5, 3600},
    {kPageTabularTeachers, 1, "New page for each day (A4 format)", 0, 0},
    {kPageTabularTeachers, 2, "Small font", 2, 480},
    {kPageTabularTeachers, 5, "Truncate empty periods", 1, 960},
    {kPageTabularTeachers, 4, "Include subjects", 3, 2160},
    {kPageTabularTeachers, 7, "Include units", 4, 2640},
    {kPageTabularTeachers, 6, "Include rooms", 5, 3120},
    {kPageTabularTeachers, 8, "Teachers with whole names", 6, 3600},
    {kPageTabularRooms, 1, "New page for each day (A4 format)", 0, 0},
    {kPageTabularRooms, 2, "Small font", 2, 480},
    {kPageTabularRooms, 5, "Truncate empty periods", 1, 960},
    {kPageTabularRooms, 4, "Include subjects", 3, 2160},
    {kPageTabularRooms, 7, "Include units", 4, 2640},
    {kPageTabularRooms, 6, "Include teachers", 5, 3120},
};

}  // namespace

std::span<const BoxPlace> optionBoxes() {
    return kBoxes;
}

const BoxPlace* boxPlace(int page, int box) {
    for (const BoxPlace& place : kBoxes)
        if (place.page == page && place.box == box) return &place;
    return nullptr;
}

// The pair is two elements that the page's rows in kBoxes leave free: the boxes of kPageUnits keep
// 0 to 3 and 6, so its period fields take 4 and 5.
std::pair<int, int> periodElements(int page) {
    switch (page) {
        case kPageUnits:
        case kPageStudents:
            return {4, 5};
        case kPageTeachers:
        case kPageRooms:
            return {3, 4};
        case kPageTabularUnits:
        case kPageTabularTeachers:
            return {7, 8};
        case kPageTabularRooms:
            return {6, 7};
        default:
            return {-1, -1};
    }
}

// Follows the rows captioned "Truncate empty periods"; whether the page has such a box is not
// checked.
int truncationBox(int page) {
    return IsTabularPage(page) ? 5 : 1;
}

QString includeBoxesText(int page) {
    QStringList captions;
    for (const BoxPlace& place : kBoxes) {
        const QLatin1String caption(place.caption);
        // The caption's wording decides, so a box renamed without the leading "Include " drops out
        // of the sentence.
        if (place.page == page && caption.startsWith(QLatin1String("Include ")))
            captions << caption;
    }
    // takeLast needs a list that is not empty; kPageFreeStudents, for one, ends here.
    if (captions.isEmpty()) return {};
    const QString last = captions.takeLast();
    // For kPageTabularRooms this gives "Tick at least one of Include subjects, Include units or
    // Include teachers."
    return QStringLiteral("Tick at least one of ") +
           (captions.isEmpty() ? last : captions.join(QStringLiteral(", ")) + " or " + last) + '.';
}

}  // namespace dd::printing
