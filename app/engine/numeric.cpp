// Numeric solving through the engine.  The engine has no numeric
// evaluation apart from calculating a tree with every variable substituted,
// so a relation is prepared once (the given values substituted and folded)
// and each evaluation copies that small tree, substitutes the unknowns and
// reads the two sides of the calculated relation.
//
// Verification.  A candidate is substituted as its engine text into the
// relation as the user wrote it, the given values with it, and calculated
// once more; the residual r = left - right must satisfy
//     |r| <= kVerifyTolerance * max(|left|, |right|, S),
// where S = max|r(x(1 +- eta)) - r(x)| / eta is the size of the terms that
// depend on x (|x r'(x)| for a simple root), so a root whose terms cancel on
// one side (s = 0 in s = v0*t + a*sqr(t)/2) is judged against the size of
// those terms and not against the zero side.  x must also be where |r| is
// least nearby (|r(x)| <= |r(x(1 +- eta))|): the sign changes across a pole
// (tg, 1/(x-1)) bracket no root and are refused there.  A residual that is
// exactly 0 passes at once.
//
// The tolerance: the engine carries every number as a 15-digit text, and
// cuts the text of a folded value to 24 characters, which for magnitudes
// between 1e-7 and 1e-15 keeps fewer digits (11 at 1e-11); a formula's
// calculation strings a few dozen such folds.  1e-9 stays well above that
// rounding while a value that is no root leaves residuals far larger.
// eta = 1e-4 is large enough that a root of even multiplicity, which noise
// lets a minimiser place only to about the square root of the rounding,
// still shows as the least |r| nearby.
#include "engine/numeric.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>

namespace engine {
namespace {

constexpr long double kNaN = std::numeric_limits<long double>::quiet_NaN();
constexpr long double kEta = 1e-4L;

// The two sides of a calculated relation; NaN when it did not calculate.
struct Sides {
    long double left = kNaN;
    long double right = kNaN;
    bool ok() const { return std::isfinite(left) && std::isfinite(right); }
    long double residual() const { return left - right; }
    long double size() const { return std::max(std::fabs(left), std::fabs(right)); }
};

// Reads "number=number", the text of a relation whose variables all had values.
Sides sidesOf(Expression calculated) {
    const std::string relation = text(calculated);
    const size_t equals = relation.find('=');
    if (equals == std::string::npos) return {};
    const Result<long double> left = textValue(std::string_view(relation).substr(0, equals));
    const Result<long double> right = textValue(std::string_view(relation).substr(equals + 1));
    if (!left.ok() || !right.ok()) return {};
    return {left.value, right.value};
}

// A single "=" and no other relation: a formula whose text holds more
// ("a<b", "a=b=c") is no equation to solve.
bool isEquation(Expression expression) {
    const std::string written = text(expression);
    return std::count(written.begin(), written.end(), '=') == 1 &&
           written.find_first_of("<>") == std::string::npos;
}

// The formula parsed with the given values substituted.
struct Substituted {
    ExpressionHandle expression;
    Code code = 0;
};

Substituted substitute(std::string_view formula, const std::vector<Assignment> &given) {
    Result<ExpressionHandle> parsed = parse(formula);
    if (!parsed.ok()) return {nullptr, parsed.code};
    if (!parsed.value) return {nullptr, 1};  // blanks only
    const std::vector<std::string> names = variables(parsed.value.get());
    for (const Assignment &value : given) {
        if (std::find(names.begin(), names.end(), value.name) == names.end()) continue;
        if (Code code = setVariable(parsed.value.get(), value.name, value.value)) return {nullptr, code};
    }
    return {std::move(parsed.value), 0};
}

// Substitutes `values` for `names` (those the tree has) and calculates.
Sides evaluate(Expression tree, const std::vector<std::string> &names, const std::vector<long double> &values) {
    for (size_t i = 0; i < names.size(); ++i) {
        if (setVariable(tree, names[i], valueText(values[i])) != 0) return {};
    }
    Result<ExpressionHandle> calculated = calculate(tree);
    if (!calculated.ok() || !calculated.value) return {};
    return sidesOf(calculated.value.get());
}

// A prepared relation (the given values folded in) as its engine text with
// a slot for each occurrence of an unknown, so that an evaluation is one
// parse and one calculation: the library's substitution of a value costs
// several times a parse of the whole text.  The text is the engine's own
// text form, so it is read by the text form's rules: no blanks but the one
// before a positive number in exponent form, identifiers of letters and
// digits, numbers as typed or as the engine writes them.  A negative number
// written right after an operator ("a+-2.5") is no valid input and is
// bracketed; so is every value put in a slot.
class Template {
  public:
    Template(const std::string &relation, const std::vector<std::string> &unknowns) {
        pieces_.emplace_back();
        for (size_t i = 0; i < relation.size();) {
            const unsigned char c = relation[i];
            if (isLetter(c)) {
                size_t end = i;
                while (end < relation.size() && (isLetter(relation[end]) || isDigit(relation[end]))) ++end;
                const std::string name = relation.substr(i, end - i);
                const auto slot = std::find(unknowns.begin(), unknowns.end(), name);
                if (slot == unknowns.end()) {
                    pieces_.back() += name;
                } else {
                    slots_.push_back(slot - unknowns.begin());
                    pieces_.emplace_back();
                }
                i = end;
            } else if (c == '-' && !pieces_.back().empty() && isOperator(pieces_.back().back()) &&
                       i + 1 < relation.size() && (isDigit(relation[i + 1]) || relation[i + 1] == '.')) {
                const size_t end = numberEnd(relation, i + 1);
                pieces_.back() += "(" + relation.substr(i, end - i) + ")";
                i = end;
            } else if (isDigit(c) || c == '.') {
                const size_t end = numberEnd(relation, i);
                pieces_.back() += relation.substr(i, end - i);
                i = end;
            } else {
                if (c != ' ') pieces_.back() += static_cast<char>(c);
                ++i;
            }
        }
    }

