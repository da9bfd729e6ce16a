// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/help.h"

#include "core/common/version.h"

#include <string_view>

namespace tallimar::cli {

namespace {

// Builds the texts the program prints about itself, most of them from one static table of
// commands. The full listing and the page of a single command both read that table and pass its
// summaries through the same two helpers, one adding the note on --force and one indenting, so a
// wording changed in the table changes in both. The shared options text closes the single page and
// comes before the exit status in the full listing. The functions only return strings; printing is
// left to the caller.
constexpr const char *Usage = "usage: tallimar-cli COMMAND [OPTIONS]\n"
                              "       tallimar-cli help [COMMAND]\n"
                              "       tallimar-cli --version\n";

// Its lines carry their own indentation and line ends, so it is appended as it stands and never
// goes through indented(). The ranges and defaults named here are plain text with no tie to the
// code that reads the options, so a change there has to be repeated here.
constexpr const char *CommonOptions
    = "Options of every command:\n"
      "  --format grid|report|csv|xlsx\n"
      "      grid (the default): the result grid as the screen shows it, one\n"
      "      line per row, the cells joined by tabs; report: the printed report\n"
      "      as plain text, a form feed between pages; csv: an RFC 4180 table\n"
      "      with plain numbers and ISO dates; xlsx: the same table as a\n"
      "      spreadsheet file (numbers, percentages and dates as such, in the\n"
      "      grid's number format), for redirection into a file: refused when\n"
      "      standard output is a terminal.\n"
      "  --currency SYMBOL\n"
      "      the currency symbol put before amounts (0 to 2 characters);\n"
      "      default the settings file's, else \"$\".\n"
      "  --font-choice N\n"
      "      the printer font choice 0..3 (lines per page 53, 63, 56, 51);\n"
      "      default the settings file's, else 0.\n"
      "  --header TEXT\n"
      "      the report's one-line header; default empty.\n";

// The last piece of helpText(), so its closing line end is the one that ends the whole help.
constexpr const char *ExitStatus
    = "Exit status: 0 the result was printed; 1 the input was refused with one\n"
      "of the program's messages (on standard error); 2 a usage error; 3 an\n"
      "internal error. See tallimar-cli(1).\n";

// Puts six blanks before each line and a line end after the last. The text is expected without a
// closing line end: "a\nb" becomes two indented lines, while "a\n" would leave an extra empty line
// after it.
std::string indented(const char *text)
{
    // The first line has no line end before it to trigger the loop's indentation, so its blanks
    // are put in here. An empty text therefore still gives a line of six blanks.
    std::string out = "      ";
    for (const char *c = text; *c; ++c) {
        out += *c;
        // Indents only when something follows the line end, so a text ending in one gets no stray
        // blanks. Reading c[1] stays within the string, as *c is not the terminating zero here.
        if (*c == '\n' && c[1])
            out += "      ";
    }
    return out + "\n";
}

// What every command that saves with --force says of it.
constexpr const char *ForceNote
    = "A save onto a file open in Tallimar, changed on disk since it was\n"
      "read, or read-only exits 2 unless --force.";

// The summary, with the note on --force where the command takes it.
std::string summaryOf(const CommandHelp &help)
{
    // Copied into a string because the note may be appended; the table's own text stays unchanged.
    std::string summary = help.summary;
    // The synopsis decides, not a separate mark: ledger and import get the note because "--force"
    // stands in theirs. A command that gains or loses the option needs only its synopsis changed.
    // The note starts with a line end because the summaries have none at their end.
    if (std::string_view(help.synopsis).find("--force") != std::string_view::npos)
        summary += std::string("\n") + ForceNote;
    return summary;
}

// One command's block in the full listing: the synopsis two columns in, the summary six. Only the
// first synopsis line is indented here; continuation lines bring their ten blanks from the table.
std::string entry(const CommandHelp &help)
{
    // Starting from a std::string is needed, since two character pointers cannot be added. The
    // string summaryOf() returns lives until the end of the full expression, so the pointer from
    // c_str() holds while indented() reads it.
    return std::string("  ") + help.synopsis + "\n" + indented(summaryOf(help).c_str());
}

// The import command's, with its mapping forms.
constexpr CommandHelp ImportHelp = { "import",
    "import STATEMENT [--into LEDGER.KVS] [--profile NAME] [--map MAPPING]\n"
    "          [--save-profile NAME] [--save OUT.KVS [--force]] [--skip-refused]",
    "reads an OFX/QFX, QIF or CSV statement and prints the preview: each\n"
    "transaction with its code and verdict (will be added, already in the\n"
    "ledger, corrected by the statement, refused and why, not imported and\n"
    "why), the count of refused lines and why at the top, and the holdings\n"
    "check where the statement gives positions. --into adds to that ledger\n"
    "(an empty one without it) and reads the transaction ids and fund links\n"
    "kept beside it in LEDGER.KVI; --save writes the ledger with the records\n"
    "that would be added (a corrected line replacing its record), and\n"
    "OUT.KVI with them. When any line is refused\n"
    "--save writes nothing and exits 1, unless --skip-refused is given.\n"
    "--format report prints the counts and each line. A CSV file is read\n"
    "through the profile named by --profile, the one saved for its header\n"
    "line, or --map: items such as date=1;fund=2;action=3;shares=4;price=5;\n"
    "commission=6;amount=7;symbol=8;id=9;delimiter=semicolon;decimal=comma;\n"
    "dates=DMY;skip=1;Kauf=B. commission=6+7 adds columns; a word ending in *\n"
    "takes every action it begins (YOU BOUGHT*=B); a word may also mean\n"
    "\"transfer in\", \"transfer out\" or \"split\". --map extends --profile\n"
    "(its items win); --save-profile keeps that mapping under NAME." };

} // namespace

// The order of the entries is the order of the listing. A new entry needs all three texts, since
// each is read without a null check, and a summary without a closing line end, which indented()
// adds.
const std::vector<CommandHelp> &commandHelp()
{
    // Built once, on the first call, and kept until the program ends, so the reference returned
    // stays valid for callers.
    static const std::vector<CommandHelp> list = {
        { "capital", "capital [--capital K] [--rate R] [--years N]",
            "the yearly investment, made at the start of each year, that grows\n"
            "to the capital. Defaults 100000, 20, 25." },
        { "savings",
            "savings [--lump L] [--annual A] [--increase K] [--rate R]\n"
            "          [--inflation F] [--years T]",
            "one savings plan year by year. Defaults 0, 1000, 0, 20, 0, 25." },
        { "savings-compare", "savings-compare --plan L,A,K,R,F,T [--plan ...]",
            "savings plans side by side, one row per --plan, up to 22." },
        { "year-amount", "year-amount --each D --rate R [--per monthly|quarterly|semiannually]",
            "the amount at the end of the year of the investments made during\n"
            "it. Default monthly." },
        { "compound", "compound --plan C,V,T[,NAME] [--plan ...]",
            "the annual compound growth from cost C to value V in T years, one\n"
            "row per --plan, up to 22. NAME may hold blanks and commas." },
        { "retirement",
            "retirement [--withdrawal percentage|fixed] [--capital C] [--rate R]\n"
            "          [--drawn W] [--years T]",
            "the income a capital yields. --drawn is the yearly percentage\n"
            "(percentage) or the monthly amount (fixed). Defaults: percentage\n"
            "500000, 10, 8, 20; fixed 100000, 10, 1000." },
        { "401k",
            "401k [--balance B] [--salary S] [--employee c] [--company k]\n"
            "          [--raise g] [--return R] [--inflation f] [--years T]",
            "a 401(k) account year by year.\n"
            "Defaults 10000, 50000, 5, 4, 4, 10, 0, 25." },
        { "loan",
            "loan [--mode mortgage|loan] [--principal P] [--rate R] [--term T]\n"
            "          [--compounding NAME] [--frequency NAME] [--view annual|all]\n"
            "          [--days 365.25|365|364|363] [--first-date YYYY-MM-DD]\n"
            "          [--extra YEAR=AMOUNT ...]",
            "a mortgage or loan amortization table. --term is in years for a\n"
            "mortgage and in months for a loan. Compounding: Monthly, Bimonthly,\n"
            "Quarterly, Semiannual, Annual. Frequency: Monthly, Semimonthly,\n"
            "2 Weeks, 1 Week, Biweekly(Acc), Weekly(Acc). --first-date shows\n"
            "payment dates instead of payment numbers. Each --extra is an\n"
            "additional payment at the start of year 1 to 45. Defaults: mortgage\n"
            "100000, 10.125, 25; loan 20000, 10.125, 48; Monthly, Monthly,\n"
            "annual, 365." },
        { "loan-compare", "loan-compare --a \"LOAN OPTIONS\" --b \"LOAN OPTIONS\"",
            "two loan plans side by side, each string holding the options of\n"
            "loan (--mode, --principal, --rate, --term, --compounding,\n"
            "--frequency, --days, --first-date, --extra): payment, number of\n"
            "payments, first and last payment, time to the final payment, total\n"
            "interest and total paid of both, and what plan B saves against plan\n"
            "A in interest, payments and time." },
        { "networth", "networth FILE.KVW",
            "opens a net-worth statement, totals its sheets again and prints the\n"
            "assets, the liabilities and the net worth (grid), or the statement\n"
            "(report)." },
        { "ledger",
            "ledger FILE.KVS [--sort] [--fund N|all] [--price P]\n"
            "          [--prices P1,P2,...] [--returns [--as-of YYYY-MM-DD]]\n"
            "          [--save OUT.KVS [--force]]",
            "opens an investment ledger. --sort sorts its records first; --fund\n"
            "lists the records of fund N (from 1) or of all funds; --price adds\n"
            "that fund's current value at price P; --prices gives every fund's\n"
            "current price in fund order and shows the current value of all\n"
            "funds; --returns with --prices shows what each fund and the whole\n"
            "ledger earned (money put in and taken out, current value, gain, total\n"
            "and annualized return), valued on --as-of (today without it; a date\n"
            "before the last record is refused); --save writes the ledger to\n"
            "OUT.KVS (the file it replaces is kept as OUT.KVS~). Without --fund\n"
            "and --prices all records are listed." },
        ImportHelp,
    };
    return list;
}

// Each part ends its own last line, so a "\n" added between parts shows as one blank line.
std::string helpText()
{
    // Copied into a string so that the parts below can be appended to it.
    std::string text = Usage;
    text += "\nThe Tallimar calculators without a window: each command prints what its\n"
            "screen shows, what its printer prints, or a table for a spreadsheet.\n"
            "\nCommands:\n";
    // No separator is needed, as each entry ends with a line end; the commands follow one another
    // without blank lines.
    for (const CommandHelp &help : commandHelp())
        text += entry(help);
    text += "\n";
    text += CommonOptions;
    text += "\n";
    text += ExitStatus;
    return text;
}

// The name must match exactly, case included: "loan" finds loan and not loan-compare, while "Loan"
// or an empty name finds nothing.
std::optional<std::string> commandHelpText(const std::string &name)
{
    // The first match wins, so a second entry under the same name would appear in the full listing
    // but never here.
    for (const CommandHelp &help : commandHelp())
        if (name == help.name)
            return std::string("usage: tallimar-cli ") + help.synopsis + "\n\n"
                + indented(summaryOf(help).c_str()) + "\n" + CommonOptions;
    // An unknown name is not an error at this level; the caller decides what to tell the user.
    return std::nullopt;
}

std::string versionText()
{
    // The line end is part of the text, so a caller need not add one.
    return std::string("tallimar-cli ") + ProgramVersion + "\n";
}

} // namespace tallimar::cli
