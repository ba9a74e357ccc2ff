// tessarin-base solve: what it prints and the exit code, for a formula the
// engine isolates, one it cannot, systems, and what it refuses.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/textbase/tool.h"

namespace textbase {
namespace {

struct ToolRun {
    int exitCode;
    std::string out, err;
};

ToolRun solve(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "solve");
    std::ostringstream out, err;
    const int code = run_tool(arguments, out, err);
    return {code, out.str(), err.str()};
}

struct Case {
    const char *what;
    std::vector<std::string> arguments;
    int exitCode;
    std::string out;          // exactly
    std::string errContains;  // empty: nothing on the error stream
};

TEST(SolveCommand, PrintsAnswersAndExitCodes) {
    const std::vector<Case> cases = {
        {"numeric roots, the shown one first",
         {"-e", "s=v0*t+a*sqr(t)/2", "--for", "t", "s=100", "v0=5", "a=2"},
         0,
         "t = 7.80776406404416\nt = -12.8077640640442\n",
         ""},
        {"three roots: shown, then the others ascending",
         {"-e", "y=(x-1)*(x-2)*(x+3)", "--for", "x", "y=0"},
         0,
         "x = 1\nx = -3\nx = 2\n",
         ""},
        {"isolated by the engine, calculated", {"-e", "v=sqrt(2*g*h)", "--for", "h", "v=10", "g=10"}, 0, "h = 5\n", ""},
        {"isolated, no values: the solved formula", {"-e", "v=sqrt(2*g*h)", "--for", "h"}, 0, "h=sqr(v)/(2*g)\n", ""},
        {"isolated, some values substituted", {"-e", "v=sqrt(2*g*h)", "--for", "h", "g=10"}, 0, "h=sqr(v)/20\n", ""},
        {"values as the engine reads them",
         {"-e", "s=v0*t+a*sqr(t)/2", "--for", "t", "s=0.1*1000", "v0=18/3.6", "a=2"},
         0,
         "t = 7.80776406404416\nt = -12.8077640640442\n",
         ""},
        {"a system the engine solves", {"-e", "F=m*a", "-e", "a=v/t", "--for", "F", "m=2", "v=6", "t=3"}, 0, "F = 4\n", ""},
        {"a system solved numerically", {"-e", "x*x+y*y=25", "-e", "x-y=1", "--for", "x,y"}, 0, "x = 4\ny = 3\n", ""},
        {"a system the engine solves, without values", {"-e", "F=m*a", "-e", "a=v/t", "--for", "F"}, 0, "F=m*v/t\n", ""},
        {"no real root", {"-e", "y=sqr(x)+x*x+1", "--for", "x", "y=0"}, 1, "", "no real root for x"},
        {"refused and values missing: which are needed",
         {"-e", "s=v0*t+a*sqr(t)/2", "--for", "t", "s=100"},
         1,
         "",
         "once v0, a have values"},
        {"no convergence", {"-e", "x*x+y*y=-1", "-e", "x=y", "--for", "x,y"}, 1, "", "did not converge"},
        {"bad formula", {"-e", "y=(x", "--for", "x"}, 2, "", "formula y=(x"},
        {"bad value", {"-e", "y=x*x", "--for", "x", "y=(1"}, 2, "", "value of y"},
        {"a system with too few values", {"-e", "F=m*a", "-e", "a=v/t", "--for", "m,F", "v=6"}, 1, "", "once a, t have values"},
        {"name not in the formula", {"-e", "y=x*x", "--for", "z"}, 2, "", "z does not occur"},
        {"given and wanted", {"-e", "y=x*x", "--for", "x", "x=2"}, 2, "", "both given"},
        {"no formula", {"--for", "x"}, 2, "", "no formula"},
        {"no --for", {"-e", "y=x"}, 2, "", "no variable"},
        {"unknown option", {"-e", "y=x", "--for", "x", "--fast"}, 2, "", "unknown option --fast"},
    };
    for (const Case &c : cases) {
        const ToolRun run = solve(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.what << "\n" << run.err;
        EXPECT_EQ(run.out, c.out) << c.what;
        if (c.errContains.empty()) {
            EXPECT_EQ(run.err, "") << c.what;
        } else {
            EXPECT_NE(run.err.find(c.errContains), std::string::npos) << c.what << ": " << run.err;
        }
    }
}

TEST(SolveCommand, DocumentsItself) {
    const ToolRun run = solve({"--help"});
    EXPECT_EQ(run.exitCode, 0);
    for (const char *part : {"-e FORMULA", "--for NAME", "NAME=VALUE", "Exit codes", "numerically"})
        EXPECT_NE(run.out.find(part), std::string::npos) << part;
    std::ostringstream out, err;
    const std::vector<std::string> help = {"--help"};
    run_tool(help, out, err);
    EXPECT_NE(out.str().find("solve -e FORMULA"), std::string::npos);
}

}  // namespace
}  // namespace textbase
