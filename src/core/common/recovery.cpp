// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/recovery.h"

#include "core/common/settings.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace tallimar {

namespace {

// Turns unsaved work into recovery files and finds them again after a kill. Saving runs through
// RecoveryWriter: callers queue jobs under a mutex, and one thread takes them in order, prepares
// the folder and writes or unlinks the file. Finding goes through findRecoveries, which picks
// files by name and process id, reads them within a bound and parses the header. recoveryText and
// parseRecoveryText are the two halves of one format and must change together. The file names are
// likewise built by recoveryFileName and taken apart by pidOfName.
constexpr std::string_view Magic = "Tallimar recovery 1";
constexpr std::string_view Suffix = ".recovery";

std::string_view kindWord(RecoveryKind kind)
{
    return kind == RecoveryKind::Ledger ? "ledger" : "networth";
}

// A header value holds no line end nor any other control character.
std::string headerValue(std::string_view text)
{
    std::string value;
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 32 && c != 127)
            value.push_back(c);
    return value;
}

// The number must fill the whole text: "4242" gives 4242, while "42x", " 42", "+42", an empty text
// or a value too large for the type gives nothing.
template <typename Number> std::optional<Number> wholeNumber(std::string_view text)
{
    Number value {};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// The file's bytes, if it is a regular file within the bound; a FIFO or a
// device is never opened for reading in a way that could block.
std::optional<std::string> readBounded(const std::filesystem::path &path)
{
    // O_NOFOLLOW makes the open fail when the last part of the path is a link.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info
    {
    };
    std::optional<std::string> bytes;
    // The checks ask the open descriptor, not the path, so they hold for the very file that is
    // read below.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)
        && static_cast<std::size_t>(info.st_size) <= RecoveryFileLimit) {
        std::string text;
        char buffer[65536];
        for (;;) {
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0) {
                text.clear();
                break;
            }
            // The bytes are handed over only at the end of the file, so a read error or an
            // oversized file gives nothing rather than a part.
            if (got == 0) {
                bytes = std::move(text);
                break;
            }
            text.append(buffer, static_cast<std::size_t>(got));
            // The size is checked again because the file may have grown since fstat.
            if (text.size() > RecoveryFileLimit)
                break;
        }
    }
    ::close(fd);
    return bytes;
}

// The process id in "ledger-4242.recovery"; nothing for another name.
std::optional<long> pidOfName(const std::string &name)
{
    // The name must end in the suffix, so a file set aside as "ledger-4242.recovery.damaged" is
    // not picked up again.
    if (name.size() <= Suffix.size() || !name.ends_with(Suffix))
        return std::nullopt;
    const std::string_view stem(name.data(), name.size() - Suffix.size());
    const auto dash = stem.rfind('-');
    if (dash == std::string_view::npos)
        return std::nullopt;
    const std::string_view kind = stem.substr(0, dash);
    if (kind != "ledger" && kind != "networth")
        return std::nullopt;
    return wholeNumber<long>(stem.substr(dash + 1));
}

} // namespace

std::string recoveryText(const RecoveryFile &file)
{
    std::string text(Magic);
    text += "\nkind ";
    text += kindWord(file.kind);
    text += "\nfile " + headerValue(file.fileName);
    text += "\nfolder " + headerValue(file.folder);
    text += "\nchanged " + std::to_string(file.changedAt);
    text += "\npid " + std::to_string(file.pid);
    // The first LF ends the pid line and the second makes the empty line; from there on the bytes
    // are copied as they are, line ends included.
    text += "\n\n";
    text += file.bytes;
    return text;
}

std::optional<RecoveryFile> parseRecoveryText(std::string_view text)
{
    // Each call cuts one line off the front of text, so after the header text holds just the data
    // bytes. A line without its LF counts as missing.
    const auto line = [&text]() -> std::optional<std::string_view> {
        const auto end = text.find('\n');
        if (end == std::string_view::npos)
            return std::nullopt;
        const std::string_view found = text.substr(0, end);
        text.remove_prefix(end + 1);
        return found;
    };
    const auto field = [&line](std::string_view key) -> std::optional<std::string_view> {
        const auto found = line();
        // The size is tested before the character after the key is looked at. "file " with nothing
        // after the space is a valid empty value, while "file" alone is refused.
        if (!found || !found->starts_with(key) || found->size() < key.size() + 1
            || (*found)[key.size()] != ' ')
            return std::nullopt;
        return found->substr(key.size() + 1);
    };
    if (line() != Magic)
        return std::nullopt;
    RecoveryFile file;
    // These calls consume lines, so their order is the order of the header and must match
    // recoveryText.
    const auto kind = field("kind");
    const auto name = field("file");
    const auto folder = field("folder");
    const auto changed = field("changed");
    const auto pid = field("pid");
    if (!kind || !name || !folder || !changed || !pid || line() != std::string_view())
        return std::nullopt;
    if (*kind == "ledger")
        file.kind = RecoveryKind::Ledger;
    else if (*kind == "networth")
        file.kind = RecoveryKind::NetWorth;
    else
        return std::nullopt;
    const auto changedAt = wholeNumber<std::int64_t>(*changed);
    const auto writer = wholeNumber<long>(*pid);
    // A name with a folder in it is none of ours.
    if (!changedAt || !writer || name->find('/') != std::string_view::npos)
        return std::nullopt;
    file.fileName = std::string(*name);
    file.folder = std::string(*folder);
    file.changedAt = *changedAt;
    file.pid = *writer;
    file.bytes = std::string(text);
    return file;
}

