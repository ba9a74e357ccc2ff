// The program's and the tool's one way into the calculating engine (the
// Solver library's C interface): owning handles for what it creates, and
// calls that hand back texts, name lists and values together with the
// result code of that very call.  The 64 KiB output buffer and the
// process-wide result register are handled here and nowhere else.
//
// Texts are Windows-1251 bytes, as the library takes and gives them.  The
// engine is single-threaded, as the library's register is.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "solver.h"

namespace engine {

// ------------------------------------------------------------ handles

struct ExpressionDeleter {
    void operator()(SolverNode *expression) const { DestroyExpression(expression); }
};
using ExpressionHandle = std::unique_ptr<SolverNode, ExpressionDeleter>;

struct CollectionDeleter {
    void operator()(SolverCollection *collection) const { DestroyCollection(collection); }
};
using CollectionHandle = std::unique_ptr<SolverCollection, CollectionDeleter>;

struct CompositionDeleter {
    void operator()(SolverComposition *composition) const { DestroyComposition(composition); }
};
using CompositionHandle = std::unique_ptr<SolverComposition, CompositionDeleter>;

// ------------------------------------------------------------ results

// The engine's result code: 0 for success, else the code of the failure
// (`message` gives its text).
using Code = uint16_t;

// What a call gives, with the code of that call.  On failure `value` is
// whatever the library gave: a handle may hold the part of a tree it built
// before the fault (the window lists the variables of a stored formula even
// so), and is freed with the result unless taken.
template <typename T>
struct Result {
    T value{};
    Code code = 0;
    bool ok() const { return code == 0; }
};

// The text (UTF-8) of result code `code`; empty for 0 and for a code the
// library does not define.
std::string_view message(Code code);

// The text an output call of the library writes into the 64 KiB buffer that
// bounds every output: `call(&area)` writes, the text is copied out at once.
// For the libraries' calls that this header does not wrap (the Base
// library's paths, ...).
template <typename Call>
std::string outputText(Call call);

// ------------------------------------------------------------ expressions

// A formula's text parsed into a tree.
Result<ExpressionHandle> parse(std::string_view text);
// The expression written back as text.
std::string text(Expression expression);
// The variables of the expression, in the engine's order.
std::vector<std::string> variables(Expression expression);

// The names of a formula or a system split into the given (sources) and the
// wanted (results).
struct VariableSplit {
    std::vector<std::string> sources, results;
};
VariableSplit variableSplit(Expression expression);

// Substitutes the value text `value` for variable `name`.
Code setVariable(Expression expression, std::string_view name, std::string_view value);
// A new expression with every substituted value folded.
Result<ExpressionHandle> calculate(Expression expression);
// A new expression solved for `name`.
Result<ExpressionHandle> transpose(Expression expression, std::string_view name);
// The value text of `name` in a calculated expression; empty when it has none.
std::string value(Expression expression, std::string_view name);

// Dimensions: set a variable's, then analyse the whole expression.
void setVariableDimension(Expression expression, std::string_view name, const Dimension &dimension);
Code checkDimensions(Expression expression);
// The dimension the last analysis left for `name` (its first node); zero
// when the name does not occur.
Dimension variableDimension(Expression expression, std::string_view name);

// ------------------------------------------------------------ collections

CollectionHandle newCollection();
// Adds `member` at the end; the collection takes it over.
void add(Collection collection, ExpressionHandle member);
// A collection of the formulas' texts in order; the code of the first text
// that does not parse, and then no collection.
Result<CollectionHandle> parseCollection(const std::vector<std::string> &texts);

int32_t size(Collection collection);
// Member `index` (0-based), still owned by the collection.
Expression member(Collection collection, int32_t index);
// Takes member `index` out of the collection, the others keeping their
// order; the caller owns it now.  Null for an index the collection lacks.
ExpressionHandle take(Collection collection, int32_t index);
std::vector<std::string> variables(Collection collection);
VariableSplit variableSplit(Collection collection);
Code setVariable(Collection collection, std::string_view name, std::string_view value);
Result<CollectionHandle> calculate(Collection collection);

// A system solved for the `wanted` names from the `given` ones, with the
// derivation text (steps joined by ";"), which is written even on failure.
struct Solved {
    CollectionHandle collection;
    std::string derivation;
};
Result<Solved> transpose(Collection collection, const std::vector<std::string> &given,
                         const std::vector<std::string> &wanted);
std::string value(Collection collection, std::string_view name);

void setVariableDimension(Collection collection, std::string_view name, const Dimension &dimension);
Code checkDimensions(Collection collection);
// As for an expression, from the first member that has the variable.
Dimension variableDimension(Collection collection, std::string_view name);

// Whether two dimensions are one, as the engine compares them.
bool equalDimensions(const Dimension &a, const Dimension &b);

// ------------------------------------------------------------ numbers

// The engine's text of a number.
std::string valueText(long double value);
// The number of a text; the code is the engine's when the text is no number.
Result<long double> textValue(std::string_view text);

// ------------------------------------------------------------ composite units

Result<CompositionHandle> parseComposition(std::string_view mark);
std::string compositionMark(Composition composition);
std::string compositionName(Composition composition);
// The component marks in order; a factor left empty is an empty mark.
std::vector<std::string> compositionUnits(Composition composition);
long double compositionMultiplier(Composition composition);
Dimension compositionDimension(Composition composition);
// Applies the user's corrections (`information`, the library's form).
void correctComposition(Composition composition, std::string_view information);
uint8_t compositionPrefix(Composition composition, std::string_view unit);
void setCompositionPrefix(Composition composition, std::string_view unit, uint8_t prefix);
// The names of the prefixes 1 to 16 (0, no prefix, has none).
std::vector<std::string> prefixes();

// ------------------------------------------------------------ details

namespace detail {
// The shared output area of SOLVER_TEXT_BUFFER bytes, emptied.
char *outputArea();
std::string takeOutput();
}  // namespace detail

template <typename Call>
std::string outputText(Call call) {
    char *area = detail::outputArea();
    call(&area);
    return detail::takeOutput();
}

}  // namespace engine
