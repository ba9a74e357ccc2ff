/*
 * Implements the solve command. Arguments become a Request, and every formula is parsed and given
 * every value so the engine can refuse bad input early. The request then goes to the
 * single-formula path or the system path. Each path tries the engine's symbolic transposition
 * first and falls back to a numeric solver only on the failures it expects. A single formula needs
 * values for every other variable before it goes numeric. Each failure is thrown as a SolveError
 * that carries its exit code and is caught once in run_solve, which writes the message to err.
 */
#include "solve_command.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/engine.h"
#include "engine/numeric.h"
#include "tool.h"

namespace textbase {

// Printed as is for -h or --help. It is printed even with other arguments present, because
// parseRequest returns before its completeness checks once help is seen. An unknown option in the
// same command line still fails first, inside the scanning loop.
const char kSolveHelp[] = R"(Usage: tessarin-base solve -e FORMULA [-e FORMULA]... --for NAME[,NAME]...
                          [NAME=VALUE]...

Solves one formula, or several as one system, for the variables after --for.
Formulas and values are read as the program's calculation reads them (the
engine's syntax: sqr, sqrt, pow, ln, ...; a value may be an expression such
as 2.5*1000); texts are Windows-1251 bytes.

With a value for every other variable it prints one line NAME = VALUE for
each variable found.  Where the engine can isolate the variable the value
is calculated from the solved formula; where it cannot (the variable occurs
more than once) it is found numerically: every real root between 1e-12 and
1e12 in magnitude of either sign, and zero, each verified in the formula as
written; a single formula prints every root, the one shown first (the only
positive root, else the smallest positive, else the one of least
magnitude), then the others in ascending order.  A system the engine cannot
solve is solved by Newton's method from several starting points, and the
solution is verified in every formula.

Without values for all other variables it prints the solved formula (one
line per variable of a system), the given values substituted, when the
engine can isolate it.

Exit codes:
  0  solved
  1  no solution, or not solvable with what was given (the message says
     which values are needed)
  2  bad usage or bad input (a formula or value the engine refuses, a name
     that is not in the formulas)

Examples:
  tessarin-base solve -e 's=v0*t+a*sqr(t)/2' --for t s=100 v0=5 a=2
  tessarin-base solve -e 'v=sqrt(2*g*h)' --for h
  tessarin-base solve -e 'x*x+y*y=25' -e 'x-y=1' --for x,y
)";

namespace {

// Carries the exit code with the message, so a failure deep in either solving path unwinds
// straight to run_solve, which returns exitCode().
class SolveError : public std::runtime_error {
  public:
    SolveError(int exitCode, const std::string &what) : std::runtime_error(what), exitCode_(exitCode) {}
    int exitCode() const { return exitCode_; }

