#include "editors/composite_unit.h"

#include "main/base_lists.h"
#include "platform/text.h"

namespace tessarin {

namespace {

// The text the last call wrote into the program's text area.
template <typename Call>
QString written(Call call) {
    char *area = textBuffer();
    area[0] = '\0';
    call(&area);
    return textBufferText();
}

QStringList splitNames(const QString &joined) {
    // The piece after the last separator is always a name, even when empty.
    return joined.split(QLatin1Char(';'));
}

}  // namespace

CompositeUnit::CompositeUnit(const QString &mark) {
    handle_.reset(CreateComposition(toBase(mark).constData()));
    parseCode_ = SolverLastResult();
}

QStringList CompositeUnit::units() const {
    const QString joined = written([&](char **area) { CompositionUnitList(handle_.get(), area); });
    return joined.isEmpty() ? QStringList() : splitNames(joined);
}

void CompositeUnit::correct(const QByteArray &information) {
    CorrectComposition(handle_.get(), information.constData());
}

QString CompositeUnit::mark() const {
    return written([&](char **area) { FormCompositionMark(handle_.get(), area); });
}

QString CompositeUnit::name() const {
    return written([&](char **area) { FormCompositionName(handle_.get(), area); });
}

long double CompositeUnit::multiplier() const {
    return FormCompositionMultiplier(handle_.get());
}

Exponents CompositeUnit::dimension() const {
    Dimension dimension{};
    Dimension *area = &dimension;
    DimensingComposition(handle_.get(), &area);
    Exponents exponents{};
    std::copy(dimension.Exponent, dimension.Exponent + 9, exponents.begin());
    return exponents;
}

uint8_t CompositeUnit::prefix(const QString &unit) const {
    return GetCompositionPrefix(handle_.get(), toBase(unit).constData());
}

void CompositeUnit::setPrefix(const QString &unit, uint8_t prefix) {
    SetCompositionPrefix(handle_.get(), toBase(unit).constData(), prefix);
}

QStringList prefixNames() {
    return splitNames(written([](char **area) { PrefixList(area); }));
}

}  // namespace tessarin
