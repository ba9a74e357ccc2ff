// Records the editors own: the working copies of their dialogs and the
// rows of their lists.  Each is made by the Base library and goes back to it
// when its owner lets go, whatever path the dialog takes.
#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "base.h"
#include "platform/text.h"
#include "solver.h"

namespace tessarin {

// The kind code of each record type.
template <class Record>
constexpr ObjectKind kKindOf = okNone;
template <>
inline constexpr ObjectKind kKindOf<Group> = okGroup;
template <>
inline constexpr ObjectKind kKindOf<Complex> = okComplex;
template <>
inline constexpr ObjectKind kKindOf<Formula> = okFormula;
template <>
inline constexpr ObjectKind kKindOf<DimensionClass> = okDimensionClass;
template <>
inline constexpr ObjectKind kKindOf<Quantity> = okQuantity;
template <>
inline constexpr ObjectKind kKindOf<Measure> = okMeasure;
template <>
inline constexpr ObjectKind kKindOf<Tie> = okTie;
template <>
inline constexpr ObjectKind kKindOf<Constant> = okConstant;
template <>
inline constexpr ObjectKind kKindOf<Variable> = okVariable;
template <>
inline constexpr ObjectKind kKindOf<Picture> = okPicture;

struct RecordDeleter {
    void operator()(void *record) const { DisposeObject(&record); }
};

// A record that is not in the base and belongs to its holder.
template <class Record>
using Owned = std::unique_ptr<Record, RecordDeleter>;

// A new, empty record.
template <class Record>
Owned<Record> newRecord() {
    return Owned<Record>(static_cast<Record *>(NewObject(kKindOf<Record>)));
}

// A new record with every field of `source`, references included.
template <class Record>
Owned<Record> copyOf(const Record &source) {
    Owned<Record> copy = newRecord<Record>();
    *copy = source;
    return copy;
}

// `text` cut to the field's N - 1 characters.
template <size_t N>
void setFieldText(char (&field)[N], const QString &text) {
    toField(text, field, N);
}

// The stored dimension class with these exponents, or null.
DimensionClass *findDimensionClass(const Dimension &dimension);

// Query results, copied out of the program's one result list.
std::vector<Quantity *> quantitiesOf(DimensionClass *dimension);
std::vector<Measure *> measuresOf(Quantity *quantity);
std::vector<Quantity *> allQuantities();

// The stored tie of the quantity and the measure, or null.
Tie *findTie(Quantity *quantity, Measure *measure);
// The stored constant marked `mark`, or null.
Constant *findConstant(const char *mark);

}  // namespace tessarin