    // The text with `values` (by unknown index) in the slots.
    std::string with(const std::vector<long double> &values) const {
        std::string text = pieces_[0];
        for (size_t k = 0; k < slots_.size(); ++k) {
            text += "(";
            text += valueText(values[slots_[k]]);
            text += ")";
            text += pieces_[k + 1];
        }
        return text;
    }

  private:
    static bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
    static bool isLetter(unsigned char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '#' || c >= 0xC0;
    }
    static bool isExponent(unsigned char c) { return c == 'E' || c == 'e' || c == 0xC5 || c == 0xE5; }
    static bool isOperator(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }
    // A number's digits, point, exponent letter and exponent sign.
    static size_t numberEnd(const std::string &text, size_t i) {
        while (i < text.size()) {
            const unsigned char c = text[i];
            if (isDigit(c) || c == '.') {
                ++i;
            } else if (isExponent(c)) {
                ++i;
                if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
            } else {
                break;
            }
        }
        return i;
    }

    std::vector<std::string> pieces_;  // one more than slots_
    std::vector<size_t> slots_;
};

// A prepared relation's two sides evaluated through the engine.
class PreparedRelation {
  public:
    PreparedRelation(Expression reduced, const std::vector<std::string> &unknowns) {
        const std::string relation = text(reduced);
        const size_t equals = relation.find('=');
        // The residual as the engine folds it, read as the value of a name
        // that is none of the unknowns.
        residualName_ = "#r";
        while (std::find(unknowns.begin(), unknowns.end(), residualName_) != unknowns.end()) residualName_ += "#";
        sides_ = std::make_unique<Template>(relation, unknowns);
        residual_ = std::make_unique<Template>(
            residualName_ + "=(" + relation.substr(0, equals) + ")-(" + relation.substr(equals + 1) + ")", unknowns);
    }

    Sides sides(const std::vector<long double> &values) const {
        Result<ExpressionHandle> parsed = parse(sides_->with(values));
        if (!parsed.ok() || !parsed.value) return {};
        Result<ExpressionHandle> calculated = calculate(parsed.value.get());
        if (!calculated.ok() || !calculated.value) return {};
        return sidesOf(calculated.value.get());
    }

    long double residual(const std::vector<long double> &values) const {
        Result<ExpressionHandle> parsed = parse(residual_->with(values));
        if (!parsed.ok() || !parsed.value) return kNaN;
        Result<ExpressionHandle> calculated = calculate(parsed.value.get());
        if (!calculated.ok() || !calculated.value) return kNaN;
        const Result<long double> number = textValue(value(calculated.value.get(), residualName_));
        return number.ok() && std::isfinite(number.value) ? number.value : kNaN;
    }

