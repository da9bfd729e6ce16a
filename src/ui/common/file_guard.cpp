// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/file_guard.h"

#include "core/common/file_lock.h"

#include <QLockFile>

#include <unistd.h>

namespace tallimar::ui {

namespace {

// Keeps the lock and the last known look of one file from opening to saving, and decides when a
// save has to ask. beginOpening gathers a lock and a fingerprint into an Opening without changing
// the guard; opened makes that Opening the file held once it has been read. beforeSaving checks a
// target, and saved notes the new state after the write. Two paths count as one file when their
// lock paths are equal. The lock may be null.
std::string nameOf(const std::string &path)
{
    const auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The live lock of another process beside path, if any.
std::optional<FoundLock> heldElsewhere(const std::string &path)
{
    // A live lock whose holder could not be read still counts as held elsewhere.
    std::optional<FoundLock> found = readLock(lockPathOf(path));
    if (!found || found->stale
        || (found->holder && found->holder->pid == static_cast<long>(::getpid())))
        return std::nullopt;
    return found;
}

std::optional<FileFingerprint> lookAt(const std::string &path)
{
    std::string reason;
    return fingerprintOf(path, reason);
}

} // namespace

std::shared_ptr<QLockFile> lockForWindow(const std::string &path)
{
    const std::string lockPath = lockPathOf(path);
    auto lock = std::make_shared<QLockFile>(QString::fromStdString(lockPath));
    // A file stays open for days: only a holder that is gone makes it stale.
    lock->setStaleLockTime(0);
    if (lock->tryLock(0))
        return lock;
    // A damaged lock that nobody holds (a program killed while writing it).
    if (lock->error() == QLockFile::LockFailedError) {
        const std::optional<FoundLock> found = readLock(lockPath);
        if (found && found->stale && removeStaleLock(lockPath) && lock->tryLock(0))
            return lock;
    }
    return nullptr;
}

FileGuard::FileGuard(UserInteraction &user)
    : user_(user)
{
}

FileGuard::~FileGuard() = default;

bool FileGuard::locked() const
{
    return lock_ && lock_->isLocked();
}

std::optional<FileGuard::Opening> FileGuard::beginOpening(const std::string &path, QWidget *parent)
{
    Opening opening;
    opening.path = path;
    // Opened again in this window: the lock held stays.
    if (locked() && lockPathOf(path) == lockPathOf(path_))
        opening.lock = lock_;
    else
        opening.lock = lockForWindow(path);
    // With no lock and no other process to name, as in a folder that takes no lock file, the
    // opening goes on unasked.
    if (!opening.lock) {
        if (const std::optional<FoundLock> other = heldElsewhere(path)) {
            const int answer = user_.askChoice(lockedText(nameOf(path), *other),
                { "Open &read-only", "Open &anyway", "&Cancel" }, parent);
            if (answer == 2)
                return std::nullopt;
            // "Open anyway" is answer 1: readOnly stays false and the lock null, so a save looks
            // for the other lock again.
            opening.readOnly = answer == 0;
        }
    }
    // Looked at before it is read: a change in between is seen at the save.
    opening.seen = lookAt(path);
    return opening;
}

// QLockFile unlocks when its last owner goes. A file opened again shares one lock with the
// Opening, so replacing lock_ does not let it go.
void FileGuard::opened(Opening opening)
{
    path_ = std::move(opening.path);
    lock_ = std::move(opening.lock);
    seen_ = opening.seen;
    readOnly_ = opening.readOnly;
}

void FileGuard::release()
{
    path_.clear();
    lock_.reset();
    seen_.reset();
    readOnly_ = false;
}

void FileGuard::recovered(const std::string &path)
{
    // Let go first: a QLockFile still held here on the same path would make the new attempt fail.
    release();
    path_ = path;
    lock_ = lockForWindow(path);
    seen_ = lookAt(path);
}

FileGuard::SaveAnswer FileGuard::beforeSaving(const std::string &path, QWidget *parent)
{
    const std::string name = nameOf(path);
    const bool held = !path_.empty() && lockPathOf(path) == lockPathOf(path_);
    const auto ask = [this, parent](const std::string &text) {
        const int answer
            = user_.askChoice(text, { "&Save over it", "Save &as...", "&Cancel" }, parent);
        return answer == 0 ? SaveAnswer::Save
            : answer == 1  ? SaveAnswer::SaveAs
                           : SaveAnswer::Cancel;
    };
    if (held && readOnly_) {
        const int answer
            = user_.askChoice(name + " was opened read-only", { "Save &as...", "&Cancel" }, parent);
        return answer == 0 ? SaveAnswer::SaveAs : SaveAnswer::Cancel;
    }
    // Our own lock on the file held rules out another holder. "Save over it" does not end the
    // checks: the disk is compared next, and a second question can follow.
    if (!held || !locked()) {
        if (const std::optional<FoundLock> other = heldElsewhere(path)) {
            if (const SaveAnswer answer = ask(lockedText(name, *other)); answer != SaveAnswer::Save)
                return answer;
        }
    }
    // A path other than the one held has no earlier look to compare with, so none is passed.
    switch (saveConcern(path, held ? seen_ : std::nullopt)) {
    case SaveConcern::ChangedOnDisk:
        return ask(changedOnDiskText(name));
    case SaveConcern::ReadOnly:
        return ask(readOnlyText(name));
    case SaveConcern::None:
        break;
    }
    return SaveAnswer::Save;
}

std::optional<ChosenFile> FileGuard::confirmSaveTarget(std::optional<ChosenFile> chosen,
    const std::function<std::optional<ChosenFile>()> &chooseAgain, QWidget *parent)
{
    while (chosen) {
        switch (beforeSaving(chosen->folder + chosen->name, parent)) {
        case SaveAnswer::Save:
            return chosen;
        case SaveAnswer::SaveAs:
            chosen = chooseAgain();
            break;
        case SaveAnswer::Cancel:
            return std::nullopt;
        }
    }
    return std::nullopt;
}

void FileGuard::saved(const std::string &path)
{
    // Also true when the file held has no lock, as after "Open anyway": one freed since then is
    // taken now.
    if (path_.empty() || lockPathOf(path) != lockPathOf(path_) || !locked()) {
        // Saved under another name: that file is the one held now.
        std::shared_ptr<QLockFile> lock = lockForWindow(path);
        lock_ = std::move(lock);
    }
    path_ = path;
    readOnly_ = false;
    // Without a new look the next save would take our own write for a change on disk.
    seen_ = lookAt(path);
}

} // namespace tallimar::ui
