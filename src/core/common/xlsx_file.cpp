// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/common/xlsx_file.h"

#include "core/common/number_format.h"

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <locale.h>
#include <map>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace tallimar {

namespace {

// The widest a column is made, in characters: a long name is cut on screen
// rather than pushing the amounts out of view.
constexpr int WidestColumn = 60;
// A workbook's bytes are read back within this size.
constexpr off_t LargestWorkbook = 256L * 1024 * 1024;
// Number format 14, the reader's own short date form.
constexpr std::uint8_t ShortDateFormat = 14;

// libxlsxwriter prints numbers with the C library's printf, which follows
// the numeric locale: the workbook is made with the C one, on this thread.
class CNumericLocale
{
public:
    // The thread's current locale is copied and newlocale changes only the numeric part of the
    // copy, so the other categories stay as they were. On success newlocale takes over the copy.
    // If it fails, c_ is null and the thread keeps the locale it had.
    CNumericLocale()
        : c_(newlocale(LC_NUMERIC_MASK, "C", duplocale(uselocale(nullptr))))
        , previous_(c_ ? uselocale(c_) : nullptr)
    {
    }
    ~CNumericLocale()
    {
        // The old locale goes back first, since a locale still in use by the thread must not be
        // freed.
        if (c_) {
            uselocale(previous_);
            freelocale(c_);
        }
    }
    CNumericLocale(const CNumericLocale &) = delete;
    CNumericLocale &operator=(const CNumericLocale &) = delete;

private:
    // Declared before previous_ because members are initialised in this order and previous_ is
    // computed from c_.
    locale_t c_;
    locale_t previous_;
};

// PrivateFolder builds its names from this prefix and isStaleFolder takes them apart again, so the
// two must agree on the form of the name.
constexpr std::string_view FolderPrefix = "tallimar-xlsx-";

std::string temporaryFolder()
{
    // A TMPDIR that is set but empty counts as unset.
    const char *tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? std::string(tmp) : std::string("/tmp");
}

// Whether name is a folder of ours (tallimar-xlsx-PID-XXXXXX, not a link)
// whose process no longer runs.
bool isStaleFolder(const std::filesystem::path &path)
{
    const std::string name = path.filename().string();
    if (name.rfind(FolderPrefix, 0) != 0)
        return false;
    const std::string rest = name.substr(FolderPrefix.size());
    pid_t pid = 0;
    // For tallimar-xlsx-4211-ab12Cd the rest is "4211-ab12Cd", which gives 4211 and stops at the
    // dash. A number too large for pid_t is an error here. Zero and negative numbers are refused
    // because kill would take them for process groups.
    const auto parsed = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
    if (parsed.ec != std::errc() || parsed.ptr == rest.data() || *parsed.ptr != '-' || pid <= 0)
        return false;
    struct stat info
    {
    };
    // lstat looks at the entry itself, so a link to a folder is not taken for one. Folders of
    // other users are left alone.
    if (lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != geteuid())
        return false;
    // Signal 0 sends nothing and only asks whether the process exists. Only ESRCH means it is
    // gone; EPERM means it runs under another user, and the folder is kept.
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// The folders of workbooks that a process killed while it made one left
// behind are removed: they hold a table in clear.
void removeStaleFolders(const std::string &parent)
{
    // With the error code, a parent that cannot be opened gives an empty loop instead of an
    // exception.
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator(parent, error)) {
        if (!isStaleFolder(entry.path()))
            continue;
        // A folder that cannot be removed does not stop the workbook being made now.
        std::error_code ignored;
        std::filesystem::remove_all(entry.path(), ignored);
    }
}

// A folder of our own in the temporary folder, removed with what it holds.
class PrivateFolder
{
public:
    // Folders carrying this process's own number survive the clean-up, as the process is running,
    // so a second workbook being made at the same time keeps its folder.
    PrivateFolder()
    {
        const std::string parent = temporaryFolder();
        removeStaleFolders(parent);
        std::string pattern
            = parent + "/" + std::string(FolderPrefix) + std::to_string(getpid()) + "-XXXXXX";
        // mkdtemp replaces the six X in place and creates the folder, so pattern holds the real
        // name afterwards. On failure path_ stays empty, which is how xlsxWorkbook and the
        // destructor know that there is no folder.
        if (mkdtemp(pattern.data()))
            path_ = pattern;
        else
            error_ = std::strerror(errno);
    }
    ~PrivateFolder()
    {
        if (!path_.empty()) {
            std::error_code ignored;
            std::filesystem::remove_all(path_, ignored);
        }
    }
    PrivateFolder(const PrivateFolder &) = delete;
    PrivateFolder &operator=(const PrivateFolder &) = delete;
    const std::string &path() const { return path_; }
    const std::string &error() const { return error_; }

private:
    std::string path_;
    std::string error_;
};

// The bytes of the workbook libxlsxwriter wrote; false with why when they
// cannot be read whole.
bool readBack(const std::string &path, XlsxWorkbook &out)
{
    // O_NOFOLLOW makes the open fail when the last part of the path is a link.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    struct stat info
    {
    };
    // The tests stop at the first that fails, so after a failed open errno is still the one open
    // set.
    if (fd < 0 || fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)
        || info.st_size > LargestWorkbook) {
        out.reason = fd < 0 ? std::strerror(errno) : "the workbook could not be read back";
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    // The size is taken once; the loop below must fill exactly that many bytes, over several reads
    // if need be.
    out.bytes.resize(static_cast<size_t>(info.st_size));
    size_t done = 0;
    while (done < out.bytes.size()) {
        const ssize_t got = ::read(fd, out.bytes.data() + done, out.bytes.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0) {
            // A read of 0 before the buffer is full means the file ended early. The reason is
            // taken before close, which may change errno.
            out.reason = got < 0 ? std::strerror(errno) : "the workbook was cut short";
            ::close(fd);
            return false;
        }
        done += static_cast<size_t>(got);
    }
    ::close(fd);
    return true;
}

// Call heading, then row for each row, then setWidths, which needs the widths the others gathered.
// The formats belong to the workbook and go with it when it is closed, so the writer must not be
// used after that. The currency is held by reference and must outlive the writer.
class SheetWriter
{
public:
    SheetWriter(lxw_workbook *book, lxw_worksheet *sheet, const std::string &currency)
        : book_(book)
        , sheet_(sheet)
        , currency_(currency)
    {
    }

