// tessarin-base solve: one formula or a system solved for the named
// variables, symbolically where the engine isolates them and numerically
// where every other variable has a value.
#pragma once

#include <ostream>
#include <span>
#include <string>

namespace textbase {

// Runs "solve" on its arguments (those after the word "solve"); answers the
// tool's exit code: 0 solved, 1 no solution or not solvable with what was
// given, 2 bad input.
int run_solve(std::span<const std::string> arguments, std::ostream &out, std::ostream &err);

extern const char kSolveHelp[];

}  // namespace textbase
