#include "collection.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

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

bool forms_side(const Node *root, std::string_view name) {
    const auto sides = expression_sides(root);
    return std::any_of(sides.begin(), sides.end(), [&](const Node *side) { return is_variable(side, name); });
}

// A derivation text is kept no longer than any caller's buffer can show:
// chains of formulas would otherwise make it grow quadratically.
constexpr size_t kLimit = SOLVER_TEXT_BUFFER - 1;

// A system as the search sees it: its names numbered, the distinct names of
// every member in order, the members that hold each name in order, which
// names are given, and, found once when first asked, whether solving a
// member for one of its names fails.
class SystemMap {
  public:
    SystemMap(const std::vector<Node *> &members, const std::unordered_set<std::string> &given)
        : members_(members), names_(members.size()) {
        for (size_t m = 0; m < members.size(); ++m) {
            for (const std::string &name : variable_names(members[m])) {
                const auto [it, added] = ids_.emplace(name, static_cast<int>(given_.size()));
                if (added) {
                    given_.push_back(given.count(name) > 0);
                    holders_.emplace_back();
                    spelled_.push_back(name);
                }
                names_[m].push_back(it->second);
                holders_[static_cast<size_t>(it->second)].push_back(m);
            }
        }
        for (size_t m = 0; m < members.size(); ++m) fails_.emplace_back(names_[m].size(), kUnknown);
    }

    // The number of a name; -1 for a name no member holds.
    int id(std::string_view name) const {
        const auto it = ids_.find(std::string(name));
        return it == ids_.end() ? -1 : it->second;
    }
    size_t name_count() const { return given_.size(); }
    bool given(int name) const { return name >= 0 && given_[static_cast<size_t>(name)]; }
    const std::vector<int> &names(size_t member) const { return names_[member]; }
    const std::vector<size_t> &holders(int name) const { return holders_[static_cast<size_t>(name)]; }
    // Whether every name of the member is given (also when it has none).
    bool all_given(size_t member) const {
        const std::vector<int> &names = names_[member];
        return std::all_of(names.begin(), names.end(), [this](int n) { return given(n); });
    }

    // Whether the member's `k`-th name cannot be solved for: the name would
    // be a copy's if it formed a side, so only a transposition can fail.
    bool fails(size_t member, size_t k) {
        uint8_t &known = fails_[member][k];
        if (known == kUnknown) {
            const std::string &name = spelled_[static_cast<size_t>(names_[member][k])];
            const Node *formula = members_[member];
            known = kSolvable;
            if (!forms_side(formula, name)) {
                // Asked on the side: the register keeps what the search has set.
                const uint16_t kept = result();
                clear_result();
                free_tree(transpose(formula, name));
                if (result() != 0) known = kFails;
                set_result(kept);
            }
        }
        return known == kFails;
    }

  private:
    static constexpr uint8_t kUnknown = 0, kSolvable = 1, kFails = 2;

    const std::vector<Node *> &members_;
    std::unordered_map<std::string, int> ids_;
    std::vector<std::string> spelled_;          // per name
    std::vector<bool> given_;                   // per name
    std::vector<std::vector<size_t>> holders_;  // per name
    std::vector<std::vector<int>> names_;       // per member
    std::vector<std::vector<uint8_t>> fails_;   // per member, parallel to names_
};

// Where a solved formula keeps what it gives its variable: the right side
// when the left one is the variable, otherwise the left side.
Node **value_slot(Node *formula) {
    if (formula->Kind != RelationNode) return nullptr;
    return formula->Left && formula->Left->Kind == VariableNode ? &formula->Right : &formula->Left;
}

// A derivation text being written at the end of a longer one: its own part
// begins at `start` and only its first `room` characters can still be shown.
// Whatever lies past them is never made, so that long chains of formulas do
// not print and copy, level after level, texts nobody sees.
class DerivationPart {
  public:
    DerivationPart(std::string &text, size_t room) : text_(text), start_(text.size()), room_(room) {}

    void clear() { text_.resize(start_); }
    void add(std::string_view more) {
        const size_t used = text_.size() - start_;
        if (used < room_) text_.append(more.substr(0, room_ - used));
    }
    void add(const Node *formula) {
        if (!full()) add(text_form(formula, room_ - size()));
    }
    bool full() const { return size() >= room_; }
    size_t room_left() const { return room_ - std::min(room_, size()); }
    std::string_view text() const { return std::string_view(text_).substr(start_); }
    std::string &whole() { return text_; }

  private:
    size_t size() const { return text_.size() - start_; }

    std::string &text_;
    size_t start_, room_;
};

// The backward search of a system for one wanted variable.
//
// What a search for a name finds depends only on the name and on which
// members its path has used, so a search that found nothing is remembered
// and not made again.  And before searching, the name is looked for in the
// closure of the given names under the unused members (a member whose other
// names are all had gives its last one): a search can find a formula only
// for a name in that closure, so one outside it is known to find nothing
// without trying members in every order, unless a transposition that fails
// lies on its way, whose code the search must leave as it would.
class Search {
  public:
    Search(const std::vector<Node *> &members, SystemMap &map)
        : members_(members), map_(map), used_((members.size() + 7) / 8, '\0') {}

    // A formula that expresses `wanted` by given variables (owned by the
    // caller), or null; `derivation` receives the chain that led to it.
    Node *solve(std::string_view wanted, DerivationPart derivation) {
        derivation.clear();
        const int name = map_.id(wanted);
        if (name < 0) return nullptr;
        std::string state = std::to_string(name) + ':' + used_;
        if (found_nothing_.count(state)) return nullptr;
        if (result() == 0 && !within_reach(name) && !meets_failure(name)) {
            found_nothing_.insert(std::move(state));
            return nullptr;
        }
        for (const size_t i : map_.holders(name)) {
            if (is_used(i)) continue;
            const Attempt attempt = solve_with(i, wanted, derivation);
            if (attempt.formula || attempt.stop) return attempt.formula;
        }
        // Once a transposition has failed the register stays set and every
        // later search stops at its first formula, whatever it could find.
        if (result() == 0) found_nothing_.insert(std::move(state));
        return nullptr;
    }

