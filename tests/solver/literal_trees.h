// Literal tree work for the tests that hold the engine's systems against a
// rule-by-rule reference: whole copies, substitution by copies, and the
// engine's ";"-joined name lists.
#pragma once

#include <string>
#include <vector>

#include "solver/node.h"

namespace literal {

inline bool is_variable(const SolverNode *n, const std::string &name) {
    return n && n->Kind == solver::VariableNode && n->name() == name;
}

inline bool contains(const SolverNode *n, const std::string &name) {
    return n && (is_variable(n, name) || contains(n->Left, name) || contains(n->Right, name));
}

inline SolverNode *copy_of(const SolverNode *n) {
    if (!n) return nullptr;
    auto *copy = new SolverNode(*n);
    copy->Left = copy_of(n->Left);
    copy->Right = copy_of(n->Right);
    return copy;
}

inline void gather(SolverNode *n, const std::string &name, std::vector<SolverNode *> &found) {
    if (!n) return;
    if (is_variable(n, name)) found.push_back(n);
    gather(n->Left, name, found);
    gather(n->Right, name, found);
}

// Every variable node `name` of `root` becomes its own copy of `value`.
inline void replace(SolverNode *root, const std::string &name, const SolverNode *value) {
    std::vector<SolverNode *> found;
    gather(root, name, found);
    for (SolverNode *n : found) {
        SolverNode *copy = copy_of(value);
        *n = *copy;
        delete copy;  // its children now belong to n
    }
}

// The items of a list the engine wrote; the empty text is no item.
inline std::vector<std::string> split(const std::string &list) {
    std::vector<std::string> items;
    if (list.empty()) return items;
    size_t start = 0;
    for (size_t end; (end = list.find(';', start)) != std::string::npos; start = end + 1)
        items.push_back(list.substr(start, end - start));
    items.push_back(list.substr(start));
    return items;
}

}  // namespace literal