  private:
    std::unique_ptr<Template> sides_, residual_;
    std::string residualName_;
};

// The relation as written, every value substituted, calculated.
Sides originalSides(std::string_view formula, const std::vector<Assignment> &given,
                    const std::vector<std::string> &names, const std::vector<long double> &values) {
    Substituted substituted = substitute(formula, given);
    if (!substituted.expression) return {};
    return evaluate(substituted.expression.get(), names, values);
}

// Whether `values` satisfy `formula` (see the head of this file), judged by
// moving the unknown `moved`.
bool verifiedAlong(std::string_view formula, const std::vector<Assignment> &given,
                   const std::vector<std::string> &names, std::vector<long double> values, size_t moved) {
    const Sides at = originalSides(formula, given, names, values);
    if (!at.ok()) return false;
    const long double r = at.residual();
    if (r == 0) return true;
    const long double x = values[moved];
    long double terms = 0;
    if (x != 0) {
        // At the edge of the relation's domain only one side calculates.
        int sidesCalculated = 0;
        for (const long double factor : {1 + kEta, 1 - kEta}) {
            values[moved] = x * factor;
            const Sides near = originalSides(formula, given, names, values);
            if (!near.ok()) continue;
            ++sidesCalculated;
            if (std::fabs(near.residual()) < std::fabs(r)) return false;
            terms = std::max(terms, std::fabs(near.residual() - r) / kEta);
        }
        if (sidesCalculated == 0) return false;
    }
    return std::fabs(r) <= kVerifyTolerance * std::max(at.size(), terms);
}

// The number the engine's text of `x` reads as: what is shown is what is verified.
long double asShown(long double x) {
    const Result<long double> shown = textValue(valueText(x));
    return shown.ok() ? shown.value : x;
}

// ------------------------------------------------------------ one unknown

// The residual of a prepared relation in its one unknown.
class Residual {
  public:
    Residual(Expression reduced, const std::string &unknown) : relation_(reduced, {unknown}) {}

    long double operator()(long double x) const { return relation_.residual({x}); }

