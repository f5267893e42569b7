#pragma once
// The rows of a recordset as a table model, for the data grid.
//
// The model never moves the recordset: it reads the visible rows by position (valueAt),
// so painting and scrolling leave the current record alone. While the recordset adds a new
// row, that row shows as one more line at the end, with the values typed so far. The grid
// calls refresh() whenever the recordset tells it that rows were read again or written;
// the model then resets itself only when the number of rows changed, so that the view's
// scroll position survives an ordinary move.

#include <QAbstractTableModel>
#include <QStringList>
#include <QVector>

namespace dd::db {
class Recordset;
}

namespace dd::controls {

class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    explicit RecordsetModel(QObject* parent = nullptr);

    void setRecordset(dd::db::Recordset* rs);
    dd::db::Recordset* recordset() const { return rs_; }

    // Column i shows field fields[i]; captions and alignments of existing columns are kept.
    void setColumnCount(int count);
    void setField(int column, const QString& field);
    QString field(int column) const;
    void setCaption(int column, const QString& caption);
    QString caption(int column) const;
    void setAlignment(int column, Qt::Alignment alignment);
    Qt::Alignment alignment(int column) const;

    // Rows of the recordset (and the pending new row); 0 without an open recordset.
    int rows() const;
    // The row of the current record (0-based), -1 when there is none.
    int currentRow() const;
    void refresh();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    struct Column {
        QString field;
        QString caption;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    };
    QVariant cellValue(int row, int column) const;

    dd::db::Recordset* rs_ = nullptr;
    QVector<Column> columns_;
    int shownRows_ = 0;
};

}  // namespace dd::controls
