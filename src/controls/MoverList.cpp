/*
 * Keeps list rows sorted while showing only part of each text. AddItem puts the display part in
 * the row and the whole text under Qt::UserRole; sorting, type-ahead and ItemText all work on that
 * whole text. Selection changes made by code go through setListIndex, which also emits
 * ListIndexSet.
 */
#include "controls/MoverList.h"

#include <QApplication>
#include <algorithm>

#include "platform/db/Collation.h"

namespace dd::controls {

namespace {
const QString kIdGap(100, QLatin1Char(' '));
}

MoverList::MoverList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setUniformItemSizes(true);
}

QString MoverList::DisplayPart(const QString& text) {
    // A text with fewer than 100 blanks in a row has no gap and is shown whole.
    const int gap = text.indexOf(kIdGap);
    return gap < 0 ? text : text.left(gap);
}

int MoverList::AddItem(const QString& text) {
    // After the last item that does not sort behind it, so equal texts keep their order;
    // the list is sorted, so a binary search finds the place (lists of students are long).
    int low = 0, high = count();
    while (low < high) {
        const int mid = (low + high) / 2;
        if (db::localeCompare(text, ItemText(mid)) < 0)
            high = mid;
        else
            low = mid + 1;
    }
    auto* item = new QListWidgetItem(DisplayPart(text));
    item->setData(Qt::UserRole, text);
    insertItem(low, item);
    return low;
}

void MoverList::Refill(const QStringList& texts, int row) {
    clear();
    for (const QString& text : texts) AddItem(text);
    // An empty list must leave here, because the clamp below needs an upper bound of at least 0.
    if (count() == 0 || QApplication::focusWidget() != this) return;
    setListIndex(std::clamp(row, 0, count() - 1));
}

QString MoverList::ItemText(int index) const {
    const QListWidgetItem* it = item(index);
    return it ? it->data(Qt::UserRole).toString() : QString();
}

QStringList MoverList::ItemTexts() const {
    QStringList out;
    for (int i = 0; i < count(); ++i) out << ItemText(i);
    return out;
}

int MoverList::ListIndex() const {
    const QList<QListWidgetItem*> sel = selectedItems();
    return sel.isEmpty() ? -1 : row(sel.first());
}

void MoverList::setListIndex(int index) {
    if (index < 0 || index >= count()) {
        clearSelection();
        // Clearing the selection alone would leave the current row in place, and the arrow keys
        // would go on from it.
        setCurrentRow(-1, QItemSelectionModel::NoUpdate);
        Q_EMIT ListIndexSet(-1);
        return;
    }
    setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    Q_EMIT ListIndexSet(index);
}

int MoverList::TypeAhead(QString& typed, const QString& keys) {
    for (QChar c : keys) {
        if (c.unicode() == 8) {
            if (!typed.isEmpty()) typed.chop(1);
        } else if (c.unicode() > 27) {
            typed += c.toUpper();
        }
    }
    int found = -1;
    // With the items "Adam" and "Berta", typed "B" and the key "x", "BX" matches nothing, is cut
    // to "B" and finds row 1. If no first letter matches, typed ends empty and the selection is
    // cleared.
    while (!typed.isEmpty() && found < 0) {
        for (int i = 0; i < count(); ++i) {
            if (ItemText(i).left(typed.size()).toUpper() == typed) {
                found = i;
                break;
            }
        }
        if (found < 0) typed.chop(1);
    }
    setListIndex(found);
    return found;
}

}  // namespace dd::controls
