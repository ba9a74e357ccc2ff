// The program's pictures.  Commands take their icons from the desktop's icon
// theme by their freedesktop names, with Breeze behind it, so the tool bar and
// the menus look like those of the desktop's other programs on any desktop and
// on the test platform.  The application icon is the program's own SVG (the
// one installed into the hicolor theme), and the object-kind pictures of the
// lists are drawn here, at the screen's pixel density.
#pragma once

#include <QIcon>

#include "controls/imagelist.h"

namespace tessarin {

// The icon theme behind the desktop's own: looked up when the desktop's theme
// lacks a name, or when there is no desktop theme at all.
inline constexpr const char *kFallbackIconTheme = "breeze";

// Makes the fallback theme reachable; called once before the first icon is
// asked for (every function below calls it).
void useDesktopIconTheme();

QIcon applicationIcon();
// The freedesktop icon name of the command named `name` ("CalcAction", ...);
// empty for a command without one.
QString commandIconName(const QString &name);
// The icon of the command named `name`; a null icon for a command without one.
QIcon commandIcon(const QString &name);
// The kind pictures of the object lists: image k stands for object kind k
// (1 group, 2 complex, 3 formula, ... 10 picture); image 0 is blank; images
// 11 and 12 are the marks of a row not chosen and chosen.
TImageList kindImageList();

}  // namespace tessarin
