// Solving a formula for one of its variables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "solving_helpers.h"

using namespace solving;

namespace {

// Parses one side of an equation, puts every value in, calculates it and reads the number back
// from the result's text. A nonzero result code is reported but still returns a number, so the
// comparison after it fails too.
long double evaluate(const std::string &text, const Substitutions &values) {
    OwnedExpression e = parse(text);
    substitute_all(e.get(), values);
    OwnedExpression c(CalcExpression(e.get()));
    EXPECT_EQ(SolverLastResult(), 0) << text;
    return number_of(text_of(c.get()));
}

// One equation to solve: the formula, the variable to solve for, the exact text the solved form
// must have, and values for the remaining variables.
struct SolvedCase {
    const char *formula;
    const char *name;
    const char *solved;
    Substitutions others;  // values of the other variables, inside every domain
};

class SolvedEquations : public testing::TestWithParam<SolvedCase> {};

// The solved form has the expected text, and the value it gives the
// variable satisfies the original equation.
TEST_P(SolvedEquations, SatisfyTheOriginal) {
    const SolvedCase &c = GetParam();
    OwnedExpression e = parse(c.formula);
    ASSERT_EQ(SolverLastResult(), 0) << c.formula;
    OwnedExpression t(TransposeExpression(e.get(), c.name));
    ASSERT_EQ(SolverLastResult(), 0) << c.formula;
    EXPECT_EQ(text_of(t.get()), c.solved);
    // Parsing the formula afresh gives the text the source had before, so any change
    // TransposeExpression made to e shows up here.
    EXPECT_EQ(text_of(e.get()), text_of(parse(c.formula).get())) << "the source is unchanged";

    // The solved form is calculated with the other variables put in. For y=a*x+b with y=7, a=2,
    // b=1, the form x=(y-b)/a gives x=3.
    substitute_all(t.get(), c.others);
    OwnedExpression value(CalcExpression(t.get()));
    ASSERT_EQ(SolverLastResult(), 0) << c.formula;
    const std::string solution = value_of(value.get(), c.name);

    // The solution joins the other values, and both sides of the original are evaluated apart. For
    // the case above, the left side y is 7 and the right side 2*3+1 is 7.
    Substitutions all = c.others;
    all.emplace_back(c.name, solution);
    const std::string formula = c.formula;
    // The first '=' splits the sides; every formula in this suite has exactly one.
    const size_t equal = formula.find('=');
    const long double left = evaluate(formula.substr(0, equal), all);
    const long double right = evaluate(formula.substr(equal + 1), all);
    // The tolerance is relative with a floor: a right side of 7 allows a difference of 8e-12, and
    // a right side of 0 still allows 1e-12.
    EXPECT_NEAR(double(left), double(right), 1e-12 * (1 + std::fabs(double(right))))
        << c.formula << " with " << c.name << "=" << solution;
}

INSTANTIATE_TEST_SUITE_P(
    Transposition, SolvedEquations,
    testing::Values(SolvedCase{"y=a*x+b", "x", "x=(y-b)/a", {{"y", "7"}, {"a", "2"}, {"b", "1"}}},
                    SolvedCase{"F=m*a", "a", "a=F/m", {{"F", "10"}, {"m", "4"}}},
                    SolvedCase{"F=m*a", "F", "F=m*a", {{"m", "2"}, {"a", "3"}}},
                    SolvedCase{"v=sqrt(2*g*h)", "h", "h=sqr(v)/(2*g)", {{"v", "14"}, {"g", "9.81"}}},
                    SolvedCase{"y=1/x", "x", "x=1/y", {{"y", "4"}}},
                    SolvedCase{"y=-x", "x", "x=-y", {{"y", "3"}}},
                    SolvedCase{"y=+x", "x", "x=y", {{"y", "3"}}}, SolvedCase{"y=x", "y", "x=y", {{"x", "5"}}},
                    SolvedCase{"y=x+0", "x", "x=y-0", {{"y", "2"}}},
                    SolvedCase{"z=x+b", "x", "x=z-b", {{"z", "5"}, {"b", "2"}}},
                    SolvedCase{"z=a+x", "x", "x=z-a", {{"z", "5"}, {"a", "2"}}},
                    SolvedCase{"z=x-b", "x", "x=z+b", {{"z", "5"}, {"b", "2"}}},
                    SolvedCase{"z=a-x", "x", "x=a-z", {{"z", "5"}, {"a", "2"}}},
                    SolvedCase{"z=x*b", "x", "x=z/b", {{"z", "5"}, {"b", "2"}}},
                    SolvedCase{"z=a*x", "x", "x=z/a", {{"z", "5"}, {"a", "2"}}},
                    SolvedCase{"z=x/b", "x", "x=z*b", {{"z", "5"}, {"b", "2"}}},
                    SolvedCase{"z=a/x", "x", "x=a/z", {{"z", "5"}, {"a", "2"}}},
                    SolvedCase{"y=pow(x,2)", "x", "x=root(2,y)", {{"y", "9"}}},
                    SolvedCase{"y=pow(2,x)", "x", "x=log(2,y)", {{"y", "8"}}},
                    SolvedCase{"z=root(x,b)", "x", "x=log(z,b)", {{"z", "3"}, {"b", "9"}}},
                    SolvedCase{"z=root(a,x)", "x", "x=pow(z,a)", {{"z", "3"}, {"a", "2"}}},
                    SolvedCase{"z=log(x,b)", "x", "x=root(z,b)", {{"z", "2"}, {"b", "9"}}},
                    SolvedCase{"z=log(a,x)", "x", "x=pow(a,z)", {{"z", "3"}, {"a", "2"}}},
                    SolvedCase{"y=ln(x)", "x", "x=exp(y)", {{"y", "1.5"}}},
                    SolvedCase{"y=sin(x)*k", "x", "x=arcsin(y/k)", {{"y", "0.5"}, {"k", "2"}}},
                    SolvedCase{"y=th(x/c)", "x", "x=arcth(y)*c", {{"y", "0.5"}, {"c", "3"}}},
                    SolvedCase{"y=arccos(x)-1", "x", "x=cos(y+1)", {{"y", "0.25"}}},
                    // The variable on the left: the sides are exchanged only when the
                    // right one ends as a variable.
                    SolvedCase{"exp(x)=y", "x", "x=ln(y)", {{"y", "5"}}},
                    SolvedCase{"2*x+1=y", "x", "x=(y-1)/2", {{"y", "5"}}},
                    SolvedCase{"sqrt(2*x)=y", "x", "x=sqr(y)/2", {{"y", "5"}}}));

struct RelationCase {
    const char *formula;
    const char *name;
    const char *solved;
};

// Only a negation turns a relation round; other decreasing steps carry it
// over as it stands.
TEST(Transposition, InequalitiesAndChains) {
    // Only the text of the solved relation is checked here; SolvedRelations also checks its truth
    // values.
    const RelationCase cases[] = {
        {"a<x+1<b", "x", "a-1<x<b-1"}, {"y<-x", "x", "x>-y"},         {"y<-(-x)", "x", "x<-(-y)"},
        {"a<-x<b", "x", "-a>x>-b"},    {"a<=2-x", "x", "x<=2-a"},     {"y<>x*2", "x", "x<>y/2"},
        {"a>=-x", "x", "x<=-a"},       {"x+1<a<b", "x", "x<a-1<b-1"},
    };
    for (const RelationCase &c : cases) {
        OwnedExpression e = parse(c.formula);
        OwnedExpression t(TransposeExpression(e.get(), c.name));
        EXPECT_EQ(SolverLastResult(), 0) << c.formula;
        EXPECT_EQ(text_of(t.get()), c.solved) << c.formula;
    }
}

// Whether a relation or a chain of them holds for the values: each relation
// is checked between its two neighbouring sides, as a<x<b reads a<x and x<b.
bool holds(const std::string &text, const Substitutions &values) {
    // A run of consecutive '<', '=' and '>' characters is one relation, and the text between runs
    // is a side. So "a<=2-x" gives the sides a and 2-x with the relation "<=", and "a<x+1<b" gives
    // the sides a, x+1 and b with two relations "<".
    std::vector<std::string> sides(1), relations;
    for (size_t i = 0; i < text.size(); ++i) {
        if (std::strchr("<=>", text[i])) {
            if (i == 0 || !std::strchr("<=>", text[i - 1])) {
                relations.emplace_back();
                sides.emplace_back();
            }
            relations.back() += text[i];
        } else {
            sides.back() += text[i];
        }
    }
    EXPECT_FALSE(relations.empty()) << text;
    for (size_t i = 0; i < relations.size(); ++i) {
        // Each relation is rebuilt with its two neighbours as a single relation, for example
        // "a<x+1" and then "x+1<b".
        const std::string pair = sides[i] + relations[i] + sides[i + 1];
        OwnedExpression e = parse(pair);
        substitute_all(e.get(), values);
        OwnedExpression c(CalcExpression(e.get()));
        const int8_t check = CheckExpression(c.get());
        EXPECT_NE(check, -1) << pair << " is left undetermined";
        // Anything other than 1 counts as not holding, so the first failing pair decides the
        // result.
        if (check != 1) return false;
    }
    return true;
}

struct Valuation {
    Substitutions values;  // of every variable, the solved one too
    // Whether the original relation holds for these values. The solved form must agree with it.
    bool holds;            // by the original relation
};

struct SolvedRelationCase {
    const char *formula;
    const char *name;
    const char *solved;
    std::vector<Valuation> valuations;
};

class SolvedRelations : public testing::TestWithParam<SolvedRelationCase> {};

// Negation and additive steps turn an inequality exactly: the solved form
// holds for the same values as the original, and fails for the same values,
// also where the two sides meet.
TEST_P(SolvedRelations, HoldForTheSameValuesAsTheOriginal) {
    const SolvedRelationCase &c = GetParam();
    OwnedExpression e = parse(c.formula);
    OwnedExpression t(TransposeExpression(e.get(), c.name));
    ASSERT_EQ(SolverLastResult(), 0) << c.formula;
    const std::string solved = text_of(t.get());
    EXPECT_EQ(solved, c.solved);
    for (const Valuation &v : c.valuations) {
        std::string values;
        for (const auto &[name, value] : v.values) values += " " + name + "=" + value;
        // This ASSERT checks the test data against the original before the solved form is judged.
        // A wrongly chosen valuation stops here and is not blamed on the transposition.
        ASSERT_EQ(holds(c.formula, v.values), v.holds) << c.formula << values << ": the case is chosen wrong";
        EXPECT_EQ(holds(solved, v.values), v.holds) << solved << values;
    }
}

// Each case holds at least one valuation where the original holds and one where it fails. Some are
// placed where the sides meet: for -(x+a)<=b with x=1, a=2, b=-3, the left side is -3 and equals
// b, and the solved x>=(-b)-a gives 1>=1, so both hold.
const SolvedRelationCase kSolvedRelations[] = {
    {"a<x+1<b",
     "x",
     "a-1<x<b-1",
     {{{{"a", "0"}, {"x", "1"}, {"b", "5"}}, true},
      {{{"a", "0"}, {"x", "4"}, {"b", "5"}}, false},
      {{{"a", "2"}, {"x", "1"}, {"b", "5"}}, false}}},
    {"x+1<a<b",
     "x",
     "x<a-1<b-1",
     {{{{"x", "1"}, {"a", "3"}, {"b", "4"}}, true},
      {{{"x", "2"}, {"a", "3"}, {"b", "4"}}, false},
      {{{"x", "0"}, {"a", "3"}, {"b", "2"}}, false}}},
    {"a<-x<b",
     "x",
     "-a>x>-b",
     {{{{"a", "-5"}, {"x", "2"}, {"b", "1"}}, true},
      {{{"a", "-5"}, {"x", "-1"}, {"b", "1"}}, false},
      {{{"a", "-2"}, {"x", "2"}, {"b", "1"}}, false}}},
    {"-x>y",
     "x",
     "x<-y",
     {{{{"x", "2"}, {"y", "-3"}}, true},
      {{{"x", "2"}, {"y", "-2"}}, false},
      {{{"x", "2"}, {"y", "-1"}}, false}}},
    {"-(x+a)<=b",
     "x",
     "x>=(-b)-a",
     {{{{"x", "1"}, {"a", "2"}, {"b", "-3"}}, true},
      {{{"x", "5"}, {"a", "2"}, {"b", "-3"}}, true},
      {{{"x", "0"}, {"a", "2"}, {"b", "-3"}}, false}}},
    {"x-b<>z",
     "x",
     "x<>z+b",
     {{{{"x", "5"}, {"b", "2"}, {"z", "1"}}, true}, {{{"x", "5"}, {"b", "2"}, {"z", "3"}}, false}}},
    {"x-b>=z",
     "x",
     "x>=z+b",
     {{{{"x", "5"}, {"b", "2"}, {"z", "3"}}, true}, {{{"x", "5"}, {"b", "2"}, {"z", "3.5"}}, false}}},
    // Peeling x out of 2-x and the final exchange both leave the relation
    // unturned, and the two cancel.
    {"a<=2-x",
     "x",
     "x<=2-a",
     {{{{"a", "1"}, {"x", "1"}}, true},
      {{{"a", "1"}, {"x", "0"}}, true},
      {{{"a", "1"}, {"x", "1.5"}}, false}}},
};

INSTANTIATE_TEST_SUITE_P(Transposition, SolvedRelations, testing::ValuesIn(kSolvedRelations));

// The exchange that brings the variable to the left keeps the relation as
// it stands, so an inequality solved for a variable found on its right
// states the opposite direction: for values that satisfy the original, the
// solved form fails.
TEST(Transposition, TheFinalExchangeKeepsTheRelation) {
    // Each case holds values where the original is true, so the solved text, which keeps the
    // relation as it stands, must be false for them. For a<x with a=1 and x=2, 1<2 holds while x<a
    // reads 2<1.
    const struct {
        const char *formula;
        const char *solved;
        Substitutions values;
    } cases[] = {
        {"a<x", "x<a", {{"a", "1"}, {"x", "2"}}},
        {"y<x+1", "x<y-1", {{"y", "1"}, {"x", "1"}}},
        // The negation does mirror "<"; only the exchange after it does not.
        {"y<-x", "x>-y", {{"y", "0"}, {"x", "-1"}}},
        {"y<-(-x)", "x<-(-y)", {{"y", "1"}, {"x", "2"}}},
    };
    for (const auto &c : cases) {
        OwnedExpression e = parse(c.formula);
        OwnedExpression t(TransposeExpression(e.get(), "x"));
        ASSERT_EQ(SolverLastResult(), 0) << c.formula;
        const std::string solved = text_of(t.get());
        EXPECT_EQ(solved, c.solved);
        ASSERT_TRUE(holds(c.formula, c.values)) << c.formula;
        EXPECT_FALSE(holds(solved, c.values)) << solved;
    }
}

// Codes by case: 32 where the variable occurs twice, 31 where the text has no relation at all, and
// 33 where the name is not in the formula, including an empty name. In each case the result is a
// separate node tree with the source's text.
TEST(Transposition, FailuresGiveAnUnchangedCopy) {
    const struct {
        const char *formula;
        const char *name;
        uint16_t code;
    } cases[] = {
        {"y=x*x", "x", 32}, {"x=x+1", "x", 32}, {"a<x<x", "x", 32}, {"y+1", "y", 31},
        {"x", "x", 31},     {"y=a*b", "x", 33}, {"y=a*b", "", 33},
    };
    for (const auto &c : cases) {
        OwnedExpression e = parse(c.formula);
        ASSERT_EQ(SolverLastResult(), 0);
        OwnedExpression t(TransposeExpression(e.get(), c.name));
        EXPECT_EQ(SolverLastResult(), c.code) << c.formula;
        ASSERT_NE(t.get(), e.get());
        EXPECT_EQ(text_of(t.get()), c.formula);
    }
}

// StrToVal on "12a" leaves code 4. A successful transposition afterwards must not clear it, so
// callers must look at the code only after a failure is possible. A null expression gives a null
// result.
TEST(Transposition, LeavesTheCodeAsItWasOnSuccess) {
    OwnedExpression e = parse("y=a*x");
    long double value;
    StrToVal("12a", &value);
    ASSERT_EQ(SolverLastResult(), 4);
    OwnedExpression t(TransposeExpression(e.get(), "x"));
    EXPECT_EQ(SolverLastResult(), 4);
    EXPECT_EQ(text_of(t.get()), "x=y/a");
    EXPECT_EQ(TransposeExpression(nullptr, "x"), nullptr);
}

// A non-positive times gives an empty string.
std::string repeated(const std::string &piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

// Each test builds a formula thousands of levels deep, so the solver must walk it without
// exhausting the stack or its buffer.
TEST(Transposition, PeelsFormulasAsDeepAsTheBufferAllows) {
    OwnedExpression sum = parse("y=x" + repeated("+1", 20000));
    ASSERT_EQ(SolverLastResult(), 0);
    OwnedExpression t(TransposeExpression(sum.get(), "x"));
    EXPECT_EQ(text_of(t.get()), "x=y" + repeated("-1", 20000));
    // With 20000 ones peeled off, y=20001 leaves x=1, which checks that the deep form still
    // calculates.
    SetExpressionVariable(t.get(), "y", "20001");
    OwnedExpression value(CalcExpression(t.get()));
    EXPECT_EQ(text_of(value.get()), "x=1");

    OwnedExpression roots = parse("y=" + repeated("sqrt(", 10000) + "x" + repeated(")", 10000));
    ASSERT_EQ(SolverLastResult(), 0);
    OwnedExpression r(TransposeExpression(roots.get(), "x"));
    EXPECT_EQ(text_of(r.get()), "x=" + repeated("sqr(", 10000) + "y" + repeated(")", 10000));

    // The 20000 bracket levels leave nothing behind in the solved text, only y/2.
    OwnedExpression brackets = parse("y=" + repeated("(", 20000) + "2*x" + repeated(")", 20000));
    ASSERT_EQ(SolverLastResult(), 0);
    OwnedExpression b(TransposeExpression(brackets.get(), "x"));
    EXPECT_EQ(text_of(b.get()), "x=y/2");
}

}  // namespace
