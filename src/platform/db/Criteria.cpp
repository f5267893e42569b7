/*
 * Turns the text of a criterion into a tree of conditions and builds the same trees from code,
 * field by field. The text is read one token ahead by a recursive descent in which each level of
 * precedence is a method of its own. A leaf holds a field, an operator and a value; an inner node
 * joins two subtrees with AND or OR. Text that doesn't fit the grammar ends in a DbError of kind
 * Usage and leaves no partial tree. Combining two criteria shares their subtrees instead of
 * copying them.
 */
#include "platform/db/Criteria.h"

#include <QDate>

#include "platform/db/DbError.h"

namespace dd::db {

namespace {

using Node = Criteria::Node;

// Being noreturn, it lets value() and quoted() end in a call to it without a return statement.
[[noreturn]] void syntaxError(const QString& text, const QString& why) {
    throw DbError(DbError::Kind::Usage, "Syntax error in the criterion \"" + text + "\": " + why);
}

// Tokens of the criteria grammar.
struct Token {
    // Keywords and operators such as LIKE, AND or NULL have no kind of their own: they arrive as
    // Name. number is set for Number tokens only.
    enum Kind { End, Name, Text, Number, Date, Op, LParen, RParen } kind = End;
    QString text;
    double number = 0;
};

// Precedence follows from the call chain expr, term, factor: AND binds tighter than OR, so "a = 1
// OR b = 2 AND c = 3" becomes Or(a, And(b, c)). tok_ holds the next token not yet consumed, and
// each method leaves it on the first token after its own part.
class Parser {
  public:
    // The first token is loaded here, so constructing a Parser can already throw.
    explicit Parser(const QString& text) : src_(text) { advance(); }

    std::shared_ptr<const Node> parseAll() {
        // Blank text is no error: it gives a null tree, the empty criterion.
        if (tok_.kind == Token::End) return nullptr;
        auto n = expr();
        // expr() stops at the first token it can't continue with, so without this check the rest
        // of "a = 1 b" would be dropped silently.
        if (tok_.kind != Token::End) syntaxError(src_, "unexpected \"" + tok_.text + "\"");
        return n;
    }

