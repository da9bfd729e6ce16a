// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/file_lock.h"

#include "core/common/dates.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace tallimar {

namespace {

// The first line of a small system file, without its line end; empty when
// it cannot be read.
std::string firstLineOf(const char *path)
{
    const int fd = ::open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    char buffer[256];
    // A single read is made, so a first line longer than 256 bytes comes back cut.
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    ::close(fd);
    if (got <= 0)
        return {};
    std::string line(buffer, static_cast<std::size_t>(got));
    if (const auto end = line.find('\n'); end != std::string::npos)
        line.resize(end);
    return line;
}

bool holdsControl(std::string_view text)
{
    // The cast matters where char is signed: the bytes of UTF-8 letters would be negative there,
    // fall below 32 and be taken for control characters.
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 32 || c == 127)
            return true;
    return false;
}

std::string userNameOf(uid_t uid)
{
    std::vector<char> buffer(16384);
    passwd entry {};
    passwd *found = nullptr;
    // getpwuid_r also returns 0 when the user has no entry and then leaves found null, so both are
    // checked. Without a name the number itself is shown.
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &found) == 0 && found
        && found->pw_name && *found->pw_name)
        return found->pw_name;
    return std::to_string(uid);
}

// The lock file is ours as long as the name still leads to the file we hold.
bool sameFile(int fd, const std::string &path)
{
    struct stat held
    {
    };
    struct stat named
    {
    };
    // lstat looks at the name itself, so a symbolic link put in the lock's place does not pass for
    // the held file. An inode number is unique only within its device, hence both comparisons.
    return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0
        && held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

std::string errorText(int error)
{
    return std::generic_category().message(error);
}

} // namespace

// Every spelling of a path, through links or relative folders, must lead to the same lock, so the
// path is resolved before the name is built: "/data/plan.txt" gives "/data/.plan.txt.lock".
std::string lockPathOf(const std::string &given)
{
    // The file's own name when it is there, else its folder's and its name.
    const auto resolved = [](const std::string &path) -> std::optional<std::string> {
        // An empty path stands for the current folder. With a null second argument realpath
        // allocates its result, which has to be freed here.
        char *real = ::realpath(path.empty() ? "." : path.c_str(), nullptr);
        if (!real)
            return std::nullopt;
        std::string text = real;
        std::free(real);
        return text;
    };
    std::string path = given;
    if (const std::optional<std::string> real = resolved(given)) {
        path = *real;
    } else {
        // A file not yet written cannot be resolved, but its folder can: "new.txt" in /data
        // becomes "/data/new.txt". If the folder fails too, the path is used as given.
        const auto cut = given.rfind('/');
        const std::optional<std::string> folder
            = resolved(cut == std::string::npos ? std::string() : given.substr(0, cut + 1));
        if (folder)
            path = *folder + "/" + (cut == std::string::npos ? given : given.substr(cut + 1));
    }
    const auto slash = path.rfind('/');
    const std::string folder
        = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return folder + "." + name + ".lock";
}

// The order of the lines is the format parseLockText reads, and each one, the last included, ends
// in a line end.
std::string lockText(const LockHolder &holder)
{
    return std::to_string(holder.pid) + "\n" + holder.program + "\n" + holder.host + "\n"
        + holder.hostId + "\n" + holder.bootId + "\n";
}

std::optional<LockHolder> parseLockText(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        // Text after the last line end means a cut or foreign file, and a sixth line is not part
        // of the format; either refuses the whole text.
        if (end == std::string_view::npos || lines.size() == 5)
            return std::nullopt;
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    // Three lines hold the process id, program and host; the other two add the machine and boot
    // ids, which otherwise stay empty.
    if (lines.size() != 3 && lines.size() != 5)
        return std::nullopt;
    for (const std::string_view line : lines)
        if (holdsControl(line))
            return std::nullopt;
    LockHolder holder;
    const std::string_view pid = lines[0];
    const auto [end, error] = std::from_chars(pid.data(), pid.data() + pid.size(), holder.pid);
    // The number must fill its line, so "12x" and " 12" are refused. The range lets
    // programOfProcess cast it to pid_t unharmed and keeps out 0 and negatives, which kill would
    // take for process groups.
    if (pid.empty() || error != std::errc() || end != pid.data() + pid.size() || holder.pid <= 0
        || holder.pid > INT_MAX)
        return std::nullopt;
    holder.program = std::string(lines[1]);
    holder.host = std::string(lines[2]);
    if (lines.size() == 5) {
        holder.hostId = std::string(lines[3]);
        holder.bootId = std::string(lines[4]);
    }
    return holder;
}

