#include "editors/records.h"

#include <algorithm>
#include <cstring>

#include "main/base_lists.h"

namespace tessarin {

namespace {

template <class Record>
std::vector<Record *> typed(const std::vector<void *> &objects) {
    std::vector<Record *> records;
    records.reserve(objects.size());
    for (void *object : objects) records.push_back(static_cast<Record *>(object));
    return records;
}

bool sameExponents(const DimensionClass &stored, const Dimension &wanted) {
    return std::equal(std::begin(wanted.Exponent), std::end(wanted.Exponent), std::begin(stored.Exponent));
}

}  // namespace

DimensionClass *findDimensionClass(const Dimension &dimension) {
    // The key has one character 48 + e per exponent.  An exponent of -48
    // would put a zero byte into it and end the key early, so such a class
    // is looked for among all of them.
    char key[10] = {};
    bool whole = true;
    for (int i = 0; i < 9; ++i) {
        key[i] = static_cast<char>(48 + dimension.Exponent[i]);
        whole = whole && key[i] != '\0';
    }
    if (whole)
        return static_cast<DimensionClass *>(FindUniqueObject(okDimensionClass, key, nullptr, nullptr));
    for (DimensionClass *stored : typed<DimensionClass>(selectAll(okDimensionClass)))
        if (sameExponents(*stored, dimension)) return stored;
    return nullptr;
}

std::vector<Quantity *> quantitiesOf(DimensionClass *dimension) {
    return typed<Quantity>(selectChildren(okDimensionClass, dimension, okQuantity));
}

std::vector<Measure *> measuresOf(Quantity *quantity) {
    return typed<Measure>(selectChildren(okQuantity, quantity, okMeasure));
}

std::vector<Quantity *> allQuantities() {
    return typed<Quantity>(selectAll(okQuantity));
}

Tie *findTie(Quantity *quantity, Measure *measure) {
    if (!quantity || !measure) return nullptr;
    return static_cast<Tie *>(FindUniqueObject(okTie, "", quantity, measure));
}

Constant *findConstant(const char *mark) {
    return static_cast<Constant *>(FindUniqueObject(okConstant, mark, nullptr, nullptr));
}

}  // namespace tessarin
