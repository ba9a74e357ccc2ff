#include "main/typeset_formula.h"

#include <QRegularExpression>
#include <QStringList>
#include <memory>
#include <vector>

namespace tessarin {

namespace {

// --- the formula syntax, read into a small tree ----------------------------

struct Token {
    enum Kind { Number, Name, Operator, Relation, Arrow, Open, Close, Comma, Caret, Other } kind;
    QString text;
};

bool isNameStart(QChar c) {
    return c.isLetter() || c == u'_';
}

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}

// Reads a number at `i`: digits with a point, then an exponent.  A comma
// separates arguments here, as it does for the engine.
QString numberAt(const QString &text, qsizetype i) {
    qsizetype j = i;
    while (j < text.size() && (text[j].isDigit() || text[j] == u'.')) ++j;
    if (j < text.size() && (text[j] == u'e' || text[j] == u'E')) {
        qsizetype k = j + 1;
        if (k < text.size() && (text[k] == u'+' || text[k] == u'-')) ++k;
        if (k < text.size() && text[k].isDigit()) {
            while (k < text.size() && text[k].isDigit()) ++k;
            j = k;
        }
    }
    return text.mid(i, j - i);
}

std::vector<Token> tokens(const QString &text) {
    std::vector<Token> list;
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text[i];
        const QStringView two = QStringView(text).mid(i, 2);
        if (c.isSpace()) {
            ++i;
        } else if (c.isDigit() || (c == u'.' && i + 1 < text.size() && text[i + 1].isDigit())) {
            const QString number = numberAt(text, i);
            list.push_back({Token::Number, number});
            i += number.size();
        } else if (isNameStart(c)) {
            qsizetype j = i;
            while (j < text.size() && isNameChar(text[j])) ++j;
            list.push_back({Token::Name, text.mid(i, j - i)});
            i = j;
        } else if (two == u"->" || two == u"=>") {
            list.push_back({Token::Arrow, two.toString()});
            i += 2;
        } else if (two == u"<=" || two == u">=" || two == u"<>") {
            list.push_back({Token::Relation, two.toString()});
            i += 2;
        } else {
            Token::Kind kind = Token::Other;
            if (QStringLiteral("+-*/").contains(c)) kind = Token::Operator;
            if (QStringLiteral("=<>").contains(c)) kind = Token::Relation;
            if (c == u'(') kind = Token::Open;
            if (c == u')') kind = Token::Close;
            if (c == u',') kind = Token::Comma;
            if (c == u'^') kind = Token::Caret;
            list.push_back({kind, QString(c)});
            ++i;
        }
    }
    return list;
}

struct Node {
    enum Kind { Number, Name, Call, Unary, Binary, Group, Chain } kind;
    QString text;  // the number, name, function, operator or relation
    std::vector<std::unique_ptr<Node>> children;
};

using NodePtr = std::unique_ptr<Node>;

NodePtr node(Node::Kind kind, QString text) {
    auto n = std::make_unique<Node>();
    n->kind = kind;
    n->text = std::move(text);
    return n;
}

NodePtr joined(Node::Kind kind, const QString &text, NodePtr left, NodePtr right) {
    NodePtr n = node(kind, text);
    n->children.push_back(std::move(left));
    n->children.push_back(std::move(right));
    return n;
}

// Recursive descent over the tokens; any surprise gives up (null), and the
// text is then set token by token instead.  Depth is bounded, since a line
// of a protocol may come from anywhere.
class Parser {
  public:
    explicit Parser(std::vector<Token> list) : list_(std::move(list)) {}

    NodePtr parse() {
        NodePtr tree = chain();
        return tree && at_ == list_.size() ? std::move(tree) : nullptr;
    }

  private:
    static constexpr int kMaxDepth = 64;

    bool is(Token::Kind kind, const QString &text = {}) const {
        return at_ < list_.size() && list_[at_].kind == kind && (text.isEmpty() || list_[at_].text == text);
    }

    NodePtr chain() {
        NodePtr left = relation();
        while (left && is(Token::Arrow)) {
            const QString arrow = list_[at_++].text;
            NodePtr right = relation();
            if (!right) return nullptr;
            left = joined(Node::Chain, arrow, std::move(left), std::move(right));
        }
        return left;
    }

