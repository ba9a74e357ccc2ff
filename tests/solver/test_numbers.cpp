// Numbers to text and back, the integer tests, lowering and function names.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "parse_helpers.h"

namespace {

using parsing::read_text;

std::string text_of_value(long double x) {
    // Returns what ValToStr writes through its output pointer as a std::string.
    return read_text([&](char **out) { ValToStr(x, out); });
}

class NumbersTest : public ::testing::Test {
  protected:
    void SetUp() override { SolverInit(); }
    void TearDown() override { SolverDone(); }
};

TEST_F(NumbersTest, ValuesAreWrittenPlainOrInTheScientificLayout) {
    // Magnitudes from 1e-15 up to below 1e16 are written plainly with up to 15 significant digits,
    // trailing zeros dropped and -0 as "0". Outside that range the layout is a sign or a blank,
    // fifteen digits, "E", a sign and four exponent digits.
    const std::pair<long double, const char *> cases[] = {
        {1234.5L, "1234.5"},
        {100, "100"},
        {0.001L, "0.001"},
        {-2.5L, "-2.5"},
        {0, "0"},
        {-0.0L, "0"},
        {0.1L, "0.1"},
        {-1234.5L, "-1234.5"},
        {1e15L, "1000000000000000"},
        {-1e15L, "-1000000000000000"},
        {1.5e-15L, "0.0000000000000015"},
        {1e-15L, "0.000000000000001"},
        {1.0L / 3, "0.333333333333333"},
        {2.0L / 3, "0.666666666666667"},
        {123456.789L, "123456.789"},
        {999999999999999.5L, "1000000000000000"},  // rounded to 15 digits first
        // Sixteen digits: no decimals, so the value itself to the unit.
        {1234567890123456.7L, "1234567890123457"},
        {1234567890123456.0L, "1234567890123456"},
        {-9865936177026349.0L, "-9865936177026349"},
        {1e16L, " 1.00000000000000E+0016"},
        {1e20L, " 1.00000000000000E+0020"},
        {2.5e-20L, " 2.50000000000000E-0020"},
        {-2.5e-20L, "-2.50000000000000E-0020"},
        {1e-16L, " 1.00000000000000E-0016"},
        {1.18e4000L, " 1.18000000000000E+4000"},
        {std::numeric_limits<long double>::infinity(), "INF"},
        {-std::numeric_limits<long double>::infinity(), "-INF"},
        {std::numeric_limits<long double>::quiet_NaN(), "NAN"},
    };
    for (const auto &[value, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(text_of_value(value), text);
    }
}

// A text to read, the value expected from it, and whether the register must then hold 4.
struct Reading {
    const char *text;
    long double value;
    bool fails;
};

// The fifteen digits are the exact value's rounding, also for values that
// lie a hair from a half between two last digits; the C library's own
// conversion is the reference, in the scientific layout, where the text is
// its digits one for one.
TEST_F(NumbersTest, WrittenDigitsAreTheExactRounding) {
    std::mt19937_64 random(20261212);
    // Each text has sixteen digits and an exponent from 16 to 45, so every value falls in the
    // scientific layout. Each x is checked with its negation and with both of its neighbours.
    for (int i = 0; i < 20000; ++i) {
        // Sixteen digits ending in 5: read into binary, just off the half.
        std::string near_half = std::to_string(1 + random() % 9) + ".";
        for (int d = 0; d < 14; ++d) near_half += static_cast<char>('0' + random() % 10);
        near_half += "5e" + std::to_string(16 + random() % 30);
        const long double x = std::strtold(near_half.c_str(), nullptr);
        for (const long double v : {x, -x, std::nextafter(x, 0.0L), std::nextafter(x, 1e4000L)}) {
            char reference[64];
            std::snprintf(reference, sizeof reference, "%.14Le", v);  // [-]d.dddddddddddddde+dd
            // A positive value takes a blank where the sign would be.
            std::string expected = reference[0] == '-' ? "-" : " ";
            const char *digits = reference + (reference[0] == '-' ? 1 : 0);
            const char *e = std::strchr(digits, 'e');
            expected += std::string(digits, e) + "E" + e[1];
            const std::string exponent = e + 2;
            // Pads the exponent to four digits, so "20" becomes "0020".
            expected += std::string(4 - exponent.size(), '0') + exponent;
            ASSERT_EQ(text_of_value(v), expected) << near_half;
        }
    }
}

TEST_F(NumbersTest, TextsAreReadForgivingly) {
    // A failing text must set the value, which starts at -1, to 0 and leave 4 in the register.
    // "1e-5000" underflows to 0 without a fault.
    const Reading cases[] = {
        {"", 0, false},
        {"1.5", 1.5L, false},
        {"1,5", 1.5L, false},
        {"1.5е3", 1500, false},  // Cyrillic е
        {"1.5Е3", 1500, false},  // Cyrillic Е
        {"1.5e-3", 0.0015L, false},
        {"2e", 2, false},
        {"2e-", 2, false},
        {"2е+", 2, false},
        {"  -7", -7, false},
        {"+7", 7, false},
        {".5", 0.5L, false},
        {"5.", 5, false},
        {"1e-5000", 0, false},  // below the smallest extended value
        {"12a", 0, true},
        {"1.5 ", 0, true},
        {"1 5", 0, true},
        {"1,5,5", 0, true},
        {"e", 0, true},
        {".", 0, true},
        {"-", 0, true},
        {"1e5e", 0, true},
        {"1e5000", 0, true},  // beyond the largest
        {"inf", 0, true},
        {"nan", 0, true},
        {"0x10", 0, true},
    };
    for (const Reading &c : cases) {
        SCOPED_TRACE(c.text);
        // The register keeps a fault, so each case starts from a fresh SolverInit.
        SolverInit();
        long double value = -1;
        StrToVal(c.text, &value);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(SolverLastResult(), c.fails ? 4 : 0);
    }
}

TEST_F(NumbersTest, AFailedReadingStaysInTheRegister) {
    long double value = 0;
    StrToVal("12a", &value);
    // The 4 survives this successful reading, and only SolverInit clears it.
    StrToVal("12", &value);
    EXPECT_EQ(value, 12);
    EXPECT_EQ(SolverLastResult(), 4);
    StrToVal("", &value);  // empty: 0, and the register is left as it is
    EXPECT_EQ(value, 0);
    EXPECT_EQ(SolverLastResult(), 4);
    SolverInit();
    EXPECT_EQ(SolverLastResult(), 0);
}

TEST_F(NumbersTest, WrittenValuesReadBack) {
    for (const long double x : {1234.5L, -0.001L, 1e20L, -2.5e-20L, 1e15L, 1.5e-15L, 123456789012345.0L}) {
        long double back = 0;
        // The written text must read back without a fault into a value that is written the same
        // way, not necessarily a bit-equal value.
        StrToVal(text_of_value(x).c_str(), &back);
        EXPECT_EQ(SolverLastResult(), 0);
        EXPECT_EQ(text_of_value(back), text_of_value(x));
    }
}

TEST_F(NumbersTest, IntegerPartAndIntegerTest) {
    // ExtInteger drops the fraction toward zero, so 2.5 gives 2 and -2.5 gives -2, but values a
    // hair from the next whole number reach it, so 2.999999995 gives 3. IsInteger returns -1 for
    // whole values and 0 otherwise, so those near-whole values still count as not whole.
    const std::tuple<long double, int64_t, bool> cases[] = {
        {3, 3, true},
        {-3, -3, true},
        {0, 0, true},
        {2.5L, 2, false},
        {-2.5L, -2, false},
        {2.999999995L, 3, false},
        {-2.999999995L, -3, false},
        {2.9999999999L, 3, false},
        {-0.999999999L, -1, false},
        {1e-30L, 0, false},
        {1e-4000L, 0, false},  // its sign, taken in double precision, is 0
        {9e15L, 9000000000000000, true},
    };
    for (const auto &[x, part, whole] : cases) {
        SCOPED_TRACE(static_cast<double>(x));
        EXPECT_EQ(ExtInteger(x), part);
        EXPECT_EQ(IsInteger(x), whole ? -1 : 0);
    }
    // Beyond 64 bits the result is unspecified, but it must not trap.
    ExtInteger(1e30L);
    ExtInteger(-1e30L);
    ExtInteger(std::numeric_limits<long double>::quiet_NaN());
    EXPECT_EQ(IsInteger(std::numeric_limits<long double>::infinity()), 0);
}

TEST_F(NumbersTest, OnlyCyrillicCapitalsAreLowered) {
    // StrLower changes only Cyrillic capitals; Latin letters and "Ё" stay as they are.
    const std::pair<const char *, const char *> cases[] = {
        {"ВАТТ Watt", "ватт Watt"},
        {"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", "абвгдежзийклмнопрстуфхцчшщъыьэюя"},
        {"Ёж", "Ёж"},
        {"", ""},
    };
    for (const auto &[text, lowered] : cases) {
        EXPECT_EQ(read_text([&](char **out) { StrLower(text, out); }), lowered);
    }
}

TEST_F(NumbersTest, FunctionNamesByRow) {
    // Rows 0 to 34 carry names, and rows 35 and beyond give an empty text.
    const std::pair<int, const char *> cases[] = {
        {0, "sin"},   {11, "arccosec"}, {24, "sqr"}, {31, "lg"}, {32, "pow"},
        {33, "root"}, {34, "log"},      {35, ""},    {255, ""},
    };
    for (const auto &[index, name] : cases) {
        EXPECT_EQ(read_text([&](char **out) { FunctionName(static_cast<uint8_t>(index), out); }), name);
    }
}

}  // namespace
