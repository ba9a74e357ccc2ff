// The program's one result list for the Base library's queries.  Each answer
// is copied out at once, since the next query overwrites it.
#pragma once

#include <QString>
#include <vector>

#include "base.h"

namespace tessarin {

// The objects of a kind, in the base's list order.
std::vector<void *> selectAll(ObjectKind kind);
// The objects of `childKind` related to `parent` (see SelectChildren).
std::vector<void *> selectChildren(ObjectKind parentKind, void *parent, ObjectKind childKind);
// The path of a group or complex, as the level label shows it.
QString objectPath(ObjectKind kind, void *object);

}  // namespace tessarin
