// The recovery copy of the open base.  The base file is written only when a
// base is closed, so after every change the user confirms the whole base is
// also written, as a base file (base_image.h), to a copy in the user's data
// folder.  A crash or a failed write then loses nothing: the next start
// finds the copy and offers it back.  A clean close that wrote the base
// deletes the copy; a copy the user declines is renamed aside, never deleted.
#pragma once

#include <QDateTime>
#include <QString>
#include <optional>
#include <string>

namespace tessarin {

// The one name under which a base file is locked and has its copy: the
// canonical path of the file, or of its directory for a file not there yet,
// so that two names of one file lead to the same lock and copy.
QString identityPath(const QString &baseFile);

// The lock file of a base (held while one copy of the program has it open).
QString lockFileOf(const QString &baseFile);

// The recovery copy of the base in `baseFile`: one per base, named by its
// file name and a hash of its identity path.  It is itself a base file, so a
// copy set aside can be connected or added like any other.
QString recoveryFileOf(const QString &baseFile);

// Writes `bytes` to `copy` as a whole or not at all.
bool writeRecoveryFile(const QString &copy, const std::string &bytes);

std::optional<std::string> readRecoveryFile(const QString &copy);

// Whether `copy` holds changes made after `baseFile` was last written: it is
// newer than the base file, or the base file is missing.
bool isNewerThanBase(const QString &copy, const QString &baseFile);

// Renames `copy` aside (its name with the time it was written) where the next
// copy of the base does not replace it; the new name, or the old one when the
// rename failed (the copy then stays where it was).
QString setAside(const QString &copy);

}  // namespace tessarin
