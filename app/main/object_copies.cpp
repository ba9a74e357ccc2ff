#include "main/object_copies.h"

#include <algorithm>

#include "main/base_lists.h"

namespace tessarin {

namespace {

// A stored picture's own copy for a copied formula or complex, so that each
// picture in the base belongs to exactly one of them.
Picture *ownPicture(const Picture *source) {
    return source ? copyOf(*source).release() : nullptr;
}

}  // namespace

bool isStored(ObjectKind kind, const void *record) {
    if (!record) return false;
    const std::vector<void *> stored = selectAll(kind);
    return std::find(stored.begin(), stored.end(), record) != stored.end();
}

RecordList::RecordList() : list_(std::make_unique_for_overwrite<ObjectList>()) {
    list_->Count = 0;
}

void RecordList::append(void *record) {
    // A list holds at most 65,535 objects, as many as any query gives.
    if (list_->Count < OBJECT_LIST_CAPACITY - 1) list_->Items[list_->Count++] = record;
}

VariableCopies::VariableCopies(ObjectKind kind, void *parent, void *copy) {
    for (void *source : selectChildren(kind, parent, okVariable)) {
        Owned<Variable> variable = copyOf(*static_cast<const Variable *>(source));
        if (kind == okFormula)
            variable->Formula = static_cast<Formula *>(copy);
        else
            variable->Complex = static_cast<Complex *>(copy);
        list_.append(variable.get());
        copies_.push_back(std::move(variable));
    }
}

ObjectList *VariableCopies::handOver() {
    for (Owned<Variable> &variable : copies_) static_cast<void>(variable.release());
    copies_.clear();
    return list_.get();
}

Owned<Group> groupCopy(const Group &source) {
    return copyOf(source);
}

Owned<Formula> formulaCopy(const Formula &source) {
    Owned<Formula> copy = copyOf(source);
    copy->Picture = ownPicture(source.Picture);
    return copy;
}

Owned<Complex> complexCopy(const Complex &source) {
    Owned<Complex> copy = copyOf(source);
    copy->Picture = ownPicture(source.Picture);
    return copy;
}

ComplexCopy::ComplexCopy(Complex &source)
    : complex(complexCopy(source)), variables(okComplex, &source, complex.record) {
    for (void *member : selectChildren(okComplex, &source, okFormula)) {
        Owned<Formula> formula = copyOf(*static_cast<const Formula *>(member));
        formula->Complex = complex.record;
        formulas.append(formula.get());
        formulaRecords.push_back(std::move(formula));
    }
}

FormulaCopy::FormulaCopy(Formula &source)
    : formula(formulaCopy(source)), variables(okFormula, &source, formula.record) {}

void placeInto(const ObjectRef &level, Group &group) {
    group.Parent = level.kind == okGroup ? level.as<Group>() : nullptr;
}

void placeInto(const ObjectRef &level, Complex &complex) {
    complex.Group = level.kind == okGroup ? level.as<Group>() : nullptr;
}

void placeInto(const ObjectRef &level, Formula &formula) {
    formula.Group = level.kind == okGroup ? level.as<Group>() : nullptr;
    formula.Complex = level.kind == okComplex ? level.as<Complex>() : nullptr;
}

}  // namespace tessarin
