// The number conversions as they were first written, kept as the reference
// that the engine's faster conversions must match byte for byte: every
// intermediate is a std::string and every text is rewritten before reading.
#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace reference_numbers {

namespace {

constexpr int kFractionDigits = 14;  // after the one leading digit: 15 significant
constexpr int kPlainExponent = 15;   // beyond this the scientific layout is kept

// 10^0 to 10^27, each exact in the 64-bit mantissa of an extended value.
constexpr long double kPowersOfTen[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
                                        1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
                                        1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};

// X rounded to 15 significant digits: the digits and the decimal exponent.
struct Scientific {
    bool negative;
    std::string digits;  // 15 digits, the first before the point
    int exponent;
};

// X rounded to 15 significant digits by one scaling into [10^14, 10^15),
// when that rounding is certain: the scaled value carries at most half a
// unit of its last place in error, so only one that lies that close to a
// half between two whole numbers is left, as nullopt, to the exact
// conversion.
std::optional<Scientific> scientific_by_scaling(long double x) {
    const long double magnitude = std::fabs(x);
    int exponent = static_cast<int>(std::floor(std::log10(magnitude)));
    for (int attempt = 0; attempt < 2; ++attempt) {
        const int scale = kFractionDigits - exponent;
        if (scale < -27 || scale > 27) return std::nullopt;
        const long double scaled =
            scale >= 0 ? magnitude * kPowersOfTen[scale] : magnitude / kPowersOfTen[-scale];
        const long double whole = std::floor(scaled);
        const long double fraction = scaled - whole;
        if (std::fabs(fraction - 0.5L) <= std::ldexp(scaled, -60)) return std::nullopt;
        uint64_t digits = static_cast<uint64_t>(whole) + (fraction > 0.5L ? 1 : 0);
        constexpr uint64_t kLow = 100000000000000, kHigh = 1000000000000000;
        if (digits == kHigh) {  // rounded up to the next power of ten
            digits = kLow;
            ++exponent;
        } else if (digits > kHigh) {  // the logarithm's estimate was one short
            ++exponent;
            continue;
        } else if (digits < kLow) {  // or one over
            --exponent;
            continue;
        }
        return Scientific{x < 0, std::to_string(digits), exponent};
    }
    return std::nullopt;
}

Scientific scientific(long double x) {
    if (x != 0) {
        if (std::optional<Scientific> s = scientific_by_scaling(x)) return *s;
    }
    char buffer[64];
    // to_chars ignores the locale, which a host program may have changed.
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::scientific, kFractionDigits).ptr;
    const std::string_view text(buffer, end - buffer);  // [-]d.ddddddddddddddde[+-]xx
    Scientific s;
    s.negative = text.front() == '-';
    const size_t first = s.negative ? 1 : 0;
    const size_t e = text.find('e');
    s.digits = std::string(1, text[first]) + std::string(text.substr(first + 2, e - first - 2));
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), end, s.exponent);
    if (x == 0) s.negative = false;  // a negative zero reads as 0
    return s;
}

// The fixed 23-character layout: sign or blank, d.dddddddddddddd, E, sign, four digits.
std::string scientific_layout(const Scientific &s) {
    std::string text(s.negative ? "-" : " ");
    text += s.digits[0];
    text += '.';
    text += s.digits.substr(1);
    text += 'E';
    text += s.exponent < 0 ? '-' : '+';
    const std::string exponent = std::to_string(std::abs(s.exponent));
    text += std::string(4 - std::min<size_t>(4, exponent.size()), '0') + exponent;
    return text;
}

// Plain notation of the rounded digits, with just the decimals they need.
std::string plain_layout(const Scientific &s) {
    std::string significant = s.digits;
    while (significant.size() > 1 && significant.back() == '0') significant.pop_back();
    const int m = static_cast<int>(significant.size()) - 1;
    const int e = s.exponent;
    std::string text(s.negative ? "-" : "");
    if (e >= m) {
        text += significant + std::string(e - m, '0');
    } else if (e >= 0) {
        text += significant.substr(0, e + 1) + "." + significant.substr(e + 1);
    } else {
        text += "0." + std::string(-e - 1, '0') + significant;
    }
    return text;
}

// X rounded to a whole number, every digit written.
std::string whole_number(long double x) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, x, std::chars_format::fixed, 0).ptr;
    std::string text(buffer, end);
    if (text == "-0") text = "0";
    return text;
}

bool is_exponent_letter(char c) {
    return c == 'E' || c == 'e' || c == '\xC5' || c == '\xE5';
}

