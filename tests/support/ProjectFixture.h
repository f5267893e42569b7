#pragma once
// A fresh project database for one test: made from the schema code in a temporary folder
// and opened as the program's ProjectConnection(), with the current context reset.
// The destructor closes the connection and resets the context again, so tests never see
// each other's data.

#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include "platform/db/Connection.h"
#include "support/TempDir.h"

namespace dd::test {

class ProjectFixture {
  public:
    ProjectFixture();
    ~ProjectFixture();
    ProjectFixture(const ProjectFixture&) = delete;
    ProjectFixture& operator=(const ProjectFixture&) = delete;

    // The open project (ProjectConnection()).
    db::Connection& db();
    QString path() const { return path_; }
    const TempDir& folder() const { return dir_; }

    // Inserts one row, the values bound; returns its rowid (the ID where the table has one).
    qint64 insert(const QString& table, const QVariantMap& values);
    // The number of rows of table, optionally with a WHERE condition and its bound values.
    int count(const QString& table, const QString& where = {}, const QVariantList& params = {});

    // What opening a project adds to an empty file: turns 0 and I, shift A (id 1) with first
    // period 1 in turn I, and the periods 0 to 15.
    void seedTimeStructure();

  private:
    TempDir dir_;
    QString path_;
};

}  // namespace dd::test