    NodePtr relation() {
        NodePtr left = sum();
        while (left && is(Token::Relation)) {
            const QString op = list_[at_++].text;
            NodePtr right = sum();
            if (!right) return nullptr;
            left = joined(Node::Binary, op, std::move(left), std::move(right));
        }
        return left;
    }

    NodePtr sum() {
        NodePtr left = product();
        while (left &&
               (is(Token::Operator, QStringLiteral("+")) || is(Token::Operator, QStringLiteral("-")))) {
            const QString op = list_[at_++].text;
            NodePtr right = product();
            if (!right) return nullptr;
            left = joined(Node::Binary, op, std::move(left), std::move(right));
        }
        return left;
    }

    NodePtr product() {
        NodePtr left = power();
        while (left &&
               (is(Token::Operator, QStringLiteral("*")) || is(Token::Operator, QStringLiteral("/")))) {
            const QString op = list_[at_++].text;
            NodePtr right = power();
            if (!right) return nullptr;
            left = joined(Node::Binary, op, std::move(left), std::move(right));
        }
        return left;
    }

    // The engine has no power operator, but unit marks write powers with "^".
    NodePtr power() {
        NodePtr base = unary();
        if (base && is(Token::Caret)) {
            ++at_;
            NodePtr exponent = unary();
            if (!exponent) return nullptr;
            NodePtr call = node(Node::Call, QStringLiteral("pow"));
            call->children.push_back(std::move(base));
            call->children.push_back(std::move(exponent));
            return call;
        }
        return base;
    }

    NodePtr unary() {
        if (is(Token::Operator, QStringLiteral("-")) || is(Token::Operator, QStringLiteral("+"))) {
            const QString op = list_[at_++].text;
            if (++depth_ > kMaxDepth) return nullptr;
            NodePtr operand = unary();
            --depth_;
            if (!operand) return nullptr;
            NodePtr n = node(Node::Unary, op);
            n->children.push_back(std::move(operand));
            return n;
        }
        return primary();
    }

    NodePtr primary() {
        if (is(Token::Number)) return node(Node::Number, list_[at_++].text);
        if (is(Token::Name)) {
            const QString name = list_[at_++].text;
            if (!is(Token::Open)) return node(Node::Name, name);
            ++at_;
            NodePtr call = node(Node::Call, name);
            for (;;) {
                NodePtr argument = nested();
                if (!argument) return nullptr;
                call->children.push_back(std::move(argument));
                if (!is(Token::Comma)) break;
                ++at_;
            }
            return closed(std::move(call));
        }
        if (is(Token::Open)) {
            ++at_;
            NodePtr group = node(Node::Group, {});
            NodePtr inner = nested();
            if (!inner) return nullptr;
            group->children.push_back(std::move(inner));
            return closed(std::move(group));
        }
        return nullptr;
    }

    NodePtr nested() {
        if (++depth_ > kMaxDepth) return nullptr;
        NodePtr inner = relation();
        --depth_;
        return inner;
    }

    NodePtr closed(NodePtr n) {
        if (!is(Token::Close)) return nullptr;
        ++at_;
        return n;
    }

    std::vector<Token> list_;
    size_t at_ = 0;
    int depth_ = 0;
};

// --- the tree set in HTML --------------------------------------------------

const QString kMinus = QStringLiteral("\u2212");

QString overlined(const QString &html) {
    return QStringLiteral("<span style=\"text-decoration: overline\">") + html + QStringLiteral("</span>");
}

QString superscript(const QString &html) {
    return QStringLiteral("<sup>") + html + QStringLiteral("</sup>");
}

QString italic(const QString &name) {
    return QStringLiteral("<i>") + name.toHtmlEscaped() + QStringLiteral("</i>");
}

