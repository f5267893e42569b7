/*
 * Presents an open recordset as a read-only table whose columns are each bound to a field name.
 * Cell values are read from the recordset on demand, but the row count given to views is the
 * stored shownRows_, which changes only inside a model reset. After the recordset changes or
 * moves, refresh must be called to bring the count, the highlighted row and the row marker up to
 * date.
 */
#include "controls/RecordsetModel.h"

#include <QColor>
#include <QPalette>

#include "controls/Appearance.h"
#include "platform/db/DbError.h"
#include "platform/db/Recordset.h"

namespace dd::controls {

RecordsetModel::RecordsetModel(QObject* parent) : QAbstractTableModel(parent) {}

void RecordsetModel::setRecordset(db::Recordset* rs) {
    beginResetModel();
    rs_ = rs;
    // Must be set between the begin and end calls, as views ask for the new row count once the
    // reset ends.
    shownRows_ = rows();
    endResetModel();
}

int RecordsetModel::rows() const {
    if (!rs_ || !rs_->isOpen()) return 0;
    // A record being added is not yet in recordCount, so it gets one extra row at the end.
    const int adding = rs_->editMode() == db::EditMode::Add ? 1 : 0;
    return rs_->recordCount() + adding;
}

int RecordsetModel::currentRow() const {
    if (!rs_ || !rs_->isOpen()) return -1;
    // With 5 records the rows are 0 to 4, so the record being added sits in row 5.
    if (rs_->editMode() == db::EditMode::Add) return rs_->recordCount();
    const int pos = rs_->absolutePosition();
    // absolutePosition counts from 1, model rows from 0; a position below 1 means that no row is
    // current.
    return pos >= 1 ? pos - 1 : -1;
}

void RecordsetModel::refresh() {
    const int now = rows();
    // A changed count needs a full reset, which costs the view its selection and current index.
    // With the same count it is enough to announce changed data.
    if (now != shownRows_) {
        beginResetModel();
        shownRows_ = now;
        endResetModel();
        return;
    }
    if (shownRows_ > 0 && !columns_.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(shownRows_ - 1, int(columns_.size()) - 1));
    // The row marker is header data, which dataChanged does not cover.
    if (shownRows_ > 0) Q_EMIT headerDataChanged(Qt::Vertical, 0, shownRows_ - 1);
}

void RecordsetModel::setColumnCount(int count) {
    count = std::max(count, 0);
    if (count == columns_.size()) return;
    beginResetModel();
    columns_.resize(count);
    endResetModel();
}

void RecordsetModel::setField(int column, const QString& field) {
    if (column < 0) return;
    // Columns may be set up in any order: setting column 3 of an empty model makes four columns.
    // setAlignment, in contrast, ignores a column that does not exist yet.
    if (column >= columns_.size()) setColumnCount(column + 1);
    columns_[column].field = field;
    if (shownRows_ > 0) Q_EMIT dataChanged(index(0, column), index(shownRows_ - 1, column));
}

QString RecordsetModel::field(int column) const {
    return column >= 0 && column < columns_.size() ? columns_[column].field : QString();
}

void RecordsetModel::setCaption(int column, const QString& caption) {
    if (column < 0) return;
    if (column >= columns_.size()) setColumnCount(column + 1);
    columns_[column].caption = caption;
    Q_EMIT headerDataChanged(Qt::Horizontal, column, column);
}

QString RecordsetModel::caption(int column) const {
    return column >= 0 && column < columns_.size() ? columns_[column].caption : QString();
}

void RecordsetModel::setAlignment(int column, Qt::Alignment alignment) {
    if (column < 0 || column >= columns_.size()) return;
    columns_[column].alignment = alignment | Qt::AlignVCenter;
    if (shownRows_ > 0) Q_EMIT dataChanged(index(0, column), index(shownRows_ - 1, column));
}

Qt::Alignment RecordsetModel::alignment(int column) const {
    return column >= 0 && column < columns_.size() ? columns_[column].alignment
                                                   : Qt::AlignLeft | Qt::AlignVCenter;
}

int RecordsetModel::rowCount(const QModelIndex& parent) const {
    // A table has no child rows, so a valid parent gets 0.
    return parent.isValid() ? 0 : shownRows_;
}

int RecordsetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant RecordsetModel::cellValue(int row, int column) const {
    if (!rs_ || !rs_->isOpen()) return {};
    // The column is not checked here; data() has done that before it calls.
    const QString& name = columns_[column].field;
    try {
        // Also reached when the recordset has lost rows since the last refresh; such a row reads
        // as empty.
        if (row >= rs_->recordCount()) {
            // The pending new row: only the current row carries its values.
            return rs_->editMode() == db::EditMode::Add ? rs_->value(name) : QVariant();
        }
        const int fieldIndex = rs_->fieldIndex(name);
        if (fieldIndex < 0) return {};
        // valueAt counts records from 1, so model row 0 is record 1.
        return rs_->valueAt(row + 1, fieldIndex);
    } catch (const db::DbError&) {
        return {};  // a grid shows no errors of its own
    }
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.column() >= columns_.size()) return {};
    switch (role) {
        case Qt::DisplayRole: {
            const QVariant v = cellValue(index.row(), index.column());
            // Null values, including the empty result for an unknown field, show as blank text.
            return v.isNull() ? QString() : v.toString();
        }
        case Qt::TextAlignmentRole:
            return int(columns_[index.column()].alignment);
        case Qt::BackgroundRole:
            // The highlight follows the recordset's position, not a selection in the view; flags()
            // leaves the cells enabled but neither selectable nor editable.
            if (index.row() == currentRow()) return QPalette().color(QPalette::Highlight);
            return {};
        case Qt::ForegroundRole:
            if (index.row() == currentRow()) return QPalette().color(QPalette::HighlightedText);
            return {};
        default:
            return {};
    }
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) return {};
    if (orientation == Qt::Horizontal)
        return section >= 0 && section < columns_.size() ? columns_[section].caption : QString();
    // The record selector marks the current record.
    return section == currentRow() ? QStringLiteral("\u25B8") : QString();
}

Qt::ItemFlags RecordsetModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

}  // namespace dd::controls
