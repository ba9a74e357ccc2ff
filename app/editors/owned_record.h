// Records that the program itself made with NewObject and has not handed to
// the base: working copies of the dialogs and records offered to an edit
// entry.  The Base library allocates them, so only it may free them.
#pragma once

#include <memory>

#include "base.h"

namespace tessarin {

struct RecordDeleter {
    void operator()(void *record) const { DisposeObject(&record); }
};

template <typename Record>
using OwnedRecord = std::unique_ptr<Record, RecordDeleter>;

// A fresh record of `kind`: texts empty, numbers 0, references nil.
template <typename Record>
OwnedRecord<Record> newOwnedRecord(ObjectKind kind) {
    return OwnedRecord<Record>(static_cast<Record *>(NewObject(kind)));
}

}  // namespace tessarin