  private:
    PreparedRelation relation_;
};

// Sample points: zero and both signs of 10^(k/2) for k over 1e-12 ... 1e12;
// roots closer together than a step show as a dip of |f| between samples.
const std::vector<long double> &scanPoints() {
    static const std::vector<long double> points = [] {
        constexpr int kPerDecade = 2, kFrom = -12 * kPerDecade, kTo = 12 * kPerDecade;
        std::vector<long double> positive;
        for (int k = kFrom; k <= kTo; ++k) positive.push_back(std::pow(10.0L, static_cast<long double>(k) / kPerDecade));
        std::vector<long double> all;
        for (auto p = positive.rbegin(); p != positive.rend(); ++p) all.push_back(-*p);
        all.push_back(0);
        all.insert(all.end(), positive.begin(), positive.end());
        return all;
    }();
    return points;
}

// Two abscissae the engine's 15-digit texts cannot tell apart.
bool indistinct(long double a, long double b) {
    return std::fabs(a - b) <= 2e-15L * std::max(std::fabs(a), std::fabs(b));
}

// Brent's method on a bracket [a, b] with f(a), f(b) of opposite signs.
long double brentRoot(const Residual &f, long double a, long double b, long double fa, long double fb) {
    if (std::fabs(fa) < std::fabs(fb)) {
        std::swap(a, b);
        std::swap(fa, fb);
    }
    long double c = a, fc = fa, d = b - a, e = d;
    for (int iteration = 0; iteration < 200; ++iteration) {
        if (fb == 0) return b;
        if ((fb > 0) == (fc > 0)) {
            c = a;
            fc = fa;
            d = e = b - a;
        }
        if (std::fabs(fc) < std::fabs(fb)) {
            a = b, b = c, c = a;
            fa = fb, fb = fc, fc = fa;
        }
        const long double tolerance = 1e-15L * std::fabs(b) + 1e-300L;
        const long double m = (c - b) / 2;
        if (std::fabs(m) <= tolerance || indistinct(b, c)) return b;
        if (std::fabs(e) >= tolerance && std::fabs(fa) > std::fabs(fb)) {
            long double p, q, s = fb / fa;
            if (a == c) {
                p = 2 * m * s;
                q = 1 - s;
            } else {
                const long double r = fb / fc, t = fa / fc;
                p = s * (2 * m * t * (t - r) - (b - a) * (r - 1));
                q = (t - 1) * (r - 1) * (s - 1);
            }
            if (p > 0) q = -q;
            p = std::fabs(p);
            if (2 * p < std::min(3 * m * q - std::fabs(tolerance * q), std::fabs(e * q))) {
                e = d;
                d = p / q;
            } else {
                d = e = m;
            }
        } else {
            d = e = m;
        }
        a = b;
        fa = fb;
        b += std::fabs(d) > tolerance ? d : (m > 0 ? tolerance : -tolerance);
        fb = f(b);
        if (!std::isfinite(fb)) return b;  // left the domain: verification decides
    }
    return b;
}

// Where |f| is least in [a, b] (golden section with parabolic steps); a
// point where f takes the other sign than at `inner` is a bracket instead.
struct Minimum {
    long double x = 0;
    long double fx = kNaN;
    // Set when a point of the other sign was met: f(x) there is `fx`, and
    // `inner`, of the first sign, is where the search stood.
    std::optional<std::pair<long double, long double>> signChange;  // inner, f(inner)
};

Minimum minimiseMagnitude(const Residual &f, long double a, long double b, long double inner, long double fInner) {
    constexpr long double kGolden = 0.3819660112501051518L;
    long double x = inner, w = inner, v = inner, fx = std::fabs(fInner), fw = fx, fv = fx, d = 0, e = 0;
    const bool positive = fInner > 0;
    for (int iteration = 0; iteration < 60; ++iteration) {
        const long double middle = (a + b) / 2;
        const long double tolerance = 1e-10L * std::fabs(x) + 1e-300L;
        if (std::fabs(x - middle) <= 2 * tolerance - (b - a) / 2) break;
        bool golden = true;
        if (std::fabs(e) > tolerance) {
            long double r = (x - w) * (fx - fv), q = (x - v) * (fx - fw), p = (x - v) * q - (x - w) * r;
            q = 2 * (q - r);
            if (q > 0) p = -p;
            q = std::fabs(q);
            const long double previous = e;
            e = d;
            if (std::fabs(p) < std::fabs(q * previous / 2) && p > q * (a - x) && p < q * (b - x)) {
                d = p / q;
                golden = false;
                const long double u = x + d;
                if (u - a < 2 * tolerance || b - u < 2 * tolerance) d = middle > x ? tolerance : -tolerance;
            }
        }
        if (golden) {
            e = (x >= middle ? a : b) - x;
            d = kGolden * e;
        }
        const long double u = x + (std::fabs(d) >= tolerance ? d : (d > 0 ? tolerance : -tolerance));
        const long double fu = f(u);
        if (!std::isfinite(fu)) break;
        if (fu == 0) return {u, 0, std::nullopt};
        if ((fu > 0) != positive) return {u, fu, std::make_pair(x, positive ? fx : -fx)};
        const long double magnitude = std::fabs(fu);
        if (magnitude <= fx) {
            (u >= x ? a : b) = x;
            v = w, fv = fw;
            w = x, fw = fx;
            x = u, fx = magnitude;
        } else {
            (u < x ? a : b) = u;
            if (magnitude <= fw || w == x) {
                v = w, fv = fw;
                w = u, fw = magnitude;
            } else if (magnitude <= fv || v == x || v == w) {
                v = u, fv = magnitude;
            }
        }
    }
    return {x, positive ? fx : -fx, std::nullopt};
}

// Candidates from the scan: bracketed sign changes refined, zeros as found,
// and local minima of |f| that may touch zero (roots of even multiplicity).
std::vector<long double> candidates(const Residual &f) {
    const std::vector<long double> &x = scanPoints();
    std::vector<long double> y(x.size());
    for (size_t i = 0; i < x.size(); ++i) y[i] = f(x[i]);

    std::vector<long double> found;
    for (size_t i = 0; i < x.size(); ++i) {
        if (y[i] == 0) {
            found.push_back(x[i]);
            // Another root may share an interval with a sample that is a
            // root: look just beside it for the sign the neighbour lacks.
            for (const size_t j : {i - 1, i + 1}) {
                if (j >= x.size() || !std::isfinite(y[j]) || y[j] == 0) continue;
                const long double beside = x[i] + (x[j] - x[i]) * 1e-6L, fBeside = f(beside);
                if (std::isfinite(fBeside) && fBeside != 0 && (fBeside > 0) != (y[j] > 0))
                    found.push_back(brentRoot(f, beside, x[j], fBeside, y[j]));
            }
        }
        if (i + 1 < x.size() && std::isfinite(y[i]) && std::isfinite(y[i + 1]) && y[i] != 0 && y[i + 1] != 0 &&
            (y[i] > 0) != (y[i + 1] > 0)) {
            found.push_back(brentRoot(f, x[i], x[i + 1], y[i], y[i + 1]));
        }
    }
    // A relation defined on one side of a sample only (sqrt of something
    // that changes sign): the edge of its domain is found by bisection, and
    // a root between the edge and the defined sample is bracketed from there.
    for (size_t i = 0; i + 1 < x.size(); ++i) {
        if (std::isfinite(y[i]) == std::isfinite(y[i + 1])) continue;
        const size_t defined = std::isfinite(y[i]) ? i : i + 1;
        long double inside = x[defined], outside = x[defined == i ? i + 1 : i];
        const bool positive = y[defined] > 0;
        for (int step = 0; step < 60 && !indistinct(inside, outside); ++step) {
            const long double middle = (inside + outside) / 2, fMiddle = f(middle);
            if (!std::isfinite(fMiddle)) {
                outside = middle;
            } else if (fMiddle == 0) {
                found.push_back(middle);
                break;
            } else if ((fMiddle > 0) != positive) {
                found.push_back(brentRoot(f, middle, x[defined], fMiddle, y[defined]));
                break;
            } else {
                inside = middle;
            }
            // At the edge itself (sqrt(u) = 0 where u reaches 0): a candidate.
            if (step == 59 || indistinct(inside, outside)) found.push_back(inside);
        }
    }
    // Minima of |f| between samples of one sign; only a bounded number, the
    // deepest first, so an oscillating relation cannot run away.
    struct Dip {
        size_t index;
        long double depth;
    };
    std::vector<Dip> dips;
    for (size_t i = 1; i + 1 < x.size(); ++i) {
        const long double a = y[i - 1], m = y[i], b = y[i + 1];
        if (!std::isfinite(a) || !std::isfinite(m) || !std::isfinite(b) || m == 0) continue;
        if ((a > 0) != (m > 0) || (b > 0) != (m > 0)) continue;
        if (std::fabs(m) > std::fabs(a) || std::fabs(m) > std::fabs(b)) continue;
        if (std::fabs(m) == std::fabs(a) && std::fabs(m) == std::fabs(b)) continue;  // flat: no dip
        dips.push_back({i, std::fabs(m) / std::min(std::fabs(a), std::fabs(b))});
    }
    constexpr size_t kMaxDips = 12;
    std::sort(dips.begin(), dips.end(), [](const Dip &p, const Dip &q) { return p.depth < q.depth; });
    if (dips.size() > kMaxDips) dips.resize(kMaxDips);
    for (const Dip &dip : dips) {
        const size_t i = dip.index;
        const Minimum least = minimiseMagnitude(f, x[i - 1], x[i + 1], x[i], y[i]);
        if (least.signChange) {
            // Two simple roots between samples, one on each side of the point of the other sign.
            const auto [inner, fInner] = *least.signChange;
            found.push_back(brentRoot(f, inner, least.x, fInner, least.fx));
            const size_t beyond = least.x > inner ? i + 1 : i - 1;
            found.push_back(brentRoot(f, least.x, x[beyond], least.fx, y[beyond]));
        } else if (std::isfinite(least.fx)) {
            found.push_back(least.x);
        }
    }
    return found;
}

}  // namespace

std::size_t shownRoot(const std::vector<long double> &values) {
    std::optional<size_t> smallestPositive;
    size_t leastMagnitude = 0;
    for (size_t i = 0; i < values.size(); ++i) {
        if (values[i] > 0 && (!smallestPositive || values[i] < values[*smallestPositive])) smallestPositive = i;
        if (std::fabs(values[i]) < std::fabs(values[leastMagnitude])) leastMagnitude = i;
    }
    return smallestPositive.value_or(leastMagnitude);
}

Roots solveForRoots(std::string_view formula, std::string_view unknown, const std::vector<Assignment> &given) {
    Roots roots;
    Substituted substituted = substitute(formula, given);
    if (!substituted.expression) {
        roots.code = substituted.code;
        return roots;
    }
    Expression written = substituted.expression.get();
    if (!isEquation(written)) return roots;
    const std::vector<std::string> names = variables(written);
    if (std::find(names.begin(), names.end(), unknown) == names.end()) {
        // 33: the unknown is not in the formula (or was given a value).
        roots.code = 33;
        return roots;
    }
    for (const std::string &name : names)
        if (name != unknown) roots.missing.push_back(name);
    if (!roots.missing.empty()) {
        roots.outcome = NumericOutcome::kNeedsValues;
        return roots;
    }
    Result<ExpressionHandle> reduced = calculate(written);
    if (!reduced.ok() || !reduced.value) {
        roots.outcome = NumericOutcome::kNoRoot;
        roots.code = reduced.code;
        return roots;
    }
    const std::vector<std::string> left = variables(reduced.value.get());
    if (left.empty()) {
        roots.outcome = NumericOutcome::kNotDetermined;
        return roots;
    }

    const Residual f(reduced.value.get(), std::string(unknown));
    std::vector<long double> found = candidates(f);
    for (long double &x : found) x = asShown(x);
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end(),
                            [](long double a, long double b) {
                                return std::fabs(a - b) <= 1e-9L * std::max(std::fabs(a), std::fabs(b));
                            }),
                found.end());
    const std::vector<std::string> unknownName{std::string(unknown)};
    for (const long double x : found) {
        if (verifiedAlong(formula, given, unknownName, {x}, 0)) roots.values.push_back(x);
    }
    // Rounding noise about a root of even multiplicity can change sign and
    // split it in two close roots; where the residual stays at noise level
    // between them too, they are one root, its middle.
    for (size_t i = 0; i + 1 < roots.values.size();) {
        const long double a = roots.values[i], b = roots.values[i + 1];
        const long double middle = asShown((a + b) / 2);
        if (std::fabs(b - a) <= 1e-6L * std::max(std::fabs(a), std::fabs(b)) &&
            verifiedAlong(formula, given, unknownName, {middle}, 0)) {
            roots.values[i] = middle;
            roots.values.erase(roots.values.begin() + i + 1);
        } else {
            ++i;
        }
    }
    roots.outcome = roots.values.empty() ? NumericOutcome::kNoRoot : NumericOutcome::kSolved;
    roots.shown = shownRoot(roots.values);
    return roots;
}

