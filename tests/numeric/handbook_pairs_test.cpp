// Every (formula, variable) pair of the handbook is answered: the engine's
// solved formula where it isolates the variable, a verified numeric root
// where it refuses with code 32.  Each formula gets a consistent point (its
// constants at their handbook values, its other variables at plain values,
// its result calculated), and every variable is then solved from all the
// others: a symbolic answer must satisfy the formula, and among the numeric
// roots must be the value of the point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/numeric.h"
#include "handbook/handbook_files.h"
#include "solver.h"

namespace engine {
namespace {

using tessarin::testing::to_cp1251;

struct Book {
    std::vector<std::string> formulas;               // every formula, complexes' members too
    std::map<std::string, std::string> constants;    // mark -> value text
};

Book loadBook() {
    Book book;
    for (const auto &document : tessarin::testing::handbook_documents(TESSARIN_HANDBOOK_DIR)) {
        for (const auto &c : document.value("constants", nlohmann::json::array()))
            book.constants[to_cp1251(c["mark"])] = c["value"];
        for (const auto &f : document.value("formulas", nlohmann::json::array()))
            book.formulas.push_back(to_cp1251(f["content"]));
    }
    return book;
}

// The relation's two sides at the point, as the engine calculates them.
bool holds(const std::string &formula, const std::vector<Assignment> &point) {
    Result<ExpressionHandle> parsed = parse(formula);
    for (const Assignment &a : point) setVariable(parsed.value.get(), a.name, a.value);
    Result<ExpressionHandle> calculated = calculate(parsed.value.get());
    if (!calculated.ok()) return false;
    const std::string relation = text(calculated.value.get());
    const size_t equals = relation.find('=');
    const Result<long double> left = textValue(relation.substr(0, equals));
    const Result<long double> right = textValue(relation.substr(equals + 1));
    if (!left.ok() || !right.ok()) return false;
    return std::fabs(left.value - right.value) <=
           1e-9L * std::max({std::fabs(left.value), std::fabs(right.value), 1e-300L});
}

// A point of the formula: constants at their values, the other sources at
// plain values from `seed`, the result (or, with no lone result, the last
// variable that the engine isolates) calculated from them.
std::vector<Assignment> pointOf(const std::string &formula, const Book &book, long double seed) {
    Result<ExpressionHandle> parsed = parse(formula);
    const std::vector<std::string> names = variables(parsed.value.get());
    VariableSplit split = variableSplit(parsed.value.get());
    std::vector<std::string> candidates = split.results;
    for (auto name = names.rbegin(); name != names.rend(); ++name) candidates.push_back(*name);
    for (const std::string &result : candidates) {
        if (book.constants.count(result)) continue;
        Result<ExpressionHandle> solved = transpose(parsed.value.get(), result);
        if (!solved.ok()) continue;
        std::vector<Assignment> point;
        int k = 0;
        for (const std::string &name : names) {
            if (name == result) continue;
            const auto constant = book.constants.find(name);
            const long double plain = seed * (1 + 0.37L * k++);
            point.push_back({name, constant != book.constants.end()
                                       ? valueText(textValue(constant->second).value)
                                       : valueText(plain)});
            setVariable(solved.value.get(), name, point.back().value);
        }
        Result<ExpressionHandle> calculated = calculate(solved.value.get());
        const Result<long double> value = textValue(engine::value(calculated.value.get(), result));
        if (!calculated.ok() || !value.ok() || !std::isfinite(value.value) || value.value == 0) continue;
        point.push_back({result, valueText(value.value)});
        if (holds(formula, point)) return point;
    }
    return {};
}

std::vector<Assignment> without(const std::vector<Assignment> &point, const std::string &name) {
    std::vector<Assignment> others;
    for (const Assignment &a : point)
        if (a.name != name) others.push_back(a);
    return others;
}

TEST(HandbookPairs, EveryPairIsAnsweredSymbolicallyOrNumerically) {
    SolverInit();
    const Book book = loadBook();
    ASSERT_GT(book.formulas.size(), 300u);
    int pairs = 0, symbolic = 0, numeric = 0;
    std::vector<std::string> refused;
    for (const std::string &formula : book.formulas) {
        std::vector<Assignment> point;
        for (const long double seed : {0.7L, 0.21L, 1.9L, 0.05L}) {
            point = pointOf(formula, book, seed);
            if (!point.empty()) break;
        }
        ASSERT_FALSE(point.empty()) << "no consistent point for " << formula;
        Result<ExpressionHandle> parsed = parse(formula);
        for (const std::string &name : variables(parsed.value.get())) {
            ++pairs;
            const auto at = std::find_if(point.begin(), point.end(), [&](const Assignment &a) { return a.name == name; });
            const long double expected = textValue(at->value).value;
            const std::vector<Assignment> given = without(point, name);
            Result<ExpressionHandle> solved = transpose(parsed.value.get(), name);
            if (solved.ok()) {
                ++symbolic;
                for (const Assignment &a : given) setVariable(solved.value.get(), a.name, a.value);
                Result<ExpressionHandle> calculated = calculate(solved.value.get());
                const Result<long double> found = textValue(value(calculated.value.get(), name));
                ASSERT_TRUE(calculated.ok() && found.ok()) << formula << " for " << name;
                std::vector<Assignment> answered = given;
                answered.push_back({name, valueText(found.value)});
                EXPECT_TRUE(holds(formula, answered)) << formula << " for " << name << " = " << found.value;
                continue;
            }
            ASSERT_EQ(solved.code, 32) << formula << " for " << name;
            ++numeric;
            refused.push_back(formula + " for " + name);
            const Roots roots = solveForRoots(formula, name, given);
            ASSERT_EQ(roots.outcome, NumericOutcome::kSolved) << formula << " for " << name;
            const bool found = std::any_of(roots.values.begin(), roots.values.end(), [&](long double root) {
                return std::fabs(root - expected) <= 1e-7L * std::fabs(expected);
            });
            EXPECT_TRUE(found) << formula << " for " << name << ": " << expected << " is not among the roots";
        }
    }
    EXPECT_EQ(pairs, symbolic + numeric);
    EXPECT_GT(numeric, 0);
    std::string list;
    for (const std::string &pair : refused) list += "  " + pair + "\n";
    RecordProperty("numeric_pairs", numeric);
    std::cout << pairs << " pairs: " << symbolic << " isolated by the engine, " << numeric
              << " found numerically:\n"
              << list;
}

}  // namespace
}  // namespace engine