  private:
    // A word is a keyword only where the grammar asks for one: in "Like = 1" factor() takes Like
    // as the field.
    static bool isKeyword(const Token& t, const char* word) {
        return t.kind == Token::Name &&
               t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    std::shared_ptr<const Node> expr() {
        auto left = term();
        while (isKeyword(tok_, "OR")) {
            advance();
            // The tree so far becomes the left child, so "a OR b OR c" groups as Or(Or(a, b), c).
            left = join(Node::Kind::Or, left, term());
        }
        return left;
    }

    std::shared_ptr<const Node> term() {
        auto left = factor();
        while (isKeyword(tok_, "AND")) {
            advance();
            left = join(Node::Kind::And, left, factor());
        }
        return left;
    }

    static std::shared_ptr<const Node> join(Node::Kind k, std::shared_ptr<const Node> l,
                                            std::shared_ptr<const Node> r) {
        auto n = std::make_shared<Node>();
        n->kind = k;
        n->left = std::move(l);
        n->right = std::move(r);
        return n;
    }

    std::shared_ptr<const Node> factor() {
        if (tok_.kind == Token::LParen) {
            // Each parenthesis is one level of recursion here and in the matcher: a limit
            // keeps a pathological criterion from exhausting the stack.
            if (++depth_ > kMaxCriteriaDepth)
                throw DbError(DbError::Kind::Usage,
                              QString("The criterion nests parentheses more than %1 deep.")
                                  .arg(kMaxCriteriaDepth));
            advance();
            auto n = expr();
            if (tok_.kind != Token::RParen) syntaxError(src_, "missing \")\"");
            advance();
            // Depth counts open parentheses, not their total: "(a = 1) AND (b = 2)" never gets
            // past 1. An error skips this step, but it ends the parse as well.
            --depth_;
            return n;
        }
        // The AND and OR chains grow the tree one level a condition.
        if (++conditions_ > kMaxCriteriaConditions)
            throw DbError(
                DbError::Kind::Usage,
                QString("The criterion has more than %1 conditions.").arg(kMaxCriteriaConditions));
        if (tok_.kind != Token::Name) syntaxError(src_, "a field name expected");
        auto n = std::make_shared<Node>();
        n->field = tok_.text;
        advance();
        if (isKeyword(tok_, "IS")) {
            advance();
            bool negate = false;
            if (isKeyword(tok_, "NOT")) {
                negate = true;
                advance();
            }
            if (!isKeyword(tok_, "NULL")) syntaxError(src_, "NULL expected after IS");
            advance();
            n->op = negate ? CompareOp::IsNotNull : CompareOp::IsNull;
            return n;
        }
        n->op = op();
        n->value = value();
        // SQL's "= NULL" is never true, so a comparison with Null is rewritten as a null test; an
        // ordering or LIKE has no such form and is refused.
        if (n->value.isNull()) {
            if (n->op == CompareOp::Eq)
                n->op = CompareOp::IsNull;
            else if (n->op == CompareOp::Ne)
                n->op = CompareOp::IsNotNull;
            else
                syntaxError(src_, "Null can only be compared with = or <>");
        }
        return n;
    }

    CompareOp op() {
        if (isKeyword(tok_, "LIKE")) {
            advance();
            return CompareOp::Like;
        }
        if (tok_.kind != Token::Op) syntaxError(src_, "an operator expected");
        const QString o = tok_.text;
        advance();
        if (o == "=") return CompareOp::Eq;
        if (o == "<>" || o == "!=") return CompareOp::Ne;
        if (o == "<") return CompareOp::Lt;
        if (o == ">") return CompareOp::Gt;
        if (o == "<=") return CompareOp::Le;
        return CompareOp::Ge;
    }

    QVariant value() {
        // A copy is needed because advance() overwrites tok_.
        const Token t = tok_;
        advance();
        switch (t.kind) {
            case Token::Text:
                return t.text;
            case Token::Number:
                return t.number;
            case Token::Date: {
                const QDate d = detail::parseDateLiteral(t.text);
                if (!d.isValid()) syntaxError(src_, "not a date: #" + t.text + "#");
                return d;
            }
            case Token::Name:
                if (isKeyword(t, "NULL")) return QVariant();
                if (isKeyword(t, "TRUE")) return true;
                if (isKeyword(t, "FALSE")) return false;
                break;
            default:
                break;
        }
        // Reached by a name that is no constant too: the right side can't be another field, so "a
        // = b" fails here.
        syntaxError(src_, "a value expected");
    }

    // Resetting the token first makes End the result when the text runs out, and further calls at
    // the end stay at End.
    void advance() {
        while (pos_ < src_.size() && src_[pos_].isSpace()) ++pos_;
        tok_ = Token();
        if (pos_ >= src_.size()) return;
        const QChar c = src_[pos_];
        if (c == '(' || c == ')') {
            tok_.kind = c == '(' ? Token::LParen : Token::RParen;
            tok_.text = c;
            ++pos_;
        } else if (c == '\'' || c == '"' || c == '#') {
            tok_.kind = c == '#' ? Token::Date : Token::Text;
            tok_.text = quoted(c);
        } else if (c == '[') {
            // The name runs to the first "]" and is taken as it stands, spaces included: "[Order
            // No]" gives Order No.
            const int end = src_.indexOf(']', pos_ + 1);
            if (end < 0) syntaxError(src_, "missing \"]\"");
            tok_.kind = Token::Name;
            tok_.text = src_.mid(pos_ + 1, end - pos_ - 1);
            pos_ = end + 1;
        } else if (c.isDigit() || ((c == '-' || c == '+' || c == '.') && pos_ + 1 < src_.size() &&
                                   (src_[pos_ + 1].isDigit() || src_[pos_ + 1] == '.'))) {
            // The sign belongs to the literal, as the grammar has no arithmetic: "-5" and "-.5"
            // are single tokens.
            number();
        } else if (c.isLetter() || c == '_') {
            const int start = pos_;
            while (pos_ < src_.size() && (src_[pos_].isLetterOrNumber() || src_[pos_] == '_'))
                ++pos_;
            tok_.kind = Token::Name;
            tok_.text = src_.mid(start, pos_ - start);
        } else if (c == '=' || c == '<' || c == '>' || c == '!') {
            tok_.kind = Token::Op;
            tok_.text = c;
            ++pos_;
            // ">" joins only a preceding "<", which makes "<>" one token.
            if (pos_ < src_.size() && (src_[pos_] == '=' || (c == '<' && src_[pos_] == '>'))) {
                tok_.text += src_[pos_];
                ++pos_;
            }
            if (tok_.text == "!") syntaxError(src_, "unknown operator \"!\"");
        } else {
            syntaxError(src_, QString("unexpected \"%1\"").arg(c));
        }
    }

    // A quoted run; the quote doubled inside stands for itself.
    QString quoted(QChar q) {
        QString out;
        ++pos_;
        while (pos_ < src_.size()) {
            if (src_[pos_] == q) {
                // 'it''s' reads as it's. A date has no such escape: the next # always closes it.
                if (q != '#' && pos_ + 1 < src_.size() && src_[pos_ + 1] == q) {
                    out += q;
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                return out;
            }
            out += src_[pos_++];
        }
        syntaxError(src_, "a quote is not closed");
    }

    void number() {
        const int start = pos_;
        ++pos_;
        while (pos_ < src_.size() && (src_[pos_].isDigit() || src_[pos_] == '.')) ++pos_;
        if (pos_ < src_.size() && (src_[pos_] == 'e' || src_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < src_.size() && (src_[pos_] == '-' || src_[pos_] == '+')) ++pos_;
            while (pos_ < src_.size() && src_[pos_].isDigit()) ++pos_;
        }
        tok_.text = src_.mid(start, pos_ - start);
        bool ok = false;
        tok_.number = tok_.text.toDouble(&ok);
        if (!ok) syntaxError(src_, "not a number: " + tok_.text);
        tok_.kind = Token::Number;
    }

    QString src_;
    int depth_ = 0;
    // Counts the conditions of the whole text and is never lowered, unlike depth_, because a chain
    // without parentheses also deepens the tree.
    int conditions_ = 0;
    int pos_ = 0;
    Token tok_;
};

}  // namespace

Criteria Criteria::compare(const QString& field, CompareOp op, const QVariant& value) {
    auto n = std::make_shared<Node>();
    n->field = field;
    n->op = op;
    n->value = value;
    // The same rewriting of Null as in the parser, except that other operators keep their null
    // value here and nothing is thrown.
    if (value.isNull() && op == CompareOp::Eq) n->op = CompareOp::IsNull;
    if (value.isNull() && op == CompareOp::Ne) n->op = CompareOp::IsNotNull;
    Criteria c;
    c.node_ = n;
    return c;
}

Criteria Criteria::startsWith(const QString& field, const QString& prefix) {
    auto n = std::make_shared<Node>();
    n->field = field;
    n->op = CompareOp::Like;
    n->value = prefix;
    // Marks the value as plain text to match at the start; compare() and the parser leave this
    // flag alone for their LIKE conditions.
    n->literalPrefix = true;
    Criteria c;
    c.node_ = n;
    return c;
}

Criteria Criteria::parse(const QString& text) {
    Criteria c;
    c.node_ = Parser(text).parseAll();
    return c;
}

Criteria Criteria::operator&&(const Criteria& other) const {
    // An empty criterion restricts nothing, so AND with it is just the other operand.
    if (isEmpty()) return other;
    if (other.isEmpty()) return *this;
    auto n = std::make_shared<Node>();
    n->kind = Node::Kind::And;
    n->left = node_;
    n->right = other.node_;
    Criteria c;
    c.node_ = n;
    return c;
}

Criteria Criteria::operator||(const Criteria& other) const {
    // For the same reason OR with an empty side is empty: returning the other operand would narrow
    // the result.
    if (isEmpty() || other.isEmpty()) return Criteria();
    auto n = std::make_shared<Node>();
    n->kind = Node::Kind::Or;
    n->left = node_;
    n->right = other.node_;
    Criteria c;
    c.node_ = n;
    return c;
}

}  // namespace dd::db
