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

// save(operations) writes newBytes over target, which holds oldBytes, in a
// folder of its own; restore() writes the old file back. Each call of the
// save fails in turn (each write takes at most five bytes) until a save
// meets no failure. Whatever fails, the file stays whole: the old bytes
// before the temporary file is renamed over it, the new ones after; a save
// that reports success has renamed, one that fails says why, and the folder
// holds the file and its backup but no temporary file.
template <class Save, class Restore>
void expectFailedSavesLeaveTheFileWhole(const ScratchFolder &folder, const std::string &target,
    const std::string &oldBytes, const std::string &newBytes, Save save, Restore restore)
{
    bool sawSuccess = false;
    for (int failAt = 1; !sawSuccess && failAt < 200; ++failAt) {
        FailingFileOperations operations(failAt, 5);
        const WriteResult result = save(operations);
        if (!operations.failed()) {
            EXPECT_TRUE(result);
            EXPECT_EQ(contents(target), newBytes);
            sawSuccess = true;
            break;
        }
        const bool replaced = operations.renamedOnto(target);
        if (result) {
            // Only a step after the rename that cannot harm the file may
            // fail without a report.
            EXPECT_TRUE(replaced) << failAt;
            EXPECT_EQ(contents(target), newBytes) << failAt;
        } else {
            EXPECT_FALSE(result.reason.empty());
            // Before the rename the old file stands; a failed sync of the
            // folder after it leaves the new one, whole.
            EXPECT_EQ(contents(target), replaced ? newBytes : oldBytes) << failAt;
        }
        EXPECT_EQ(folder.entries(), std::filesystem::exists(target + "~") ? 2 : 1)
            << "a temporary file is left after failing call " << failAt;
        if (replaced) {
            ASSERT_TRUE(restore());
        }
    }
    EXPECT_TRUE(sawSuccess);
}

} // namespace tallimar::testing
