#include "editors/composite_unit.h"

#include "platform/text.h"

namespace tessarin {

namespace {

QStringList converted(const std::vector<std::string> &texts) {
    QStringList converted;
    for (const std::string &text : texts) converted << fromBase(text);
    return converted;
}


}  // namespace

CompositeUnit::CompositeUnit(const QString &mark) {
    engine::Result<engine::CompositionHandle> parsed = engine::parseComposition(toBaseString(mark));
    handle_ = std::move(parsed.value);
    parseCode_ = parsed.code;
}

QStringList CompositeUnit::units() const {
    return converted(engine::compositionUnits(handle_.get()));
}

void CompositeUnit::correct(const QByteArray &information) {
    engine::correctComposition(handle_.get(), information.toStdString());
}

QString CompositeUnit::mark() const {
    return fromBase(engine::compositionMark(handle_.get()));
}

QString CompositeUnit::name() const {
    return fromBase(engine::compositionName(handle_.get()));
}

long double CompositeUnit::multiplier() const {
    return engine::compositionMultiplier(handle_.get());
}

Exponents CompositeUnit::dimension() const {
    const Dimension dimension = engine::compositionDimension(handle_.get());
    Exponents exponents{};
    std::copy(dimension.Exponent, dimension.Exponent + 9, exponents.begin());
    return exponents;
}

uint8_t CompositeUnit::prefix(const QString &unit) const {
    return engine::compositionPrefix(handle_.get(), toBaseString(unit));
}

void CompositeUnit::setPrefix(const QString &unit, uint8_t prefix) {
    engine::setCompositionPrefix(handle_.get(), toBaseString(unit), prefix);
}

QStringList prefixNames() {
    return QStringList{QString()} + converted(engine::prefixes());
}

}  // namespace tessarin
