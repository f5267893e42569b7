#include "platform/db/Criteria.h"

#include <QDateTime>

#include "platform/db/DbError.h"
#include "platform/db/Matcher.h"

namespace dd::db {

namespace {

using Node = Criteria::Node;

[[noreturn]] void syntaxError(const QString& text, const QString& why) {
    throw DbError(DbError::Kind::Usage, "Syntax error in the criterion \"" + text + "\": " + why);
}

QDate parseDateLiteral(const QString& s) {
    for (const char* f : {"yyyy-MM-dd", "MM/dd/yyyy", "M/d/yyyy", "MM-dd-yyyy", "M-d-yyyy"}) {
        const QDate d = QDate::fromString(s.trimmed(), QLatin1String(f));
        if (d.isValid()) return d;
    }
    return QDate();
}

// Tokens of the criteria grammar.
struct Token {
    enum Kind { End, Name, Text, Number, Date, Op, LParen, RParen } kind = End;
    QString text;
    double number = 0;
};

class Parser {
  public:
    explicit Parser(const QString& text) : src_(text) { advance(); }

    std::shared_ptr<const Node> parseAll() {
        if (tok_.kind == Token::End) return nullptr;
        auto n = expr();
        if (tok_.kind != Token::End) syntaxError(src_, "unexpected \"" + tok_.text + "\"");
        return n;
    }

  private:
    static bool isKeyword(const Token& t, const char* word) {
        return t.kind == Token::Name &&
               t.text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
    }

