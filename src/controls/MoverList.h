#pragma once
// The sorted list of the mover controls. An item's text is the display value, and where
// the item carries a record id, 100 blanks and the id: the blanks push the id out of the
// visible width, and TrailingNumber reads it back from the last characters. The list shows
// only the display value and keeps the whole text for the pages (ItemText).
//
// Items stay sorted by their whole text without regard to case, as the desktop's sorted
// list boxes keep them; equal texts keep the order in which they came.
//
// A list refilled while it keeps the focus (its page moved to another record, or saved, with
// the planner's keys still in the list) shows the row its keys act on highlighted, so that
// what Ins or Enter takes is what the planner sees and Down moves on from it. Left alone, the
// list would show a focus frame on a row with nothing selected, and Down would only select
// that row. A list without the focus shows no selection.

#include <QListWidget>

namespace dd::controls {

class MoverList : public QListWidget {
    Q_OBJECT
  public:
    explicit MoverList(QWidget* parent = nullptr);

    // Adds an item in its sorted place; returns its index.
    int AddItem(const QString& text);
    // Empties the list and adds the texts. While the list has the focus, row (the last one
    // when the rows end before it) becomes its current, highlighted row.
    void Refill(const QStringList& texts, int row);
    QString ItemText(int index) const;
    QStringList ItemTexts() const;
    int ListCount() const { return count(); }
    // -1 for no selection.
    int ListIndex() const;
    void setListIndex(int index);
    // The display value of an item text (the part before the 100 blanks).
    static QString DisplayPart(const QString& text);
    // Type-ahead of both mover controls: adds the typed characters to typed (upper case;
    // Backspace takes one off), shortens it until an item starts with it, selects that item
    // (or none) and returns its index, -1 when typed ends empty.
    int TypeAhead(QString& typed, const QString& keys);

  Q_SIGNALS:
    // Every setListIndex, also when the selection stays as it was.
    void ListIndexSet(int index);
};

}  // namespace dd::controls
