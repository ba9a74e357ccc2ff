// The engine's number conversions against the straightforward ones they
// replaced (reference_numbers.h): every written byte and every value read
// must be the same, over generated values and texts and the edge cases of
// the layouts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "parse_helpers.h"
#include "reference_numbers.h"

namespace {

using parsing::read_text;

std::string written(long double x) {
    return read_text([&](char **out) { ValToStr(x, out); });
}

// Values around every boundary of the layouts: 15, 16, 17 and 18 significant
// digits, the plain range's ends, exact ties at the fifteenth digit, powers
// of ten and their neighbours, whole numbers about 10^15 and 10^16,
// denormals, the ends of the extended range and negative zero.
std::vector<long double> edge_values() {
    using limits = std::numeric_limits<long double>;
    std::vector<long double> values = {0.0L,
                                       -0.0L,
                                       limits::denorm_min(),
                                       -limits::denorm_min(),
                                       limits::min(),
                                       limits::min() / 3,
                                       limits::max(),
                                       -limits::max(),
                                       limits::infinity(),
                                       -limits::infinity(),
                                       limits::quiet_NaN(),
                                       100000000000000.5L,  // an exact tie at the fifteenth digit
                                       100000000000001.5L,
                                       -100000000000002.5L,
                                       999999999999999.5L,
                                       0.5L,
                                       2.5L,
                                       0.125L,
                                       1.0000000000000005L,
                                       9.9999999999999995L,
                                       1234567890123456.0L,
                                       12345678901234567.0L,
                                       123456789012345678.0L,
                                       1e15L - 1,
                                       1e15L + 1,
                                       1e16L - 1,
                                       1e16L + 2,
                                       1.5e-15L,
                                       9.99999999999999e-16L,
                                       1e-16L,
                                       1e-4950L,
                                       1e4930L};
    for (int e = -40; e <= 40; ++e) {
        const long double p = std::pow(10.0L, e);
        for (const long double v : {p, std::nextafter(p, 0.0L), std::nextafter(p, limits::infinity())}) {
            values.push_back(v);
            values.push_back(-v);
        }
    }
    return values;
}

// Decimal texts of 15 to 18 significant digits across the plain range and
// beyond it, read into extended values.
std::vector<long double> decimal_values(std::mt19937_64 &random) {
    std::vector<long double> values;
    for (int i = 0; i < 40000; ++i) {
        const int digits = 15 + static_cast<int>(random() % 4);
        std::string text = std::to_string(1 + random() % 9) + ".";
        for (int d = 1; d < digits; ++d) text += static_cast<char>('0' + random() % 10);
        if (random() % 3 == 0) text.back() = '5';  // near a tie
        text += "e" + std::to_string(static_cast<int>(random() % 61) - 30);
        const long double x = std::strtold(text.c_str(), nullptr);
        values.push_back(random() % 2 ? x : -x);
    }
    return values;
}

// Arbitrary bit patterns: every exponent, denormals among them.
std::vector<long double> bit_pattern_values(std::mt19937_64 &random) {
    std::vector<long double> values;
    for (int i = 0; i < 40000; ++i) {
        // Only valid encodings: a normal number has the integer bit set, a
        // denormal (exponent field 0) has it clear.
        const bool denormal = random() % 8 == 0;
        const uint64_t mantissa = denormal ? random() >> 1 : random() | (uint64_t{1} << 63);
        const uint16_t sign = random() % 2 ? 0x8000 : 0;
        const uint16_t exponent = sign | (denormal ? 0 : static_cast<uint16_t>(1 + random() % 0x7FFE));
        long double x = 0;
        std::memcpy(&x, &mantissa, 8);
        std::memcpy(reinterpret_cast<char *>(&x) + 8, &exponent, 2);
        values.push_back(x);
    }
    return values;
}

class NumbersReferenceTest : public ::testing::Test {
  protected:
    void SetUp() override { SolverInit(); }
    void TearDown() override { SolverDone(); }
    std::mt19937_64 random_{20261213};
};

TEST_F(NumbersReferenceTest, ValuesAreWrittenAsTheReferenceWritesThem) {
    std::vector<long double> values = edge_values();
    for (auto more : {decimal_values(random_), bit_pattern_values(random_)})
        values.insert(values.end(), more.begin(), more.end());
    for (const long double x : values) {
        const std::string expected = reference_numbers::format_value(x);
        ASSERT_EQ(written(x), expected) << static_cast<double>(x);
    }
}

// Texts as users and the engine write them, and the forgiving and faulty
// forms made from them: commas, Cyrillic exponent letters, unfinished
// exponents, signs, blanks, stray characters.
std::vector<std::string> number_texts(std::mt19937_64 &random) {
    std::vector<std::string> texts = {"",
                                      " ",
                                      "-",
                                      "+",
                                      ".",
                                      ",",
                                      "e",
                                      "E",
                                      "1e",
                                      "1e-",
                                      "1е+",
                                      "1Е",
                                      "1e+5",
                                      "1,5",
                                      "1,5,5",
                                      ",5",
                                      "5,",
                                      "1.5.",
                                      "1e5e",
                                      "1е5е",
                                      "1ee5",
                                      "0x10",
                                      "inf",
                                      "nan",
                                      " 1",
                                      "1 ",
                                      " -1",
                                      "- 1",
                                      "+-1",
                                      "1e-5000",
                                      "1e5000",
                                      "00000000000000000000000000001.5",
                                      "0.000000000000000000000000000000000000000012345678901234567890123"};
    const char variants[] = {',', 'e', 'E', '\xC5', '\xE5', '+', '-', ' ', 'x', '.', '0', '5'};
    for (int i = 0; i < 30000; ++i) {
        long double x =
            std::ldexp(static_cast<long double>(random()), static_cast<int>(random() % 200) - 130);
        if (random() % 2) x = -x;
        std::string text = reference_numbers::format_value(x);
        switch (random() % 6) {
            case 0:
                break;
            case 1:  // a character replaced
                text[random() % text.size()] = variants[random() % sizeof variants];
                break;
            case 2:  // a character added
                text.insert(text.begin() + static_cast<long>(random() % (text.size() + 1)),
                            variants[random() % sizeof variants]);
                break;
            case 3:  // an unfinished exponent
                text += random() % 2 ? "e" : "\xE5-";
                break;
            case 4:  // a decimal comma
                if (const size_t point = text.find('.'); point != std::string::npos) text[point] = ',';
                break;
            default:  // cut short
                text.resize(random() % (text.size() + 1));
                break;
        }
        texts.push_back(text);
    }
    return texts;
}

TEST_F(NumbersReferenceTest, TextsAreReadAsTheReferenceReadsThem) {
    for (const std::string &text : number_texts(random_)) {
        bool failed = false;
        const long double expected = reference_numbers::parse_value(text, failed);
        SolverInit();
        long double value = -1;
        StrToVal(text.c_str(), &value);
        ASSERT_EQ(std::memcmp(&value, &expected, 10), 0) << "'" << text << "'";
        ASSERT_EQ(SolverLastResult(), failed ? 4 : 0) << "'" << text << "'";
    }
}

}  // namespace
