// Where the program keeps its files.  A program run from its build keeps the
// configuration and the default base beside its executable.  An installed
// program (one whose executable has the shipped folder ../share/tessarin
// beside it, or whose directory the user cannot write) keeps them in the
// user's configuration directory, and starts each of them there as a copy of
// the one shipped with it.
#pragma once

#include <QString>

namespace tessarin {

// The directory of the executable (tests put a directory of their own in
// its place; an empty text restores the executable's).
QString programDirectory();
void setProgramDirectory(const QString &directory);

// The directory of what ships with the program, the handbook and the default
// configuration: ../share/tessarin from the executable when it is there (an
// installed program), else the program's directory (a build).
QString shippedDirectory();

// The directory of the configuration and of the base names without a
// directory: the program's directory for a build whose directory is
// writable, else the user's configuration directory (created on demand).
QString dataDirectory();

// The configuration file's full name.  When the data directory is not the
// shipped one and holds no configuration yet, the shipped default
// configuration is copied there first; without one the file stays missing.
QString configurationPath();

// The file a base name stands for: an empty name is the default base, a bare
// file name lies in the data directory.  When the data directory is not the
// shipped one, the default base starts as a copy of the shipped handbook.
QString baseFileOf(const QString &baseName);

// The directory of the recovery copies of bases (made by their writer): beside
// the data directory's files in a build, the user's data directory
// (~/.local/share/Tessarin/Recovery) for an installed program.
QString recoveryDirectory();

// Whether `name` has a directory part.
bool hasDirectory(const QString &name);

}  // namespace tessarin
