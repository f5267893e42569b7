#pragma once
// A criterion bound to the field positions of one recordset, for testing many rows.
// Not for use outside this folder.

#include <QString>
#include <QVariant>
#include <functional>
#include <vector>

#include "platform/db/Comparison.h"
#include "platform/db/Criteria.h"

namespace dd::db::detail {

class Matcher {
  public:
    // fieldIndex gives the position of a field name, or -1; an unknown field throws
    // DbError(Usage).
    Matcher(const Criteria& c, const std::function<int(const QString&)>& fieldIndex);
    bool matches(const std::vector<QVariant>& row) const;
    bool isEmpty() const { return nodes_.empty(); }

  private:
    struct N {
        Criteria::Node::Kind kind;
        int field = -1;
        CompareOp op = CompareOp::Eq;
        bool literalPrefix = false;
        Operand operand;
        int left = -1, right = -1;
    };
    int add(const Criteria::Node* n, const std::function<int(const QString&)>& fieldIndex);
    bool eval(int i, const std::vector<QVariant>& row) const;
    std::vector<N> nodes_;
};

}  // namespace dd::db::detail
