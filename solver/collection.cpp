#include "collection.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "calculation.h"
#include "deep_stack.h"
#include "result.h"
#include "tables.h"
#include "textform.h"
#include "transposition.h"

SolverCollection::~SolverCollection() {
    std::unordered_set<SolverNode *> destroyed;
    for (auto it = members.rbegin(); it != members.rend(); ++it)
        if (destroyed.insert(*it).second) solver::free_tree(*it);
}

namespace solver {

namespace {

bool is_variable(const Node *n, std::string_view name) {
    return n && n->Kind == VariableNode && n->name() == name;
}

bool contains(const Node *root, std::string_view name) {
    std::vector<const Node *> pending{root};
    while (!pending.empty()) {
        const Node *n = pending.back();
        pending.pop_back();
        if (!n) continue;
        if (is_variable(n, name)) return true;
        pending.push_back(n->Right);
        pending.push_back(n->Left);
    }
    return false;
}

bool forms_side(const Node *root, std::string_view name) {
    const auto sides = expression_sides(root);
    return std::any_of(sides.begin(), sides.end(), [&](const Node *side) { return is_variable(side, name); });
}

// What a solved formula gives its variable: the right side when the left one
// is the variable, otherwise the left side.
const Node *value_side(const Node *formula) {
    if (formula->Kind != RelationNode) return nullptr;
    return formula->Left && formula->Left->Kind == VariableNode ? formula->Right : formula->Left;
}

// A derivation text is kept no longer than any caller's buffer can show:
// chains of formulas would otherwise make it grow quadratically.
constexpr size_t kLimit = SOLVER_TEXT_BUFFER - 1;

void append_bounded(std::string &text, std::string_view more) {
    if (text.size() < kLimit) text.append(more.substr(0, kLimit - text.size()));
}

// The backward search of a system for one wanted variable.
class Search {
  public:
    Search(const std::vector<Node *> &members, const std::vector<std::string> &given)
        : members_(members), used_(members.size(), false), given_(given.begin(), given.end()) {}

    // A formula that expresses `wanted` by given variables (owned by the
    // caller), or null; `derivation` receives the chain that led to it.
    Node *solve(std::string_view wanted, std::string &derivation) {
        derivation.clear();
        for (size_t i = 0; i < members_.size() && !failed_; ++i) {
            if (used_[i] || !contains(members_[i], wanted)) continue;
            if (Node *formula = solve_with(i, wanted, derivation)) return formula;
        }
        return nullptr;
    }

    // A transposition failed somewhere: the whole search is lost.
    bool failed() const { return failed_; }

  private:
    Node *solve_with(size_t i, std::string_view wanted, std::string &derivation) {
        const Node *member = members_[i];
        Node *formula = forms_side(member, wanted) ? copy_tree(member) : transpose(member, wanted);
        derivation = text_form(formula, kLimit);
        if (result() != 0) {
            failed_ = true;
            free_tree(formula);
            return nullptr;
        }
        used_[i] = true;
        bool expressed = true;
        for (const std::string &unknown : variable_names(formula)) {
            if (unknown == wanted || given_.count(unknown)) continue;
            std::string part;
            Node *solved = solve(unknown, part);
            append_bounded(derivation, "  -> ");
            append_bounded(derivation, part);
            const Node *value = solved ? value_side(solved) : nullptr;
            if (value) replace_variable(formula, unknown, value);
            free_tree(solved);
            if (!value) {
                expressed = false;
                break;
            }
        }
        used_[i] = false;
        if (!expressed) {
            free_tree(formula);
            derivation.clear();
            return nullptr;
        }
        const std::string final_text = text_form(formula, kLimit);
        if (final_text != derivation) {
            append_bounded(derivation, "  => ");
            append_bounded(derivation, final_text);
        }
        return formula;
    }

