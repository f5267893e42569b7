#pragma once
// A chosen set of objects (the "for printing" list of a printout page, the object list of a
// report page) as a table the queries join from, so that a query over the set is driven from
// the chosen ids through the indexes of the tables it joins, and its plan does not change
// with how many objects are chosen. An IN list of one parameter per object would let the
// planner step through the whole list for every row of the table it reads, and grow with
// objects times rows.
//
// The table lives in the connection's temporary database, never in the project file: it is
// created on first use (an open project, read-only or not, takes it), filled by one
// statement from the ids, and emptied again when the object goes; it is kept so that the
// prepared statements that read it stay valid. Objects alive at the same time (a record
// source built inside another) each get a table of their own. An id chosen twice is one row,
// as it was one match of an IN list; element 0 of the list is the page's placeholder and
// never a chosen object.
//
// Every object lives on the user-interface thread, for the length of one build or one mark.

#include <QString>
#include <QStringList>
#include <QVector>

namespace dd::db {
class Connection;
}

namespace dd::printing {

class ChosenTable {
  public:
    // The ids of elements 1 and up.
    ChosenTable(db::Connection& conn, const QVector<int>& ids);
    // The same as texts of whole numbers (as a report page's object list gives them).
    ChosenTable(db::Connection& conn, const QStringList& ids);
    ~ChosenTable();
    ChosenTable(const ChosenTable&) = delete;
    ChosenTable& operator=(const ChosenTable&) = delete;

    // The table's qualified name ("temp.IZBRANI"); its one column is ID.
    const QString& name() const { return name_; }
    // " INNER JOIN <table> AS alias ON alias.ID = column ": a join from the chosen ids when it
    // opens the FROM clause with CROSS JOIN, a filter otherwise.
    QString join(const QString& alias, const QString& column) const;
    // "column IN (SELECT ID FROM <table>)", for statements that take no join (an UPDATE).
    QString contains(const QString& column) const;
    int size() const { return size_; }

  private:
    void fill(const QString& jsonIds);

    db::Connection& conn_;
    QString name_;
    int size_ = 0;
};

}  // namespace dd::printing