std::optional<std::filesystem::path> recoveryFolder()
{
    return recoveryFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
}

std::optional<std::filesystem::path> recoveryFolder(const char *xdgStateHome, const char *home)
{
    const auto state = stateFolder(xdgStateHome, home);
    return state ? std::optional(*state / "recovery") : std::nullopt;
}

std::string recoveryFileName(RecoveryKind kind, long pid)
{
    return std::string(kindWord(kind)) + "-" + std::to_string(pid) + std::string(Suffix);
}

namespace {

// Makes each missing folder on the way, for the user alone.
std::optional<std::string> makeFolders(const std::filesystem::path &folder)
{
    std::filesystem::path made;
    // For "/home/me" the parts are "/", "home" and "me", and made grows by one each turn; the root
    // itself is never made.
    for (const std::filesystem::path &part : folder) {
        made /= part;
        if (made == made.root_path())
            continue;
        // EEXIST also covers a plain file of that name; for the last folder, makePrivate finds
        // that out when it opens it as a directory.
        if (::mkdir(made.c_str(), 0700) != 0 && errno != EEXIST)
            return "cannot make " + made.string() + ": " + std::generic_category().message(errno);
    }
    return std::nullopt;
}

// Makes one of the program's folders private, but only a folder of this
// user's own that is no link: never through a link to another place.
// Refusals count only for the folder of the copies itself (strict).
std::optional<std::string> makePrivate(const std::filesystem::path &own, bool strict)
{
    const int fd = ::open(own.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // The lstat below may overwrite errno, so the reason the open failed is kept first.
        const int error = errno;
        struct stat info
        {
        };
        if (!strict)
            return std::nullopt; // a state folder of the user's own making
        if (::lstat(own.c_str(), &info) == 0 && S_ISLNK(info.st_mode))
            return own.string() + " is a symbolic link";
        return own.string() + ": " + std::generic_category().message(error);
    }
    struct stat info
    {
    };
    std::optional<std::string> refused;
    // Owner and mode are read and changed through the same descriptor, so swapping the path in
    // between cannot redirect the change.
    if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid())
        refused = own.string() + " is not yours";
    else if ((info.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0)
        refused
            = "cannot make " + own.string() + " private: " + std::generic_category().message(errno);
    ::close(fd);
    return strict ? refused : std::nullopt;
}

} // namespace

std::optional<std::string> prepareRecoveryFolder(const std::filesystem::path &folder)
{
    // A relative path would depend on the current working directory.
    if (!folder.is_absolute() || !folder.has_parent_path())
        return folder.string() + " is no folder to keep copies in";
    if (std::optional<std::string> refused = makeFolders(folder))
        return refused;
    // Only the program's own state folder is made private with it, never a
    // shared folder that the copies were pointed into (/tmp).
    if (folder.parent_path().filename() == "tallimar")
        makePrivate(folder.parent_path(), false);
    return makePrivate(folder, true);
}

