// The engine's everyday calculation beside muparser and libqalculate,
// transposition, systems and the growth of calculation with the length of a
// formula.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "solver.h"

#ifdef HAVE_MUPARSER
#include <muParser.h>
#endif
#ifdef HAVE_QALCULATE
#include <libqalculate/qalculate.h>
#endif

namespace {

// The program's path for one formula: parse, substitute the given values,
// calculate, read the result's text and its value, destroy.
void BM_EverydayCalculation(benchmark::State &state) {
    std::vector<char> buffer(SOLVER_TEXT_BUFFER);
    long double value = 0;
    for (auto _ : state) {
        Expression e = CreateExpression("v=sqrt(2*g*h)");
        SetExpressionVariable(e, "g", "9.81");
        SetExpressionVariable(e, "h", "10");
        Expression c = CalcExpression(e);
        char *out = buffer.data();
        ExpressionVarValue(c, "v", &out);
        StrToVal(buffer.data(), &value);
        DestroyExpression(c);
        DestroyExpression(e);
        benchmark::DoNotOptimize(value);
    }
    state.SetLabel(buffer.data());
}
BENCHMARK(BM_EverydayCalculation);

// The inner loop of a numeric search: the formula parsed once, then for each
// trial its values given, the copy calculated, the result read back.
void BM_RepeatedCalculation(benchmark::State &state) {
    std::vector<char> buffer(SOLVER_TEXT_BUFFER);
    long double value = 0;
    Expression e = CreateExpression("v=sqrt(2*g*h)");
    for (auto _ : state) {
        Expression trial = CalcExpression(e);  // a copy whose variables are still there
        SetExpressionVariable(trial, "g", "9.81");
        SetExpressionVariable(trial, "h", "10");
        Expression c = CalcExpression(trial);
        char *out = buffer.data();
        ExpressionVarValue(c, "v", &out);
        StrToVal(buffer.data(), &value);
        DestroyExpression(c);
        DestroyExpression(trial);
        benchmark::DoNotOptimize(value);
    }
    DestroyExpression(e);
    state.SetLabel(buffer.data());
}
BENCHMARK(BM_RepeatedCalculation);

#ifdef HAVE_MUPARSER
// The same formula parsed and evaluated once, the parser object kept.
void BM_MuparserParseAndEvaluate(benchmark::State &state) {
    double g = 9.81, h = 10, v = 0;
    mu::Parser parser;
    parser.DefineVar("g", &g);
    parser.DefineVar("h", &h);
    for (auto _ : state) {
        parser.SetExpr("sqrt(2*g*h)");
        v = parser.Eval();
        benchmark::DoNotOptimize(v);
    }
    state.SetLabel(std::to_string(v));
}
BENCHMARK(BM_MuparserParseAndEvaluate);

// The same with a new parser each time, as a one-off calculation would be.
void BM_MuparserNewParser(benchmark::State &state) {
    double g = 9.81, h = 10, v = 0;
    for (auto _ : state) {
        mu::Parser parser;
        parser.DefineVar("g", &g);
        parser.DefineVar("h", &h);
        parser.SetExpr("sqrt(2*g*h)");
        v = parser.Eval();
        benchmark::DoNotOptimize(v);
    }
    state.SetLabel(std::to_string(v));
}
BENCHMARK(BM_MuparserNewParser);
#endif

#ifdef HAVE_QALCULATE
// libqalculate (the engine of Qalculate!) doing the everyday job: g and h
// given as value texts, the formula parsed and evaluated to a floating
// value, the number read.  The calculator and its two variables are made
// once, without the global definitions, whose units would take the names g
// and h.
struct QalculateJob {
    Calculator calculator{true};  // the C locale's number format
    KnownVariable *g = add("g");
    KnownVariable *h = add("h");