// ------------------------------------------------------------ systems

namespace {

// One member prepared for the iteration: the given values folded in, and
// which unknowns (indices into the system's list) it holds.
struct Member {
    ExpressionHandle reduced;
    std::vector<std::string> names;
    std::vector<size_t> unknowns;
    std::unique_ptr<PreparedRelation> relation;  // slots indexed as the system's unknowns
};

using Vector = std::vector<long double>;

// The member's residual, scaled by `scale`; NaN when it does not calculate.
long double memberResidual(const Member &member, const Vector &x, long double *size = nullptr) {
    const Sides sides = member.relation->sides(x);
    if (size) *size = sides.ok() ? sides.size() : kNaN;
    return sides.ok() ? sides.residual() : kNaN;
}

// Solves the square system a·d = b by Gaussian elimination with partial
// pivoting; false when it is singular.
bool solveLinear(std::vector<Vector> a, Vector b, Vector &d) {
    const size_t n = b.size();
    for (size_t k = 0; k < n; ++k) {
        size_t pivot = k;
        for (size_t i = k + 1; i < n; ++i)
            if (std::fabs(a[i][k]) > std::fabs(a[pivot][k])) pivot = i;
        if (!(std::fabs(a[pivot][k]) > 0)) return false;
        std::swap(a[k], a[pivot]);
        std::swap(b[k], b[pivot]);
        for (size_t i = k + 1; i < n; ++i) {
            const long double factor = a[i][k] / a[k][k];
            for (size_t j = k; j < n; ++j) a[i][j] -= factor * a[k][j];
            b[i] -= factor * b[k];
        }
    }
    d.assign(n, 0);
    for (size_t k = n; k-- > 0;) {
        long double sum = b[k];
        for (size_t j = k + 1; j < n; ++j) sum -= a[k][j] * d[j];
        d[k] = sum / a[k][k];
    }
    return std::all_of(d.begin(), d.end(), [](long double v) { return std::isfinite(v); });
}

class NewtonSystem {
  public:
    NewtonSystem(const std::vector<Member> &members, size_t unknowns) : members_(members), n_(unknowns) {}