ThisMachine thisMachine()
{
    ThisMachine machine;
    char host[HOST_NAME_MAX + 1] = {};
    // One byte less than the zeroed buffer is offered, so the name is terminated even if it is
    // cut.
    if (::gethostname(host, sizeof host - 1) == 0)
        machine.host = host;
    machine.hostId = firstLineOf("/etc/machine-id");
    if (machine.hostId.empty())
        machine.hostId = firstLineOf("/var/lib/dbus/machine-id");
    // The kernel makes a new id at each boot, which lets lockIsStale recognise a holder from
    // before a restart.
    machine.bootId = firstLineOf("/proc/sys/kernel/random/boot_id");
    return machine;
}

// Nothing means no such process; an empty string means it exists but its program cannot be told.
// lockIsStale relies on this difference.
std::optional<std::string> programOfProcess(long pid)
{
    // Signal 0 is not delivered and only tests for the process. Just ESRCH counts as gone, since
    // EPERM comes from a live process of another user.
    if (pid <= 0 || pid > INT_MAX || (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH))
        return std::nullopt;
    char target[PATH_MAX];
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    // readlink does not terminate its result, so the string below is built from the returned size.
    const ssize_t size = ::readlink(link.c_str(), target, sizeof target - 1);
    if (size <= 0)
        return std::string();
    std::string program(target, static_cast<std::size_t>(size));
    // The kernel marks a replaced executable; the name is what counts.
    constexpr std::string_view Deleted = " (deleted)";
    if (program.ends_with(Deleted))
        program.resize(program.size() - Deleted.size());
    if (const auto slash = program.rfind('/'); slash != std::string::npos)
        program.erase(0, slash + 1);
    return program;
}

LockHolder thisProcess()
{
    const ThisMachine machine = thisMachine();
    LockHolder holder;
    holder.pid = static_cast<long>(::getpid());
    holder.program = programOfProcess(holder.pid).value_or(std::string());
    holder.host = machine.host;
    holder.hostId = machine.hostId;
    holder.bootId = machine.bootId;
    return holder;
}

bool lockIsStale(const LockHolder &holder, const ThisMachine &machine,
    const std::function<std::optional<std::string>(long pid)> &programOf)
{
    // Machine ids decide when both sides have one, otherwise the host names. A lock that names no
    // host is treated as this machine's.
    const bool sameMachine = !holder.hostId.empty() && !machine.hostId.empty()
        ? holder.hostId == machine.hostId
        : holder.host.empty() || holder.host == machine.host;
    // A process on another machine cannot be looked up from here, so its lock counts as held.
    if (!sameMachine)
        return false;
    // Process ids start afresh after a restart, so this is settled before the id is looked up,
    // where it might match an unrelated process.
    if (!holder.bootId.empty() && !machine.bootId.empty() && holder.bootId != machine.bootId)
        return true;
    const std::optional<std::string> running = programOf(holder.pid);
    if (!running)
        return true;
    // An id taken over by another program: the holder is gone.
    return !running->empty() && !holder.program.empty() && *running != holder.program;
}

