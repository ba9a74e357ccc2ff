// What the program and the tool share of the calculating engine: owning
// handles for what it creates, and the texts of its result codes.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "solver.h"

namespace textbase {

struct ExpressionDeleter {
    void operator()(SolverNode *expression) const { DestroyExpression(expression); }
};
using ExpressionHandle = std::unique_ptr<SolverNode, ExpressionDeleter>;

struct CollectionDeleter {
    void operator()(SolverCollection *collection) const { DestroyCollection(collection); }
};
using CollectionHandle = std::unique_ptr<SolverCollection, CollectionDeleter>;

// The text (UTF-8) of the engine's result code `code`; empty for 0 and for a
// code the library does not define.
std::string_view solver_message(unsigned code);

}  // namespace textbase
