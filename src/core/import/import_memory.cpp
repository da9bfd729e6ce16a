// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/import/import_memory.h"

#include "core/common/backup_file.h"
#include "core/common/sequential_file.h"
#include "core/ledger/ledger_file.h"

#include <algorithm>
#include <cctype>
#include <sys/stat.h>
#include <unordered_set>

namespace tallimar {

namespace {

// The first line of the file holds this heading, the form number and the counts of transactions
// and links; the "T" lines follow, then the "L" lines. memoryOf compares the heading and form
// number for equality, so a change to either makes the files already written unreadable.
constexpr std::string_view Heading = "Tallimar import memory";
constexpr std::int64_t FormNumber = 1;

// A text as the file holds it: a double quote, a percent sign and control
// characters as %XX.
std::string escaped(std::string_view text)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // The percent sign has to be escaped too, as unescaped takes each "%" for the start of a
        // code: "5%" is written as "5%25". Bytes from 0x80 up pass unchanged, so UTF-8 text stays
        // as it is.
        if (byte < 0x20 || byte == 0x7F || c == '"' || c == '%') {
            out.push_back('%');
            out.push_back(Hex[byte >> 4]);
            out.push_back(Hex[byte & 0xF]);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

// Takes only the capital digits that escaped writes; -1 for any other character, lower-case
// letters included.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Reverses escaped. A "%" without two hex digits after it makes the whole text invalid instead of
// being kept as it stands.
std::optional<std::string> unescaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        // Both digits must lie within the text: "%4" has size 2 and is refused at i = 0, "%41" has
        // size 3 and goes on.
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = hexValue(text[i + 1]);
        const int low = hexValue(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out.push_back(static_cast<char>(high * 16 + low));
        // Steps over the two digits; the loop's own step then passes the "%".
        i += 2;
    }
    return out;
}

// A quoted text of the file, unescaped and within the text limit.
std::optional<std::string> readKeptText(ItemCursor &items)
{
    std::optional<std::string> text = items.readText();
    // An empty item is asked for separately once readText has given nothing, since a fund name, a
    // security id or a statement name may be empty.
    if (!text && items.readEmpty())
        return std::string();
    // Escaping turns one byte into three at most, so a longer text cannot be within the limit and
    // is refused before it is unescaped. The limit itself is checked on the plain text below.
    if (!text || text->size() > 3 * ImportMemoryTextLimit)
        return std::nullopt;
    std::optional<std::string> plain = unescaped(*text);
    if (!plain || plain->size() > ImportMemoryTextLimit)
        return std::nullopt;
    return plain;
}

// The same limit that readKeptText applies: a longer text, once written, would make the whole file
// be refused at the next reading, so remember drops such entries beforehand.
bool keepable(std::string_view text)
{
    return text.size() <= ImportMemoryTextLimit;
}

// Reads the items after the "T" in the order importMemoryText writes them; a change to one needs
// the same change in the other. One missing or invalid item, or one too many, refuses the line.
std::optional<KnownTransaction> knownOf(ItemCursor &items)
{
    KnownTransaction known;
    std::optional<std::string> id = readKeptText(items);
    std::optional<std::string> fund = readKeptText(items);
    std::optional<std::string> letter = items.readText();
    std::optional<std::chrono::year_month_day> date = items.readDate();
    if (!id || id->empty() || !fund || !letter || letter->size() != 1 || !date || !date->ok())
        return std::nullopt;
    const std::optional<TransactionCode> code = transactionCodeOf((*letter)[0]);
    if (!code)
        return std::nullopt;
    // The order of these pointers is the order of the amounts in the line.
    Money *const amounts[] = { &known.record.price, &known.record.shares, &known.record.commission,
        &known.record.cashDividend, &known.record.bookValue };
    for (Money *amount : amounts) {
        const std::optional<Money> value = items.readMoney();
        if (!value)
            return std::nullopt;
        *amount = *value;
    }
    if (!items.atEnd())
        return std::nullopt;
    known.id = std::move(*id);
    known.fundName = std::move(*fund);
    known.record.code = *code;
    known.record.date = *date;
    return known;
}

std::optional<SecurityLink> linkOf(ItemCursor &items)
{
    std::optional<std::string> securityId = readKeptText(items);
    std::optional<std::string> name = readKeptText(items);
    std::optional<std::string> fund = readKeptText(items);
    if (!securityId || !name || !fund || fund->empty() || !items.atEnd())
        return std::nullopt;
    return SecurityLink { std::move(*securityId), std::move(*name), std::move(*fund) };
}

std::string fileNameOf(const std::string &path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// The form in which statement names are compared: ASCII letters and digits in lower case, with
// blanks and punctuation dropped, so "Fund A-1" and "FUND A1" both give "funda1". A name of
// punctuation alone gives an empty key, which callers treat as no name.
std::string securityNameKey(std::string_view name)
{
    std::string key;
    key.reserve(name.size());
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 || std::isalnum(byte))
            key.push_back(static_cast<char>(std::tolower(byte)));
    }
    return key;
}

// Searches from the newest entry back, comparing ids exactly. The pointer leads into the vector
// and holds only until transactions is changed.
const KnownTransaction *ImportMemory::transaction(std::string_view id) const
{
    if (id.empty())
        return nullptr;
    for (auto known = transactions.rbegin(); known != transactions.rend(); ++known)
        if (known->id == id)
            return &*known;
    return nullptr;
}

const SecurityLink *ImportMemory::link(
    std::string_view securityId, std::string_view statementName) const
{
    // The id is tried against all links first, so a match by id wins over an earlier link that
    // matches by name.
    if (!securityId.empty())
        for (const SecurityLink &link : links)
            if (link.securityId == securityId)
                return &link;
    const std::string key = securityNameKey(statementName);
    if (key.empty())
        return nullptr;
    // A name counts only where the link or the statement lacks an id. Two different ids under one
    // name are two securities: a link with id "X" is not given for id "Y", even when the names
    // agree.
    for (const SecurityLink &link : links)
        if ((link.securityId.empty() || securityId.empty())
            && securityNameKey(link.statementName) == key)
            return &link;
    return nullptr;
}

void ImportMemory::remember(KnownTransaction known)
{
    if (known.id.empty() || !keepable(known.id) || !keepable(known.fundName))
        return;
    // Removing the old entry and appending the new one keeps the vector ordered from oldest to
    // newest, which the trimming at the front relies on.
    std::erase_if(transactions, [&](const KnownTransaction &t) { return t.id == known.id; });
    // Neither the fund number nor the deletion mark is written to the file, where the fund is held
    // by name, so both get fixed values here.
    known.record.fund = 1;
    known.record.markedForDeletion = false;
    transactions.push_back(std::move(known));
    if (transactions.size() > ImportMemoryIdLimit)
        transactions.erase(transactions.begin(),
            transactions.begin()
                + static_cast<std::ptrdiff_t>(transactions.size() - ImportMemoryIdLimit));
}

// Takes a whole batch with a single pass over the stored transactions, instead of one pass for
// each entry.
void ImportMemory::remember(std::vector<KnownTransaction> known)
{
    std::unordered_set<std::string> ids;
    std::vector<KnownTransaction> kept;
    for (KnownTransaction &entry : known) {
        if (entry.id.empty() || !keepable(entry.id) || !keepable(entry.fundName))
            continue;
        entry.record.fund = 1;
        entry.record.markedForDeletion = false;
        // The id has to be copied before the entry is moved on the next line.
        ids.insert(entry.id);
        kept.push_back(std::move(entry));
    }
    // The last entry of an id wins.
    std::unordered_set<std::string> seen;
    std::vector<KnownTransaction> added;
    // Walking backwards lets the last entry of an id in first. For a1, b, a2, where a1 and a2
    // share an id, added becomes a2, b; inserting it in reverse below restores the order b, a2.
    for (auto entry = kept.rbegin(); entry != kept.rend(); ++entry)
        if (seen.insert(entry->id).second)
            added.push_back(std::move(*entry));
    // Must come before the insertion, or it would remove the new entries along with the old ones.
    std::erase_if(transactions, [&](const KnownTransaction &t) { return ids.count(t.id) > 0; });
    transactions.insert(transactions.end(), std::make_move_iterator(added.rbegin()),
        std::make_move_iterator(added.rend()));
    if (transactions.size() > ImportMemoryIdLimit)
        transactions.erase(transactions.begin(),
            transactions.begin()
                + static_cast<std::ptrdiff_t>(transactions.size() - ImportMemoryIdLimit));
}

void ImportMemory::remember(SecurityLink link)
{
    if (link.fundName.empty() || !keepable(link.securityId) || !keepable(link.statementName)
        || !keepable(link.fundName)
        || (link.securityId.empty() && securityNameKey(link.statementName).empty()))
        return;
    // A link with an id replaces the one of the same id, whatever its name. A link without an id
    // replaces only another without one whose name has the same key: "Fund A" replaces "FUND-A",
    // but a link that has an id stays.
    std::erase_if(links, [&](const SecurityLink &old) {
        return link.securityId.empty() ? old.securityId.empty()
                && securityNameKey(old.statementName) == securityNameKey(link.statementName)
                                       : old.securityId == link.securityId;
    });
    links.push_back(std::move(link));
}

// Entries of the other memory replace those held here and count as newer. The other must be a
// different object, since the loop walks its links while remember changes this one's.
void ImportMemory::merge(const ImportMemory &other)
{
    remember(other.transactions);
    for (const SecurityLink &link : other.links)
        remember(link);
}

std::string importMemoryPathOf(const std::string &ledgerPath)
{
    const std::size_t slash = ledgerPath.rfind('/');
    const std::size_t dot = ledgerPath.rfind('.');
    // A dot counts only within the file name: in "/a/b.c/Money" it belongs to a folder, so ".KVI"
    // is appended. "/a/Money.kvs" becomes "/a/Money.KVI", while "/a/Money.dat" keeps its ending
    // and becomes "/a/Money.dat.KVI".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1)) {
        std::string extension = ledgerPath.substr(dot + 1);
        std::transform(extension.begin(), extension.end(), extension.begin(),
            [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
        if (extension == "KVS")
            return ledgerPath.substr(0, dot) + ".KVI";
    }
    return ledgerPath + ".KVI";
}

// The counts in the header and the order of the lines are what memoryOf checks, so the
// transactions must be written before the links.
std::string importMemoryText(const ImportMemory &memory)
{
    SequentialLineWriter header;
    header.text(Heading)
        .number(FormNumber)
        .number(static_cast<std::int64_t>(memory.transactions.size()))
        .number(static_cast<std::int64_t>(memory.links.size()));
    std::string text = header.line();
    for (const KnownTransaction &known : memory.transactions) {
        const char code[] = { letterOf(known.record.code), '\0' };
        SequentialLineWriter line;
        line.text("T")
            .text(escaped(known.id))
            .text(escaped(known.fundName))
            .text(code)
            .date(known.record.date)
            .number(known.record.price)
            .number(known.record.shares)
            .number(known.record.commission)
            .number(known.record.cashDividend)
            .number(known.record.bookValue);
        text += line.line();
    }
    for (const SecurityLink &link : memory.links) {
        SequentialLineWriter line;
        line.text("L")
            .text(escaped(link.securityId))
            .text(escaped(link.statementName))
            .text(escaped(link.fundName));
        text += line.line();
    }
    return text;
}

namespace {

// Takes the file whole or not at all: one bad line refuses everything, so a caller never gets part
// of a memory.
std::optional<ImportMemory> memoryOf(const SequentialFile &file)
{
    if (!file.ok() || file.lines.empty())
        return std::nullopt;
    ItemCursor header(file.lines[0]);
    const std::optional<std::string> heading = header.readText();
    const std::optional<std::int64_t> form = header.readInteger();
    const std::optional<std::int64_t> ids = header.readInteger();
    const std::optional<std::int64_t> links = header.readInteger();
    // The two counts must add up to the lines after the header, which reveals a file cut short: 2
    // transactions and 1 link need 4 lines in all. Negative counts are refused before the
    // conversion to an unsigned type, which would turn them into huge ones.
    if (!heading || *heading != Heading || form != FormNumber || !ids || !links || *ids < 0
        || *links < 0 || !header.atEnd()
        || static_cast<std::size_t>(*ids) + static_cast<std::size_t>(*links)
            != file.lines.size() - 1)
        return std::nullopt;
    ImportMemory memory;
    for (std::size_t row = 1; row < file.lines.size(); ++row) {
        ItemCursor items(file.lines[row]);
        const std::optional<std::string> kind = items.readText();
        // Row 0 is the header, so with 2 transactions rows 1 and 2 must be "T" and the rest "L".
        const bool idLine = row <= static_cast<std::size_t>(*ids);
        if (!kind || *kind != (idLine ? "T" : "L"))
            return std::nullopt;
        if (idLine) {
            std::optional<KnownTransaction> known = knownOf(items);
            if (!known)
                return std::nullopt;
            memory.transactions.push_back(std::move(*known));
        } else {
            std::optional<SecurityLink> link = linkOf(items);
            if (!link)
                return std::nullopt;
            memory.links.push_back(std::move(*link));
        }
    }
    if (memory.transactions.size() > ImportMemoryIdLimit)
        return std::nullopt;
    return memory;
}

} // namespace

std::optional<ImportMemory> parseImportMemory(std::string_view bytes)
{
    if (bytes.size() > ImportMemoryFileLimit)
        return std::nullopt;
    return memoryOf(parseSequentialText(bytes));
}

// A missing file gives an empty memory and no problem; a file that is there but cannot be used
// gives an empty memory with the problem set, so the caller can tell the two apart.
ImportMemoryRead readImportMemory(const std::string &ledgerPath)
{
    const std::string path = importMemoryPathOf(ledgerPath);
    ImportMemoryRead read;
    struct stat status;
    // lstat does not follow a symbolic link, so a link whose target is gone is not taken for a
    // missing file. Any other failure goes on to the reading below.
    if (::lstat(path.c_str(), &status) != 0 && errno == ENOENT)
        return read;
    const SequentialFile file = readSequentialFile(path, ImportMemoryFileLimit);
    if (cannotRead(file.error)) {
        read.problem = fileNameOf(path) + " cannot be read and was left alone";
        return read;
    }
    std::optional<ImportMemory> memory = memoryOf(file);
    if (!memory) {
        read.problem = fileNameOf(path) + " is damaged and was left alone";
        return read;
    }
    read.memory = std::move(*memory);
    return read;
}

// Writes the ledger first and the memory after it, as two separate files; the result tells which
// of the two failed.
WriteResult writeLedgerWithMemory(const std::string &path, const Ledger &ledger,
    const ImportMemory &memory, FileOperations &operations)
{
    WriteResult written = writeLedgerFile(path, ledger, operations);
    // With the old ledger still in place the memory is left alone too, so it does not run ahead of
    // the ledger. A ledger that was replaced despite an error still gets its memory.
    if (!written.ok && !written.replaced)
        return written;
    const std::string memoryPath = importMemoryPathOf(path);
    struct stat status;
    // An empty memory creates no file, but it does overwrite an existing one, which would
    // otherwise bring the old entries back at the next reading.
    if (memory.empty() && ::lstat(memoryPath.c_str(), &status) != 0)
        return written;
    const WriteResult kept
        = writeFileKeepingBackup(memoryPath, importMemoryText(memory), operations);
    // When both writes report a failure, the ledger's is the one returned.
    if (kept.ok || !written.ok)
        return written;
    WriteResult result;
    result.ok = false;
    // Tells the caller that the new ledger is in place although the result is not ok; only the
    // memory failed.
    result.replaced = true;
    result.reason = std::string(ImportMemoryNotSaved) + ": " + kept.reason;
    return result;
}

WriteResult writeLedgerWithMemory(
    const std::string &path, const Ledger &ledger, const ImportMemory &memory)
{
    return writeLedgerWithMemory(path, ledger, memory, posixFileOperations());
}

} // namespace tallimar
