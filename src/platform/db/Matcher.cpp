/*
 * Flattens a criteria tree into a vector of nodes linked by index, with field names already
 * resolved to positions, so testing a row needs no name lookup. An unknown field therefore fails
 * at construction, not at the first row.
 */
#include "platform/db/Matcher.h"

#include "platform/db/DbError.h"

namespace dd::db::detail {

Matcher::Matcher(const Criteria& c, const std::function<int(const QString&)>& fieldIndex) {
    if (c.root()) add(c.root(), fieldIndex);
}

int Matcher::add(const Criteria::Node* n, const std::function<int(const QString&)>& fieldIndex) {
    N m;
    m.kind = n->kind;
    if (n->kind == Criteria::Node::Kind::Compare) {
        m.field = fieldIndex(n->field);
        if (m.field < 0)
            throw DbError(DbError::Kind::Usage,
                          "Item cannot be found in the collection corresponding to the requested "
                          "name or ordinal: " +
                              n->field);
        m.op = n->op;
        m.literalPrefix = n->literalPrefix;
        m.operand = Operand(n->value);
        nodes_.push_back(std::move(m));
        return int(nodes_.size()) - 1;
    }
    // The parent takes its slot before its children, which keeps the root at index 0, where
    // matches starts. "(A AND B) OR C" is stored as Or 0, And 1, A 2, B 3, C 4. Links are set by
    // index afterwards, since adding children may reallocate the vector.
    const int self = int(nodes_.size());
    nodes_.push_back(std::move(m));
    const int l = add(n->left.get(), fieldIndex);
    const int r = add(n->right.get(), fieldIndex);
    nodes_[self].left = l;
    nodes_[self].right = r;
    return self;
}

bool Matcher::matches(const std::vector<QVariant>& row) const {
    return nodes_.empty() || eval(0, row);
}

bool Matcher::eval(int i, const std::vector<QVariant>& row) const {
    const N& n = nodes_[i];
    switch (n.kind) {
        case Criteria::Node::Kind::And:
            return eval(n.left, row) && eval(n.right, row);
        case Criteria::Node::Kind::Or:
            return eval(n.left, row) || eval(n.right, row);
        default:
            return compareWith(row[n.field], n.op, n.operand, n.literalPrefix);
    }
}

}  // namespace dd::db::detail
