// What the object commands make for the editors, and what becomes of it
// afterwards.  Duplicate and Paste copy a group, complex or formula with its
// own copy of the picture and copies of its formulas and described
// variables; every record a command made is freed once the entry has
// answered, unless the base took it.  Nothing here frees a record the base
// holds, and whether the base holds one is asked by address alone, so a
// record an entry may have freed is never read.
#pragma once

#include <memory>
#include <vector>

#include "base.h"
#include "editors/records.h"
#include "main/object_state.h"

namespace tessarin {

// Whether the open base lists `record` among its objects of `kind`.
bool isStored(ObjectKind kind, const void *record);

// Frees `record` unless the base holds it, and with it its picture unless
// the base holds that; `record` is left null when freed.
template <class Record>
void disposeUnlessStored(Record *&record) {
    if (!record || isStored(kKindOf<Record>, record)) return;
    if constexpr (requires { record->Picture; }) disposeUnlessStored(record->Picture);
    void *object = record;
    DisposeObject(&object);
    record = nullptr;
}

// A record handed to an entry by reference.  The entry may store it,
// replace it with a record of its own, or free it; whatever the variable
// holds when the hand-over ends is freed unless the base took it.
template <class Record>
class HandedRecord {
  public:
    explicit HandedRecord(Owned<Record> made) : record(made.release()) {}
    // A stored record, which an entry may replace with a new one of its own.
    explicit HandedRecord(Record *stored) : record(stored) {}
    ~HandedRecord() { disposeUnlessStored(record); }
    HandedRecord(const HandedRecord &) = delete;
    HandedRecord &operator=(const HandedRecord &) = delete;

    Record *record;
};

// An object list of the caller's for an entry; its objects stay whose they were.
class RecordList {
  public:
    RecordList();
    void append(void *record);
    ObjectList *get() { return list_.get(); }

  private:
    std::unique_ptr<ObjectList> list_;
};

// Copies of a formula's or a complex's described variables.  They stay the
// holder's until handed to an entry, which passes them to its dialog's
// variable list to be freed there.
class VariableCopies {
  public:
    // A copy of every variable described for `parent` (kind okFormula or
    // okComplex), pointing at `copy` in its place.
    VariableCopies(ObjectKind kind, void *parent, void *copy);
    // The copies in a list, no longer the holder's.
    ObjectList *handOver();

  private:
    std::vector<Owned<Variable>> copies_;
    RecordList list_;
};

// A new record of the source's fields with its own copy of the picture.
Owned<Group> groupCopy(const Group &source);
Owned<Formula> formulaCopy(const Formula &source);
Owned<Complex> complexCopy(const Complex &source);

// A copy of a complex as Duplicate and Paste hand it to the entry: the
// complex with its own picture, and copies of its formulas and of its
// described variables, pointing at the copy.
struct ComplexCopy {
    explicit ComplexCopy(Complex &source);
    HandedRecord<Complex> complex;
    // Only read by the entry; freed with the copy.
    std::vector<Owned<Formula>> formulaRecords;
    RecordList formulas;
    VariableCopies variables;
};

// A copy of a formula with its own picture and copies of its described variables.
struct FormulaCopy {
    explicit FormulaCopy(Formula &source);
    HandedRecord<Formula> formula;
    VariableCopies variables;
};

// Puts a new or pasted object into `level` (the top, a group or a
// complex): a group under the level's group, a complex into it, a formula
// into the group or the complex, leaving the other place empty.
void placeInto(const ObjectRef &level, Group &group);
void placeInto(const ObjectRef &level, Complex &complex);
void placeInto(const ObjectRef &level, Formula &formula);

}  // namespace tessarin
