// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// FileGuard: the file a screen holds open (the manager's ledger, the
// net-worth statement). While it is open its lock lies beside it
// (QLockFile, in the form core/common/file_lock.h reads), so that another
// window or tallimar-cli does not save over it; and what it looked like on
// disk when it was opened or last saved is noted, so that a save never
// writes over changes made meanwhile without asking. The questions go
// through UserInteraction, so a test answers them.

#include "core/common/file_fingerprint.h"
#include "ui/common/user_interaction.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QLockFile;
class QWidget;

namespace tallimar::ui {

class FileGuard
{
public:
    explicit FileGuard(UserInteraction &user);
    ~FileGuard();
    FileGuard(const FileGuard &) = delete;
    FileGuard &operator=(const FileGuard &) = delete;

    // A file about to be read: its lock (none when another holds it or the
    // folder takes none) and its look on disk before the read.
    struct Opening
    {
        std::string path;
        std::shared_ptr<QLockFile> lock;
        std::optional<FileFingerprint> seen;
        bool readOnly = false;
    };
    // Before path is read: takes its lock. When another window holds it,
    // asks "FILE is open in another window of Tallimar (user, host, since
    // TIME)" with "Open read-only", "Open anyway" and "Cancel"; nothing
    // after Cancel.
    std::optional<Opening> beginOpening(const std::string &path, QWidget *parent);
    // The file was read: it is the one held now, the one before let go.
    void opened(Opening opening);
    // No file held (an empty ledger, a file that could not be read).
    void release();
    // Unsaved changes to path taken back from a recovery copy: its lock is
    // taken when it is free, and it is looked at now.
    void recovered(const std::string &path);

    enum class SaveAnswer { Save, SaveAs, Cancel };
    // Before path is written. A file opened read-only is never saved over
    // ("FILE was opened read-only": "Save as...", "Cancel"). Otherwise the
    // question "Save over it", "Save as...", "Cancel" comes when another
    // window holds path, when the file held changed on disk since it was
    // opened or saved (or cannot be looked at), or when path is read-only.
    SaveAnswer beforeSaving(const std::string &path, QWidget *parent);
    // The file chosen to save to, once beforeSaving agreed: "Save as..."
    // chooses again; nothing after Cancel or a cancelled chooser.
    std::optional<ChosenFile> confirmSaveTarget(std::optional<ChosenFile> chosen,
        const std::function<std::optional<ChosenFile>()> &chooseAgain, QWidget *parent);
    // path was written: it is the file held now, with its new look on disk.
    void saved(const std::string &path);

    const std::string &path() const { return path_; }
    bool readOnly() const { return readOnly_; }
    bool locked() const;

private:
    UserInteraction &user_;
    std::string path_;
    std::shared_ptr<QLockFile> lock_;
    std::optional<FileFingerprint> seen_;
    bool readOnly_ = false;
};

// The lock beside path taken for this window, or nothing when another
// holds it (found names that one) or the folder takes no lock.
std::shared_ptr<QLockFile> lockForWindow(const std::string &path);

} // namespace tallimar::ui