class Typesetter {
  public:
    QString html(const Node &n) const {
        switch (n.kind) {
            case Node::Number:
                return n.text.toHtmlEscaped();
            case Node::Name:
                return name(n.text);
            case Node::Call:
                return call(n);
            case Node::Unary:
                return (n.text == u'-' ? kMinus : n.text) + html(*n.children[0]);
            case Node::Binary:
                return html(*n.children[0]) + binary(n.text) + html(*n.children[1]);
            case Node::Group:
                return u'(' + html(*n.children[0]) + u')';
            case Node::Chain:
                return html(*n.children[0]) +
                       (n.text == u"->" ? QStringLiteral(" \u2192 ") : QStringLiteral(" \u21d2 ")) +
                       html(*n.children[1]);
        }
        return {};
    }

  private:
    static QString name(const QString &text) {
        // The engine knows pi as an ordinary name; it reads as the number.
        if (text == u"pi") return QStringLiteral("\u03c0");
        return italic(text);
    }

    static QString binary(const QString &op) {
        if (op == u'*') return QStringLiteral("\u00b7");
        if (op == u'/') return QStringLiteral("/");
        if (op == u'-') return u' ' + kMinus + u' ';
        if (op == u"<=") return QStringLiteral(" \u2264 ");
        if (op == u">=") return QStringLiteral(" \u2265 ");
        if (op == u"<>") return QStringLiteral(" \u2260 ");
        return u' ' + op.toHtmlEscaped() + u' ';
    }

    // The argument of a radical or an exponent: its own brackets are
    // drawn by the bar or the raising.
    QString bare(const Node &n) const { return html(n.kind == Node::Group ? *n.children[0] : n); }

    // What a power is raised on: a bare atom, anything else in brackets.
    QString base(const Node &n) const {
        const bool atom =
            (n.kind == Node::Number && !n.text.contains(u'e', Qt::CaseInsensitive)) || n.kind == Node::Name ||
            n.kind == Node::Group ||
            (n.kind == Node::Call && !isPower(n.text) && n.text != u"sqrt" && n.text != u"root");
        return atom ? html(n) : u'(' + html(n) + u')';
    }

    static bool isPower(const QString &f) {
        return f == u"sqr" || f == u"pow" || f == u"pow2" || f == u"pow10";
    }

    QString call(const Node &n) const {
        const auto &args = n.children;
        const QString &f = n.text;
        if (f == u"sqr" && args.size() == 1) return base(*args[0]) + superscript(QStringLiteral("2"));
        if (f == u"pow" && args.size() == 2) return base(*args[0]) + superscript(bare(*args[1]));
        if (f == u"pow2" && args.size() == 1) return QStringLiteral("2") + superscript(bare(*args[0]));
        if (f == u"pow10" && args.size() == 1) return QStringLiteral("10") + superscript(bare(*args[0]));
        if (f == u"sqrt" && args.size() == 1) return QStringLiteral("\u221a") + overlined(bare(*args[0]));
        if (f == u"root" && args.size() == 2)
            return superscript(bare(*args[0])) + QStringLiteral("\u221a") + overlined(bare(*args[1]));
        QStringList list;
        for (const auto &a : args) list << html(*a);
        return f.toHtmlEscaped() + u'(' + list.join(QStringLiteral(", ")) + u')';
    }
};

}  // namespace

QString italicName(const QString &name) {
    return italic(name);
}

QString typesetText(const QString &text) {
    static const QRegularExpression name(QStringLiteral("(?<![\\w.])([A-Za-z]\\w*)(?![\\w(])"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    QString html;
    qsizetype done = 0;
    for (auto it = name.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        html += text.mid(done, m.capturedStart() - done).toHtmlEscaped() + italic(m.captured());
        done = m.capturedEnd();
    }
    return html + text.mid(done).toHtmlEscaped();
}

QString typesetFormula(const QString &text) {
    if (const NodePtr tree = Parser(tokens(text)).parse()) return Typesetter().html(*tree);
    return typesetText(text);
}

QString typesetUnit(const QString &mark) {
    static const QRegularExpression power(QStringLiteral("\\^(-?\\d+)"));
    QString html = mark.toHtmlEscaped();
    html.replace(power, QStringLiteral("<sup>\\1</sup>"));
    return html.replace(u'*', QStringLiteral("\u00b7"));
}

}  // namespace tessarin
