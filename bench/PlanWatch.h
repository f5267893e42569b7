#pragma once
// What a benchmark's statements make SQLite do: every statement run on a connection while a
// PlanWatch lives is noted, and Scans() lists those whose query plan reads a whole table (a
// SCAN of a table, where a SEARCH would go through an index), with the plan's lines. The
// benchmarks print them with --plans, to see which table an index would spare reading.

#include <sqlite3.h>

#include <QSet>
#include <QString>
#include <QStringList>
#include <algorithm>

#include "platform/db/Connection.h"

namespace dd::bench {

class PlanWatch {
  public:
    explicit PlanWatch(db::Connection& conn) : db_(conn.handle()) {
        sqlite3_trace_v2(db_, SQLITE_TRACE_STMT, &PlanWatch::Noted, this);
    }
    ~PlanWatch() { sqlite3_trace_v2(db_, 0, nullptr, nullptr); }
    PlanWatch(const PlanWatch&) = delete;
    PlanWatch& operator=(const PlanWatch&) = delete;

    // Each statement noted whose plan scans a table: its text, then its plan's scans.
    QStringList Scans() {
        sqlite3_trace_v2(db_, 0, nullptr, nullptr);
        QStringList texts(statements_.begin(), statements_.end());
        std::sort(texts.begin(), texts.end());
        QStringList out;
        for (const QString& sql : texts) {
            sqlite3_stmt* plan = nullptr;
            const QByteArray text = ("EXPLAIN QUERY PLAN " + sql).toUtf8();
            if (sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &plan, nullptr) !=
                SQLITE_OK) {
                sqlite3_finalize(plan);
                continue;
            }
            QStringList scans;
            while (sqlite3_step(plan) == SQLITE_ROW) {
                const QString detail =
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(plan, 3)));
                if (detail.startsWith("SCAN ") && !detail.startsWith("SCAN CONSTANT"))
                    scans << "    " + detail;
            }
            sqlite3_finalize(plan);
            if (!scans.isEmpty()) out << sql.simplified() << scans;
        }
        return out;
    }

  private:
    static int Noted(unsigned, void* watch, void* statement, void*) {
        if (const char* sql = sqlite3_sql(static_cast<sqlite3_stmt*>(statement)))
            static_cast<PlanWatch*>(watch)->statements_.insert(QString::fromUtf8(sql));
        return 0;
    }

    sqlite3* db_;
    QSet<QString> statements_;
};

}  // namespace dd::bench
