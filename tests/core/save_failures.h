// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A save over a file failing at each of its file calls in turn.

#include "core/common/atomic_file.h"
#include "failing_file_operations.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace tallimar::testing {

// A file holding oldBytes that a save is to replace with newBytes, alone in
// its folder.
struct SavedFile
{
    const ScratchFolder &folder;
    std::string target;
    std::string oldBytes;
    std::string newBytes;
};

// What a save that met a failure at call failAt left: the old bytes before
// the temporary file was renamed over the file, the new ones after it (a
// failed sync of the folder after the rename leaves the new file, whole); a
// save that reports success has renamed (only a step after the rename that
// cannot harm the file may fail without a report), one that fails says why;
// and the folder holds the file and its backup but no temporary file.
inline void expectWholeAfterFailure(
    const SavedFile &file, const WriteResult &result, bool replaced, int failAt)
{
    EXPECT_TRUE(result ? replaced : !result.reason.empty()) << failAt;
    EXPECT_EQ(contents(file.target), replaced ? file.newBytes : file.oldBytes) << failAt;
    EXPECT_EQ(file.folder.entries(), std::filesystem::exists(file.target + "~") ? 2 : 1)
        << "a temporary file is left after failing call " << failAt;
}

// A save whose call failAt fails (each write takes at most five bytes),
// checked; the old file is written back when the new one replaced it.
// Whether to go on: false once a save met no failure and wrote the new file.
template <class Save, class Restore>
bool failOneSave(const SavedFile &file, Save &save, Restore &restore, int failAt)
{
    FailingFileOperations operations(failAt, 5);
    const WriteResult result = save(operations);
    if (!operations.failed()) {
        EXPECT_TRUE(result);
        EXPECT_EQ(contents(file.target), file.newBytes);
        return false;
    }
    const bool replaced = operations.renamedOnto(file.target);
    expectWholeAfterFailure(file, result, replaced, failAt);
    if (replaced && !restore()) {
        ADD_FAILURE() << "the old file could not be written back after call " << failAt;
        return false;
    }
    return true;
}

// save(operations) writes the new bytes over the file; restore() writes the
// old file back. Each call of the save fails in turn until a save meets no
// failure: whatever fails, the file stays whole.
template <class Save, class Restore>
void expectFailedSavesLeaveTheFileWhole(const SavedFile &file, Save save, Restore restore)
{
    for (int failAt = 1; failAt < 200; ++failAt) {
        if (!failOneSave(file, save, restore, failAt))
            return;
    }
    ADD_FAILURE() << "no save met no failure in 199 calls";
}

} // namespace tallimar::testing