    KnownVariable *add(const char *name) {
        return static_cast<KnownVariable *>(
            calculator.addVariable(new KnownVariable("", name, MathStructure(0))));
    }
};

void BM_QalculateParseAndEvaluate(benchmark::State &state) {
    static QalculateJob *job = new QalculateJob;
    EvaluationOptions eo;
    eo.approximation = APPROXIMATION_APPROXIMATE;
    long double v = 0;
    for (auto _ : state) {
        job->g->set(std::string("9.81"));
        job->h->set(std::string("10"));
        const MathStructure result = job->calculator.calculate("sqrt(2*g*h)", eo);
        v = result.number().floatValue();
        benchmark::DoNotOptimize(v);
    }
    state.SetLabel(std::to_string(static_cast<double>(v)));
}
BENCHMARK(BM_QalculateParseAndEvaluate);
#endif

void BM_TransposeLinear(benchmark::State &state) {
    Expression e = CreateExpression("y=a*x+b");
    for (auto _ : state) {
        Expression t = TransposeExpression(e, "x");
        benchmark::DoNotOptimize(t);
        DestroyExpression(t);
    }
    DestroyExpression(e);
}
BENCHMARK(BM_TransposeLinear);

// Solves `c` for `wanted` from `given` once per iteration; the derivation
// text of the last one is returned.
std::string transpose_repeatedly(benchmark::State &state, Collection c, const char *given,
                                 const char *wanted) {
    std::vector<char> buffer(SOLVER_TEXT_BUFFER);
    for (auto _ : state) {
        char *out = buffer.data();
        Collection solved = TransposeCollection(c, given, wanted, &out);
        benchmark::DoNotOptimize(solved);
        DestroyCollection(solved);
    }
    return buffer.data();
}

void BM_TransposeChainOfFive(benchmark::State &state) {
    Collection c = CreateCollection();
    for (const char *f : {"a=b+1", "b=c*2", "c=d-3", "d=e/4", "e=f+5"})
        AddToCollection(c, CreateExpression(f));
    state.SetLabel(transpose_repeatedly(state, c, "f", "a"));
    DestroyCollection(c);
}
BENCHMARK(BM_TransposeChainOfFive);

// A formula of about `bytes` characters whose terms exercise folding and
// the identities.
std::string long_formula(size_t bytes) {
    std::string text = "y=0";
    for (int i = 0; text.size() < bytes; ++i) {
        const std::string n = std::to_string(i);
        text += "+a" + n + "*a" + n + "-sin(b" + n + ")/1+" + n + "*2-(c" + n + "+0)";
    }
    return text;
}

void BM_CalculateLongFormula(benchmark::State &state) {
    const std::string text = long_formula(static_cast<size_t>(state.range(0)));
    Expression e = CreateExpression(text.c_str());
    for (auto _ : state) {
        Expression c = CalcExpression(e);
        benchmark::DoNotOptimize(c);
        DestroyExpression(c);
    }
    DestroyExpression(e);
    state.SetComplexityN(static_cast<int64_t>(text.size()));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CalculateLongFormula)->RangeMultiplier(2)->Range(1 << 10, 60 << 10)->Complexity();

// A transposition of a long sum: the unknown is its first term.
void BM_TransposeLongSum(benchmark::State &state) {
    std::string text = "y=x";
    while (text.size() + 4 <= static_cast<size_t>(state.range(0))) text += "+b*c";
    Expression e = CreateExpression(text.c_str());
    for (auto _ : state) {
        Expression t = TransposeExpression(e, "x");
        benchmark::DoNotOptimize(t);
        DestroyExpression(t);
    }
    if (SolverLastResult() != 0) state.SkipWithError("the transposition failed");
    DestroyExpression(e);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TransposeLongSum)->RangeMultiplier(4)->Range(1 << 10, 64 << 10)->Complexity();

// The chain x1=x0+1, x2=x1*2, x3=x2+3, ... of `length` members, in this
// order or the reverse one.
Collection chain(int length, bool reversed) {
    std::vector<std::string> formulas;
    for (int i = 1; i <= length; ++i) {
        const std::string k = std::to_string(i);
        formulas.push_back("x" + k + "=x" + std::to_string(i - 1) + (i % 2 ? "+" : "*") + k);
    }
    if (reversed) std::reverse(formulas.begin(), formulas.end());
    Collection c = CreateCollection();
    for (const std::string &f : formulas) AddToCollection(c, CreateExpression(f.c_str()));
    return c;
}

std::string chain_unknowns(int length) {
    std::string names;
    for (int i = 1; i <= length; ++i) names += (i > 1 ? ";x" : "x") + std::to_string(i);
    return names;
}

// The program's path for a complex: every unknown of the chain solved by
// the one given x0, the value given, the solved system calculated.
void BM_SolveChain(benchmark::State &state) {
    const int length = static_cast<int>(state.range(0));
    Collection c = chain(length, false);
    const std::string wanted = chain_unknowns(length);
    std::vector<char> buffer(SOLVER_TEXT_BUFFER);
    for (auto _ : state) {
        char *out = buffer.data();
        Collection solved = TransposeCollection(c, "x0", wanted.c_str(), &out);
        SetCollectionVariable(solved, "x0", "0.5");
        Collection calculated = CalcCollection(solved);
        benchmark::DoNotOptimize(calculated);
        DestroyCollection(calculated);
        DestroyCollection(solved);
    }
    if (SolverLastResult() != 0) state.SkipWithError("the chain was not solved");
    DestroyCollection(c);
    state.SetComplexityN(length);
}
BENCHMARK(BM_SolveChain)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->Complexity();

// The chain calculated as it stands, each value passed on to the members
// that use it; in reverse order every value reaches all the members above it.
void BM_CalculateChain(benchmark::State &state) {
    const int length = static_cast<int>(state.range(0));
    Collection c = chain(length, state.range(1) != 0);
    SetCollectionVariable(c, "x0", "0.5");
    for (auto _ : state) {
        Collection calculated = CalcCollection(c);
        benchmark::DoNotOptimize(calculated);
        DestroyCollection(calculated);
    }
    if (SolverLastResult() != 0) state.SkipWithError("the chain was not calculated");
    DestroyCollection(c);
}
BENCHMARK(BM_CalculateChain)
    ->ArgsProduct({{50, 100, 200, 400}, {0, 1}})
    ->ArgNames({"members", "reversed"})
    ->Unit(benchmark::kMillisecond);

// w=u+1, w=u+2, ...: two unknowns shared by every member and no given one
// to pin them, so no member can ever be solved.  Tried member by member in
// every order, the search would take time exponential in the members.
void BM_TransposeUnsolvableCycle(benchmark::State &state) {
    Collection c = CreateCollection();
    for (int i = 1; i <= state.range(0); ++i)
        AddToCollection(c, CreateExpression(("w=u+" + std::to_string(i)).c_str()));
    transpose_repeatedly(state, c, "g", "w");
    if (SolverLastResult() != 35) state.SkipWithError("the cycle was solved");
    DestroyCollection(c);
}
BENCHMARK(BM_TransposeUnsolvableCycle)->DenseRange(4, 9)->Arg(16)->Arg(64)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
