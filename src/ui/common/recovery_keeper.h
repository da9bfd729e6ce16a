// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The recovery copies of the ledger and the statement. RecoveryService is
// the program's one writer of them (its folder, its own file names, the
// writer thread); a screen that holds a ledger or a statement keeps its copy
// through a RecoveryKeeper: written after every step and every 30 seconds
// while there are unsaved changes, removed when they are saved or undone
// and when the screen is left (a clean exit). A killed program leaves its
// copy, which the main menu offers at the next start.

#include "core/common/recovery.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <optional>

namespace tallimar::ui {

class RecoveryService
{
public:
    // No folder: nothing is kept (no home folder to keep it in).
    explicit RecoveryService(std::optional<std::filesystem::path> folder);

    const std::optional<std::filesystem::path> &folder() const { return folder_; }
    // Makes the folder ready before the first copy; nothing when it is,
    // else "Unsaved changes cannot be kept for recovery: REASON". Once it
    // failed no copy is written; the program says so once: the first
    // failure goes to unavailable, if set. At the start (onlyWhenThere) a
    // folder that is not there yet is left to the first copy, so that a
    // start writes nothing.
    std::optional<std::string> prepare(bool onlyWhenThere = false);
    std::function<void(const std::string &notice)> unavailable;
    // This program's copy of that kind.
    std::filesystem::path ownPath(RecoveryKind kind) const;
    void write(RecoveryFile file);
    void remove(RecoveryKind kind);
    // What programs that stopped left, damaged ones (and those whose
    // contents readable refuses) included.
    std::vector<FoundRecovery> leftBehind(
        const std::function<bool(const RecoveryFile &)> &readable) const;
    RecoveryWriter &writer() { return writer_; }

private:
    std::optional<std::filesystem::path> folder_;
    long pid_;
    std::optional<bool> ready_; // not yet known, ready, or not to be made
    bool told_ = false;
    RecoveryWriter writer_;
};

class RecoveryKeeper : public QObject
{
    Q_OBJECT
public:
    static constexpr int IntervalMilliseconds = 30 * 1000;

    // unsaved: whether the screen holds changes not saved; copy: the file
    // a save would write now (kind, name, folder, bytes), nothing when it
    // cannot be written at this moment. A null service keeps nothing.
    RecoveryKeeper(RecoveryService *service, std::function<bool()> unsaved,
        std::function<std::optional<RecoveryFile>()> copy, QObject *parent);
    ~RecoveryKeeper() override;

    // After a step, a save, an open: the copy is written or removed now.
    // when: the time of the change, now unless it is given (a screen that
    // starts from a recovered copy keeps that copy's time).
    void changed(const QDateTime &when = QDateTime());
    QTimer &timer() { return timer_; }

private:
    void keep();

    RecoveryService *service_;
    std::function<bool()> unsaved_;
    std::function<std::optional<RecoveryFile>()> copy_;
    QTimer timer_;
    QDateTime lastChange_;
    bool pending_ = false; // a change not yet in the copy
    bool written_ = false;
    std::optional<RecoveryKind> kind_;
};

} // namespace tallimar::ui
