#pragma once
// Criteria of Recordset::find and Recordset::filter: ADO's small grammar, and the API that
// keeps values apart from the text.
//
// Grammar (case of keywords ignored):
//   expr    := term { OR term }
//   term    := factor { AND factor }
//   factor  := '(' expr ')' | field op value
//   op      := = | <> | < | > | <= | >= | LIKE
//   value   := 'text' (quote doubled inside) | #date# | number | NULL | TRUE | FALSE
// Field names may be bracketed ([Field Name]). "F = Null" and "F IS NULL" test for Null.
// Text compares ignore case, as Jet does. "=" is literal: "%" and "*" in its value match
// themselves. LIKE takes "*" or "%" as any run of characters; every other character,
// "_" and "?" included, matches only itself (a label such as "1_A" is no pattern).
//
// Code that puts typed or stored text into a criterion builds it with Criteria::eq / like
// (values kept apart from the text), never by building a criterion string.

#include <QString>
#include <QVariant>
#include <memory>
#include <vector>

#include "platform/db/Comparison.h"

namespace dd::db {

// The most parentheses a criterion may nest, and the most conditions it may join: each is a
// level of recursion in the parser and the matcher. Beyond them parsing fails (DbError).
inline constexpr int kMaxCriteriaDepth = 100;
inline constexpr int kMaxCriteriaConditions = 10000;

class Criteria {
  public:
    Criteria() = default;  // empty: matches every row

    static Criteria compare(const QString& field, CompareOp op, const QVariant& value);
    static Criteria eq(const QString& field, const QVariant& value) {
        return compare(field, CompareOp::Eq, value);
    }
    // pattern uses "*" / "%" as wildcards.
    static Criteria like(const QString& field, const QString& pattern) {
        return compare(field, CompareOp::Like, pattern);
    }
    // Rows whose field starts with prefix; prefix is matched literally.
    static Criteria startsWith(const QString& field, const QString& prefix);

    // Parses ADO criteria text. Throws DbError (Kind::Usage) on a syntax error.
    static Criteria parse(const QString& text);

    Criteria operator&&(const Criteria& other) const;
    Criteria operator||(const Criteria& other) const;

    bool isEmpty() const { return !node_; }

    struct Node;
    const Node* root() const { return node_.get(); }

  private:
    std::shared_ptr<const Node> node_;
};

struct Criteria::Node {
    enum class Kind { Compare, And, Or } kind = Kind::Compare;
    QString field;
    CompareOp op = CompareOp::Eq;
    QVariant value;
    bool literalPrefix = false;  // startsWith: value is a literal prefix
    std::shared_ptr<const Node> left, right;
};

}  // namespace dd::db