  private:
    int exitCode_;
};

// Neither helper returns, which is why the switch cases and the checks that call them need no
// break or return afterwards.
[[noreturn]] void badInput(const std::string &what) { throw SolveError(kExitBadInput, what); }
[[noreturn]] void unsolved(const std::string &what) { throw SolveError(kExitProblems, what); }

// Falls back to the number when the engine has no text for a code, so a code 77 without text is
// shown as "code 77" and a message never ends in an empty reason.
std::string engineMessage(engine::Code code) {
    const std::string_view text = engine::message(code);
    return text.empty() ? "code " + std::to_string(code) : std::string(text);
}

// Splits at every comma and keeps empty pieces: "a,,b" gives a, an empty name and b, and "" gives
// one empty name, which parseRequest refuses. The last piece has length npos - start, which substr
// clamps to the rest of the string.
std::vector<std::string> splitNames(const std::string &list) {
    std::vector<std::string> names;
    size_t start = 0;
    for (;;) {
        const size_t comma = list.find(',', start);
        names.push_back(list.substr(start, comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return names;
}

// Comma-separated list for messages; an empty vector gives an empty string.
std::string joined(const std::vector<std::string> &names) {
    std::string text;
    for (const std::string &name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

bool contains(const std::vector<std::string> &names, const std::string &name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// The command line as parsed: formulas in -e order, wanted names once each in --for order, given
// values with distinct names and still as text for the engine to read.
struct Request {
    std::vector<std::string> formulas;
    std::vector<std::string> wanted;
    std::vector<engine::Assignment> given;
    bool help = false;
};

// Scans left to right. -e and --for take the next argument whatever it looks like, so "-e -x"
// takes "-x" as a formula. An argument with '=' after at least one character and not starting with
// '-' is a value, and its value part may be empty. Other arguments that start with '-' are unknown
// options; a lone "-" or a bare word is an unexpected argument.
Request parseRequest(std::span<const std::string> arguments) {
    Request request;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string &a = arguments[i];
        if (a == "-h" || a == "--help") {
            request.help = true;
        } else if (a == "-e" || a == "--for") {
            if (i + 1 >= arguments.size()) badInput(a + " needs a value");
            const std::string &value = arguments[++i];
            if (a == "-e") {
                request.formulas.push_back(value);
            } else {
                for (const std::string &name : splitNames(value)) {
                    if (name.empty()) badInput("--for needs names separated by commas");
                    // Repeats within one --for or across several are kept once, so "--for x,x"
                    // solves x once.
                    if (!contains(request.wanted, name)) request.wanted.push_back(name);
                }
            }
        } else if (const size_t equals = a.find('='); equals != std::string::npos && equals > 0 && a[0] != '-') {
            const std::string name = a.substr(0, equals);
            // A second value for the same name is refused rather than letting one of them win.
            for (const engine::Assignment &earlier : request.given)
                if (earlier.name == name) badInput("two values for " + name);
            request.given.push_back({name, a.substr(equals + 1)});
        } else if (a.size() > 1 && a[0] == '-') {
            badInput("unknown option " + a);
        } else {
            badInput("unexpected argument " + a + " (values are written NAME=VALUE)");
        }
    }
    // Help skips the formula and name checks, so --help alone succeeds.
    if (request.help) return request;
    if (request.formulas.empty()) badInput("no formula given (-e FORMULA)");
    if (request.wanted.empty()) badInput("no variable to solve for (--for NAME)");
    return request;
}

// The formulas parsed, each value checked by the engine, the names checked
// against the formulas; the variables of all formulas in order.
std::vector<std::string> checkRequest(const Request &request) {
    // Each variable of every formula, once, first formula first, in the order engine::variables
    // lists them.
    std::vector<std::string> names;
    for (size_t i = 0; i < request.formulas.size(); ++i) {
        // A successful parse that yields no expression is still refused, with the engine's text
        // for code 1.
        engine::Result<engine::ExpressionHandle> parsed = engine::parse(request.formulas[i]);
        if (!parsed.ok() || !parsed.value)
            badInput("formula " + request.formulas[i] + ": " + engineMessage(parsed.ok() ? 1 : parsed.code));
        for (const std::string &name : engine::variables(parsed.value.get()))
            if (!contains(names, name)) names.push_back(name);
        // Setting each value in each parsed formula makes the engine judge every value text before
        // any solving; these parsed copies are destroyed at the end of the iteration.
        for (const engine::Assignment &given : request.given) {
            if (const engine::Code code = engine::setVariable(parsed.value.get(), given.name, given.value))
                badInput("value of " + given.name + ": " + engineMessage(code));
        }
    }
    // A wanted name must occur in some formula and must not also be given a value.
    for (const std::string &name : request.wanted) {
        if (!contains(names, name)) badInput(name + " does not occur in the formula");
        for (const engine::Assignment &given : request.given)
            if (given.name == name) badInput(name + " is both given a value and to be found");
    }
    // A given name need only occur in one of the formulas, not in all of them.
    for (const engine::Assignment &given : request.given)
        if (!contains(names, given.name)) badInput(given.name + " does not occur in the formula");
    return names;
}

// The names that are neither given nor wanted.
std::vector<std::string> missingValues(const Request &request, const std::vector<std::string> &names) {
    // Keeps the order of names, so messages list the variables still needed in formula order; an
    // empty result means every variable that is not wanted has a value.
    std::vector<std::string> missing;
    for (const std::string &name : names) {
        const bool given = std::any_of(request.given.begin(), request.given.end(),
                                       [&](const engine::Assignment &a) { return a.name == name; });
        if (!given && !contains(request.wanted, name)) missing.push_back(name);
    }
    return missing;
}

// Drops leading blanks from the engine's text of the number; a text of blanks only becomes empty,
// since erase(0, npos) clears it.
std::string shownNumber(long double value) {
    std::string text = engine::valueText(value);
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

// Result codes are ignored here because checkRequest has already had the engine accept every
// value.
void substituteGiven(Expression expression, const Request &request) {
    for (const engine::Assignment &given : request.given) engine::setVariable(expression, given.name, given.value);
}

// ------------------------------------------------------------ one formula

int solveFormula(const Request &request, bool valuesComplete, std::ostream &out) {
    // Parses again, since checkRequest discarded its parse after seeing this same text succeed.
    const std::string &formula = request.formulas[0];
    const std::string &name = request.wanted[0];
    engine::Result<engine::ExpressionHandle> parsed = engine::parse(formula);
    // The transposition code picks the path: 31 is reported as bad input, success leads to
    // substitution, 32 is the only failure that goes on to numeric roots, and any other failure
    // ends as unsolved.
    engine::Result<engine::ExpressionHandle> solved = engine::transpose(parsed.value.get(), name);
    if (solved.code == 31) badInput("formula " + formula + ": " + engineMessage(solved.code));
    if (solved.ok()) {
        // Values are put into the solved form before calculating, so with partial values the
        // printed formula carries the given numbers.
        substituteGiven(solved.value.get(), request);
        engine::Result<engine::ExpressionHandle> calculated = engine::calculate(solved.value.get());
        if (!calculated.ok()) unsolved(engineMessage(calculated.code));
        if (!valuesComplete) {
            out << engine::text(calculated.value.get()) << "\n";
            return kExitOk;
        }
        // With every value present, the calculated result is read as the value of name and
        // converted to a number; a result that does not convert is reported with the whole
        // calculated formula.
        const engine::Result<long double> number = engine::textValue(engine::value(calculated.value.get(), name));
        if (!number.ok()) unsolved("the value of " + name + " is no number: " + engine::text(calculated.value.get()));
        out << name << " = " << shownNumber(number.value) << "\n";
        return kExitOk;
    }
    if (solved.code != 32) unsolved(engineMessage(solved.code));
    // The numeric path needs every other value, so the message lists what is missing. For
    // s=v0*t+a*sqr(t)/2 solved for t with only s given, it asks for v0 and a.
    if (!valuesComplete) {
        std::vector<std::string> names = engine::variables(parsed.value.get());
        unsolved(engineMessage(solved.code) + ": " + name + " can be found numerically once " +
                 joined(missingValues(request, names)) + " have values");
    }
    // The root finder takes the formula text and the given values, not the parsed expression.
    const engine::Roots roots = engine::solveForRoots(formula, name, request.given);
    switch (roots.outcome) {
    case engine::NumericOutcome::kSolved:
        // The root at index shown comes first and every other root follows in the finder's order,
        // so no root is printed twice.
        out << name << " = " << shownNumber(roots.values[roots.shown]) << "\n";
        for (size_t i = 0; i < roots.values.size(); ++i)
            if (i != roots.shown) out << name << " = " << shownNumber(roots.values[i]) << "\n";
        return kExitOk;
    case engine::NumericOutcome::kBadInput:
        // A zero code means the formula is not one equation with a single "="; otherwise the
        // engine's text explains the refusal.
        badInput("formula " + formula + ": " +
                 (roots.code ? engineMessage(roots.code) : "not an equation with a single \"=\""));
    case engine::NumericOutcome::kNotDetermined:
        unsolved("the formula does not determine " + name + " with these values");
    // Every other outcome, including no root at all, is reported as no real root, with the
    // engine's text when there is a code.
    default:
        unsolved("no real root for " + name + (roots.code ? ": " + engineMessage(roots.code) : ""));
    }
}

// ------------------------------------------------------------ systems

// The names a system's transposition takes as given: those with values
// and the system's sources (names that stand alone on no side), but never
// a wanted one.
std::vector<std::string> givenNames(const Request &request, Collection system) {
    // Given names come first in command-line order, then each source not yet listed; a source that
    // is also wanted is left for the transposition to solve.
    std::vector<std::string> names;
    for (const engine::Assignment &given : request.given) names.push_back(given.name);
    for (const std::string &name : engine::variableSplit(system).sources)
        if (!contains(names, name) && !contains(request.wanted, name)) names.push_back(name);
    return names;
}

// Handles several formulas, several wanted names, or both. Any transposition failure, whatever its
// code, goes straight to the numeric solver, which decides on its own whether the values suffice.
int solveSystemRequest(const Request &request, std::ostream &out) {
    engine::Result<engine::CollectionHandle> system = engine::parseCollection(request.formulas);
    engine::Result<engine::Solved> solved =
        engine::transpose(system.value.get(), givenNames(request, system.value.get()), request.wanted);
    if (solved.ok()) {
        // The solved collection stays owned by solved.value; this is a plain view of it.
        Collection collection = solved.value.collection.get();
        for (const engine::Assignment &given : request.given) engine::setVariable(collection, given.name, given.value);
        engine::Result<engine::CollectionHandle> calculated = engine::calculate(collection);
        if (!calculated.ok()) unsolved(engineMessage(calculated.code));
        // If any wanted variable has no numeric value, every line is dropped and each member of
        // the calculated system is printed as a formula instead. This is how partial values print
        // one solved formula per variable.
        std::vector<std::string> lines;
        for (const std::string &name : request.wanted) {
            const engine::Result<long double> number = engine::textValue(engine::value(calculated.value.get(), name));
            if (!number.ok()) break;
            lines.push_back(name + " = " + shownNumber(number.value));
        }
        if (lines.size() < request.wanted.size()) {
            lines.clear();
            for (int32_t i = 0; i < engine::size(calculated.value.get()); ++i)
                lines.push_back(engine::text(engine::member(calculated.value.get(), i)));
        }
        for (const std::string &line : lines) out << line << "\n";
        return kExitOk;
    }
    // The numeric solver takes the formula texts and given values, not the parsed collection.
    const engine::SystemSolution solution = engine::solveSystem(request.formulas, request.given);
    switch (solution.outcome) {
    case engine::NumericOutcome::kSolved:
        // Each wanted name is found in solution.unknowns to get the index of its value.
        for (const std::string &name : request.wanted) {
            const size_t index =
                std::find(solution.unknowns.begin(), solution.unknowns.end(), name) - solution.unknowns.begin();
            out << name << " = " << shownNumber(solution.values[index]) << "\n";
        }
        return kExitOk;
    case engine::NumericOutcome::kBadInput:
        badInput("formula " + request.formulas[solution.badMember] + ": " +
                 (solution.code ? engineMessage(solution.code) : "not an equation with a single \"=\""));
    case engine::NumericOutcome::kNotDetermined:
        // The reason shown is the transposition's failure, followed by the variables of the whole
        // system that still lack values.
        unsolved(engineMessage(solved.code) + ": the system can be solved numerically once " +
                 joined(missingValues(request, engine::variables(system.value.get()))) + " have values");
    case engine::NumericOutcome::kNoRoot:
        unsolved("the formula " + request.formulas[solution.badMember] + " cannot hold with these values" +
                 (solution.code ? ": " + engineMessage(solution.code) : ""));
    default:
        unsolved("no solution found: Newton's method did not converge to a verified solution from any starting point");
    }
}

}  // namespace

// Arguments are parsed before SolverInit, so help and usage errors never start the engine. The
// Done guard declared right after SolverInit makes SolverDone run on every return and every
// SolveError after that point. Only one formula with one wanted name takes the single-formula
// path. Only bad-input errors add the hint to run --help.
int run_solve(std::span<const std::string> arguments, std::ostream &out, std::ostream &err) {
    try {
        const Request request = parseRequest(arguments);
        if (request.help) {
            out << kSolveHelp;
            return kExitOk;
        }
        SolverInit();
        struct Done {
            ~Done() { SolverDone(); }
        } done;
        const std::vector<std::string> names = checkRequest(request);
        if (request.formulas.size() == 1 && request.wanted.size() == 1)
            return solveFormula(request, missingValues(request, names).empty(), out);
        return solveSystemRequest(request, out);
    } catch (const SolveError &e) {
        err << "tessarin-base solve: " << e.what() << "\n";
        if (e.exitCode() == kExitBadInput) err << "Try 'tessarin-base solve --help'.\n";
        return e.exitCode();
    }
}

}  // namespace textbase
