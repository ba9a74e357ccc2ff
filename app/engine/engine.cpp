#include "engine.h"

#include <cstring>
#include <memory>

namespace engine {

namespace {

// The program's two output areas: most calls write one text, the calls that
// split names write two.
char *areaStart(int which) {
    static const auto areas = std::make_unique<char[]>(2 * size_t{SOLVER_TEXT_BUFFER});
    return areas.get() + which * size_t{SOLVER_TEXT_BUFFER};
}

char *emptiedArea(int which) {
    char *start = areaStart(which);
    start[0] = 0;
    return start;
}

std::string areaText(int which) {
    const char *start = areaStart(which);
    return std::string(start, strnlen(start, SOLVER_TEXT_BUFFER));
}

std::vector<std::string> splitNames(const std::string &joined) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start < joined.size()) {
        size_t end = joined.find(';', start);
        if (end == std::string::npos) end = joined.size();
        if (end > start) names.push_back(joined.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

// Every piece, empty ones included: an empty unit mark is a factor the
// user left out (кг*, м/), which must be reported rather than dropped.
std::vector<std::string> splitPieces(const std::string &joined) {
    std::vector<std::string> pieces;
    if (joined.empty()) return pieces;
    size_t start = 0;
    for (size_t end; (end = joined.find(';', start)) != std::string::npos; start = end + 1)
        pieces.push_back(joined.substr(start, end - start));
    pieces.push_back(joined.substr(start));
    return pieces;
}

std::string joinNames(const std::vector<std::string> &names) {
    std::string joined;
    for (const std::string &name : names) {
        if (!joined.empty()) joined += ';';
        joined += name;
    }
    return joined;
}

// Some calls set the register only on failure; it is emptied first so that
// what is read afterwards speaks of this call alone.  Parsing a blank text
// is the one call that leaves it 0 at no cost.
void clearResult() {
    DestroyExpression(CreateExpression(" "));
}

// The handle a call returned, owned whatever the code.
template <typename Handle, typename Raw>
Result<Handle> owned(Raw *raw) {
    return {Handle(raw), SolverLastResult()};
}

// The expression and collection calls come in pairs of one shape; each
// shape is written once below, for either handle.

template <typename Handle>
std::vector<std::string> namesOf(void (*call)(Handle, char **), Handle parsed) {
    return splitNames(outputText([&](char **out) { call(parsed, out); }));
}

template <typename Handle>
VariableSplit splitOf(void (*call)(Handle, char **, char **), Handle parsed) {
    char *sources = emptiedArea(0);
    char *results = emptiedArea(1);
    call(parsed, &sources, &results);
    return {splitNames(areaText(0)), splitNames(areaText(1))};
}

template <typename Handle>
Code substituted(void (*call)(Handle, const char *, const char *), Handle parsed, std::string_view name,
                 std::string_view value) {
    clearResult();
    call(parsed, std::string(name).c_str(), std::string(value).c_str());
    return SolverLastResult();
}

template <typename Handle>
std::string valueOf(void (*call)(Handle, const char *, char **), Handle parsed, std::string_view name) {
    const std::string ended(name);
    return outputText([&](char **out) { call(parsed, ended.c_str(), out); });
}

template <typename Owner, typename Handle>
Result<Owner> calculated(Handle (*call)(Handle), Handle parsed) {
    clearResult();
    return owned<Owner>(call(parsed));
}

}  // namespace

namespace detail {

char *outputArea() {
    return emptiedArea(0);
}

std::string takeOutput() {
    return areaText(0);
}

}  // namespace detail

// ------------------------------------------------------------ expressions

Result<ExpressionHandle> parse(std::string_view text) {
    const std::string ended(text);
    return owned<ExpressionHandle>(CreateExpression(ended.c_str()));
}

std::string text(Expression expression) {
    return outputText([expression](char **out) { GetStrExpression(expression, out); });
}

std::vector<std::string> variables(Expression expression) {
    return namesOf(ExpressionVariables, expression);
}

VariableSplit variableSplit(Expression expression) {
    return splitOf(ExpressionVarsAndResult, expression);
}

Code setVariable(Expression expression, std::string_view name, std::string_view value) {
    return substituted(SetExpressionVariable, expression, name, value);
}

Result<ExpressionHandle> calculate(Expression expression) {
    return calculated<ExpressionHandle>(CalcExpression, expression);
}

Result<ExpressionHandle> transpose(Expression expression, std::string_view name) {
    clearResult();
    return owned<ExpressionHandle>(TransposeExpression(expression, std::string(name).c_str()));
}

std::string value(Expression expression, std::string_view name) {
    return valueOf(ExpressionVarValue, expression, name);
}

void setVariableDimension(Expression expression, std::string_view name, const Dimension &dimension) {
    SetExpressionVariableDimension(expression, std::string(name).c_str(), &dimension);
}

Code checkDimensions(Expression expression) {
    DimensingExpression(expression);
    return SolverLastResult();
}

Dimension variableDimension(Expression expression, std::string_view name) {
    Dimension dimension{};
    Dimension *area = &dimension;
    GetExpressionVariableDimension(expression, std::string(name).c_str(), &area);
    return dimension;
}

// ------------------------------------------------------------ collections

CollectionHandle newCollection() {
    return CollectionHandle(CreateCollection());
}

void add(Collection collection, ExpressionHandle member) {
    AddToCollection(collection, member.release());
}

Result<CollectionHandle> parseCollection(const std::vector<std::string> &texts) {
    CollectionHandle collection = newCollection();
    for (const std::string &text : texts) {
        Result<ExpressionHandle> member = parse(text);
        if (!member.ok()) return {nullptr, member.code};
        add(collection.get(), std::move(member.value));
    }
    return {std::move(collection), 0};
}

int32_t size(Collection collection) {
    return CollectionAmount(collection);
}

Expression member(Collection collection, int32_t index) {
    return GetExpressionByIndex(collection, index);
}

ExpressionHandle take(Collection collection, int32_t index) {
    Expression taken = GetExpressionByIndex(collection, index);
    if (!taken) return nullptr;
    DeleteFromCollection(collection, taken);
    return ExpressionHandle(taken);
}

std::vector<std::string> variables(Collection collection) {
    return namesOf(CollectionVariables, collection);
}

VariableSplit variableSplit(Collection collection) {
    return splitOf(CollectionVarsAndResult, collection);
}

Code setVariable(Collection collection, std::string_view name, std::string_view value) {
    return substituted(SetCollectionVariable, collection, name, value);
}

Result<CollectionHandle> calculate(Collection collection) {
    return calculated<CollectionHandle>(CalcCollection, collection);
}

Result<Solved> transpose(Collection collection, const std::vector<std::string> &given,
                         const std::vector<std::string> &wanted) {
    clearResult();
    const std::string givenText = joinNames(given), wantedText = joinNames(wanted);
    char *out = emptiedArea(0);
    Result<CollectionHandle> solved =
        owned<CollectionHandle>(TransposeCollection(collection, givenText.c_str(), wantedText.c_str(), &out));
    return {{std::move(solved.value), areaText(0)}, solved.code};
}

std::string value(Collection collection, std::string_view name) {
    return valueOf(CollectionVarValue, collection, name);
}

void setVariableDimension(Collection collection, std::string_view name, const Dimension &dimension) {
    SetCollectionVariableDimension(collection, std::string(name).c_str(), &dimension);
}

Code checkDimensions(Collection collection) {
    DimensingCollection(collection);
    return SolverLastResult();
}

bool equalDimensions(const Dimension &a, const Dimension &b) {
    return IsEqualDimensions(&a, &b) != 0;
}

Dimension variableDimension(Collection collection, std::string_view name) {
    Dimension dimension{};
    Dimension *area = &dimension;
    GetCollectionVariableDimension(collection, std::string(name).c_str(), &area);
    return dimension;
}

// ------------------------------------------------------------ numbers

std::string valueText(long double value) {
    return outputText([value](char **out) { ValToStr(value, out); });
}

Result<long double> textValue(std::string_view text) {
    clearResult();
    long double value = 0;
    StrToVal(std::string(text).c_str(), &value);
    return {value, SolverLastResult()};
}

// ------------------------------------------------------------ composite units

Result<CompositionHandle> parseComposition(std::string_view mark) {
    return owned<CompositionHandle>(CreateComposition(std::string(mark).c_str()));
}

std::string compositionMark(Composition composition) {
    return outputText([composition](char **out) { FormCompositionMark(composition, out); });
}

std::string compositionName(Composition composition) {
    return outputText([composition](char **out) { FormCompositionName(composition, out); });
}

std::vector<std::string> compositionUnits(Composition composition) {
    return splitPieces(outputText([composition](char **out) { CompositionUnitList(composition, out); }));
}

long double compositionMultiplier(Composition composition) {
    return FormCompositionMultiplier(composition);
}

Dimension compositionDimension(Composition composition) {
    Dimension dimension{};
    Dimension *out = &dimension;
    DimensingComposition(composition, &out);
    return dimension;
}

void correctComposition(Composition composition, std::string_view information) {
    CorrectComposition(composition, std::string(information).c_str());
}

uint8_t compositionPrefix(Composition composition, std::string_view unit) {
    return GetCompositionPrefix(composition, std::string(unit).c_str());
}

void setCompositionPrefix(Composition composition, std::string_view unit, uint8_t prefix) {
    SetCompositionPrefix(composition, std::string(unit).c_str(), prefix);
}

std::vector<std::string> prefixes() {
    return splitNames(outputText([](char **out) { PrefixList(out); }));
}

}  // namespace engine