    // Newton's method with a numeric Jacobian and a backtracking line search
    // on the sum of squared scaled residuals; the point it stopped at.
    std::optional<Vector> run(Vector x) const {
        for (int iteration = 0; iteration < 60; ++iteration) {
            Vector scale(members_.size());
            Vector r = residuals(x, nullptr, &scale);
            if (!allFinite(r)) return std::nullopt;
            for (size_t i = 0; i < r.size(); ++i) {
                if (!(scale[i] > 0)) scale[i] = 1;
                r[i] /= scale[i];
            }
            const long double norm = squared(r);
            if (norm <= 1e-28L) return x;
            std::vector<Vector> jacobian(members_.size(), Vector(n_, 0));
            for (size_t j = 0; j < n_; ++j) {
                const long double h = 1e-7L * (x[j] != 0 ? std::fabs(x[j]) : 1);
                Vector moved = x;
                moved[j] += h;
                for (size_t i = 0; i < members_.size(); ++i) {
                    const Member &m = members_[i];
                    if (std::find(m.unknowns.begin(), m.unknowns.end(), j) == m.unknowns.end()) continue;
                    const long double value = memberResidual(m, moved) / scale[i];
                    if (!std::isfinite(value)) return std::nullopt;
                    jacobian[i][j] = (value - r[i]) / h;
                }
            }
            Vector step;
            if (!newtonStep(jacobian, r, step)) return std::nullopt;
            long double alpha = 1;
            bool accepted = false;
            for (; alpha > 1e-6L; alpha /= 2) {
                Vector trial = x;
                for (size_t j = 0; j < n_; ++j) trial[j] += alpha * step[j];
                Vector rt = residuals(trial, &scale, nullptr);
                if (!allFinite(rt)) continue;
                if (squared(rt) <= (1 - 1e-4L * alpha) * norm) {
                    const bool still = std::equal(trial.begin(), trial.end(), x.begin(), indistinct);
                    x = trial;
                    accepted = true;
                    if (still) return x;
                    break;
                }
            }
            if (!accepted) return x;  // stalled: verification decides
        }
        return x;
    }

