#pragma once
// A static, client-side recordset: the stand-in for ADO's Recordset on a Jet connection.
//
// open() reads every row at once, so RecordCount is exact and the rows stay as read until
// requery(). The cursor moves over the visible rows: all rows, or those that pass the
// filter, in the sort order. Bookmarks name rows, not positions, so they survive
// setFilter/setSort as long as the row is visible.
//
// Writing: setValue() on the current row starts an edit (EditMode::InProgress); addNew()
// starts a new row (EditMode::Add); update() writes the edit to the base table of the
// fields (the table the column came from) by its primary key, or by rowid when the query
// selected it as a column, else by the row's original values; the new row is read back
// with its defaults and keys. The update is optimistic, as ADO's is: a row named by its key
// is written only while the columns the edit changes still hold the values this recordset
// read (in the edit's transaction), so that a change stored meanwhile by another connection
// or program is never overwritten; otherwise it throws DbError(RowMissing), as it does for
// a row that is gone, and the caller requeries to show the stored row. cancelUpdate() drops
// the edit. deleteCurrent() deletes the base row. Failures throw DbError and leave the
// recordset's row as it was; a failed update keeps the pending edit, so the caller can
// correct it or cancelUpdate(). Moving to another row (and filter, sort, find) saves a
// pending edit first, as ADO does. After deleteCurrent() the cursor stands between rows:
// moveNext() reaches the row that followed the deleted one.
//
// clone() shares the rows (an update through one is seen by the other) with a cursor,
// filter and sort of its own, as ADO's Clone does.
//
// In-memory recordsets: appendField() on a closed recordset, then openInMemory(); rows
// are added with addNew()/setValue()/update() and never reach a database.
//
// Positions: absolutePosition() is 1-based; kPosBof / kPosEof at BOF or EOF, kPosUnknown
// when closed or empty.

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <vector>

#include "platform/db/Criteria.h"
#include "platform/db/Field.h"

namespace dd::db {

class Connection;

enum class EditMode { None = 0, InProgress = 1, Add = 2 };
enum class SearchDirection { Forward = 1, Backward = -1 };

inline constexpr int kPosUnknown = -1;
inline constexpr int kPosBof = -2;
inline constexpr int kPosEof = -3;

using Bookmark = qint64;  // identifies a row of this recordset and its clones

// What a listener of a recordset hears: the current row changed (Moved), or a row was
// written or deleted (Written).
enum class RecordsetEvent { Moved, Written };
using RecordsetListener = std::function<void(RecordsetEvent)>;

class Recordset {
  public:
    Recordset();
    ~Recordset();
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Opens sql on the connection. sql may be a SELECT, the bare name of a table or view,
    // a registered named query (NamedQueries.h), or an action statement (INSERT, UPDATE,
    // DELETE, CREATE, ALTER, DROP), which runs and leaves the recordset closed.
    // A recordset that is open is closed first. Throws DbError.
    void open(Connection& conn, const QString& sql, const QVariantList& params = {});
    void open(Connection& conn, const QString& sql, const QVariantMap& params);
    void close();
    bool isOpen() const;
    // Reads the rows again with the same SQL and parameters; keeps filter and sort; the
    // cursor goes to the first visible row.
    void requery();

    // In-memory recordsets.
    void appendField(const QString& name, FieldType type, int definedSize = 0);
    void openInMemory();

    Connection* connection() const;
    QString source() const;

    // Fields.
    int fieldCount() const;
    const FieldInfo& fieldInfo(int index) const;
    int fieldIndex(const QString& name) const;  // case ignored; -1 when absent
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }
    // A field's metadata and the current row's value; the value is Null at BOF/EOF, so that
    // metadata (defined size, type) can be read from an empty recordset. An unknown name
    // throws DbError(Usage). Of a join, "TABLE.COLUMN" names one of two like-named columns.
    Field field(const QString& name) const;
    Field field(int index) const;
    bool hasCurrentRow() const;
    // The current row's value (with a pending edit applied). Throws at BOF/EOF.
    QVariant value(const QString& name) const;
    QVariant value(int index) const;
    QVariant operator[](const QString& name) const { return value(name); }
    // Starts an edit of the current row (or changes the pending new row).
    void setValue(const QString& name, const QVariant& v);
    void setValue(int index, const QVariant& v);

    // Position and movement over the visible rows.
    int recordCount() const;
    bool bof() const;
    bool eof() const;
    int absolutePosition() const;
    void setAbsolutePosition(int position);  // 1-based
    void moveFirst();
    void moveLast();
    void moveNext();
    void movePrevious();
    void move(int rows);
    Bookmark bookmark() const;     // throws at BOF/EOF
    void setBookmark(Bookmark b);  // throws DbError(Usage) when the row is not visible
    bool isBookmarkVisible(Bookmark b) const;

    // Reading a visible row without moving the cursor (a grid painting its rows):
    // position is 1-based as absolutePosition(). Out of range throws DbError(Usage).
    QVariant valueAt(int position, int fieldIndex) const;
    Bookmark bookmarkAt(int position) const;
    int positionOf(Bookmark b) const;  // kPosUnknown when the row is not visible

    // Listeners (a bound grid) hear Moved after every change of the current row (moves,
    // find, bookmarks, filter, sort, requery, open, close, addNew, cancelUpdate, delete)
    // and Written after a row was stored or deleted. They belong to this variable: they
    // stay across open(), close() and move-assignment, and a clone has none. A listener
    // must not throw; it may move the recordset.
    int addListener(RecordsetListener listener);
    void removeListener(int id);

    // ADO's Find: searches from the current row (skipping skipRows) in the direction given;
    // on no match the cursor is at EOF (forward) or BOF (backward) and the result is false.
    bool find(const Criteria& criteria, int skipRows = 0,
              SearchDirection dir = SearchDirection::Forward);
    bool find(const QString& criteria, int skipRows = 0,
              SearchDirection dir = SearchDirection::Forward);

    // Filter and sort. An empty filter shows every row; the sort text is "A desc, B".
    // Both leave the cursor on the first visible row.
    void setFilter(const Criteria& criteria);
    void setFilter(const QString& criteria);
    void clearFilter() { setFilter(Criteria()); }
    QString filterText() const;
    void setSort(const QString& sort);
    QString sort() const;

    Recordset clone() const;

    // Editing.
    void addNew();
    void update();
    void cancelUpdate();
    void deleteCurrent();
    EditMode editMode() const;

    struct Data;  // rows shared between clones

  private:
    struct Cursor;
    void openWith(Connection& conn, const QString& sql, const QVariantList& params,
                  const QVariantMap& named, bool useNamed);
    void rebuildView();
    void sync() const;
    void requireOpen() const;
    void requireRow() const;
    int requireFieldIndex(const QString& name) const;  // throws DbError(Usage) when absent
    void flushEdit();
    void dropEdit();
    void applyFilter(const Criteria& criteria, const QString& text);
    void writeBack();
    std::shared_ptr<Data> data_;
    std::unique_ptr<Cursor> cur_;
    void notify(RecordsetEvent e) const;
    std::vector<std::pair<int, RecordsetListener>> listeners_;
    int nextListener_ = 0;
};

// Runs a SELECT and returns its rows as maps, for code that only reads (no cursor).
QList<QVariantMap> selectRows(Connection& conn, const QString& sql,
                              const QVariantList& params = {});

}  // namespace dd::db
