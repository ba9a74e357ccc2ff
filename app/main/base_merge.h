// "Добавить...": the objects of another base file added to the open base.
// The other file is read through the text form of a base and merged into
// the open base by the identity rules: what the open base already holds is
// kept and referred to, everything else is added (docs/TEXTFORM.md).
#pragma once

#include <QString>
#include <array>
#include <cstddef>

namespace tessarin {

class BaseSession;

struct MergeReport {
    bool merged = false;    // the other base was read and merged
    bool reopened = false;  // the open base was read back: record pointers held from before are stale
    std::array<size_t, 10> added{};    // per kind (index kind - 1)
    std::array<size_t, 10> present{};  // the open base held them already
    size_t unusedPictures = 0;         // pictures nothing added shows, left out

    size_t addedCount() const;
    size_t presentCount() const;
};

// The refusal of a merge into a base that another copy of the program holds.
QString readOnlyMergeMessage(const QString &file);

// Adds the objects of the base in `file` to the open base of `session`.  The
// open base is written to its file first; the other file is only read.  A
// failure is shown (the session's messages about files, or why the other
// base cannot be merged) and leaves the open base as it was; so does a
// base that another copy of the program holds.  A merge is a confirmed change of the open base.
MergeReport mergeBaseFile(BaseSession &session, const QString &file);

// The message of a merge that went through: how many objects of which kind
// were added and how many were there already.
QString mergeMessage(const MergeReport &report);

// The command: merges `file` and shows the outcome.  True when the open base
// was read back, so the lists must be refilled (and any record pointer held
// dropped), whether or not anything was added.
bool addBaseFromFile(BaseSession &session, const QString &file);

}  // namespace tessarin
