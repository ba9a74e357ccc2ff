// Solving a system remembers the searches that found nothing and stops at
// the first failed transposition; a literal search that tries every member
// on every path, reading the register after each step, is the reference it
// must agree with: solved formulas, result code and derivation text alike.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "literal_trees.h"
#include "solving_helpers.h"

using namespace solving;
using namespace literal;

namespace {

using Texts = std::vector<std::string>;

// A list handed to the engine: the empty text is one empty name.
Texts names_given(const std::string &list) {
    return list.empty() ? Texts{""} : split(list);
}

Texts variables(Expression e) {
    return split(read_text([&](char **out) { ExpressionVariables(e, out); }));
}

bool holds(Expression e, const std::string &name) {
    for (const std::string &v : variables(e))
        if (v == name) return true;
    return false;
}

bool forms_side(Expression e, const std::string &name) {
    std::vector<char> vars(SOLVER_TEXT_BUFFER), results(SOLVER_TEXT_BUFFER);
    char *v = vars.data(), *r = results.data();
    ExpressionVarsAndResult(e, &v, &r);
    for (const std::string &result : split(results.data()))
        if (result == name) return true;
    return false;
}

class LiteralSearch {
  public:
    explicit LiteralSearch(const Texts &given) : given_(given.begin(), given.end()) {}

    // Solve(M, W) as the rules give it, with no memory between calls.
    Expression solve(std::vector<Expression> m, const std::string &w, std::string &d) {
        for (size_t k = 0; k < m.size(); ++k) {
            Expression x = m[k];
            if (!holds(x, w)) continue;
            Expression t = forms_side(x, w) ? copy_of(x) : TransposeExpression(x, w.c_str());
            d = text_of(t);
            if (SolverLastResult() != 0) {
                DestroyExpression(t);
                return nullptr;
            }
            std::vector<Expression> rest = m;
            rest.erase(rest.begin() + static_cast<long>(k));
            bool gave_up = false;
            for (const std::string &u : variables(t)) {
                if (u == w || given_.count(u)) continue;
                std::string du;
                Expression s = solve(rest, u, du);
                d += "  -> " + du;
                if (!s) {
                    gave_up = true;
                    break;
                }
                const bool left_is_variable = s->Left && s->Left->Kind == solver::VariableNode;
                replace(t, u, left_is_variable ? s->Right : s->Left);
                DestroyExpression(s);
            }
            if (gave_up) {
                d.clear();
                DestroyExpression(t);
                continue;
            }
            const std::string final_text = text_of(t);
            if (final_text != d) d += "  => " + final_text;
            return t;
        }
        d.clear();
        return nullptr;
    }

  private:
    std::set<std::string> given_;
};

struct Solution {
    Texts formulas;
    uint16_t code = 0;
    std::string derivation;

    bool operator==(const Solution &) const = default;
};

void PrintTo(const Solution &s, std::ostream *out) {
    *out << "code " << s.code << ", derivation \"" << s.derivation << "\", formulas";
    for (const std::string &f : s.formulas) *out << " " << f;
}

Solution literal_solution(const Texts &members, const std::string &given, const std::string &wanted) {
    std::vector<Expression> m;
    for (const std::string &f : members) m.push_back(CreateExpression(f.c_str()));
    const Texts given_names = names_given(given);
    const std::set<std::string> given_set(given_names.begin(), given_names.end());
    SolverInit();
    Solution solution;
    bool all_given = false;
    for (Expression x : m) {
        bool all = true;
        for (const std::string &v : variables(x)) all = all && given_set.count(v) > 0;
        all_given = all_given || all;
    }
    if (all_given) {
        solution.code = 46;
    } else {
        LiteralSearch search(given_names);
        Texts derivations;
        for (const std::string &w : names_given(wanted)) {
            std::string d;
            Expression f = search.solve(m, w, d);
            derivations.push_back(d);
            if (!f || SolverLastResult() != 0) {
                DestroyExpression(f);
                solution.code = 35;
                solution.formulas.clear();
                break;
            }
            solution.formulas.push_back(text_of(f));
            DestroyExpression(f);
        }
        for (size_t i = 0; i < derivations.size(); ++i)
            solution.derivation += (i ? ";" : "") + derivations[i];
    }
    for (Expression x : m) DestroyExpression(x);
    return solution;
}

Solution library_solution(const Texts &members, const std::string &given, const std::string &wanted) {
    OwnedCollection system = collection_of(members);
    SolverInit();
    Solution solution;
    OwnedCollection solved;
    solution.derivation = read_text([&](char **out) {
        solved.reset(TransposeCollection(system.get(), given.c_str(), wanted.c_str(), out));
    });
    solution.code = SolverLastResult();
    solution.formulas = member_texts(solved.get());
    return solution;
}

// Systems of four to eight members over eight names, some members not
// transposable for a name they hold twice, so that searches fail deep down,
// share unknowns that nothing given determines, and meet again.
class SystemGenerator {
  public:
    explicit SystemGenerator(unsigned seed) : rng_(seed) {}

