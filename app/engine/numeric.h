// Numeric solving where the engine cannot isolate a variable: the real
// roots of one relation in one unknown, and the solutions of a system of
// relations, every other variable given a number.  Every relation is
// evaluated through the engine (its syntax, its functions, its numbers),
// and a value is handed back only after it was substituted into the
// relation as written and found to satisfy it.
//
// Texts are Windows-1251 bytes, as everywhere in the engine layer.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.h"

namespace engine {

// A value text for a variable, as the engine reads it ("2.5", "3*1000").
struct Assignment {
    std::string name;
    std::string value;
};

enum class NumericOutcome {
    kSolved,
    kNoRoot,          // the relation has no real root that could be verified
    kNoConvergence,   // a system: no starting point led to a verified solution
    kNeedsValues,     // variables other than the unknowns still have no number
    kNotDetermined,   // the unknown drops out, or a system has fewer relations than unknowns
    kBadInput,        // a formula or a value the engine refuses, or not an equation
};

// The real roots of one relation for one unknown.
struct Roots {
    NumericOutcome outcome = NumericOutcome::kBadInput;
    // Ascending; each is the number of its engine text (`valueText`), which
    // is what was verified.
    std::vector<long double> values;
    // The one to show: the only positive root, else the smallest positive
    // one, else the one of least magnitude.
    std::size_t shown = 0;
    // kNeedsValues: the variables still without a number, in the formula's order.
    std::vector<std::string> missing;
    // The engine's code behind kBadInput (or behind kNoRoot when the given
    // values alone already fail to calculate); 0 otherwise.
    Code code = 0;
};

// Finds every real root of `formula` (an equation "left=right") for
// `unknown`, the other variables taking the value texts of `given`.
Roots solveForRoots(std::string_view formula, std::string_view unknown, const std::vector<Assignment> &given);

// The index `Roots::shown` gives for ascending `values`.
std::size_t shownRoot(const std::vector<long double> &values);

// A solution of a system of relations.
struct SystemSolution {
    NumericOutcome outcome = NumericOutcome::kBadInput;
    // Every variable without a given value, in order of first appearance.
    std::vector<std::string> unknowns;
    // One number per unknown, verified in every member.
    std::vector<long double> values;
    std::vector<std::string> missing;  // as in Roots
    Code code = 0;                     // as in Roots
    std::size_t badMember = 0;         // kBadInput from a formula: its index
};

// Solves the equations `formulas` together for every variable that `given`
// leaves without a value.
SystemSolution solveSystem(const std::vector<std::string> &formulas, const std::vector<Assignment> &given);

// The relative agreement a root must reach in its relation (see numeric.cpp).
inline constexpr long double kVerifyTolerance = 1e-9L;

}  // namespace engine
