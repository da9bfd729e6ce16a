// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/state/given_file.h"

#include "core/common/data_file_kind.h"
#include "core/common/sequential_file.h"
#include "core/ledger/ledger_file.h"
#include "core/networth/net_worth_file.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace tallimar {

namespace {

// Gives the extension with its dot, in lower case, so "Fund.QFX" yields ".qfx"; a path without an
// extension yields an empty string.
std::string lowerExtension(const std::string &path)
{
    std::string extension = std::filesystem::path(path).extension().string();
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char holding a non-ASCII byte can have.
    std::transform(extension.begin(), extension.end(), extension.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

// Checks the path on the file system only, without looking at the contents; nullopt means the file
// opened for reading.
std::optional<std::string> notOpened(const std::string &path)
{
    std::error_code error;
    // The overload with an error_code reports failure through the status instead of throwing.
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (!std::filesystem::exists(status))
        return path + " does not exist.";
    // This has to come before the trial open: opening a pipe can block, and on some platforms a
    // folder opens as a stream without an error.
    if (!std::filesystem::is_regular_file(status))
        return path + " is not a file (a folder, a device or a pipe), so it cannot be opened.";
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return path + " cannot be read: " + std::strerror(errno) + ".";
    return std::nullopt;
}

// Ends the sentence that givenFileProblem starts, so each text begins in lower case and carries
// the full stop.
std::string whyNotRead(SequentialError error)
{
    switch (error) {
    case SequentialError::TooLarge:
        return "it is larger than such a file can be.";
    case SequentialError::LineTooLong:
        return "one of its lines is longer than such a file holds.";
    default:
        return "its contents are not in that file's form.";
    }
}

} // namespace

std::optional<std::string> givenFileProblem(const std::string &path)
{
    if (std::optional<std::string> problem = notOpened(path))
        return problem;
    // The kind picks the reader below; without one, the extension only decides whether the import
    // hint is added.
    const std::optional<DataFileKind> kind = dataFileKindOf(path);
    if (!kind) {
        const std::string extension = lowerExtension(path);
        const bool brokers = extension == ".ofx" || extension == ".qfx" || extension == ".qif"
            || extension == ".csv";
        return path + " is neither a net-worth statement (.KVW) nor an investment ledger (.KVS)."
            + (brokers ? " A broker's statement is imported into a ledger with \"Import "
                         "Statement...\" on the Investment Manager's menu."
                       : "");
    }
    SequentialError error = SequentialError::None;
    const bool statement = *kind == DataFileKind::Statement;
    // The file is read in full by its kind's reader and the result dropped; only success counts
    // here, and error keeps the reason for whyNotRead.
    const bool read = statement ? readNetWorthFile(path, error).has_value()
                                : readLedgerFile(path, error).has_value();
    if (read)
        return std::nullopt;
    return path
        + (statement ? " cannot be opened as a net-worth statement: "
                     : " cannot be opened as an investment ledger: ")
        + whyNotRead(error);
}

} // namespace tallimar