  private:
    struct Attempt {
        Node *formula = nullptr;  // the member solved for the name, or null
        bool stop = false;        // the register is set: no further member is tried
    };

    bool is_used(size_t i) const { return (used_[i / 8] >> (i % 8)) & 1; }
    void set_used(size_t i, bool used) {
        const char bit = static_cast<char>(1 << (i % 8));
        used_[i / 8] = static_cast<char>(used ? used_[i / 8] | bit : used_[i / 8] & ~bit);
    }

    // Whether `wanted` is in the closure of the given names under the
    // unused members.
    bool within_reach(int wanted) {
        if (map_.given(wanted)) return true;
        // Per member: how many of its names are not had yet, and their sum,
        // which is the one name left when the count is 1.
        missing_.assign(members_.size(), 0);
        sum_.assign(members_.size(), 0);
        ready_.clear();
        for (size_t m = 0; m < members_.size(); ++m) {
            if (is_used(m)) continue;
            for (const int n : map_.names(m)) {
                if (map_.given(n)) continue;
                ++missing_[m];
                sum_[m] += n;
            }
            if (missing_[m] == 1) ready_.push_back(m);
        }
        while (!ready_.empty()) {
            const size_t m = ready_.back();
            ready_.pop_back();
            if (missing_[m] != 1) continue;
            const int n = static_cast<int>(sum_[m]);
            if (n == wanted) return true;
            for (const size_t h : map_.holders(n)) {
                if (is_used(h)) continue;
                sum_[h] -= n;
                if (--missing_[h] == 1) ready_.push_back(h);
            }
        }
        return false;
    }

    // Whether a search for `wanted` could come to a transposition that
    // fails: one of an unused member for a name it may be asked for, that
    // is `wanted` or an unknown linked to it through unused members.
    bool meets_failure(int wanted) {
        std::vector<char> seen(map_.name_count());
        std::vector<int> pending{wanted};
        seen[static_cast<size_t>(wanted)] = 1;
        while (!pending.empty()) {
            const int n = pending.back();
            pending.pop_back();
            for (const size_t m : map_.holders(n)) {
                if (is_used(m)) continue;
                const std::vector<int> &names = map_.names(m);
                for (size_t k = 0; k < names.size(); ++k) {
                    if (names[k] == n) {
                        if (map_.fails(m, k)) return true;
                    } else if (!map_.given(names[k]) && !seen[static_cast<size_t>(names[k])]) {
                        seen[static_cast<size_t>(names[k])] = 1;
                        pending.push_back(names[k]);
                    }
                }
            }
        }
        return false;
    }

    Attempt solve_with(size_t i, std::string_view wanted, DerivationPart &derivation) {
        const Node *member = members_[i];
        Node *formula = forms_side(member, wanted) ? copy_tree(member) : transpose(member, wanted);
        derivation.clear();
        derivation.add(formula);
        // A failure here or earlier in the search: the text stays as the
        // formula's own.
        if (result() != 0) {
            free_tree(formula);
            return {nullptr, true};
        }
        set_used(i, true);
        bool expressed = true;
        for (const std::string &unknown : variable_names(formula)) {
            if (unknown == wanted || map_.given(map_.id(unknown))) continue;
            derivation.add("  -> ");
            Node *solved = solve(unknown, DerivationPart(derivation.whole(), derivation.room_left()));
            // The solved formula is dropped at once: its value side moves
            // into the last occurrence rather than being copied there.
            Node **slot = solved ? value_slot(solved) : nullptr;
            Node *value = slot ? std::exchange(*slot, nullptr) : nullptr;
            free_tree(solved);
            if (!value) {
                expressed = false;
                break;
            }
            move_into(formula, unknown, value);
        }
        set_used(i, false);
        if (!expressed) {
            free_tree(formula);
            derivation.clear();
            return {};
        }
        // A text that is shown in full is compared in full; one that is not
        // shows nothing more whatever follows.
        if (!derivation.full()) {
            const std::string final_text = text_form(formula, kLimit);
            if (final_text != derivation.text()) {
                derivation.add("  => ");
                derivation.add(final_text);
            }
        }
        return {formula, false};
    }

    const std::vector<Node *> &members_;
    SystemMap &map_;
    std::string used_;  // one bit per member: on the current path
    // The closure's areas, kept between calls.
    std::vector<int> missing_;
    std::vector<long long> sum_;
    std::vector<size_t> ready_;
    std::unordered_set<std::string> found_nothing_;  // name's number, ':', the used members
};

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
    SystemMap map(c.members, std::unordered_set<std::string>(given.begin(), given.end()));
    for (size_t m = 0; m < c.members.size(); ++m) {
        if (map.all_given(m)) {
            set_result(kAllSources);
            return solved.release();
        }
    }
    // The search recurses once per member on its path.
    run_deep(c.members.size(), [&] {
        DerivationPart texts(derivation, kLimit);
        for (size_t w = 0; w < wanted.size(); ++w) {
            if (w) texts.add(";");
            Search search(c.members, map);
            Node *formula = search.solve(wanted[w], DerivationPart(derivation, texts.room_left()));
            if (!formula || result() != 0) {
                free_tree(formula);
                set_result(kUnsolvable);
                for (Node *f : solved->members) free_tree(f);
                solved->members.clear();
                break;
            }
            solved->members.push_back(formula);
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
