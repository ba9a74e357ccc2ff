// Calculating a system keeps an index of where every variable stands; a
// literal calculation that looks through every member and side for every
// name, and walks every member for every replacement, is the reference it
// must agree with, member texts and result code alike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "literal_trees.h"
#include "solver/node.h"
#include "solver/tables.h"
#include "solving_helpers.h"

using namespace solving;
using namespace literal;

namespace {

using Texts = std::vector<std::string>;

struct Outcome {
    Texts texts;
    uint16_t code = 0;
};

std::vector<SolverNode *> sides_of(SolverNode *root) {
    if (!root) return {};
    if (root->Kind != solver::RelationNode) return {root};
    std::vector<SolverNode *> sides = sides_of(root->Left);
    for (SolverNode *side : sides_of(root->Right)) sides.push_back(side);
    return sides;
}

bool unordered(const SolverNode *n, int &current) {
    if (!n || n->Kind != solver::RelationNode) return false;
    const int order = solver::kRelations.at(n->Index).order;
    if (order != 0) {
        if (current != 0 && (order < 0) != (current < 0)) return true;
        if (current == 0 || std::abs(order) > std::abs(current)) current = order;
    }
    return unordered(n->Left, current) || unordered(n->Right, current);
}

// The calculation of a system, rule by rule.  Each CalcExpression clears the
// code, so the last code that any step set is carried by hand.
Outcome literal_calculation(Collection c) {
    uint16_t code = 0;
    auto simplified = [&](Expression e) {
        Expression s = CalcExpression(e);
        if (SolverLastResult()) code = SolverLastResult();
        return s;
    };
    std::vector<Expression> d;
    for (int32_t i = 0; i < CollectionAmount(c); ++i) d.push_back(simplified(GetExpressionByIndex(c, i)));

    Texts names;
    for (Expression e : d)
        for (const std::string &name : split(read_text([&](char **out) { ExpressionVariables(e, out); })))
            if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);

    for (const std::string &name : names) {
        long candidate = -1, user = -1;
        for (size_t i = 0; i < d.size() && (candidate < 0 || user < 0); ++i) {
            for (SolverNode *side : sides_of(d[i])) {
                if (is_variable(side, name))
                    candidate = static_cast<long>(i);
                else if (user < 0 && contains(side, name))
                    user = static_cast<long>(i);
                if (candidate >= 0 && user >= 0) break;
            }
        }
        if (candidate < 0 || user < 0 || candidate == user) continue;
        const size_t j = static_cast<size_t>(candidate);
        int current = 0;
        if (unordered(d[j], current)) code = 34;
        const std::vector<SolverNode *> sides = sides_of(d[j]);
        const SolverNode *value = nullptr;
        for (const SolverNode *side : sides)
            if (!value && side->Kind == solver::NumberNode) value = side;
        for (const SolverNode *side : sides)
            if (!value && !is_variable(side, name)) value = side;
        if (!value) continue;
        for (size_t i = 0; i < d.size(); ++i)
            if (i != j) replace(d[i], name, value);
    }

    Outcome outcome;
    for (Expression e : d) {
        Expression s = simplified(e);
        outcome.texts.push_back(text_of(s));
        DestroyExpression(s);
        DestroyExpression(e);
    }
    outcome.code = code;
    return outcome;
}

Outcome calculated(Collection c) {
    OwnedCollection result(CalcCollection(c));
    const uint16_t code = SolverLastResult();
    return {member_texts(result.get()), code};
}

// Small systems in which values travel: definitions in any order and on
// either side, names defined twice or by themselves, members with several
// relations (some unordered), members without any, and folds that fail.
class SystemGenerator {
  public:
    explicit SystemGenerator(unsigned seed) : rng_(seed) {}

    Texts system() {
        Texts formulas(1 + pick(7));
        for (std::string &f : formulas) f = member();
        return formulas;
    }

    std::string name() { return std::string(1, "abcdef"[pick(6)]); }
    std::string number() {
        static const char *const numbers[] = {"0", "1", "2", "2.5", "-3", "10"};
        return numbers[pick(6)];
    }

  private:
    size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

    std::string operand(int depth) {
        switch (depth > 0 ? pick(6) : pick(2)) {
            case 0:
                return name();
            case 1:
                return pick(3) ? name() : number();
            case 2:
            case 3:
                return "(" + operand(depth - 1) + "+-*/"[pick(4)] + operand(depth - 1) + ")";
            case 4:
                return std::string(pick(2) ? "sqrt(" : "ln(") + operand(depth - 1) + ")";
            default:
                return "(-" + operand(depth - 1) + ")";
        }
    }

    std::string member() {
        static const char *const relations[] = {"=", "=", "=", "<", ">", "<=", ">=", "<>"};
        const std::string n = name();
        switch (pick(8)) {
            case 0:
                return operand(2) + "=" + n;
            case 1:
                return n + "=" + name();
            case 2:
                return n + "=" + number();
            case 3:
                return n + relations[pick(8)] + operand(1) + relations[pick(8)] + operand(1);
            case 4:
                return n + "=" + n + "+" + operand(1);
            case 5:
                return operand(2);
            default:
                return n + relations[pick(3) ? 0 : pick(8)] + operand(2);
        }
    }

    std::mt19937 rng_;
};

TEST(CollectionCalculation, AgreesWithTheLiteralCalculation) {
    SystemGenerator generate(20261211);
    int passed = 0;
    for (int round = 0; round < 3000; ++round) {
        const Texts formulas = generate.system();
        OwnedCollection c = collection_of(formulas);
        for (int given = 0; given < round % 4; ++given)
            SetCollectionVariable(c.get(), generate.name().c_str(), generate.number().c_str());
        std::string system;
        for (const std::string &f : member_texts(c.get())) system += f + "  ";
        SCOPED_TRACE(system);

        const Outcome expected = literal_calculation(c.get());
        const Outcome actual = calculated(c.get());
        ASSERT_EQ(actual.texts, expected.texts);
        ASSERT_EQ(actual.code, expected.code);

        Texts alone;
        for (int32_t i = 0; i < CollectionAmount(c.get()); ++i) {
            OwnedExpression s(CalcExpression(GetExpressionByIndex(c.get(), i)));
            alone.push_back(text_of(s.get()));
        }
        if (alone != actual.texts) ++passed;
    }
    // Values did travel between members in a good share of the systems.
    EXPECT_GT(passed, 600);
}

// Chains long enough that a value reaches a member only through many
// others, in both orders of the members, with the literal reading agreeing.
TEST(CollectionCalculation, LongChainsInEitherOrder) {
    for (const bool reversed : {false, true}) {
        Texts formulas;
        for (int i = 1; i <= 60; ++i)
            formulas.push_back("x" + std::to_string(i) + "=x" + std::to_string(i - 1) +
                               (i % 2 ? "+1" : "*2"));
        if (reversed) std::reverse(formulas.begin(), formulas.end());
        OwnedCollection c = collection_of(formulas);
        SetCollectionVariable(c.get(), "x0", "1");
        const Outcome actual = calculated(c.get());
        EXPECT_EQ(actual.texts, literal_calculation(c.get()).texts) << reversed;
        EXPECT_EQ(actual.code, 0);
        // x2m = 3 * 2^m - 2 from x0 = 1: thirty doublings.
        const std::string last = reversed ? actual.texts.front() : actual.texts.back();
        EXPECT_EQ(last, "x60=3221225470") << reversed;
    }
}

}  // namespace
