// Parsing, printing and destroying long formula texts, from 1 to 60 KiB:
// long chains of one operator or relation, chains inside brackets and
// function arguments, nested brackets and nested functions.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "solver.h"

namespace {

// Each "+b*c" is added only while it still fits, so the text never exceeds `bytes`; for 1024 that
// is 3 + 4·255 = 1023 characters.
std::string long_sum(size_t bytes) {
    std::string text = "y=a";
    while (text.size() + 4 <= bytes) text += "+b*c";
    return text;
}

// "y=a" followed by `term` as often as fits, then `tail`.
std::string chain(size_t bytes, std::string_view head, std::string_view term, std::string_view tail = {}) {
    std::string text(head);
    while (text.size() + term.size() + tail.size() <= bytes) text += term;
    // The loop keeps room for `tail`, so the result stays within `bytes` as long as `head` and
    // `tail` fit.
    return text += tail;
}

std::string long_product(size_t bytes) {
    return chain(bytes, "y=a", "*b");
}

std::string long_difference(size_t bytes) {
    return chain(bytes, "y=a", "-b");
}

std::string bracketed_sum(size_t bytes) {
    return chain(bytes, "y=(a", "+b*c", ")");
}

std::string sum_in_arguments(size_t bytes) {
    // Each half is at most bytes/2, and the wrapper adds 10 characters ("y=pow(a", ",a", ")").
    const std::string half = chain(bytes / 2, "", "+b*c");
    return "y=pow(a" + half + ",a" + half + ")";
}

std::string long_relation(size_t bytes) {
    return chain(bytes, "a", "<b");
}

std::string nested_brackets(size_t bytes) {
    // Each level costs "(a-" plus one ")", which is 4 characters, and "x" adds 1; for 1024 the
    // depth is 255 and the text 1021 characters.
    const size_t depth = (bytes - 1) / 4;
    std::string text;
    for (size_t i = 0; i < depth; ++i) text += "(a-";
    text += "x";
    return text + std::string(depth, ')');
}

std::string nested_functions(size_t bytes) {
    // Levels alternate "pow(a," (7 characters with its ")") and "sin(" (5), about 6 each, so
    // dividing by 8 stays under `bytes`; for 1024 the depth is 127 and the text 764 characters.
    const size_t depth = (bytes - 1) / 8;
    std::string text;
    for (size_t i = 0; i < depth; ++i) text += i % 2 ? "sin(" : "pow(a,";
    text += "x";
    return text + std::string(depth, ')');
}

// The generator is a template argument, so each text shape registers as its own benchmark.
template <std::string (*Make)(size_t)>
void parse_print_destroy(benchmark::State &state) {
    SolverInit();
    const std::string text = Make(static_cast<size_t>(state.range(0)));
    std::vector<char> buffer(SOLVER_TEXT_BUFFER);
    char *out = buffer.data();
    for (auto _ : state) {
        Expression e = CreateExpression(text.c_str());
        GetStrExpression(e, &out);
        ExpressionVariables(e, &out);
        DestroyExpression(e);
        benchmark::DoNotOptimize(buffer.data());
    }
    // The result is read once, after the last iteration.
    if (SolverLastResult() != 0) state.SkipWithError("the text did not parse");
    // The throughput is reported per character of the input text.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.SetComplexityN(state.range(0));
}

}  // namespace

// Four sizes from 1 to 60 KiB, with the growth fitted against the N set by each run.
#define TEXT_SIZES Arg(1 << 10)->Arg(4 << 10)->Arg(16 << 10)->Arg(60 << 10)->Complexity()
BENCHMARK(parse_print_destroy<long_sum>)->TEXT_SIZES;
BENCHMARK(parse_print_destroy<long_product>)->TEXT_SIZES;
BENCHMARK(parse_print_destroy<long_difference>)->TEXT_SIZES;
BENCHMARK(parse_print_destroy<bracketed_sum>)->TEXT_SIZES;
BENCHMARK(parse_print_destroy<sum_in_arguments>)->TEXT_SIZES;
BENCHMARK(parse_print_destroy<long_relation>)->TEXT_SIZES;
BENCHMARK(parse_print_destroy<nested_brackets>)->TEXT_SIZES;
BENCHMARK(parse_print_destroy<nested_functions>)->TEXT_SIZES;

BENCHMARK_MAIN();