// Rewrites the forgiving forms into a plain decimal number text.
std::string normalized(std::string_view text) {
    std::string s(text);
    if (const size_t comma = s.find(','); comma != std::string::npos) s[comma] = '.';
    for (const char letter : {'e', '\xC5', '\xE5'}) {
        if (const size_t at = s.find(letter); at != std::string::npos) {
            s[at] = 'E';
            break;
        }
    }
    const size_t n = s.size();
    if (is_exponent_letter(s[n - 1])) {
        s[n - 1] = 'E';
        s += "+0000";
    } else if (n >= 2 && (s[n - 1] == '+' || s[n - 1] == '-') && is_exponent_letter(s[n - 2])) {
        s[n - 2] = 'E';
        s += "00";
    }
    return s;
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Reads [blanks][sign]digits[.digits][E[sign]digits] and nothing more.
// `magnitude` estimates the decimal exponent of the leading digit, to tell an
// overflow from an underflow.
bool read_decimal(std::string_view s, long double &value) {
    size_t i = 0;
    while (i < s.size() && s[i] == ' ') ++i;
    const size_t start = i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    const size_t number = i;
    long magnitude = 0;
    bool seen_digit = false, seen_nonzero = false;
    // The digits as a whole number, while it is exact, and how many of them
    // stand after the point.
    uint64_t mantissa = 0;
    int significant = 0;
    long fraction = 0;
    const auto take = [&](char c) {
        seen_digit = true;
        if (c != '0') seen_nonzero = true;
        if (seen_nonzero && ++significant <= 19) mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
    };
    for (; i < s.size() && is_digit(s[i]); ++i) {
        take(s[i]);
        if (seen_nonzero) ++magnitude;
    }
    if (i < s.size() && s[i] == '.') {
        for (++i; i < s.size() && is_digit(s[i]); ++i) {
            if (!seen_nonzero && s[i] == '0') --magnitude;
            take(s[i]);
            ++fraction;
        }
    }
    if (!seen_digit) return false;
    long exponent = 0;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        ++i;
        bool negative = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
        if (i == s.size() || !is_digit(s[i])) return false;
        for (; i < s.size() && is_digit(s[i]); ++i)
            exponent = std::min(exponent * 10 + (s[i] - '0'), 100000L);
        if (negative) exponent = -exponent;
    }
    if (i != s.size()) return false;
    // Up to 19 digits are an exact 64-bit mantissa and powers of ten up to
    // 10^27 are exact extended values, so one multiplication or division
    // rounds the number correctly, as from_chars would, at a fraction of
    // its cost.
    if (significant <= 19 && std::abs(exponent - fraction) <= 27) {
        const long scale = exponent - fraction;
        const long double m = static_cast<long double>(mantissa);
        value = scale >= 0 ? m * kPowersOfTen[scale] : m / kPowersOfTen[-scale];
        if (number > start && s[start] == '-') value = -value;
        return true;
    }
    // from_chars takes no "+" of its own.
    const size_t skip = s[start] == '+' ? number : start;
    const auto [end, error] = std::from_chars(s.data() + skip, s.data() + s.size(), value);
    if (error == std::errc::result_out_of_range) {
        if (magnitude + exponent > 0) return false;  // beyond the largest extended value
        value = 0;
    } else if (error != std::errc() || end != s.data() + s.size()) {
        return false;
    }
    return true;
}

}  // namespace

inline std::string format_value(long double x) {
    if (std::isnan(x)) return "NAN";
    if (std::isinf(x)) return x < 0 ? "-INF" : "INF";
    // A whole number of up to fifteen digits is its own rounding: its digits
    // are the text, without the general layout's costly conversion.
    if (std::fabs(x) < 1e15L && x == std::trunc(x)) return std::to_string(static_cast<int64_t>(x));
    const Scientific s = scientific(x);
    if (s.exponent < -kPlainExponent || s.exponent > kPlainExponent) return scientific_layout(s);
    // Sixteen integer digits are one more than the rounded ones: with no
    // decimals the text is X itself, to the unit.
    if (s.exponent == kPlainExponent) return whole_number(x);
    return plain_layout(s);
}

inline long double parse_value(std::string_view text, bool &failed) {
    failed = false;
    if (text.empty()) return 0;
    long double value = 0;
    if (!read_decimal(normalized(text), value)) {
        failed = true;
        return 0;
    }
    return value;
}

inline long double parse_value(std::string_view text, bool *failed) {
    bool local = false;
    const long double value = parse_value(text, local);
    if (failed) *failed = local;
    return value;
}

}  // namespace reference_numbers
