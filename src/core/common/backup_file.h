// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Saving a statement or a ledger over an existing file keeps the previous
// file beside it as NAME~ (Home.KVW~), one generation, so that a wrong save
// can be undone by hand. The copy goes through the atomic writer like the
// file itself and takes the permissions of the file it keeps. No Qt here.

#include "core/common/atomic_file.h"

#include <string>
#include <string_view>

namespace tallimar {

// The backup of the file at path: path followed by "~".
std::string backupPathOf(const std::string &path);
// Whether a file name is that of a backup (ends with "~").
bool isBackupName(std::string_view name);

// Copies the regular file at path, when there is one, to its backup, then
// replaces path by bytes. When the backup cannot be written nothing is
// saved: the file stays as it was and the result says why. Only a file that
// is not there (ENOENT) has nothing to keep: any other failure to look at
// the old file refuses the save.
WriteResult writeFileKeepingBackup(
    const std::string &path, std::string_view bytes, FileOperations &operations);

} // namespace tallimar
