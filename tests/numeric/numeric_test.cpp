// Numeric solving through the engine: the kinds of relation the engine
// cannot isolate, several roots and the one shown, no root, roots of even
// multiplicity, systems, and what is refused.  Expected values come from
// closed forms worked out by hand, not from the solver.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/numeric.h"
#include "solver.h"

namespace engine {
namespace {

constexpr long double kPi = 3.14159265358979L;  // the value text "3.14159265358979"

class Numeric : public testing::Test {
  protected:
    static void SetUpTestSuite() { SolverInit(); }
};

void expectNear(long double actual, long double expected, const std::string &what) {
    EXPECT_NEAR(static_cast<double>(actual), static_cast<double>(expected), 1e-9 * std::fabs(expected) + 1e-12)
        << what;
}

struct RefusedCase {
    const char *formula;
    const char *unknown;
    std::vector<Assignment> given;
    long double expected;  // the root to show
};

// One row per kind of (formula, variable) pair of the handbook that the
// engine refuses with code 32, with textbook values.
std::vector<RefusedCase> refusedKinds() {
    const long double c1 = std::cos(1.0L), c12 = std::cos(1.2L), s12 = std::sin(1.2L);
    const long double theta = std::acos((2 - 3 / kPi) / 2) / 3;  // h^3 - 3h^2 + 3/pi = 0, below
    return {
        {"s=v0*t+a*sqr(t)/2", "t", {{"s", "100"}, {"v0", "5"}, {"a", "2"}}, (-5 + std::sqrt(425.0L)) / 2},
        {"phi=omega0*t+epsilon*sqr(t)/2", "t", {{"phi", "30"}, {"omega0", "2"}, {"epsilon", "0.5"}},
         (-2 + std::sqrt(4 + 30.0L)) / 0.5L},
        {"h_max=sin(alpha)*sin(alpha)/2*sqr(v0)/g", "alpha", {{"h_max", "5"}, {"v0", "20"}, {"g", "9.81"}},
         std::asin(std::sqrt(2 * 9.81L * 5 / 400))},
        {"a=g*(sin(alpha)-mu*cos(alpha))", "alpha", {{"a", "2"}, {"g", "9.81"}, {"mu", "0.2"}},
         std::asin(2 / 9.81L / std::sqrt(1.04L)) + std::atan(0.2L)},
        {"F=sqrt(sqr(F1)+sqr(F2)+2*cos(alpha)*F1*F2)", "F1", {{"F", "10"}, {"F2", "6"}, {"alpha", "1"}},
         -6 * c1 + std::sqrt(36 * c1 * c1 - 36 + 100)},
        {"F=sqrt(sqr(F1)+sqr(F2)+2*cos(alpha)*F1*F2)", "F2", {{"F", "10"}, {"F1", "6"}, {"alpha", "1"}},
         -6 * c1 + std::sqrt(36 * c1 * c1 - 36 + 100)},
        {"p1+rho*sqr(v1)/2+rho*g*h1=p2+rho*sqr(v2)/2+rho*g*h2", "rho",
         {{"p1", "200000"}, {"p2", "150000"}, {"v1", "2"}, {"v2", "4"}, {"g", "9.81"}, {"h1", "0"}, {"h2", "4"}},
         -50000 / (2 - 8 - 9.81L * 4)},
        {"p1+rho*sqr(v1)/2+rho*g*h1=p2+rho*sqr(v2)/2+rho*g*h2", "g",
         {{"p1", "200000"}, {"p2", "150000"}, {"v1", "2"}, {"v2", "4"}, {"rho", "1000"}, {"h1", "0"}, {"h2", "4"}},
         (-50000 + 1000 * (16 - 4) / 2.0L) / (1000 * (0 - 4.0L))},
        {"T=(c1*m1*T1+c2*m2*T2)/(c1*m1+c2*m2)", "c1",
         {{"T", "300"}, {"m1", "2"}, {"T1", "350"}, {"c2", "4200"}, {"m2", "1"}, {"T2", "290"}},
         4200 * 1 * (290 - 300.0L) / (2 * (300 - 350.0L))},
        {"T=(c1*m1*T1+c2*m2*T2)/(c1*m1+c2*m2)", "m2",
         {{"T", "300"}, {"m1", "2"}, {"T1", "350"}, {"c1", "900"}, {"c2", "4200"}, {"T2", "290"}},
         900 * 2 * (300 - 350.0L) / (4200 * (290 - 300.0L))},
        {"eta=(Q1-Q2)/Q1", "Q1", {{"eta", "0.4"}, {"Q2", "600"}}, 600 / (1 - 0.4L)},
        {"eta=(T1-T2)/T1", "T1", {{"eta", "0.25"}, {"T2", "300"}}, 300 / (1 - 0.25L)},
        {"L=mu_r*N_w*N_w*mu0*S/l", "N_w", {{"L", "0.01"}, {"mu_r", "1"}, {"mu0", "0.0000012566"}, {"S", "0.0001"},
                                            {"l", "0.1"}},
         std::sqrt(0.01L * 0.1L / (0.0000012566L * 0.0001L))},
        {"D=(n-1)*(R1+R2)/(R1*R2)", "R1", {{"D", "5"}, {"n", "1.5"}, {"R2", "0.3"}}, 1 / (5 / 0.5L - 1 / 0.3L)},
        {"1/lambda=R_inf*(1/(n1*n1)-1/(n2*n2))", "n1",
         {{"lambda", "0.000000656"}, {"R_inf", "10973731.6"}, {"n2", "3"}},
         1 / std::sqrt(1 / (0.000000656L * 10973731.6L) + 1 / 9.0L)},
        {"1/lambda=R_inf*(1/(n1*n1)-1/(n2*n2))", "n2",
         {{"lambda", "0.000000656"}, {"R_inf", "10973731.6"}, {"n1", "2"}},
         1 / std::sqrt(0.25L - 1 / (0.000000656L * 10973731.6L))},
        {"F_cr=pi*pi*E_y*I_x/sqr(l_0)", "pi", {{"F_cr", "50000"}, {"E_y", "200000000000"}, {"I_x", "0.0000001"},
                                                {"l_0", "2"}},
         std::sqrt(50000 * 4 / (2e11L * 1e-7L))},
        {"S=sqrt(p_h*(p_h-a_s)*(p_h-b_s)*(p_h-c_s))", "p_h", {{"S", "6"}, {"a_s", "3"}, {"b_s", "4"}, {"c_s", "5"}},
         6},
        {"sqr(c_s)=sqr(a_s)+sqr(b_s)-2*cos(gamma)*a_s*b_s", "a_s", {{"c_s", "5"}, {"b_s", "4"}, {"gamma", "1.2"}},
         4 * c12 + std::sqrt(25 - 16 * s12 * s12)},
        {"S=2*pi*r*(r+h)", "r", {{"S", "10"}, {"pi", "3.14159265358979"}, {"h", "1"}},
         (-1 + std::sqrt(1 + 2 * 10 / kPi)) / 2},
        {"V=pi/3*h*(sqr(R_b)+R_b*r+sqr(r))", "R_b", {{"V", "2"}, {"pi", "3.14159265358979"}, {"h", "1"}, {"r", "0.5"}},
         (-0.5L + std::sqrt(0.25L - 4 * (0.25L - 6 / kPi))) / 2},
        {"V=pi/3*h*(sqr(R_b)+R_b*r+sqr(r))", "r", {{"V", "2"}, {"pi", "3.14159265358979"}, {"h", "1"}, {"R_b", "1"}},
         (-1 + std::sqrt(1 - 4 * (1 - 6 / kPi))) / 2},
        {"V=pi*sqr(h)*(r-h/3)", "h", {{"V", "1"}, {"pi", "3.14159265358979"}, {"r", "1"}},
         1 + 2 * std::cos(theta + 4 * std::numbers::pi_v<long double> / 3)},
        // x*x written for sqr(x), and a variable in a numerator and a denominator.
        {"y=x*x+x", "x", {{"y", "6"}}, 2},
        {"k=x/(x+1)", "x", {{"k", "0.75"}}, 3},
    };
}

TEST_F(Numeric, SolvesEveryRefusedKindAndShowsTheRightRoot) {
    for (const RefusedCase &c : refusedKinds()) {
        const std::string what = std::string(c.formula) + " for " + c.unknown;
        const Roots roots = solveForRoots(c.formula, c.unknown, c.given);
        ASSERT_EQ(roots.outcome, NumericOutcome::kSolved) << what;
        expectNear(roots.values[roots.shown], c.expected, what);
        EXPECT_TRUE(std::is_sorted(roots.values.begin(), roots.values.end())) << what;
    }
}

// Every root, not only the shown one: ascending, each one a root by its
// closed form, and the shown one as the rule says.
TEST_F(Numeric, ListsSeveralRootsAscending) {
    const long double theta = std::acos((2 - 3 / kPi) / 2) / 3, third = 2 * std::numbers::pi_v<long double> / 3;
    struct Case {
        const char *formula, *unknown;
        std::vector<Assignment> given;
        std::vector<long double> roots;
        size_t shown;
    };
    const std::vector<Case> cases = {
        // Two negative roots: the one of least magnitude.
        {"y=sqr(x)+5*x+6", "x", {{"y", "0"}}, {-3, -2}, 1},
        {"y=(x-1)*(x-2)*(x+3)", "x", {{"y", "0"}}, {-3, 1, 2}, 1},
        // Heron's formula: p*(p-3)*(p-4)*(p-5) = 36 has the roots 6 and the
        // one real root of p^3-6p^2+11p+6 = 0, with p = y+2: y^3-y+12 = 0 (Cardano).
        {"S=sqrt(p_h*(p_h-a_s)*(p_h-b_s)*(p_h-c_s))", "p_h", {{"S", "6"}, {"a_s", "3"}, {"b_s", "4"}, {"c_s", "5"}},
         {2 + std::cbrt(-6 + std::sqrt(36 - 1 / 27.0L)) + std::cbrt(-6 - std::sqrt(36 - 1 / 27.0L)), 6}, 1},
        // A spherical segment: three real roots of h^3 - 3h^2 + 3/pi = 0.
        {"V=pi*sqr(h)*(r-h/3)", "h", {{"V", "1"}, {"pi", "3.14159265358979"}, {"r", "1"}},
         {1 + 2 * std::cos(theta + third), 1 + 2 * std::cos(theta + 2 * third), 1 + 2 * std::cos(theta)}, 1},
        // Two roots within one step of the scan.
        {"y=(x-1.5)*(x-2.5)", "x", {{"y", "0"}}, {1.5, 2.5}, 0},
        // A root at zero is not positive.
        {"y=x*(x+4)", "x", {{"y", "0"}}, {-4, 0}, 1},
    };
    for (const Case &c : cases) {
        const Roots roots = solveForRoots(c.formula, c.unknown, c.given);
        ASSERT_EQ(roots.outcome, NumericOutcome::kSolved) << c.formula;
        ASSERT_EQ(roots.values.size(), c.roots.size()) << c.formula;
        for (size_t i = 0; i < c.roots.size(); ++i) {
            EXPECT_NEAR(static_cast<double>(roots.values[i]), static_cast<double>(c.roots[i]), 1e-9) << c.formula;
        }
        EXPECT_EQ(roots.shown, c.shown) << c.formula;
    }
}

TEST_F(Numeric, ShownRootIsTheOnlyOrSmallestPositiveElseTheLeastMagnitude) {
    EXPECT_EQ(shownRoot({-5, 7}), 1u);
    EXPECT_EQ(shownRoot({-5, 2, 7}), 1u);
    EXPECT_EQ(shownRoot({-5, -1}), 1u);
    EXPECT_EQ(shownRoot({-5, 0}), 1u);
    EXPECT_EQ(shownRoot({0, 3}), 1u);
}

TEST_F(Numeric, FindsRootsOfEvenMultiplicity) {
    struct Case {
        const char *formula;
        std::vector<long double> roots;
    };
    const std::vector<Case> cases = {
        {"y=sqr(x-3)", {3}},
        {"y=x*x-6*x+9", {3}},                 // the same, written out: the minimum sits in rounding noise
        {"y=sqr(sqr(x)-4)", {-2, 2}},         // two double roots
        {"y=sqr(x-0.001)*(x+5)", {-5, 0.001}},  // a simple and a double root
    };
    for (const Case &c : cases) {
        const Roots roots = solveForRoots(c.formula, "x", {{"y", "0"}});
        ASSERT_EQ(roots.outcome, NumericOutcome::kSolved) << c.formula;
        ASSERT_EQ(roots.values.size(), c.roots.size()) << c.formula;
        for (size_t i = 0; i < c.roots.size(); ++i)
            EXPECT_NEAR(static_cast<double>(roots.values[i]), static_cast<double>(c.roots[i]),
                        1e-6 * std::fabs(static_cast<double>(c.roots[i])))
                << c.formula;
    }
}

// Roots where the relation stops being defined (a root under sqrt reaching
// zero) and next to it.
TEST_F(Numeric, FindsRootsAtTheEdgeOfTheDomain) {
    const std::vector<std::pair<const char *, std::vector<long double>>> cases = {
        {"y=sqrt(x-5)", {5}},
        {"y=sqrt(x-5)-0.001", {5.000001L}},
        {"y=sqrt(sqr(x)-4)", {-2, 2}},
    };
    for (const auto &[formula, expected] : cases) {
        const Roots roots = solveForRoots(formula, "x", {{"y", "0"}});
        ASSERT_EQ(roots.outcome, NumericOutcome::kSolved) << formula;
        ASSERT_EQ(roots.values.size(), expected.size()) << formula;
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_NEAR(static_cast<double>(roots.values[i]), static_cast<double>(expected[i]), 1e-9) << formula;
    }
}

// No real root, and sign changes that are no roots (a pole, a jump), give
// nothing: a value that does not satisfy the relation is never handed back.
TEST_F(Numeric, GivesNoRootWhereThereIsNone) {
    const std::vector<std::pair<const char *, const char *>> cases = {
        {"y=sqr(x)+1", "0"},
        {"y=sqr(x-2)+0.001", "0"},  // a minimum close to zero but not on it
        {"y=1/(x-1)", "0"},         // changes sign across its pole
        {"y=x/(x-1)-1", "0"},       // never equal, though the difference changes sign at the pole
        {"y=exp(x)", "-1"},
        {"y=sqrt(x)", "-2"},
    };
    for (const auto &[formula, y] : cases) {
        const Roots roots = solveForRoots(formula, "x", {{"y", y}});
        EXPECT_EQ(roots.outcome, NumericOutcome::kNoRoot) << formula;
        EXPECT_TRUE(roots.values.empty()) << formula << " gave " << (roots.values.empty() ? 0 : roots.values[0]);
    }
}

TEST_F(Numeric, RefusesWhatItCannotSolve) {
    Roots roots = solveForRoots("s=v0*t+a*sqr(t)/2", "t", {{"s", "100"}});
    EXPECT_EQ(roots.outcome, NumericOutcome::kNeedsValues);
    EXPECT_EQ(roots.missing, (std::vector<std::string>{"v0", "a"}));

    roots = solveForRoots("y=(x", "x", {});
    EXPECT_EQ(roots.outcome, NumericOutcome::kBadInput);
    EXPECT_EQ(roots.code, 24);

    roots = solveForRoots("y=x*x", "x", {{"y", "2=3"}});
    EXPECT_EQ(roots.outcome, NumericOutcome::kBadInput);
    EXPECT_EQ(roots.code, 27);

    roots = solveForRoots("y=a*a", "x", {{"y", "1"}});
    EXPECT_EQ(roots.outcome, NumericOutcome::kBadInput);
    EXPECT_EQ(roots.code, 33);

    for (const char *notAnEquation : {"y<x*x", "y=x*x=z", "x*x+1"}) {
        roots = solveForRoots(notAnEquation, "x", {{"y", "1"}, {"z", "1"}});
        EXPECT_EQ(roots.outcome, NumericOutcome::kBadInput) << notAnEquation;
    }
    // The unknown drops out: every x or none satisfies the relation.
    roots = solveForRoots("y=x-x+1", "x", {{"y", "1"}});
    EXPECT_EQ(roots.outcome, NumericOutcome::kNotDetermined);
    // The given values alone fail to calculate.
    roots = solveForRoots("y=x*x+sqrt(a)", "x", {{"y", "1"}, {"a", "-1"}});
    EXPECT_EQ(roots.outcome, NumericOutcome::kNoRoot);
    EXPECT_EQ(roots.code, 28);
}

// Value texts are read as the engine reads them: an expression, a unit factor.
TEST_F(Numeric, ReadsValueTextsAsTheEngineDoes) {
    const Roots roots = solveForRoots("s=v0*t+a*sqr(t)/2", "t", {{"s", "0.1*1000"}, {"v0", "18/3.6"}, {"a", "-(-2)"}});
    ASSERT_EQ(roots.outcome, NumericOutcome::kSolved);
    expectNear(roots.values[roots.shown], (-5 + std::sqrt(425.0L)) / 2, "t");
}

TEST_F(Numeric, SolvesSystemsAndVerifiesEveryMember) {
    SystemSolution s = solveSystem({"x*x+y*y=25", "x-y=1"}, {});
    ASSERT_EQ(s.outcome, NumericOutcome::kSolved);
    EXPECT_EQ(s.unknowns, (std::vector<std::string>{"x", "y"}));
    expectNear(s.values[0], 4, "x");  // the solution with every value positive
    expectNear(s.values[1], 3, "y");

    // Five nonlinear members with given values: a body thrown at an angle
    // reaching a point, its flight time and speeds.
    s = solveSystem({"vx=v*cos(alpha)", "vy=v*sin(alpha)", "x=vx*t", "y=vy*t-g*sqr(t)/2", "vy=g*t_top"},
                    {{"g", "9.81"}, {"x", "20"}, {"y", "5"}, {"t_top", "1.2"}});
    ASSERT_EQ(s.outcome, NumericOutcome::kSolved);
    // By hand: vy = g*t_top; y = vy*t - g t^2/2 gives t; vx = x/t.
    const long double vy = 9.81L * 1.2L, t = (vy + std::sqrt(vy * vy - 2 * 9.81L * 5)) / 9.81L;
    const long double tShort = (vy - std::sqrt(vy * vy - 2 * 9.81L * 5)) / 9.81L;
    const auto at = [&](const char *name) {
        return s.values[std::find(s.unknowns.begin(), s.unknowns.end(), name) - s.unknowns.begin()];
    };
    const long double tFound = at("t");
    EXPECT_TRUE(std::fabs(tFound - t) < 1e-9 || std::fabs(tFound - tShort) < 1e-9) << static_cast<double>(tFound);
    expectNear(at("vx"), 20 / tFound, "vx");
    expectNear(at("vy"), vy, "vy");
    expectNear(at("v"), std::hypot(20 / tFound, vy), "v");
}

TEST_F(Numeric, ReportsSystemsItCannotSolve) {
    // No real solution: Newton cannot converge from any start.
    EXPECT_EQ(solveSystem({"x*x+y*y=-1", "x=y"}, {}).outcome, NumericOutcome::kNoConvergence);
    // Fewer members than unknowns.
    EXPECT_EQ(solveSystem({"x+y=3"}, {}).outcome, NumericOutcome::kNotDetermined);
    // A member whose values are all given and do not satisfy it.
    SystemSolution s = solveSystem({"x*x=y", "a=b"}, {{"y", "4"}, {"a", "1"}, {"b", "2"}});
    EXPECT_EQ(s.outcome, NumericOutcome::kNoRoot);
    EXPECT_EQ(s.badMember, 1u);
    s = solveSystem({"x=1", "y=(x"}, {});
    EXPECT_EQ(s.outcome, NumericOutcome::kBadInput);
    EXPECT_EQ(s.badMember, 1u);
    EXPECT_EQ(s.code, 24);
}

}  // namespace
}  // namespace engine