    Texts system() {
        Texts formulas(4 + pick(5));
        for (std::string &f : formulas) f = member();
        return formulas;
    }
    std::string given() {
        std::string list;
        for (const char *name : kNames)
            if (pick(4) == 0) list += (list.empty() ? "" : ";") + std::string(name);
        return list;
    }
    std::string wanted() {
        std::string list = kNames[pick(8)];
        if (pick(3) == 0) list += ";" + std::string(kNames[pick(8)]);
        return list;
    }

  private:
    static constexpr const char *kNames[8] = {"a", "b", "c", "d", "e", "y", "f", "h"};

    size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng_); }

    std::string member() {
        std::string side = kNames[pick(8)];
        for (size_t n = pick(3); n > 0; --n) side += std::string(1, "+-*/"[pick(4)]) + kNames[pick(8)];
        if (pick(8) == 0) side = "sqr(" + side + ")";
        std::string other = kNames[pick(8)];
        if (pick(5) == 0) other += std::string("*") + kNames[pick(8)];
        const std::string relation = pick(6) == 0 ? "<" : "=";
        return pick(2) ? other + relation + side : side + relation + other;
    }

    std::mt19937 rng_;
};

TEST(SystemSearch, AgreesWithTheLiteralSearch) {
    SystemGenerator generate(20261212);
    for (int i = 0; i < 3000; ++i) {
        const Texts members = generate.system();
        const std::string given = generate.given(), wanted = generate.wanted();
        std::string system;
        for (const std::string &f : members) system += f + " ; ";
        SCOPED_TRACE(system + "given " + given + ", wanted " + wanted);
        ASSERT_EQ(library_solution(members, given, wanted), literal_solution(members, given, wanted));
    }
}

// Forty members that share two unknowns nothing given pins down: searched
// member by member in every order, the answer would never come.
TEST(SystemSearch, AnUnsolvableSystemIsAnsweredWithoutTryingEveryOrder) {
    Texts members;
    for (int i = 1; i <= 40; ++i) members.push_back("w=u+" + std::to_string(i));
    members.push_back("z=g*2");
    EXPECT_EQ(library_solution(members, "g", "w"), (Solution{{}, 35, ""}));
    // With u given, the first member answers.
    EXPECT_EQ(library_solution(members, "g;u", "w"), (Solution{{"w=u+1"}, 0, "w=u+1"}));
}

TEST(SystemSearch, AFailureDeepDownStillWritesTheNextMembersText) {
    // a cannot be had from k=a*a (it occurs twice): y=a+b is given up, and
    // y=c ends the search at once, since the register is set.
    const Solution expected{{}, 35, "y=c"};
    EXPECT_EQ(library_solution({"y=a+b", "k=a*a", "y=c"}, "b;k;c", "y"), expected);
    EXPECT_EQ(literal_solution({"y=a+b", "k=a*a", "y=c"}, "b;k;c", "y"), expected);
    EXPECT_EQ(library_solution({"y=a+b", "k=a*a"}, "b;k", "y"), (Solution{{}, 35, ""}));
}

}  // namespace
