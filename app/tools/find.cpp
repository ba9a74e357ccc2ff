#include "tools/find.h"

#include <algorithm>
#include <array>

#include "platform/text.h"
#include "tools/tool_engine.h"

namespace tessarin {

namespace {

const std::array<FindKindBox, 7> &boxes() {
    static const std::array<FindKindBox, 7> list = {{
        {"GroupCheckBox", QStringLiteral("Группа"), okGroup},
        {"ComplexCheckBox", QStringLiteral("Комплекс"), okComplex},
        {"FormulaCheckBox", QStringLiteral("Формула"), okFormula},
        {"QuantityCheckBox", QStringLiteral("Величина"), okQuantity},
        {"MeasureCheckBox", QStringLiteral("Единица"), okMeasure},
        {"ConstantCheckBox", QStringLiteral("Константа"), okConstant},
        {"VariableCheckBox", QStringLiteral("Переменная"), okVariable},
    }};
    return list;
}

}  // namespace

std::span<const FindKindBox> findKindBoxes() {
    return boxes();
}

KindSet searchableKinds() {
    KindSet kinds = 0;
    for (const FindKindBox &box : boxes()) kinds |= kindBit(box.kind);
    return kinds;
}

bool canFind(KindSet kinds) {
    return (kinds & searchableKinds()) != 0;
}

void FindModel::setKind(ObjectKind kind, bool checked) {
    const KindSet bit = kindBit(kind) & searchableKinds();
    kinds_ = checked ? (kinds_ | bit) : (kinds_ & ~bit);
}

void FindModel::find(const QString &name, const QString &mark) {
    std::vector<FoundObject> found = findObjects(kinds_, name, mark);
    // The base answers kind by kind already; the stable sort keeps that
    // order within a kind and holds the rule even if the base's order changed.
    std::stable_sort(found.begin(), found.end(),
                     [](const FoundObject &a, const FoundObject &b) { return a.kind < b.kind; });
    results_.clear();
    results_.reserve(found.size());
    for (const FoundObject &object : found) results_.push_back(findResult(object.object, object.kind));
}

ObjectKind FindModel::kindOf(const void *object) const {
    if (!object) return okNone;
    for (const FindResult &result : results_)
        if (result.object == object) return result.kind;
    return okNone;
}

FindResult findResult(void *object, ObjectKind kind) {
    FindResult row{object, kind, {}, {}};
    switch (kind) {
        case okGroup:
            row.name = fieldText(static_cast<Group *>(object)->Name);
            break;
        case okComplex:
            row.name = fieldText(static_cast<Complex *>(object)->Name);
            break;
        case okFormula: {
            const auto *formula = static_cast<Formula *>(object);
            row.name = fieldText(formula->Description);
            row.mark = fieldText(formula->Content);
            break;
        }
        case okQuantity:
            row.name = fieldText(static_cast<Quantity *>(object)->Name);
            break;
        case okMeasure: {
            const auto *measure = static_cast<Measure *>(object);
            row.name = fieldText(measure->Name);
            row.mark = fieldText(measure->Mark);
            break;
        }
        case okConstant: {
            const auto *constant = static_cast<Constant *>(object);
            row.name = fieldText(constant->Name);
            row.mark = fieldText(constant->Mark);
            break;
        }
        case okVariable: {
            const auto *variable = static_cast<Variable *>(object);
            row.name = fieldText(variable->Description);
            row.mark = fieldText(variable->Mark);
            break;
        }
        default:
            break;
    }
    return row;
}

KindSet presetKinds(FindPlace place, int levelKind) {
    switch (place) {
        case FindPlace::Objects:
            if (levelKind == okGroup) return kindBit(okGroup) | kindBit(okComplex) | kindBit(okFormula);
            if (levelKind == okComplex) return kindBit(okFormula);
            return kindBit(okGroup);
        case FindPlace::Variables:
            return kindBit(okVariable);
        case FindPlace::Formulas:
            return 0;
        case FindPlace::Measures:
            return kindBit(okMeasure);
        case FindPlace::Constants:
            return kindBit(okConstant);
        case FindPlace::Quantities:
            return kindBit(okQuantity);
    }
    return 0;
}

}  // namespace tessarin
