#include "printing/ChosenTable.h"

#include <QJsonArray>
#include <QJsonDocument>

#include "platform/db/Connection.h"

namespace dd::printing {
namespace {

// Tables in use: the next object takes the next name.
int& liveTables() {
    static int live = 0;
    return live;
}

QString tableName(int depth) {
    return "temp.IZBRANI" + (depth == 0 ? QString() : QString::number(depth));
}

QString jsonOf(const QJsonArray& ids) {
    return QString::fromUtf8(QJsonDocument(ids).toJson(QJsonDocument::Compact));
}

}  // namespace

ChosenTable::ChosenTable(db::Connection& conn, const QVector<int>& ids)
    : conn_(conn), name_(tableName(liveTables())) {
    QJsonArray list;
    for (qsizetype i = 1; i < ids.size(); ++i) list.append(ids[i]);
    fill(jsonOf(list));
}

ChosenTable::ChosenTable(db::Connection& conn, const QStringList& ids)
    : conn_(conn), name_(tableName(liveTables())) {
    QJsonArray list;
    for (qsizetype i = 1; i < ids.size(); ++i) list.append(ids[i].trimmed().toLongLong());
    fill(jsonOf(list));
}

// The ids go in as one bound JSON array: one statement whatever their number.
void ChosenTable::fill(const QString& jsonIds) {
    conn_.execute("CREATE TEMP TABLE IF NOT EXISTS " + name_.mid(5) +
                      " (ID INTEGER PRIMARY KEY)",
                  QVariantList{});
    conn_.execute("DELETE FROM " + name_, QVariantList{});
    size_ = conn_.execute(
        "INSERT OR IGNORE INTO " + name_ + " (ID) SELECT value FROM json_each(?)",
        QVariantList{jsonIds});
    ++liveTables();
}

ChosenTable::~ChosenTable() {
    --liveTables();
    try {
        if (conn_.isOpen()) conn_.execute("DELETE FROM " + name_, QVariantList{});
    } catch (...) {
        // The next object of this name empties the table before it fills it.
    }
}

QString ChosenTable::join(const QString& alias, const QString& column) const {
    return " INNER JOIN " + name_ + " AS " + alias + " ON " + alias + ".ID = " + column + " ";
}

QString ChosenTable::contains(const QString& column) const {
    return column + " IN (SELECT ID FROM " + name_ + ")";
}

}  // namespace dd::printing
