#pragma once
// A label of a few lines of information (the text under the calendars: the timetable of the
// day, its turn, a holiday's reason). Like a word-wrapping label it breaks its lines at
// blanks; a word wider than the label, such as a timetable's long name, stands on a line of
// its own fitted by the one text rule of platform/gui/FontText.h instead of being clipped at
// both edges of a centred line: drawn smaller, down to the least readable size, and then cut
// at its end with "…". The other lines keep the label's size.
//
// text() stays the whole text (it is also the tooltip while a word is cut); drawnLines()
// tells what is drawn, line by line.

#include <QLabel>
#include <vector>

#include "platform/gui/FontText.h"

namespace dd::controls {

class FittingTextLabel : public QLabel {
    Q_OBJECT
  public:
    explicit FittingTextLabel(QWidget* parent = nullptr);

    // The lines as drawn, in the font they are drawn in, each no wider than textRoom().
    std::vector<gui::FittedFontText> drawnLines() const;
    // The width in pixels a line may take.
    int textRoom() const;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace dd::controls
