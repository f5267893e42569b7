#pragma once
// A label that shows its text whole where it can, and otherwise fits it by the one text rule
// of platform/gui/FontText.h: drawn smaller, down to the least readable size, then cut at its
// end with "…", so that a centred text never loses its start to the label's edges. It fits
// again whenever it is resized. One control for the two shapes such a text takes:
//
// - A one-line caption (the bands of the movers and of the list box, the title and the school
//   name on the main window's background): setCaption. Caption() keeps the whole text; text()
//   and font() are what is drawn; while the caption is cut, the tooltip is the whole text.
// - A few lines of information (the text under the calendars: the timetable of the day, its
//   turn, a holiday's reason): setText, as on a word-wrapping label, which the label is until
//   it is given a caption. Lines break at blanks and at line ends; a word wider than the label,
//   such as a timetable's long name, stands on a line of its own and is fitted, while the other
//   lines keep the label's size. text() stays the whole text, which is also the tooltip while a
//   word is cut.
//
// drawnLines() tells what is drawn, line by line, in either shape.

#include <QFont>
#include <QLabel>
#include <vector>

#include "platform/gui/FontText.h"

namespace dd::controls {

class FittingLabel : public QLabel {
    Q_OBJECT
  public:
    explicit FittingLabel(QWidget* parent = nullptr);

    // The whole text: the caption, or the lines of information.
    QString Caption() const;
    // Makes the label a one-line caption showing text.
    void setCaption(const QString& caption);
    // The caption's font at its own size; what is drawn may be smaller.
    void setCaptionFont(const QFont& font);
    // Pixels kept free at each side of the text.
    void setSideMargin(int pixels);
    bool isCut() const;

    // The lines as drawn, in the font they are drawn in, each no wider than textRoom().
    std::vector<gui::FittedFontText> drawnLines() const;
    // The width in pixels a line may take.
    int textRoom() const;

  protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    // Lines of information, as opposed to a one-line caption.
    bool lines() const { return wordWrap(); }
    void fitCaption();

    QString caption_;
    QFont captionFont_;
    int sideMargin_ = 0;
    bool cut_ = false;
};

}  // namespace dd::controls