    const std::vector<Node *> &members_;
    std::vector<bool> used_;
    std::unordered_set<std::string> given_;
    bool failed_ = false;
};

bool all_given(const Node *member, const std::unordered_set<std::string> &given) {
    const auto names = variable_names(member);
    return std::all_of(names.begin(), names.end(),
                       [&](const std::string &name) { return given.count(name) > 0; });
}

}  // namespace

std::vector<std::string> collection_variables(const std::vector<Node *> &members) {
    std::vector<std::string> names;
    std::unordered_set<std::string> seen;
    for (const Node *member : members)
        for (std::string &name : variable_names(member))
            if (seen.insert(name).second) names.push_back(std::move(name));
    return names;
}

void collection_vars_and_results(const std::vector<Node *> &members, std::vector<std::string> &vars,
                                 std::vector<std::string> &results) {
    std::vector<std::string> others;
    std::unordered_set<std::string> seen_results, seen_others;
    for (const Node *member : members) {
        VarsAndResults split = vars_and_results(member);
        for (std::string &name : split.results)
            if (seen_results.insert(name).second) results.push_back(std::move(name));
        for (std::string &name : split.vars)
            if (seen_others.insert(name).second) others.push_back(std::move(name));
    }
    for (std::string &name : others)
        if (!seen_results.count(name)) vars.push_back(std::move(name));
}

SolverCollection *transpose_collection(const SolverCollection &c, const std::vector<std::string> &given,
                                       const std::vector<std::string> &wanted, std::string &derivation) {
    clear_result();
    derivation.clear();
    auto solved = std::make_unique<SolverCollection>();
    const std::unordered_set<std::string> given_set(given.begin(), given.end());
    for (const Node *member : c.members) {
        if (all_given(member, given_set)) {
            set_result(kAllSources);
            return solved.release();
        }
    }
    // The search recurses once per member on its path.
    run_deep(c.members.size(), [&] {
        std::vector<std::string> derivations;
        for (const std::string &name : wanted) {
            Search search(c.members, given);
            std::string text;
            Node *formula = search.solve(name, text);
            derivations.push_back(std::move(text));
            if (!formula || result() != 0) {
                free_tree(formula);
                set_result(kUnsolvable);
                for (Node *f : solved->members) free_tree(f);
                solved->members.clear();
                break;
            }
            solved->members.push_back(formula);
        }
        for (size_t i = 0; i < derivations.size(); ++i) {
            if (i) append_bounded(derivation, ";");
            append_bounded(derivation, derivations[i]);
        }
    });
    return solved.release();
}

namespace {

// Combines the relations of a member for the result code only: relations of
// opposite directions make it unordered (34).
bool is_unordered(const Node *member) {
    int8_t current = 0;
    std::vector<const Node *> pending{member};
    while (!pending.empty()) {
        const Node *n = pending.back();
        pending.pop_back();
        if (!n || n->Kind != RelationNode) continue;
        const int8_t order = n->Index < kRelations.size() ? kRelations[n->Index].order : 0;
        if (order != 0) {
            if (current != 0 && (order < 0) != (current < 0)) return true;
            if (current == 0 || std::abs(order) > std::abs(current)) current = order;
        }
        pending.push_back(n->Right);
        pending.push_back(n->Left);
    }
    return false;
}

// Where every variable of the calculated members stands, kept up to date as
// values are passed: each name is then settled by visiting only the members
// that hold it and the occurrences it has, rather than every tree of the
// system once per name.
class ValuePassing {
  public:
    explicit ValuePassing(const std::vector<Node *> &members)
        : members_(members),
          sides_(members.size()),
          found_(members.size()),
          order_(members.size(), kUnchecked) {
        for (uint32_t i = 0; i < members.size(); ++i) index_member(i);
    }

    // Step 2 for one name: find the member that defines it, and give every
    // other member that holds it its own copy of the value.
    void pass(const std::string &name) {
        const auto id = ids_.find(name);
        if (id == ids_.end()) return;
        const auto j = defining_member(id->second, name);
        if (!j) return;
        check_order_of(*j);
        const Node *value = defined_value(*j, name);
        if (!value) return;
        const std::vector<uint32_t> holders(holders_[id->second].begin(), holders_[id->second].end());
        for (const uint32_t i : holders)
            if (i != *j) replace(i, id->second, value);
    }

  private:
    struct Occurrence {
        Node *node;
        uint32_t side;
    };
    enum Order : int8_t { kUnchecked, kOrdered, kUnorderedMember };

    void index_member(uint32_t i) {
        std::vector<Node *> pending{members_[i]};
        while (!pending.empty()) {
            Node *n = pending.back();
            pending.pop_back();
            if (!n) continue;
            if (n->Kind != RelationNode) {
                sides_[i].push_back(n);
                note_variables(i, static_cast<uint32_t>(sides_[i].size() - 1), n);
                continue;
            }
            pending.push_back(n->Right);
            pending.push_back(n->Left);
        }
    }