    // The sum of the squared residuals, each relative to its sides.
    long double misfit(const Vector &x) const {
        Vector sizes(members_.size());
        const Vector r = residuals(x, nullptr, &sizes);
        long double sum = 0;
        for (size_t i = 0; i < r.size(); ++i) {
            if (!std::isfinite(r[i])) return std::numeric_limits<long double>::infinity();
            const long double relative = sizes[i] > 0 ? r[i] / sizes[i] : r[i];
            sum += relative * relative;
        }
        return sum;
    }

  private:
    Vector residuals(const Vector &x, const Vector *scale, Vector *sizes) const {
        Vector r(members_.size());
        for (size_t i = 0; i < members_.size(); ++i) {
            long double size = 0;
            r[i] = memberResidual(members_[i], x, &size);
            if (scale) r[i] /= (*scale)[i];
            if (sizes) (*sizes)[i] = size;
        }
        return r;
    }

    static bool allFinite(const Vector &v) {
        return std::all_of(v.begin(), v.end(), [](long double e) { return std::isfinite(e); });
    }
    static long double squared(const Vector &v) {
        long double sum = 0;
        for (long double e : v) sum += e * e;
        return sum;
    }

    // The Newton step for a square system; the Gauss-Newton step (normal
    // equations, slightly damped when singular) for more members than unknowns.
    bool newtonStep(const std::vector<Vector> &jacobian, const Vector &r, Vector &step) const {
        const size_t m = jacobian.size();
        Vector minus(m);
        for (size_t i = 0; i < m; ++i) minus[i] = -r[i];
        if (m == n_ && solveLinear(jacobian, minus, step)) return true;
        std::vector<Vector> normal(n_, Vector(n_, 0));
        Vector right(n_, 0);
        for (size_t a = 0; a < n_; ++a) {
            for (size_t b = 0; b < n_; ++b)
                for (size_t i = 0; i < m; ++i) normal[a][b] += jacobian[i][a] * jacobian[i][b];
            for (size_t i = 0; i < m; ++i) right[a] += jacobian[i][a] * minus[i];
        }
        for (size_t a = 0; a < n_; ++a) normal[a][a] += 1e-12L * normal[a][a] + 1e-30L;
        return solveLinear(normal, right, step);
    }

