// The program's one result list and one text area for the libraries' calls
// that return lists or texts.  Each answer is copied out at once, since the
// next call overwrites it.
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

// The program-wide text area of SOLVER_TEXT_BUFFER bytes, for output texts of
// the Solver library.
char *textBuffer();
// A second area of the same size, for the calls that write two texts.
char *resultTextBuffer();
// The text the last call wrote into the text area.
QString textBufferText();

}  // namespace tessarin