    // Records the variable nodes of a subtree of side `side` of member `i`.
    void note_variables(uint32_t i, uint32_t side, Node *subtree) {
        std::vector<Node *> pending{subtree};
        while (!pending.empty()) {
            Node *n = pending.back();
            pending.pop_back();
            if (!n) continue;
            if (n->Kind == VariableNode) {
                const uint32_t id = id_of(n->name());
                found_[i][id].push_back({n, side});
                holders_[id].insert(i);
            }
            pending.push_back(n->Right);
            pending.push_back(n->Left);
        }
    }

    uint32_t id_of(std::string_view name) {
        const auto [at, added] = ids_.emplace(std::string(name), static_cast<uint32_t>(ids_.size()));
        if (added) holders_.emplace_back();
        return at->second;
    }

    // The sides of member `i` that hold the name, in order.
    std::vector<uint32_t> sides_holding(uint32_t i, uint32_t id) const {
        std::vector<uint32_t> sides;
        for (const Occurrence &o : found_[i].at(id)) sides.push_back(o.side);
        std::sort(sides.begin(), sides.end());
        sides.erase(std::unique(sides.begin(), sides.end()), sides.end());
        return sides;
    }

    // Members and sides are scanned in order: a side that is the variable
    // itself makes its member the candidate (the latest one counts), a side
    // that holds it otherwise makes the first user; the scan stops once both
    // are known.  Members without the name have neither, so only its holders
    // need visiting.
    std::optional<uint32_t> defining_member(uint32_t id, std::string_view name) const {
        std::optional<uint32_t> candidate, user;
        for (const uint32_t i : holders_[id]) {
            for (const uint32_t side : sides_holding(i, id)) {
                if (is_variable(sides_[i][side], name))
                    candidate = i;
                else if (!user)
                    user = i;
                if (candidate && user) return candidate != user ? candidate : std::nullopt;
            }
        }
        return std::nullopt;
    }

    // Its first number side, otherwise its first side other than the name.
    const Node *defined_value(uint32_t j, std::string_view name) const {
        for (const Node *side : sides_[j])
            if (side->Kind == NumberNode) return side;
        for (const Node *side : sides_[j])
            if (!is_variable(side, name)) return side;
        return nullptr;
    }

    // Passing values changes no relation of a member, so its order is
    // checked once and the outcome reported every time it defines a name.
    void check_order_of(uint32_t j) {
        if (order_[j] == kUnchecked) order_[j] = is_unordered(members_[j]) ? kUnorderedMember : kOrdered;
        if (order_[j] == kUnorderedMember) set_result(kUnordered);
    }

    // Every occurrence of the name in member `i` becomes a copy of the value;
    // what the copies hold (the name itself among it) is recorded anew.
    void replace(uint32_t i, uint32_t id, const Node *value) {
        const auto at = found_[i].find(id);
        const std::vector<Occurrence> occurrences = std::move(at->second);
        found_[i].erase(at);
        holders_[id].erase(i);
        for (const Occurrence &o : occurrences) {
            become_copy(o.node, value);
            note_variables(i, o.side, o.node);
        }
    }

    const std::vector<Node *> &members_;
    std::vector<std::vector<Node *>> sides_;  // per member, in order; passing keeps these nodes in place
    std::vector<std::unordered_map<uint32_t, std::vector<Occurrence>>> found_;  // per member and name
    std::vector<std::set<uint32_t>> holders_;                                   // per name, the members
    std::unordered_map<std::string, uint32_t> ids_;
    std::vector<Order> order_;
};

}  // namespace

SolverCollection *calculate_collection(const SolverCollection &c) {
    clear_result();
    auto work = std::make_unique<SolverCollection>();
    for (const Node *member : c.members) work->members.push_back(simplify(member));
    std::vector<Node *> &members = work->members;

    ValuePassing passing(members);
    for (const std::string &name : collection_variables(members)) passing.pass(name);

    auto calculated = std::make_unique<SolverCollection>();
    for (const Node *member : members) calculated->members.push_back(simplify(member));
    return calculated.release();
}

}  // namespace solver
