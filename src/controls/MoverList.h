#pragma once
// The sorted list of the mover controls. An item's text is the display value, and where
// the item carries a record id, 100 blanks and the id: the blanks push the id out of the
// visible width, and TrailingNumber reads it back from the last characters. The list shows
// only the display value and keeps the whole text for the pages (ItemText).
//
// Items stay sorted by their whole text without regard to case, as the desktop's sorted
// list boxes keep them; equal texts keep the order in which they came.

#include <QListWidget>

namespace dd::controls {

class MoverList : public QListWidget {
    Q_OBJECT
  public:
    explicit MoverList(QWidget* parent = nullptr);

    // Adds an item in its sorted place; returns its index.
    int AddItem(const QString& text);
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
