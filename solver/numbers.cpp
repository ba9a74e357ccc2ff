#include "numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <string>

namespace solver {

int sign(long double x) {
    const double rounded = static_cast<double>(x);
    if (rounded == 0) return 0;
    return rounded < 0 ? -1 : 1;
}

int64_t ext_integer(long double x) {
    const long double nudged = x + sign(x) * 1e-8L;
    // Out of range the result is unspecified; saturate rather than overflow.
    if (std::isnan(nudged)) return 0;
    if (nudged >= 0x1p63L) return std::numeric_limits<int64_t>::max();
    if (nudged <= -0x1p63L) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(std::trunc(nudged));
}

bool is_integer(long double x) {
    return x == static_cast<long double>(ext_integer(x));
}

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
    char digits[kFractionDigits + 1];  // the first before the point
    int exponent;
};

constexpr uint64_t kLowest15 = 100000000000000, kBeyond15 = 1000000000000000;

Scientific scientific_of(bool negative, uint64_t digits, int exponent) {
    Scientific s{negative, {}, exponent};
    // Two digits at a time, in two 32-bit halves of seven and eight digits,
    // which divide faster than one 64-bit number.
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    uint32_t high = static_cast<uint32_t>(digits / 100000000),
             low = static_cast<uint32_t>(digits % 100000000);
    for (size_t i = sizeof s.digits; i > 7; i -= 2, low /= 100)
        std::memcpy(s.digits + i - 2, kPairs + 2 * (low % 100), 2);
    s.digits[0] = static_cast<char>('0' + high / 1000000);
    high %= 1000000;
    for (size_t i = 7; i > 1; i -= 2, high /= 100)
        std::memcpy(s.digits + i - 2, kPairs + 2 * (high % 100), 2);
    return s;
}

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
        if (std::fabs(fraction - 0.5L) <= scaled * 0x1p-60L) return std::nullopt;
        uint64_t digits = static_cast<uint64_t>(whole) + (fraction > 0.5L ? 1 : 0);
        if (digits == kBeyond15) {  // rounded up to the next power of ten
            digits = kLowest15;
            ++exponent;
        } else if (digits > kBeyond15) {  // the logarithm's estimate was one short
            ++exponent;
            continue;
        } else if (digits < kLowest15) {  // or one over
            --exponent;
            continue;
        }
        return scientific_of(x < 0, digits, exponent);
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
    Scientific s{};
    s.negative = text.front() == '-';
    const size_t first = s.negative ? 1 : 0;
    const size_t e = text.find('e');
    s.digits[0] = text[first];
    std::copy(text.begin() + first + 2, text.begin() + e, s.digits + 1);
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), end, s.exponent);
    if (x == 0) s.negative = false;  // a negative zero reads as 0
    return s;
}

// Appends to a text of bounded length without allocating.
class TextOut {
  public:
    explicit TextOut(char *out) : out_(out) {}
    void put(char c) { out_[size_++] = c; }
    void put(std::string_view text) {
        std::copy(text.begin(), text.end(), out_ + size_);
        size_ += text.size();
    }
    void put(size_t count, char c) {
        std::fill_n(out_ + size_, count, c);
        size_ += count;
    }
    size_t size() const { return size_; }

  private:
    char *out_;
    size_t size_ = 0;
};

// The fixed 23-character layout: sign or blank, d.dddddddddddddd, E, sign, four digits.
size_t scientific_layout(const Scientific &s, char *out) {
    TextOut text(out);
    text.put(s.negative ? '-' : ' ');
    text.put(s.digits[0]);
    text.put('.');
    text.put(std::string_view(s.digits + 1, kFractionDigits));
    text.put('E');
    text.put(s.exponent < 0 ? '-' : '+');
    char exponent[16];
    const size_t length =
        std::to_chars(exponent, exponent + sizeof exponent, std::abs(s.exponent)).ptr - exponent;
    text.put(4 - std::min<size_t>(4, length), '0');
    text.put(std::string_view(exponent, length));
    return text.size();
}

// Plain notation of the rounded digits, with just the decimals they need.
size_t plain_layout(const Scientific &s, char *out) {
    std::string_view significant(s.digits, kFractionDigits + 1);
    while (significant.size() > 1 && significant.back() == '0') significant.remove_suffix(1);
    const int m = static_cast<int>(significant.size()) - 1;
    const int e = s.exponent;
    TextOut text(out);
    if (s.negative) text.put('-');
    if (e >= m) {
        text.put(significant);
        text.put(static_cast<size_t>(e - m), '0');
    } else if (e >= 0) {
        text.put(significant.substr(0, e + 1));
        text.put('.');
        text.put(significant.substr(e + 1));
    } else {
        text.put("0.");
        text.put(static_cast<size_t>(-e - 1), '0');
        text.put(significant);
    }
    return text.size();
}

// X rounded to a whole number, every digit written.
size_t whole_number(long double x, char *out) {
    const size_t length =
        std::to_chars(out, out + kValueTextCapacity, x, std::chars_format::fixed, 0).ptr - out;
    if (std::string_view(out, length) == "-0") {
        out[0] = '0';
        return 1;
    }
    return length;
}

size_t copied(std::string_view text, char *out) {
    std::copy(text.begin(), text.end(), out);
    return text.size();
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

size_t format_value(long double x, char *out) {
    if (std::isnan(x)) return copied("NAN", out);
    if (std::isinf(x)) return copied(x < 0 ? "-INF" : "INF", out);
    // A whole number of up to fifteen digits is its own rounding: its digits
    // are the text, without the general layout's costly conversion.
    if (std::fabs(x) < 1e15L && x == std::trunc(x))
        return std::to_chars(out, out + kValueTextCapacity, static_cast<int64_t>(x)).ptr - out;
    const Scientific s = scientific(x);
    if (s.exponent < -kPlainExponent || s.exponent > kPlainExponent) return scientific_layout(s, out);
    // Sixteen integer digits are one more than the rounded ones: with no
    // decimals the text is X itself, to the unit.
    if (s.exponent == kPlainExponent) return whole_number(x, out);
    return plain_layout(s, out);
}

std::string format_value(long double x) {
    char text[kValueTextCapacity];
    return std::string(text, format_value(x, text));
}

long double parse_value(std::string_view text, bool &failed) {
    failed = false;
    if (text.empty()) return 0;
    long double value = 0;
    // A text that reads as it stands is one the rewriting leaves as it is,
    // but for a first "e" made "E", which reads the same: only the others
    // are rewritten.
    if (!read_decimal(text, value) && !read_decimal(normalized(text), value)) {
        failed = true;
        return 0;
    }
    return value;
}

long double parse_value(std::string_view text, bool *failed) {
    bool local = false;
    const long double value = parse_value(text, local);
    if (failed) *failed = local;
    return value;
}

std::string lower_cyrillic(std::string_view text) {
    std::string lowered(text);
    for (char &c : lowered) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0xC0 && byte <= 0xDF) c = static_cast<char>(byte + 0x20);
    }
    return lowered;
}

}  // namespace solver