    void heading(const std::vector<std::string> &headings)
    {
        lxw_format *bold = workbook_add_format(book_);
        format_set_bold(bold);
        for (size_t c = 0; c < headings.size(); ++c) {
            worksheet_write_string(sheet_, 0, column(c), headings[c].c_str(), bold);
            widen(c, characterCount(headings[c]));
        }
        worksheet_freeze_panes(sheet_, 1, 0);
    }

    void row(lxw_row_t at, const ExportRow &cells)
    {
        // Empty cells are skipped but still count as a column, so the cells after them keep their
        // places.
        for (size_t c = 0; c < cells.size(); ++c) {
            const ExportCell &cell = cells[c];
            if (cell.kind == ExportCell::Kind::Empty)
                continue;
            write(at, column(c), cell);
            widen(c, characterCount(shownCellText(cell, currency_)));
        }
    }

    void setWidths()
    {
        // Two characters of margin are added before the limit: a longest text of 12 gives a width
        // of 14, one of 70 gives 60.
        for (size_t c = 0; c < widths_.size(); ++c)
            worksheet_set_column(
                sheet_, column(c), column(c), std::min(widths_[c] + 2, WidestColumn), nullptr);
    }

private:
    static lxw_col_t column(size_t c) { return static_cast<lxw_col_t>(c); }

    void write(lxw_row_t at, lxw_col_t col, const ExportCell &cell)
    {
        switch (cell.kind) {
        case ExportCell::Kind::Number:
            worksheet_write_number(sheet_, at, col, cell.value, numberFormat(cell));
            return;
        case ExportCell::Kind::Percent:
            // The cell holds percent while a spreadsheet stores the fraction: 25 is written as
            // 0.25.
            worksheet_write_number(sheet_, at, col, cell.value / 100.0, numberFormat(cell));
            return;
        case ExportCell::Kind::Date:
            if (writeDate(at, col, cell.date))
                return;
            break; // a date a spreadsheet cannot hold stays as the csv writes it
        default:
            break;
        }
        // Written as a string, a text that begins with an equals sign does not become a formula.
        worksheet_write_string(sheet_, at, col, cell.text.c_str(), nullptr);
    }

