// A value text that is a plain number, signed or not, is substituted without
// the general text analysis; the trees it gives must be the very trees the
// analysis builds, field for field, and every other text must still meet
// the general rules.  Held against CreateExpression of the same text, which
// always takes the general way.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "parse_helpers.h"

namespace {

using parsing::dump;
using parsing::parse;
using parsing::Tree;

// Every field of every node: kind, row, name, level, dimension, children.
::testing::AssertionResult same_tree(const SolverNode *a, const SolverNode *b) {
    if (!a || !b) {
        if (a == b) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "a missing node against a present one";
    }
    if (a->Kind != b->Kind || a->Index != b->Index || std::strcmp(a->Name, b->Name) != 0 ||
        a->Level != b->Level || std::memcmp(&a->Dim, &b->Dim, sizeof a->Dim) != 0)
        return ::testing::AssertionFailure()
               << "node '" << a->Name << "' kind " << int(a->Kind) << " level " << a->Level << " against '"
               << b->Name << "' kind " << int(b->Kind) << " level " << b->Level;
    if (auto left = same_tree(a->Left, b->Left); !left) return left;
    return same_tree(a->Right, b->Right);
}

// Number texts as the program passes them (FormatValue's, with the blank of
// the scientific layout and the minus of negative values), texts cut at and
// beyond the 24 characters a name keeps, and short random texts over the
// characters a number is made of and a few it is not.
std::vector<std::string> value_texts() {
    std::mt19937_64 random(20261213);
    std::vector<std::string> texts = {
        "",    " ",   "  ",  "9.81",  "-9.81", "+9.81",  " - 9 . 81 ", "10", "-0",  ".5",
        "-.5", "5.",  "1e5", "1e-5",  "1E+05", "1е5",    "1Е-5",       "1e", "1e-", "-1e+",
        "--1", "+-1", "-+1", "1.2.3", "1e5e2", "1.5e3.", ".",          "-.", "e5",  "-e5",
        "1 2", "2x",  "1,5", "(1)",   "-(1)",  "x",      "-x"};
    for (int i = 0; i < 2000; ++i) {
        long double x =
            std::ldexp(static_cast<long double>(random()), static_cast<int>(random() % 160) - 100);
        if (random() % 2) x = -x;
        texts.push_back(parsing::read_text([&](char **out) { ValToStr(x, out); }));
    }
    for (const size_t length : {23, 24, 25, 30, 63, 64, 65, 100}) {
        std::string digits;
        for (size_t i = 0; i < length; ++i) digits += static_cast<char>('1' + i % 9);
        texts.push_back(digits);
        texts.push_back("-" + digits);
        texts.push_back(digits.substr(0, length / 2) + "." + digits.substr(length / 2));
        texts.push_back(std::string(length, ' ') + "7");
    }
    const std::string alphabet = "0123456789.eE\xC5\xE5+- ,x()*";
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        for (size_t n = random() % 9; n > 0; --n) text += alphabet[random() % alphabet.size()];
        texts.push_back(text);
    }
    return texts;
}

TEST(SubstitutionPaths, NumberValuesGiveTheTreesOfTheGeneralAnalysis) {
    SolverInit();
    const std::string formula = "y=x+x*2";
    const std::string untouched = dump(parse(formula).get());
    for (const std::string &text : value_texts()) {
        SCOPED_TRACE("'" + text + "'");
        const Tree value = parse(text);
        const uint16_t analysed = SolverLastResult();
        Tree e = parse(formula);
        SetExpressionVariable(e.get(), "x", text.c_str());
        ASSERT_EQ(SolverLastResult(), analysed);
        if (!value) {  // a fault, or blanks only: nothing is replaced
            ASSERT_EQ(dump(e.get()), untouched);
            continue;
        }
        const SolverNode *sum = e->Right;
        ASSERT_TRUE(same_tree(sum->Left, value.get()));
        ASSERT_TRUE(same_tree(sum->Right->Left, value.get()));
        ASSERT_NE(sum->Left, sum->Right->Left);  // each occurrence owns its copy
    }
    SolverDone();
}

}  // namespace
