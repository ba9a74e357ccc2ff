// Numeric solving through the engine: one unknown with every root found
// and verified, and a system of five nonlinear members.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/numeric.h"
#include "solver.h"

namespace {

void solveOne(benchmark::State &state, const char *formula, const char *unknown,
              const std::vector<engine::Assignment> &given) {
    SolverInit();
    size_t roots = 0;
    for (auto _ : state) {
        const engine::Roots found = engine::solveForRoots(formula, unknown, given);
        roots = found.values.size();
        benchmark::DoNotOptimize(found.values.data());
    }
    state.SetLabel(std::to_string(roots) + " roots");
}

// The handbook's distance under acceleration, for the time: two roots.
void BM_OneUnknownQuadratic(benchmark::State &state) {
    solveOne(state, "s=v0*t+a*sqr(t)/2", "t", {{"s", "100"}, {"v0", "5"}, {"a", "2"}});
}
BENCHMARK(BM_OneUnknownQuadratic)->Unit(benchmark::kMicrosecond);

// Heron's formula for the half-perimeter: a root at the edge of the domain.
void BM_OneUnknownHeron(benchmark::State &state) {
    solveOne(state, "S=sqrt(p_h*(p_h-a_s)*(p_h-b_s)*(p_h-c_s))", "p_h",
             {{"S", "6"}, {"a_s", "3"}, {"b_s", "4"}, {"c_s", "5"}});
}
BENCHMARK(BM_OneUnknownHeron)->Unit(benchmark::kMicrosecond);

// A root of even multiplicity.
void BM_OneUnknownDoubleRoot(benchmark::State &state) {
    solveOne(state, "y=x*x-6*x+9", "x", {{"y", "0"}});
}
BENCHMARK(BM_OneUnknownDoubleRoot)->Unit(benchmark::kMicrosecond);

// Five nonlinear members: a body thrown at an angle through a given point.
void BM_FiveMemberSystem(benchmark::State &state) {
    SolverInit();
    const std::vector<std::string> members = {"vx=v*cos(alpha)", "vy=v*sin(alpha)", "x=vx*t",
                                              "y=vy*t-g*sqr(t)/2", "vy=g*t_top"};
    const std::vector<engine::Assignment> given = {{"g", "9.81"}, {"x", "20"}, {"y", "5"}, {"t_top", "1.2"}};
    bool solved = false;
    for (auto _ : state) {
        const engine::SystemSolution solution = engine::solveSystem(members, given);
        solved = solution.outcome == engine::NumericOutcome::kSolved;
        benchmark::DoNotOptimize(solution.values.data());
    }
    state.SetLabel(solved ? "solved" : "NOT SOLVED");
}
BENCHMARK(BM_FiveMemberSystem)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