    const std::vector<Member> &members_;
    size_t n_;
};

// Every member of the system as written holds at `values`.
bool systemVerified(const std::vector<std::string> &formulas, const std::vector<Assignment> &given,
                    const std::vector<std::string> &unknowns, const Vector &values, const std::vector<Member> &members) {
    for (size_t i = 0; i < formulas.size(); ++i) {
        const Member &member = members[i];
        if (member.unknowns.empty()) continue;  // checked once before the iteration
        bool holds = false;
        for (size_t j : member.unknowns) {
            if (verifiedAlong(formulas[i], given, unknowns, values, j)) {
                holds = true;
                break;
            }
        }
        if (!holds) return false;
    }
    return true;
}

long double roundedTo12Digits(long double v) {
    if (v == 0 || !std::isfinite(v)) return v;
    const long double scale = std::pow(10.0L, 11 - std::floor(std::log10(std::fabs(v))));
    return asShown(std::round(v * scale) / scale);
}

// Starting points: every unknown at one value, over several magnitudes and both signs.
constexpr std::array<long double, 10> kStarts = {1, 0.5L, 2, 10, 0.1L, 100, 0.01L, 1000, -1, -10};

}  // namespace

SystemSolution solveSystem(const std::vector<std::string> &formulas, const std::vector<Assignment> &given) {
    SystemSolution solution;
    std::vector<Member> members;
    std::vector<std::string> variablesLeft;
    for (size_t i = 0; i < formulas.size(); ++i) {
        Substituted substituted = substitute(formulas[i], given);
        if (!substituted.expression || !isEquation(substituted.expression.get())) {
            solution.code = substituted.code;
            solution.badMember = i;
            return solution;
        }
        Result<ExpressionHandle> reduced = calculate(substituted.expression.get());
        if (!reduced.ok() || !reduced.value) {
            solution.outcome = NumericOutcome::kNoRoot;
            solution.code = reduced.code;
            solution.badMember = i;
            return solution;
        }
        Member member;
        member.names = variables(reduced.value.get());
        for (const std::string &name : variables(substituted.expression.get()))
            if (std::find(variablesLeft.begin(), variablesLeft.end(), name) == variablesLeft.end())
                variablesLeft.push_back(name);
        member.reduced = std::move(reduced.value);
        members.push_back(std::move(member));
    }
    solution.unknowns = variablesLeft;
    for (Member &member : members) {
        for (const std::string &name : member.names)
            member.unknowns.push_back(std::find(variablesLeft.begin(), variablesLeft.end(), name) -
                                      variablesLeft.begin());
        member.relation = std::make_unique<PreparedRelation>(member.reduced.get(), variablesLeft);
    }
    // A member with nothing left to find must already hold.
    for (size_t i = 0; i < members.size(); ++i) {
        if (!members[i].unknowns.empty()) continue;
        const Sides sides = members[i].relation->sides({});
        if (!sides.ok() || std::fabs(sides.residual()) > kVerifyTolerance * sides.size()) {
            solution.outcome = NumericOutcome::kNoRoot;
            solution.badMember = i;
            return solution;
        }
    }
    const size_t n = variablesLeft.size();
    const size_t equations =
        std::count_if(members.begin(), members.end(), [](const Member &m) { return !m.unknowns.empty(); });
    if (n == 0 || equations < n) {
        solution.outcome = NumericOutcome::kNotDetermined;
        return solution;
    }
    std::vector<Member> active;
    std::vector<std::string> activeFormulas;
    for (size_t i = 0; i < members.size(); ++i) {
        if (members[i].unknowns.empty()) continue;
        active.push_back(std::move(members[i]));
        activeFormulas.push_back(formulas[i]);
    }
    const NewtonSystem newton(active, n);
    std::optional<Vector> chosen;
    for (const long double start : kStarts) {
        std::optional<Vector> end = newton.run(Vector(n, start));
        if (!end) continue;
        for (long double &v : *end) v = asShown(v);
        // Newton leaves the last digits to rounding noise (4.00000000000001
        // for 4): twelve digits are kept when they fit no worse.
        Vector rounded = *end;
        for (long double &v : rounded) v = roundedTo12Digits(v);
        if (newton.misfit(rounded) <= newton.misfit(*end)) *end = rounded;
        if (!systemVerified(activeFormulas, given, variablesLeft, *end, active)) continue;
        const bool positive = std::all_of(end->begin(), end->end(), [](long double v) { return v > 0; });
        if (!chosen) chosen = end;
        if (positive) {
            chosen = end;
            break;
        }
    }
    if (!chosen) {
        solution.outcome = NumericOutcome::kNoConvergence;
        return solution;
    }
    solution.values = *chosen;
    solution.outcome = NumericOutcome::kSolved;
    return solution;
}

}  // namespace engine
