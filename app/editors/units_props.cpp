#include "editors/units_props.h"

#include <array>

namespace tessarin {

namespace {

// The multiplier of each prefix, in prefix order (0 is no prefix).
constexpr std::array<const char *, 17> kMultiplierTexts = {
    "",      "(10)",   "(100)",   "(1000)",  "(10^6)",  "(10^9)",   "(10^12)",  "(10^15)",  "(10^18)",
    "(0.1)", "(0.01)", "(0.001)", "(10^-6)", "(10^-9)", "(10^-12)", "(10^-15)", "(10^-18)",
};

constexpr int kPrefixCount = static_cast<int>(kMultiplierTexts.size());

}  // namespace

QStringList prefixItems() {
    const QStringList names = prefixNames();
    QStringList items{QStringLiteral("нет (1)")};
    for (int k = 1; k < kPrefixCount; ++k)
        items << (k < names.size() ? names[k] : QString()) +
                     QLatin1String(kMultiplierTexts[static_cast<size_t>(k)]);
    return items;
}

void UnitsProps::Open(CompositeUnit *unit, const QString &mark, const QString &name,
                      long double coefficient) {
    mark_ = mark;
    name_ = name;
    coefficient_ = coefficient;
    unit_ = unit;
    units_ = unit_ ? unit_->units() : QStringList();
    selected_.clear();
    prefix_ = 0;
    if (!units_.isEmpty()) selectUnit(units_.front());
}

void UnitsProps::selectUnit(const QString &unit) {
    if (!unit_ || !units_.contains(unit)) return;
    selected_ = unit;
    prefix_ = unit_->prefix(unit);
}

void UnitsProps::clickPrefix(int index) {
    if (!unit_ || selected_.isEmpty() || index < 0 || index >= kPrefixCount || index == prefix_) return;
    unit_->setPrefix(selected_, static_cast<uint8_t>(index));
    prefix_ = index;
    mark_ = unit_->mark();
    name_ = unit_->name();
    coefficient_ = unit_->multiplier();
}

}  // namespace tessarin