bool processRunning(long pid)
{
    if (pid <= 0)
        return false;
    // Signal 0 delivers nothing and just tests whether the process can be signalled. EPERM means
    // it exists but belongs to someone else, so it counts as running. Ids of 0 and below are
    // turned away first because kill takes them as process groups.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

std::vector<FoundRecovery> findRecoveries(const std::filesystem::path &folder, long ownPid,
    const std::function<bool(const RecoveryFile &)> &valid,
    const std::function<bool(long pid)> &running)
{
    std::vector<FoundRecovery> found;
    std::error_code error;
    // This comes before the iterator, which would follow a link to the folder.
    if (std::filesystem::is_symlink(folder, error))
        return found;
    std::filesystem::directory_iterator entries(folder, error);
    if (error)
        return found;
    for (const auto &entry : entries) {
        const std::string name = entry.path().filename().string();
        const std::optional<long> pid = pidOfName(name);
        if (!pid || *pid == ownPid || running(*pid))
            continue;
        // Only a regular file is a copy; anything else is never ours to move.
        if (!entry.is_regular_file(error) || entry.is_symlink(error))
            continue;
        FoundRecovery recovery { entry.path(), std::nullopt };
        // An unreadable, unparsable or refused file stays in the list with an empty file member,
        // so the caller can still set it aside.
        if (const std::optional<std::string> text = readBounded(entry.path())) {
            recovery.file = parseRecoveryText(*text);
            if (recovery.file && !valid(*recovery.file))
                recovery.file.reset();
        }
        found.push_back(std::move(recovery));
    }
    // Damaged files count as time 0, which puts them ahead of copies with a positive time; equal
    // times are ordered by path to keep the result stable between runs.
    std::sort(found.begin(), found.end(), [](const FoundRecovery &a, const FoundRecovery &b) {
        const std::int64_t ta = a.file ? a.file->changedAt : 0;
        const std::int64_t tb = b.file ? b.file->changedAt : 0;
        return ta != tb ? ta < tb : a.path < b.path;
    });
    return found;
}

std::optional<std::filesystem::path> setAsideDamaged(const std::filesystem::path &path)
{
    for (int n = 1; n < 100; ++n) {
        std::filesystem::path aside = path;
        // The names run from ".damaged" through ".damaged-2" up to ".damaged-99"; when all are
        // taken, nothing is moved.
        aside += n == 1 ? std::string(".damaged") : ".damaged-" + std::to_string(n);
        struct stat info
        {
        };
        // lstat also sees a link that leads nowhere, so its name counts as taken.
        if (::lstat(aside.c_str(), &info) == 0)
            continue;
        // link + unlink never replaces a file that appeared meanwhile; where
        // no hard links are made, a rename that replaces nothing does it.
        if (::link(path.c_str(), aside.c_str()) == 0) {
            ::unlink(path.c_str());
            return aside;
        }
        // Another program took the name after the lstat, so the next number is tried.
        if (errno == EEXIST)
            continue;
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0)
            return aside;
        if (errno != EEXIST)
            return std::nullopt;
    }
    return std::nullopt;
}

// The thread starts inside the constructor. thread_ is declared last in the class so that the
// mutex, the queue and the flags exist before run() uses them. The operations are kept by
// reference and must outlive the writer.
RecoveryWriter::RecoveryWriter(FileOperations &operations)
    : operations_(operations)
    , thread_([this] { run(); })
{
}

RecoveryWriter::~RecoveryWriter()
{
    {
        // Changing the flag under the lock keeps the thread from missing it between testing its
        // condition and going to sleep.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // run() returns only once the queue is empty, so this waits for the remaining jobs.
    thread_.join();
}

void RecoveryWriter::write(const std::filesystem::path &path, std::string bytes)
{
    {
        const std::lock_guard lock(mutex_);
        // With a write and then a removal of the same path queued, the write found is not the last
        // job, so the new one is appended and the file exists in the end.
        const auto waiting = std::find_if(jobs_.begin(), jobs_.end(),
            [&path](const Job &job) { return job.path == path && job.bytes; });
        // Only the newest copy matters; a removal queued after it stays after it.
        if (waiting != jobs_.end() && waiting + 1 == jobs_.end())
            waiting->bytes = std::move(bytes);
        else
            jobs_.push_back(Job { path, std::move(bytes) });
    }
    wake_.notify_one();
}

void RecoveryWriter::remove(const std::filesystem::path &path)
{
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(Job { path, std::nullopt });
    }
    wake_.notify_one();
}

void RecoveryWriter::flush()
{
    std::unique_lock lock(mutex_);
    // An empty queue is not enough: a job leaves the queue before its file is written, and busy_
    // covers that time.
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

WriteResult RecoveryWriter::lastResult() const
{
    const std::lock_guard lock(mutex_);
    return last_;
}

void RecoveryWriter::run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) {
            if (stopping_)
                return;
            continue;
        }
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        // The disk work runs without the lock, so callers can queue more meanwhile.
        lock.unlock();
        WriteResult result;
        if (job.bytes) {
            // Only the user reads what was typed.
            if (const std::optional<std::string> refused
                = prepareRecoveryFolder(job.path.parent_path()))
                result = WriteResult { false, *refused };
            else
                result = writeFileAtomically(job.path.string(), *job.bytes, operations_, 0600);
        } else {
            ::unlink(job.path.c_str());
        }
        lock.lock();
        // A removal leaves the last write's outcome in place.
        if (job.bytes)
            last_ = result;
        busy_ = false;
        if (jobs_.empty())
            idle_.notify_all();
    }
}

} // namespace tallimar
