// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/common/recovery_keeper.h"

#include <unistd.h>

namespace tallimar::ui {

// Carries unsaved work from a screen to the recovery writer. A RecoveryKeeper asks its callbacks
// whether anything is unsaved and what the copy should hold, then hands the file to the shared
// RecoveryService. The service adds its process id, picks the path and prepares the folder on the
// first write; while the folder stands refused, it drops the writes.
RecoveryService::RecoveryService(std::optional<std::filesystem::path> folder)
    : folder_(std::move(folder))
    , pid_(static_cast<long>(::getpid()))
{
}

std::filesystem::path RecoveryService::ownPath(RecoveryKind kind) const
{
    return folder_ ? *folder_ / recoveryFileName(kind, pid_) : std::filesystem::path();
}

std::optional<std::string> RecoveryService::prepare(bool onlyWhenThere)
{
    std::error_code error;
    // symlink_status does not follow links, so a dangling link counts as there and goes on to
    // prepareRecoveryFolder. Leaving here does not touch ready_, so a folder not yet tried is
    // prepared by the first write().
    if (!folder_
        || (onlyWhenThere
            && !std::filesystem::exists(std::filesystem::symlink_status(*folder_, error))))
        return std::nullopt;
    const std::optional<std::string> refused = prepareRecoveryFolder(*folder_);
    ready_ = !refused;
    if (!refused)
        return std::nullopt;
    const std::string notice = "Unsaved changes cannot be kept for recovery: " + *refused;
    if (!told_ && unavailable) {
        told_ = true;
        unavailable(notice);
    }
    return notice;
}

void RecoveryService::write(RecoveryFile file)
{
    if (!folder_)
        return;
    if (!ready_)
        prepare();
    // Has a value by now: prepare() without its flag sets ready_ whenever there is a folder.
    if (!*ready_)
        return;
    file.pid = pid_;
    writer_.write(ownPath(file.kind), recoveryText(file));
}

void RecoveryService::remove(RecoveryKind kind)
{
    if (folder_)
        writer_.remove(ownPath(kind));
}

std::vector<FoundRecovery> RecoveryService::leftBehind(
    const std::function<bool(const RecoveryFile &)> &readable) const
{
    if (!folder_)
        return {};
    return findRecoveries(*folder_, pid_, readable, processRunning);
}

RecoveryKeeper::RecoveryKeeper(RecoveryService *service, std::function<bool()> unsaved,
    std::function<std::optional<RecoveryFile>()> copy, QObject *parent)
    : QObject(parent)
    , service_(service)
    , unsaved_(std::move(unsaved))
    , copy_(std::move(copy))
{
    timer_.setInterval(IntervalMilliseconds);
    connect(&timer_, &QTimer::timeout, this, [this] {
        if (pending_)
            keep();
    });
}

RecoveryKeeper::~RecoveryKeeper()
{
    // Leaving the screen, or the program ending cleanly: nothing to recover.
    if (service_ && kind_)
        service_->remove(*kind_);
}

void RecoveryKeeper::changed(const QDateTime &when)
{
    if (!service_)
        return;
    lastChange_ = when.isValid() ? when : QDateTime::currentDateTimeUtc();
    pending_ = true;
    keep();
}

void RecoveryKeeper::keep()
{
    if (!unsaved_()) {
        pending_ = false;
        timer_.stop();
        if (written_ && kind_)
            service_->remove(*kind_);
        written_ = false;
        return;
    }
    // Started before the copy is asked for: when copy_() gives nothing, pending_ stays true and
    // the next tick calls keep() again. After a written copy the ticks go on but find nothing
    // pending.
    if (!timer_.isActive())
        timer_.start();
    std::optional<RecoveryFile> file = copy_();
    if (!file)
        return; // tried again in 30 seconds
    kind_ = file->kind;
    file->changedAt = lastChange_.isValid() ? lastChange_.toSecsSinceEpoch()
                                            : QDateTime::currentSecsSinceEpoch();
    service_->write(std::move(*file));
    written_ = true;
    pending_ = false;
}

} // namespace tallimar::ui
