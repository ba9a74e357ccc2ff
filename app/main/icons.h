// The program's pictures, drawn at run time so that no image files need to
// travel with it: the application icon and one glyph per tool-bar command and per object kind.
#pragma once

#include <QIcon>

#include "controls/imagelist.h"

namespace tessarin {

QIcon applicationIcon();
// The tool-bar picture of the command named `name` ("CalcAction", ...); a
// null icon for a command without one.
QIcon commandIcon(const QString &name);
// The kind pictures of the object lists: image k stands for object kind k
// (1 group, 2 complex, 3 formula, ... 10 picture); image 0 is blank; images
// 11 and 12 are the marks of a row not chosen and chosen.
TImageList kindImageList();

}  // namespace tessarin