    bool writeDate(lxw_row_t at, lxw_col_t col, Date date)
    {
        const int year = static_cast<int>(date.year());
        // False sends write on to the text form of the cell.
        if (!date.ok() || year < 1900 || year > 9999)
            return false;
        if (!dateFormat_) {
            dateFormat_ = workbook_add_format(book_);
            format_set_num_format_index(dateFormat_, ShortDateFormat);
        }
        lxw_datetime when { year, static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())), 0, 0, 0.0 };
        worksheet_write_datetime(sheet_, at, col, &when, dateFormat_);
        return true;
    }

    lxw_format *numberFormat(const ExportCell &cell)
    {
        const std::string text = spreadsheetFormat(cell, currency_);
        // The reference is to the map's own slot, null for a new pattern, so filling it below also
        // stores it. Cells with the same pattern share one format.
        lxw_format *&format = formats_[text];
        if (!format) {
            format = workbook_add_format(book_);
            format_set_num_format(format, text.c_str());
        }
        return format;
    }

    void widen(size_t c, int characters)
    {
        if (widths_.size() <= c)
            widths_.resize(c + 1, 0);
        widths_[c] = std::max(widths_[c], characters);
    }

    lxw_workbook *book_;
    lxw_worksheet *sheet_;
    const std::string &currency_;
    std::map<std::string, lxw_format *> formats_;
    lxw_format *dateFormat_ = nullptr;
    std::vector<int> widths_;
};

} // namespace

XlsxWorkbook xlsxWorkbook(const ExportTable &table, const std::string &currency)
{
    XlsxWorkbook out;
    // Declared before the locale and the path's users, so it is destroyed after them, and the
    // files in it last until readBack is done, on every return.
    PrivateFolder folder;
    if (folder.path().empty()) {
        out.reason = "cannot make a temporary folder: " + folder.error();
        return out;
    }
    const std::string path = folder.path() + "/table.xlsx";
    // Must stay in force until workbook_close, which is where the library writes out the sheet's
    // numbers.
    const CNumericLocale numbers;
    lxw_workbook_options options {};
    // The library's own scratch files go into the private folder too and are removed with it.
    options.tmpdir = const_cast<char *>(folder.path().c_str());
    lxw_workbook *book = workbook_new_opt(path.c_str(), &options);
    if (!book) {
        out.reason = "cannot make the workbook";
        return out;
    }
    // A fixed creation time: the same table gives the same bytes.
    lxw_doc_properties properties {};
    properties.created = 946684800; // 2000-01-01
    workbook_set_properties(book, &properties);
    lxw_worksheet *sheet = workbook_add_worksheet(book, "Table");
    SheetWriter writer(book, sheet, currency);
    writer.heading(table.headings);
    // Row 0 is the heading.
    lxw_row_t at = 1;
    for (const ExportRow &row : table.rows)
        writer.row(at++, row);
    writer.setWidths();
    // Closing writes the file and frees the workbook, also on an error, so neither book nor writer
    // may be used below.
    if (const lxw_error error = workbook_close(book); error != LXW_NO_ERROR) {
        out.reason = std::string("cannot make the workbook: ") + lxw_strerror(error);
        return out;
    }
    out.ok = readBack(path, out);
    return out;
}

WriteResult writeXlsxFile(const std::string &path, const ExportTable &table,
    const std::string &currency, FileOperations &operations)
{
    // The whole workbook is in memory before the target path is touched; when making it fails,
    // nothing is written there.
    const XlsxWorkbook book = xlsxWorkbook(table, currency);
    if (!book.ok)
        return { false, book.reason, false };
    return writeFileAtomically(path, book.bytes, operations);
}

} // namespace tallimar
