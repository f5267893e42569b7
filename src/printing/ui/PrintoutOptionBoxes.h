#pragma once
// The option boxes of the timetable printout pages (FIzpisUrnikovNastavitve): for each page
// the boxes it shows, their captions, the element of the page's stored options each keeps and
// their place; the elements of the period fields; and what the tabular pages say where no
// "Include ..." box is ticked, made from the same captions.

#include <QString>
#include <span>
#include <utility>

namespace dd::printing {

// One option box of a page: the box, its caption, its element and its top below the list's
// top.
struct BoxPlace {
    int page;
    int box;
    const char* caption;
    int element;
    int top;
};

// The boxes of every page, each page's in the order of their tops.
std::span<const BoxPlace> optionBoxes();
// The place of box n of the page; null where the page has no such box.
const BoxPlace* boxPlace(int page, int box);
// The elements of "At least from" and "At least to" (-1: the page has no period fields).
std::pair<int, int> periodElements(int page);
// The truncation box of the page.
int truncationBox(int page);
// A tabular page with none of its "Include ..." boxes ticked: "Tick at least one of A, B or
// C.", its boxes by their captions, top to bottom.
QString includeBoxesText(int page);

}  // namespace dd::printing