    std::shared_ptr<const Node> expr() {
        auto left = term();
        while (isKeyword(tok_, "OR")) {
            advance();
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
        const Token t = tok_;
        advance();
        switch (t.kind) {
            case Token::Text:
                return t.text;
            case Token::Number:
                return t.number;
            case Token::Date: {
                const QDate d = parseDateLiteral(t.text);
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
        syntaxError(src_, "a value expected");
    }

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
            const int end = src_.indexOf(']', pos_ + 1);
            if (end < 0) syntaxError(src_, "missing \"]\"");
            tok_.kind = Token::Name;
            tok_.text = src_.mid(pos_ + 1, end - pos_ - 1);
            pos_ = end + 1;
        } else if (c.isDigit() || ((c == '-' || c == '+' || c == '.') && pos_ + 1 < src_.size() &&
                                   (src_[pos_ + 1].isDigit() || src_[pos_ + 1] == '.'))) {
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
    int conditions_ = 0;
    int pos_ = 0;
    Token tok_;
};

const QString* textOf(const QVariant& v) {
    return v.typeId() == QMetaType::QString ? static_cast<const QString*>(v.constData()) : nullptr;
}

bool numberOf(const QVariant& v, double* out) {
    switch (v.typeId()) {
        case QMetaType::Bool:
            *out = v.toBool() ? -1 : 0;
            return true;
        case QMetaType::Int:
            *out = *static_cast<const int*>(v.constData());
            return true;
        case QMetaType::LongLong:
            *out = double(*static_cast<const qlonglong*>(v.constData()));
            return true;
        case QMetaType::Double:
            *out = *static_cast<const double*>(v.constData());
            return true;
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::Float:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
            *out = v.toDouble();
            return true;
        default:
            return false;
    }
}

bool textNumber(QStringView s, double* out) {
    s = s.trimmed();
    if (s.isEmpty()) return false;
    bool ok = false;
    *out = s.toDouble(&ok);
    return ok;
}

bool outcome(CompareOp op, int c) {
    switch (op) {
        case CompareOp::Eq:
            return c == 0;
        case CompareOp::Ne:
            return c != 0;
        case CompareOp::Lt:
            return c < 0;
        case CompareOp::Gt:
            return c > 0;
        case CompareOp::Le:
            return c <= 0;
        case CompareOp::Ge:
            return c >= 0;
        default:
            return false;
    }
}

int cmp(double a, double b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

QString displayText(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate) return v.toDate().toString(Qt::ISODate);
    return v.toString();
}

}  // namespace

Criteria Criteria::compare(const QString& field, CompareOp op, const QVariant& value) {
    auto n = std::make_shared<Node>();
    n->field = field;
    n->op = op;
    n->value = value;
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
    if (isEmpty() || other.isEmpty()) return Criteria();
    auto n = std::make_shared<Node>();
    n->kind = Node::Kind::Or;
    n->left = node_;
    n->right = other.node_;
    Criteria c;
    c.node_ = n;
    return c;
}

bool likeMatch(const QString& text, const QString& pattern) {
    // Greedy match with one back-tracking point for the last "*" seen.
    int t = 0, p = 0, starP = -1, starT = 0;
    const int tn = text.size(), pn = pattern.size();
    while (t < tn) {
        if (p < pn) {
            const QChar pc = pattern[p];
            if (pc == '*' || pc == '%') {
                starP = p++;
                starT = t;
                continue;
            }
            if (pc.toCaseFolded() == text[t].toCaseFolded()) {
                ++p;
                ++t;
                continue;
            }
        }
        if (starP < 0) return false;
        p = starP + 1;
        t = ++starT;
    }
    while (p < pn && (pattern[p] == '*' || pattern[p] == '%')) ++p;
    return p == pn;
}

bool compareValues(const QVariant& value, CompareOp op, const QVariant& operand) {
    return detail::compareWith(value, op, detail::Operand(operand), false);
}

namespace detail {

Operand::Operand(const QVariant& v) : value(v) {
    if (v.isNull()) return;
    if (numberOf(v, &number)) {
        isNumber = true;
        text = v.typeId() == QMetaType::Double ? QString::number(number, 'g', 15) : v.toString();
        return;
    }
    if (v.typeId() == QMetaType::QDate || v.typeId() == QMetaType::QDateTime) {
        isDate = true;
        date = v.toDate();
        text = date.toString(Qt::ISODate);
        return;
    }
    text = v.toString();
}

bool compareWith(const QVariant& value, CompareOp op, const Operand& operand, bool literalPrefix) {
    if (op == CompareOp::IsNull) return value.isNull();
    if (op == CompareOp::IsNotNull) return !value.isNull();
    if (value.isNull() || operand.value.isNull()) return false;
    const QString* s = textOf(value);
    if (op == CompareOp::Like) {
        const QString t = s ? QString() : displayText(value);
        const QString& subject = s ? *s : t;
        if (literalPrefix) return subject.startsWith(operand.text, Qt::CaseInsensitive);
        return likeMatch(subject, operand.text);
    }
    double a = 0, b = 0;
    if (s) {
        if (operand.isNumber && textNumber(*s, &a)) return outcome(op, cmp(a, operand.number));
        if (operand.isDate) {
            const QDate d = QDate::fromString(s->trimmed(), Qt::ISODate);
            if (d.isValid()) return outcome(op, cmp(d.toJulianDay(), operand.date.toJulianDay()));
        }
        return outcome(op, s->compare(operand.text, Qt::CaseInsensitive));
    }
    if (numberOf(value, &a)) {
        if (operand.isNumber) return outcome(op, cmp(a, operand.number));
        if (textNumber(operand.text, &b)) return outcome(op, cmp(a, b));
        return outcome(op, value.toString().compare(operand.text, Qt::CaseInsensitive));
    }
    if (value.typeId() == QMetaType::QDate || value.typeId() == QMetaType::QDateTime) {
        QDate other = operand.date;
        if (!operand.isDate) other = parseDateLiteral(operand.text);
        if (other.isValid())
            return outcome(op, cmp(value.toDate().toJulianDay(), other.toJulianDay()));
    }
    return outcome(op, displayText(value).compare(operand.text, Qt::CaseInsensitive));
}

Matcher::Matcher(const Criteria& c, const std::function<int(const QString&)>& fieldIndex) {
    if (c.root()) add(c.root(), fieldIndex);
}

int Matcher::add(const Criteria::Node* n, const std::function<int(const QString&)>& fieldIndex) {
    N m;
    m.kind = n->kind;
    if (n->kind == Node::Kind::Compare) {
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
        case Node::Kind::And:
            return eval(n.left, row) && eval(n.right, row);
        case Node::Kind::Or:
            return eval(n.left, row) || eval(n.right, row);
        default:
            return compareWith(row[n.field], n.op, n.operand, n.literalPrefix);
    }
}

}  // namespace detail
}  // namespace dd::db
