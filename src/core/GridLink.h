#pragma once
// What the database helpers ask of a data grid bound to a recordset.
//
// The grid control lives above the core; it implements this interface so that MBaza can
// requery a grid's source and bring its row back without knowing the control.

#include <QString>

namespace dd::db {
class Recordset;
}

namespace dd::core {

class GridLink {
  public:
    virtual ~GridLink() = default;
    // Requeries the grid's own source and finds the same record again by up to three key
    // fields; with an empty key1 it goes to the last record.
    virtual void Requery(const QString& key1, const QString& key2, const QString& key3) = 0;
    // Returns to the position that the grid remembered before a deletion; resetData first
    // binds the grid to its recordset again.
    virtual void RestoreRowPos(bool resetData) = 0;
    // Drops a pending new row and requeries the source.
    virtual void AddNewCancel() = 0;
    // Repaints the grid at once.
    virtual void RefreshDG() = 0;
    // Binds the grid to a recordset (nullptr unbinds).
    virtual void setDataSource(dd::db::Recordset* recordset) = 0;
};

}  // namespace dd::core
