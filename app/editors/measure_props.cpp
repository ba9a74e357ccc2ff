#include "editors/measure_props.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "main/base_lists.h"
#include "main/solver_messages.h"
#include "platform/platform.h"
#include "platform/text.h"

namespace tessarin {

namespace {

QString unitNotFound(const QString &mark) {
    return QStringLiteral(
               "Единица с обозначением \"%1\" не найдена\r\nВведите новое обозначение составной единицы")
        .arg(mark);
}

QString noQuantityFor(const QString &mark) {
    return QStringLiteral("Для единицы \"%1\" не существует величины\r\nДобавьте величину").arg(mark);
}

const QString kChangeTheMark = QStringLiteral("В таком случае измените обозначение единицы");

// The information text cannot carry ";" or "=" inside a field: they would
// split the entry and hand the composition another unit's numbers.
QByteArray informationField(const char *field, size_t size) {
    QByteArray text(field, static_cast<qsizetype>(std::find(field, field + size, '\0') - field));
    return text.replace(';', ' ').replace('=', ' ');
}

}  // namespace

QByteArray unitInformation(const Measure &measure) {
    QByteArray entry = informationField(measure.Mark, sizeof measure.Mark);
    entry += '=';
    entry += informationField(measure.Name, sizeof measure.Name);
    entry += '=';
    entry += QByteArray::fromStdString(engine::valueText(measure.Coefficient)).trimmed();
    entry += '=';
    const Exponents exponents = exponentsOf(measure.DimensionClass);
    for (size_t i = 0; i < exponents.size(); ++i) {
        if (i > 0) entry += ',';
        entry += QByteArray::number(exponents[i]);
    }
    return entry;
}

MeasureProps::MeasureProps(AddQuantity addQuantity)
    : addQuantity_(std::move(addQuantity)), working_(newRecord<Measure>()) {}

MeasureProps::~MeasureProps() = default;

void MeasureProps::Load(const Measure &measure) {
    *working_ = measure;
    if (working_->Coefficient == 0) working_->Coefficient = 1;
    // Showing each field evaluates the rules, before any quantity is checked.
    evaluateRules();
    dimension_ = exponentsOf(measure.DimensionClass);
    fillQuantities(measure.DimensionClass, false);
    for (void *quantity : selectChildren(okMeasure, const_cast<Measure *>(&measure), okQuantity)) {
        for (QuantityItem &item : quantities_)
            if (item.quantity == quantity) item.checked = true;
    }
}

void MeasureProps::LoadQuantity(Quantity *quantity) {
    if (!quantity) return;
    fillQuantities(quantity->DimensionClass, false);
    for (QuantityItem &item : quantities_)
        if (item.quantity == quantity) item.checked = true;
}

void MeasureProps::LoadForAdd(Quantity *quantity) {
    addMode_ = true;
    for (QuantityItem &item : quantities_)
        if (item.quantity == quantity) item.checked = true;
}

QString MeasureProps::mark() const {
    return fromBase(working_->Mark, sizeof working_->Mark);
}

QString MeasureProps::name() const {
    return fromBase(working_->Name, sizeof working_->Name);
}

void MeasureProps::setMark(const QString &mark) {
    toField(mark, working_->Mark, sizeof working_->Mark);
    evaluateRules();
}

void MeasureProps::setName(const QString &name) {
    toField(name, working_->Name, sizeof working_->Name);
    evaluateRules();
}

void MeasureProps::setCoefficient(long double coefficient) {
    working_->Coefficient = coefficient;
    evaluateRules();
}

void MeasureProps::setChecked(Quantity *quantity, bool checked) {
    for (QuantityItem &item : quantities_)
        if (item.quantity == quantity) item.checked = checked;
    evaluateRules();
}

bool MeasureProps::setCompound(bool checked) {
    if (!checked)
        composite_.reset();
    else if (!composite_)
        checkComposite();
    evaluateRules();
    return compound();
}

void MeasureProps::takeComposite(const QString &mark, const QString &name, long double coefficient) {
    setMark(mark);
    setName(name);
    setCoefficient(coefficient);
}

void MeasureProps::evaluateRules() {
    const bool anyChecked = std::any_of(quantities_.begin(), quantities_.end(),
                                        [](const QuantityItem &item) { return item.checked; });
    // A coefficient that overflowed (a component of coefficient 0 divides by
    // zero) is no coefficient at all.
    const long double coefficient = working_->Coefficient;
    okEnabled_ = working_->Mark[0] != '\0' && working_->Name[0] != '\0' && std::isfinite(coefficient) &&
                 coefficient > 0 && anyChecked;
    compoundEnabled_ = working_->Mark[0] != '\0';
}

void MeasureProps::fillQuantities(DimensionClass *dimension, bool checked) {
    quantities_.clear();
    if (dimension) {
        for (void *quantity : selectChildren(okDimensionClass, dimension, okQuantity))
            quantities_.push_back({static_cast<Quantity *>(quantity), checked});
    }
    ++generation_;
}

bool MeasureProps::checkComposite() {
    const QString typedMark = mark();
    auto unit = std::make_unique<CompositeUnit>(typedMark);
    if (unit->parseCode() != 0) {
        ShowSolverError(unit->parseCode());
        return false;
    }
    QByteArray information;
    if (!findComponents(*unit, information)) return false;
    unit->correct(information);
    setName(unit->name());
    setCoefficient(unit->multiplier());
    DimensionClass *dimension = classOfComposite(*unit, typedMark);
    if (!dimension) return false;
    if (exponentsOf(dimension) != dimension_) {
        fillQuantities(dimension, true);
        dimension_ = exponentsOf(dimension);
    }
    // The measure serves quantities of its composite dimension, so it
    // belongs to that dimension's class.
    working_->DimensionClass = dimension;
    composite_ = std::move(unit);
    return true;
}

bool MeasureProps::findComponents(CompositeUnit &unit, QByteArray &information) const {
    for (const QString &component : unit.units()) {
        const auto *measure = static_cast<const Measure *>(
            FindUniqueObject(okMeasure, toBase(component).constData(), nullptr, nullptr));
        if (!measure) {
            platform().message(MessageKind::Error, unitNotFound(component));
            return false;
        }
        if (!information.isEmpty()) information += ';';
        information += unitInformation(*measure);
    }
    return true;
}

DimensionClass *MeasureProps::classOfComposite(const CompositeUnit &unit, const QString &typedMark) {
    const Exponents exponents = unit.dimension();
    if (DimensionClass *found = findDimensionClass(exponents)) return found;
    for (;;) {
        platform().message(MessageKind::Hint, noQuantityFor(typedMark));
        auto dimension = newRecord<DimensionClass>();
        std::copy(exponents.begin(), exponents.end(), dimension->Exponent);
        auto quantity = newRecord<Quantity>();
        quantity->DimensionClass = dimension.get();
        Quantity *offered = quantity.get();
        if (!addQuantity_ || !addQuantity_(offered)) {
            platform().message(MessageKind::Hint, kChangeTheMark);
            return nullptr;
        }
        // The entry stored the quantity with a class of its own; the class
        // record made here only supplied the exponents.
        (void)quantity.release();
        if (DimensionClass *found = findDimensionClass(exponents)) return found;
    }
}

}  // namespace tessarin