// Nothing is returned when the lock is missing, cannot be opened or is not a regular file. A
// damaged one is still returned, without a holder, so that the caller can judge it by stale.
std::optional<FoundLock> readLock(const std::string &lockPath)
{
    // O_NOFOLLOW refuses a symbolic link under the lock's name, and O_NONBLOCK keeps a pipe there
    // from blocking the open.
    const int fd = ::open(lockPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info
    {
    };
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    // One byte beyond the limit is asked for, so a file that is too long shows as such and is not
    // parsed from its cut beginning.
    std::string text(LockFileLimit + 1, '\0');
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t got = ::read(fd, text.data() + done, text.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    text.resize(done);
    FoundLock found;
    if (done <= LockFileLimit)
        found.holder = parseLockText(text);
    found.user = userNameOf(info.st_uid);
    found.since = static_cast<std::int64_t>(info.st_mtime);
    if (found.holder) {
        // A readable lock is judged by its process alone; the flock is tried only where no holder
        // can be read, and closing fd gives it back.
        found.stale = lockIsStale(*found.holder, thisMachine(), programOfProcess);
    } else {
        // A damaged lock is stale unless someone holds it (being written now).
        found.stale = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    }
    ::close(fd);
    return found;
}

std::string lockedText(const std::string &file, const FoundLock &lock)
{
    std::string since;
    const std::time_t at = static_cast<std::time_t>(lock.since);
    std::tm local {};
    if (::localtime_r(&at, &local)) {
        // tm counts years from 1900 and months from 0, so 126 and 0 mean January 2026.
        const Date date { std::chrono::year(local.tm_year + 1900),
            std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
            std::chrono::day(static_cast<unsigned>(local.tm_mday)) };
        char time[8];
        std::snprintf(time, sizeof time, "%02d:%02d", local.tm_hour, local.tm_min);
        since = shortDate(date) + " " + time;
    }
    // A damaged lock has no holder, and its host is shown as "?".
    const std::string host = lock.holder ? lock.holder->host : std::string();
    return file + " is open in another window of Tallimar (" + lock.user + ", "
        + (host.empty() ? std::string("?") : host) + ", since " + since + ")";
}

// Takes over fd, which must already carry the flock on the file that path names; the destructor
// closes it.
HeldLock::HeldLock(std::string path, int fd)
    : path_(std::move(path))
    , fd_(fd)
{
}

// The name goes before the descriptor is closed, so the flock lasts until the lock file is out of
// the way.
HeldLock::~HeldLock()
{
    // A lock removed and taken by another meanwhile is not ours to remove.
    if (sameFile(fd_, path_))
        ::unlink(path_.c_str());
    ::close(fd_);
}

// True means the name is free, including when the lock was already gone.
bool removeStaleLock(const std::string &lockPath)
{
    const int fd = ::open(lockPath.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    // Only a missing file counts as success; a lock that cannot be opened is left in place.
    if (fd < 0)
        return errno == ENOENT;
    // Whoever holds a lock keeps its flock: a free one is nobody's.
    const bool removed = ::flock(fd, LOCK_EX | LOCK_NB) == 0 && sameFile(fd, lockPath)
        && ::unlink(lockPath.c_str()) == 0;
    ::close(fd);
    return removed;
}

namespace {

// The lock text in a file of its own beside the lock, held with its flock.
int writeOwnLock(const std::string &own, FileOperations &operations, std::string &error)
{
    // On failure the caller gets -1 with error set and no file left over; on success it owns the
    // returned descriptor.
    const WriteResult written = writeFileAtomically(own, lockText(thisProcess()), operations);
    if (!written) {
        ::unlink(own.c_str());
        error = written.reason;
        return -1;
    }
    // The flock belongs to this open file and ends when it is closed, so the same descriptor is
    // passed on to the HeldLock.
    const int fd = ::open(own.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // The message is built before close and unlink, which may change errno.
        error = "cannot lock " + own + ": " + errorText(errno);
        if (fd >= 0)
            ::close(fd);
        ::unlink(own.c_str());
        return -1;
    }
    return fd;
}

} // namespace

// On success held is set; otherwise other describes the lock in the way, or error says what
// failed. A path that does not exist yet can be locked too.
LockAttempt takeLock(const std::string &path, FileOperations &operations)
{
    // Shared by all calls, so two attempts in one process, even from different threads, do not use
    // the same temporary name.
    static std::atomic<unsigned> counter { 0 };
    LockAttempt attempt;
    struct stat target
    {
    };
    if (::stat(path.c_str(), &target) == 0 && !S_ISREG(target.st_mode)) {
        attempt.error = path + " is not a regular file";
        return attempt;
    }
    const std::string lock = lockPathOf(path);
    // .NAME.lock.PID.N.tmp: a killed process's leftover is cleared as the
    // atomic writer's own are.
    const std::string own = lock + "." + std::to_string(::getpid()) + "."
        + std::to_string(counter.fetch_add(1)) + ".tmp";
    const int fd = writeOwnLock(own, operations, attempt.error);
    if (fd < 0)
        return attempt;
    // Another process may take or remove the lock between two steps, so the round is repeated, but
    // only three times to keep it from going on forever.
    for (int tries = 0; tries < 3; ++tries) {
        // link fails with EEXIST if the name is taken, so only one of several processes can win.
        // The lock appears with its full text and its flock already held, so no one sees it half
        // written.
        if (::link(own.c_str(), lock.c_str()) == 0) {
            ::unlink(own.c_str());
            // Both names led to one file, so removing the temporary one leaves the lock and its
            // flock untouched.
            attempt.held = std::make_unique<HeldLock>(lock, fd);
            return attempt;
        }
        if (errno != EEXIST) {
            attempt.error = "cannot lock " + path + ": " + errorText(errno);
            break;
        }
        std::optional<FoundLock> found = readLock(lock);
        if (found && !found->stale) {
            attempt.other = std::move(found);
            break;
        }
        // A stale lock that cannot be removed is reported like a live one. If it was removed, or
        // vanished before it could be read, the next round tries the link again.
        if (found && !removeStaleLock(lock)) {
            attempt.other = std::move(found);
            break;
        }
    }
    // Reached with neither set when all three rounds found the name taken but no holder to report.
    if (!attempt.other && attempt.error.empty())
        attempt.error = "cannot lock " + path;
    ::unlink(own.c_str());
    ::close(fd);
    return attempt;
}

} // namespace tallimar
