// Formula texts into trees: the faults of the text analysis, the shape of the
// trees and their quirks, deep inputs, and the relation check.
#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <string>
#include <vector>

#include "parse_helpers.h"

namespace {

using parsing::dump;
using parsing::parse;
using parsing::text_of;

// One row of the table: the text to parse, the code SolverLastResult must report afterwards, and
// the expected text_of form of the tree, which is compared only when the code is 0.
struct Case {
    const char *text;
    uint16_t code;
    const char *tree;  // text form; "" for no tree
};

// Each test starts with SolverInit and ends with SolverDone, so the result register never carries
// over from one test to the next.
class ExpressionTest : public ::testing::Test {
  protected:
    void SetUp() override { SolverInit(); }
    void TearDown() override { SolverDone(); }
};

TEST_F(ExpressionTest, TextsGiveTheirCodesAndTrees) {
    const Case cases[] = {
        // text with blanks; blanks join what they separate
        {"F = m * a", 0, "F=m*a"},
        {"a b+1 2", 0, "ab+12"},
        {"   ", 0, ""},
        {"", 1, ""},
        // operands, unary signs, brackets
        {"a-b-c", 0, "a-b-c"},
        {"a-(b-c)", 0, "a-(b-c)"},
        {"-a*b", 0, "(-a)*b"},
        {"-sin(x)", 0, "-sin(x)"},
        {"2*(-3)", 0, "2*(-3)"},
        {"y=-x", 0, "y=-x"},
        {"pow(-x,+y)", 0, "pow(-x,+y)"},
        {"1.5*.5", 0, "1.5*.5"},
        {"1e-3+2E+5", 0, "1e-3+2E+5"},
        {"2e", 0, "2e"},
        {"1.5е3", 0, "1.5е3"},
        {"(a+1)=F", 0, "a+1=F"},
        {"x<=y", 0, "x<=y"},
        {"x>=y", 0, "x>=y"},
        {"x<>y", 0, "x<>y"},
        {"a<b<c", 0, "a<b<c"},
        {"Сила=масса*ускорение", 0, "Сила=масса*ускорение"},
        {"_x#1=ёж", 2, ""},
        // quirks of the analysis and of the tree building
        {"y=1,5", 0, "y=5"},
        {"x=<y", 0, "=<y"},
        {"a==b", 0, "==b"},
        {"sin(x)cos(y)", 0, "sin(x)"},
        {"(a)b", 0, "b"},
        {"a+b,c", 0, "a+c"},
        {"pow(x,2)", 0, "pow(x,2)"},
        {"pow(pow(a,b),c)", 0, "pow(pow(a,b),c)"},
        {"pow(a,pow(b,c))", 0, "pow(a,pow(b,c))"},
        {"root(2,x)+log(2,8)", 0, "root(2,x)+log(2,8)"},
        {"(1,2)", 13, ""},
        {"((1,2))", 0, "2"},
        {"((a))", 0, "a"},
        {"()", 18, ""},
        // faults of the analysis, in the order of the code table
        {"a^2", 2, ""},
        {"a;b", 2, ""},
        {"a\tb", 2, ""},
        {"a?b", 2, ""},
        {"2x", 3, ""},
        {"y=2ex", 3, ""},
        {"x.5", 3, ""},
        {"x=.5", 3, ""},
        {"1.2.3", 4, ""},
        {"1e5e2", 4, ""},
        {"1e5.2", 4, ""},
        {"=x", 5, ""},
        {"a+=b", 6, ""},
        {"sin=x", 7, ""},
        {"*a", 8, ""},
        {"a+*b", 9, ""},
        {"a+sin*b", 10, ""},
        {"sin+x", 10, ""},
        {"a=*b", 11, ""},
        {"2*-3", 12, ""},
        {"a+-b", 12, ""},
        {",a", 13, ""},
        {"a,b", 13, ""},
        {"pow(,x)", 14, ""},
        {"x+a=,b", 15, ""},
        {"pow(sin,x)", 16, ""},
        {"x=(y)(z)", 17, ""},
        {"Sin(x)", 17, ""},
        {"2(x)", 17, ""},
        {"x=sin()", 18, ""},
        {"(a+)", 18, ""},
        {"sin(sin)", 19, ""},
        {"(a=)", 20, ""},
        {"x=y)", 21, ""},
        {")", 21, ""},
        {"x=sin", 22, ""},
        {"x=", 23, ""},
        {"x<", 23, ""},
        {"x=sin(y", 24, ""},
        {"((a)", 24, ""},
        // faults of the tree building
        {"pow(x 2)", 25, ""},
        {"pow(pow(pow(a,b),c),d)", 25, ""},
        {"sin(x,y)", 26, ""},
        {"sqrt((x),y)", 26, ""},
        {"sin(pow(a,b))", 0, "sin(pow(a,b))"},
    };
    // Codes 1 to 24 come from the text analysis and must leave no tree. With 0 the printed tree is
    // compared. For 25 and 26, from the tree building, only the code is checked.
    for (const Case &c : cases) {
        // SCOPED_TRACE adds the text to every failure message raised in this iteration.
        SCOPED_TRACE(c.text);
        const auto tree = parse(c.text);
        EXPECT_EQ(SolverLastResult(), c.code);
        if (c.code >= 1 && c.code <= 24) {
            EXPECT_EQ(tree, nullptr);
        } else if (c.code == 0) {
            EXPECT_EQ(text_of(tree.get()), c.tree);
        }
    }
}

// Precedence, associativity and the Level each node keeps from its token.
TEST_F(ExpressionTest, TreesHaveTheirShape) {
    // dump marks a relation with braces and an operator with square brackets, and follows each
    // operator and function with "@" and its level: binary "+" and "-" take 1, "*" and "/" take 2,
    // signs 3 and functions 4. Each enclosing bracket adds 4, so the "-" inside "a-(b-c)" is @5
    // and the sign in "2*(-3)" is @7. A relation splits regardless of brackets, as "(a=b)+c"
    // shows.
    const std::pair<const char *, const char *> cases[] = {
        {"F=m*a", "{F = [m *@2 a]}"},     {"a-b-c", "[[a -@1 b] -@1 c]"},
        {"a/b*c", "[[a /@2 b] *@2 c]"},   {"a+b*c", "[a +@1 [b *@2 c]]"},
        {"a-(b-c)", "[a -@1 [b -@5 c]]"}, {"-a*b", "[[-@3 a] *@2 b]"},
        {"-a+b", "[[-@3 a] +@1 b]"},      {"-sin(x)", "[-@3 sin@4(x)]"},
        {"2*(-3)", "[2 *@2 [-@7 3]]"},    {"sin(x)*cos(y)", "[sin@4(x) *@2 cos@4(y)]"},
        {"pow(x,2)", "pow@4(x,2)"},       {"pow(a,pow(b,c))", "pow@4(a,pow@8(b,c))"},
        {"a<b<c", "{a < {b < c}}"},       {"x=a<b", "{x = {a < b}}"},
        {"y=-x", "{y = [-@3 x]}"},        {"(a=b)+c", "{a = [b +@1 c]}"},
        {"(sin(x=y))", "{sin@8(x) = y}"},
    };
    for (const auto &[text, shape] : cases) {
        SCOPED_TRACE(text);
        const auto tree = parse(text);
        EXPECT_EQ(SolverLastResult(), 0);
        EXPECT_EQ(dump(tree.get()), shape);
    }
}

// Both the name and the number are longer than 24 characters, and the tree keeps only their first
// 24.
TEST_F(ExpressionTest, NamesAndNumbersAreCutToTwentyFourCharacters) {
    const std::string name30 = "abcdefghijklmnopqrstuvwxyz_#";
    const std::string number30 = "123456789012345678901234567890";
    auto tree = parse(name30 + "=" + number30);
    EXPECT_EQ(SolverLastResult(), 0);
    EXPECT_EQ(text_of(tree.get()), name30.substr(0, 24) + "=" + number30.substr(0, 24));
    // Names that agree in their first 24 characters are one variable.
    tree = parse(name30 + "+" + name30.substr(0, 24) + "xyz");
    char buffer[SOLVER_TEXT_BUFFER];
    char *out = buffer;
    // ExpressionVariables writes the tree's variable names through the advancing pointer into a
    // buffer of SOLVER_TEXT_BUFFER characters.
    ExpressionVariables(tree.get(), &out);
    EXPECT_EQ(std::string(buffer), name30.substr(0, 24));
}

// Every byte on its own: what the character classes make of it.
TEST_F(ExpressionTest, EveryByteIsClassified) {
    // Byte 0 is left out because it would end the text at once, and an empty text gives 1. A byte
    // that can stand alone gives 0, including every byte from 0xC0 up. A lone comma gives 13, an
    // unclosed "(" 24, a stray ")" 21, "*" or "/" 8, a relation sign 5, and any other byte 2.
    for (int byte = 1; byte < 256; ++byte) {
        const char text[] = {static_cast<char>(byte), 0};
        uint16_t expected = 2;
        if (byte == ' ' || byte == '.' || byte == '+' || byte == '-' || byte == '_' || byte == '#' ||
            (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
            byte >= 0xC0)
            expected = 0;
        else if (byte == ',')
            expected = 13;
        else if (byte == '(')
            expected = 24;
        else if (byte == ')')
            expected = 21;
        else if (byte == '*' || byte == '/')
            expected = 8;
        else if (byte == '<' || byte == '=' || byte == '>')
            expected = 5;
        SCOPED_TRACE(byte);
        const auto tree = parse(text);
        EXPECT_EQ(SolverLastResult(), expected);
    }
}

// A failed StrToVal leaves 4 in the register. Parsing resets it to 0, even for a blank text that
// yields no tree, and destroying a null tree leaves it at 0.
TEST_F(ExpressionTest, CreatingClearsTheResultCode) {
    long double value = 0;
    StrToVal("12a", &value);
    ASSERT_EQ(SolverLastResult(), 4);
    const auto tree = parse("   ");
    EXPECT_EQ(tree, nullptr);
    EXPECT_EQ(SolverLastResult(), 0);
    DestroyExpression(nullptr);
    EXPECT_EQ(SolverLastResult(), 0);
}

// CheckExpression gives 1 for true and 0 for false. The cases give -1 where a side holds a
// variable, a function or a further relation; brackets do not change this for "1<(2<3)". A text
// without a relation, such as "x+1", gives 1, and so does a null tree.
TEST_F(ExpressionTest, RelationsAreChecked) {
    // "2e" is a number with an unfinished exponent, not a variable.
    const std::pair<const char *, int> cases[] = {
        {"3<5", 1},    {"5<3", 0},  {"x<5", -1},      {"x+1", 1},    {"2=2", 1},      {"2<>2", 0},
        {"2<=2", 1},   {"3>=4", 0}, {"4>3", 1},       {"1<2<3", -1}, {"1<(2<3)", -1}, {"2.0=2", 1},
        {"1e1=10", 1}, {"x=y", -1}, {"sin(1)=1", -1}, {"2e=2", 1},
    };
    for (const auto &[text, truth] : cases) {
        SCOPED_TRACE(text);
        const auto tree = parse(text);
        ASSERT_EQ(SolverLastResult(), 0);
        EXPECT_EQ(CheckExpression(tree.get()), truth);
    }
    EXPECT_EQ(CheckExpression(nullptr), 1);
}

// ---------------------------------------------------------------------------
// Deep and long texts: up to the size of the program's buffer, they parse,
// print and are destroyed without exhausting the stack.

std::string repeated(const std::string &piece, int times) {
    // The piece is joined times times over, and zero or fewer times gives an empty text.
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

TEST_F(ExpressionTest, DeepAndLongTextsParseAndPrint) {
    const int n = 20000;
    // Holds 20000 operands joined by 19999 "+" signs, and it prints back unchanged.
    const std::string sum = "a" + repeated("+a", n - 1);
    // The innermost bracket holds a leaf only, and so is not printed.
    const std::string differences = "a" + repeated("-(a", n / 2) + repeated(")", n / 2);
    // The innermost "(a" drops its bracket and its ")" in print. With n = 4, "a-(a-(a))" prints as
    // "a-(a-a)".
    const std::string differences_printed =
        "a" + repeated("-(a", n / 2 - 1) + "-a" + repeated(")", n / 2 - 1);
    const std::string functions = repeated("sin(", 10000) + "x" + repeated(")", 10000);
    const std::string unary = repeated("-(", 15000) + "x" + repeated(")", 15000);
    // The innermost "(x)" holds only a leaf and prints as "x", so 14999 brackets remain.
    const std::string unary_printed = repeated("-(", 14999) + "-x" + repeated(")", 14999);
    const std::string relations = "a" + repeated("<a", n - 1);
    const std::pair<std::string, std::string> cases[] = {
        {repeated("(", n) + "x" + repeated(")", n), "x"},
        {sum, sum},
        {differences, differences_printed},
        {functions, functions},
        {unary, unary_printed},
        {relations, relations},
        {repeated("pow(", 5000) + "x" + repeated(",2)", 5000), ""},  // nested first arguments: 25
    };
    for (const auto &[text, printed] : cases) {
        SCOPED_TRACE(text.substr(0, 20));
        const auto tree = parse(text);
        // An empty printed form is the mark of the expected build fault, code 25.
        EXPECT_EQ(SolverLastResult(), printed.empty() ? 25 : 0);
        EXPECT_TRUE(text_of(tree.get()) == printed);  // too long to be shown
    }
    // A chain of 20000 relations is checked like "1<2<3" and gives -1.
    const auto chain = parse(repeated("1<", n) + "2");
    EXPECT_EQ(CheckExpression(chain.get()), -1);
}

// ---------------------------------------------------------------------------
// The builder finds its split points through prepared tables; a literal
// builder that re-scans every range is the reference it must agree with.

struct Tok {
    uint8_t kind;
    uint8_t index = 255;
    unsigned level = 0;
    std::string text;
};

// Brackets and commas never become split points. They only bound a function's argument ranges.
enum : uint8_t { kLeft, kRight, kComma, kNumber, kIdentifier, kFunction, kOperator, kRelation };

// The tree-building rules read word for word, as the reference for the fast
// builder: every range is scanned again from its start.
class LiteralBuilder {
  public:
    explicit LiteralBuilder(const std::vector<Tok> &t) : t_(t) {}

    // Builds the tree over tokens [lo, hi) in dump's text form, or returns "" for a range with no
    // leaf. The scan keeps the last leaf and a split: the function with the lowest level, the
    // first among equals because of "<", or the operator with the lowest level, the last among
    // equals because of "<=". So "a-b-c" splits at its second "-" and nests to the left. The first
    // relation ends the scan and splits the range at once, so relation chains nest to the right.
    std::string build(size_t lo, size_t hi) {
        long leaf = -1, split = -1;
        unsigned lowest = UINT_MAX;
        for (size_t i = lo; i < hi; ++i) {
            const Tok &k = t_[i];
            if (k.kind == kNumber || k.kind == kIdentifier) leaf = static_cast<long>(i);
            if (k.kind == kFunction && k.level < lowest) split = static_cast<long>(i), lowest = k.level;
            if (k.kind == kOperator && k.level <= lowest) split = static_cast<long>(i), lowest = k.level;
            if (k.kind == kRelation) {
                const std::string left = build(lo, i);
                if (code) return {};
                const std::string right = build(i + 1, hi);
                if (code) return {};
                return "{" + or_missing(left) + " " + t_[i].text + " " + or_missing(right) + "}";
            }
        }
        // With no split, the last leaf stands for the whole range. This is how "y=1,5" keeps only
        // 5 and "(a)b" keeps only b.
        if (split < 0) return leaf < 0 ? std::string() : t_[leaf].text;
        const size_t p = static_cast<size_t>(split);
        const Tok &s = t_[p];
        const std::string level = "@" + std::to_string(s.level);
        if (s.kind == kOperator) {
            // Operator rows 0 and 1 are the signs, which take no left operand, so any tokens
            // before a sign in the range are ignored.
            const bool unary = s.index < 2;
            std::string left;
            if (!unary) {
                left = build(lo, p);
                if (code) return {};
            }
            const std::string right = build(p + 1, hi);
            if (code) return {};
            return "[" + (unary ? std::string() : or_missing(left) + " ") + s.text + level + " " +
                   or_missing(right) + "]";
        }
        // Finds the ")" that matches the "(" at p+1 by counting brackets; if there is none, the
        // argument runs to hi. Tokens after the matching ")" are ignored, so "sin(x)cos(y)" yields
        // only sin(x).
        size_t q = hi;
        for (size_t j = p + 1, count = 0; j < hi; ++j) {
            if (t_[j].kind == kLeft) ++count;
            if (t_[j].kind == kRight && --count == 0) {
                q = j;
                break;
            }
        }
        // Each kFunctions row states how many arguments that function takes.
        const bool two = solver::kFunctions[s.index].arguments == 2;
        if (!two) {
            // A one-argument function fails with 26 if a comma appears before any two-argument
            // function inside its brackets. Commas after such a nested call belong to it, so
            // "sin(pow(a,b))" builds.
            for (size_t j = p + 1; j < q; ++j) {
                if (two_argument(t_[j])) break;
                if (t_[j].kind == kComma) return code = 26, std::string();
            }
            // The argument range begins at the "(" itself, and since brackets never split, this
            // changes nothing.
            const std::string argument = build(p + 1, q);
            if (code) return {};
            return s.text + level + "(" + or_missing(argument) + ")";
        }
        // The separator is the first comma not claimed by a nested two-argument function. nested
        // is a flag, not a count: a nested call claims the next comma, and the comma after that
        // becomes this call's separator.
        bool nested = false;
        long separator = -1;
        for (size_t j = p + 1; j < q && separator < 0; ++j) {
            if (two_argument(t_[j]))
                nested = true;
            else if (t_[j].kind == kComma && nested)
                nested = false;
            else if (t_[j].kind == kComma)
                separator = static_cast<long>(j);
        }
        // When no comma is free inside the brackets, as in "pow(x 2)", the build fails with 25.
        if (separator < 0) return code = 25, std::string();
        const std::string first = build(p + 1, separator);
        if (code) return {};
        const std::string second = build(separator + 1, q);
        if (code) return {};
        return s.text + level + "(" + or_missing(first) + "," + or_missing(second) + ")";
    }

    // Stays 0 until a range fails with 25 or 26. Every recursive call checks it and returns "" at
    // once, so the first fault met is the one reported.
    uint16_t code = 0;

  private:
    // "_" marks an empty operand or argument in the text form.
    static std::string or_missing(const std::string &tree) { return tree.empty() ? "_" : tree; }
    static bool two_argument(const Tok &k) {
        return k.kind == kFunction && solver::kFunctions[k.index].arguments == 2;
    }

    // Held by reference, so the builder must not outlive the vector passed to it.
    const std::vector<Tok> &t_;
};

// Random texts that the analysis accepts, with the token list it must make
// of them.  They favour what the builder's tables are about: commas in and
// out of functions, relations inside brackets, operands after ")".
class TextGenerator {
  public:
    explicit TextGenerator(unsigned seed) : rng_(seed) {}

    // Produces tokens over the given number of steps, not tokens. operand means an operand is due
    // next, and unary means a sign may still come before it. A step that picks a close with no
    // bracket open, or a comma that is not allowed, adds nothing.
    std::vector<Tok> tokens(int steps) {
        t_.clear();
        depth_ = 0;
        bool operand = true, unary = true;
        for (int i = 0; i < steps; ++i) {
            if (operand) {
                // Case 3, a sign, is offered only while unary holds and then clears it, so texts
                // like "2*-3" or "a+-b", which give 12, are never made.
                switch (pick(unary ? 4 : 3)) {
                    case 0:
                        leaf();
                        operand = false;
                        break;
                    case 1:
                        open();
                        unary = true;
                        break;
                    case 2:
                        function();
                        unary = true;
                        break;
                    case 3:
                        op(pick(2), 3);
                        unary = false;
                        break;
                }
                continue;
            }
            // At this point an operand has just ended, either a leaf or a ")".
            const bool after_bracket = t_.back().kind == kRight;
            // Counts the tokens before the operand that just ended, including the ")" itself. A
            // comma needs at least two, so "a,b" or "(1,2)" at the start of a text, which give 13,
            // are not made.
            const size_t before = t_.size() - (after_bracket ? 0 : 1);
            // Cases 5 and 6 put an operand straight after ")" and exist only there. Closing
            // occupies two cases, which doubles its weight.
            switch (pick(after_bracket ? 7 : 5)) {
                case 0:
                    // Rows 2 to 5 are the binary operators.
                    op(2 + pick(4), 0);
                    operand = true, unary = false;
                    break;
                case 1:
                    if (depth_ > 0) close();
                    break;
                case 2:
                    if (before >= 2) add(kComma, 255, 0, ","), operand = true, unary = true;
                    break;
                case 3:
                    relation();
                    operand = true, unary = true;
                    break;
                case 4:
                    if (depth_ > 0) close();
                    break;
                case 5:
                    leaf();
                    break;
                case 6:
                    function();
                    operand = true, unary = true;
                    break;
            }
        }
        // The text never ends on an operator, comma, relation or "(": a final operand is added if
        // one is due, then every open bracket is closed.
        if (operand) leaf();
        while (depth_ > 0) close();
        return t_;
    }

  private:
    // Returns a uniform value in [0, n-1], so n must be at least 1.
    size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

    void add(uint8_t kind, uint8_t index, unsigned level, std::string text) {
        t_.push_back({kind, index, level, std::move(text)});
    }
    void leaf() {
        static const char *const names[] = {"a", "b", "x", "y2", "Тк"};
        static const char *const numbers[] = {"1", "2.5", "30"};
        if (pick(3) == 0)
            add(kNumber, 255, 0, numbers[pick(3)]);
        else
            add(kIdentifier, 255, 0, names[pick(5)]);
    }
    void open() {
        add(kLeft, 255, 0, "(");
        ++depth_;
    }
    void close() {
        add(kRight, 255, 0, ")");
        --depth_;
    }
    void function() {
        // Mostly the two-argument ones, whose commas are the hard part.
        const uint8_t index = pick(2) ? static_cast<uint8_t>(32 + pick(3)) : static_cast<uint8_t>(pick(32));
        // Rows 32 to 34 are pow, root and log. The level is 4 per open bracket plus 4, read before
        // open() raises the depth, as in "pow@4(a,pow@8(b,c))".
        add(kFunction, index, 4 * depth_ + 4, std::string(solver::kFunctions[index].name));
        open();
    }
    void op(size_t row, unsigned offset) {
        // Offsets by row: 3 for the signs, 1 for rows 2 and 3, and 2 for rows 4 and 5. They sit on
        // top of 4 per open bracket and match "+@1", "*@2" and "-@3" in the shape test.
        static const unsigned offsets[] = {3, 3, 1, 1, 2, 2};
        (void)offset;
        add(kOperator, static_cast<uint8_t>(row), 4 * depth_ + offsets[row],
            std::string(1, solver::kOperators[row].character));
    }
    void relation() {
        // Relations carry level 0, which dump does not print.
        const uint8_t index = static_cast<uint8_t>(pick(6));
        add(kRelation, index, 0, std::string(solver::kRelations[index].text));
    }

    // Seeded once, so a given seed always yields the same series of token lists.
    std::mt19937 rng_;
    std::vector<Tok> t_;
    unsigned depth_ = 0;
};

TEST_F(ExpressionTest, FastBuilderAgreesWithTheLiteralOne) {
    // The fixed seed makes the 4000 texts the same on every run.
    TextGenerator generate(20261211);
    int faults = 0;
    for (int round = 0; round < 4000; ++round) {
        // The first 3900 rounds cycle through 1 to 40 steps, and the last 100 use 400 steps.
        const int steps = round < 3900 ? 1 + round % 40 : 400;
        const std::vector<Tok> tokens = generate.tokens(steps);
        std::string text;
        // The tokens' texts are joined without blanks, so the engine must re-tokenize what the
        // generator described.
        for (const Tok &t : tokens) text += t.text;
        LiteralBuilder reference(tokens);
        const std::string expected = reference.build(0, tokens.size());
        SCOPED_TRACE(text);
        const auto tree = parse(text);
        // The engine must report exactly the reference's code, and after a fault no tree is
        // compared.
        ASSERT_EQ(SolverLastResult(), reference.code);
        if (reference.code) {
            ++faults;
            continue;
        }
        // An empty reference result must dump as "_".
        ASSERT_EQ(dump(tree.get()), expected.empty() ? "_" : expected);
    }
    // Both outcomes were exercised.
    EXPECT_GT(faults, 100);
    EXPECT_LT(faults, 3000);
}

}  // namespace
