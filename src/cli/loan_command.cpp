// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"

#include "core/common/cell_typing.h"
#include "core/common/csv.h"
#include "core/common/dates.h"
#include "core/common/messages.h"
#include "core/common/number_format.h"
#include "core/common/printout.h"
#include "core/loans/loan_comparison.h"
#include "core/loans/loan_display.h"
#include "core/loans/loan_report.h"
#include "core/loans/loan_rules.h"

#include <algorithm>

namespace tallimar::cli {

namespace {

// Builds a LoanInput from the command line, has its schedule calculated and hands the result to
// commandOutput as table, report or grid. Both commands share loanInputOf: runLoan gives it its
// own arguments, while comparedPlan first splits the text of --a or --b into words and parses
// these as a loan command. Misused options end in UsageError, and a value outside the rules ends
// in Refusal or in refuseOn, which runs before output is composed.
template <typename Choice>
Choice choiceByName(const std::string &option, const std::string &name,
    std::span<const Choice> choices, const std::string &(*text)(Choice))
{
    for (Choice choice : choices)
        if (choiceKey(text(choice)) == choiceKey(name))
            return choice;
    // The message is built from the same span that was searched, so it lists exactly the choices
    // that can match.
    std::string names;
    for (Choice choice : choices)
        names += (names.empty() ? "" : ", ") + foldBlanks(text(choice));
    throw UsageError(option + " takes " + names);
}

// One --extra YEAR=AMOUNT, the amount typed as into the additional payments grid.
YearAmount additionalPayment(const std::string &word)
{
    // Without "=" the search gives npos and substr takes the whole word as the year, so "5" alone
    // passes the digit test and is refused only by the npos check below.
    const size_t equals = word.find('=');
    const std::string yearText = word.substr(0, equals);
    // At most two digits, and nothing else, reach std::stoi, so it can neither throw nor overflow.
    // Other texts, such as "007" or "-1", become year 0 and fail the range check.
    const bool digits = !yearText.empty() && yearText.size() <= 2
        && yearText.find_first_not_of("0123456789") == std::string::npos;
    const int year = digits ? std::stoi(yearText) : 0;
    if (equals == std::string::npos || year < 1 || year > AdditionalPaymentLastYear)
        throw UsageError("--extra takes YEAR=AMOUNT with a year from 1 to 45");
    // The amount is replayed one character at a time, so the rules of typeAmountKey decide what is
    // accepted. With nothing after the "=" the loop does not run and parseBoxText gets an empty
    // string.
    std::string typed;
    for (char c : word.substr(equals + 1))
        if (typeAmountKey(typed, static_cast<unsigned char>(c)) == CellKey::Refused)
            throw UsageError("--extra amounts take digits and one period");
    return { year, parseBoxText(typed) };
}

LoanMode loanMode(const Args &args)
{
    if (!args.has("--mode"))
        return LoanMode::Mortgage;
    const std::string key = choiceKey(args.text("--mode"));
    if (key != "mortgage" && key != "loan")
        throw UsageError("--mode takes mortgage or loan");
    return key == "loan" ? LoanMode::PersonalLoan : LoanMode::Mortgage;
}

// The two lists, the view option and the days-in-year dialog's choice.
void readChoices(const Args &args, LoanInput &input)
{
    // An option that is absent leaves the field as LoanInput::defaults set it for the mode.
    if (args.has("--compounding"))
        input.compounding = choiceByName(
            "--compounding", args.text("--compounding"), compoundingChoices(), compoundingText);
    if (args.has("--frequency"))
        input.frequency = choiceByName(
            "--frequency", args.text("--frequency"), frequencyChoices(), frequencyText);
    if (args.has("--view")) {
        const std::string key = choiceKey(args.text("--view"));
        if (key != "annual" && key != "all")
            throw UsageError("--view takes annual or all");
        input.view = key == "all" ? ScheduleView::AllPayments : ScheduleView::Annual;
    }
    if (args.has("--days")) {
        const auto &texts = daysInYearTexts();
        const auto found = std::find(texts.begin(), texts.end(), foldBlanks(args.text("--days")));
        if (found == texts.end())
            throw UsageError("--days takes 365.25, 365, 364 or 363");
        // The position in the list is what daysInYearFactor takes, so the order of daysInYearTexts
        // must agree with it.
        input.days = daysInYearFactor(static_cast<int>(found - texts.begin()));
    }
}

// The term as the term box takes it: above its limit it is refused.
Money storedTerm(const Args &args, LoanMode mode)
{
    // The default depends on the mode: a personal loan without --term counts as 48 typed into the
    // box, not as the termYears of its defaults.
    const Money typed = mode == LoanMode::Mortgage
        ? args.number("--term", LoanInput::defaults(mode).termYears)
        : args.number("--term", Money::fromInt(48));
    // The limit is tested on the number as typed, before storedLoanTerm turns it into the term
    // that is kept.
    if (loanTermAboveLimit(mode, typed))
        throw Refusal { Message::YearLimit40 };
    return storedLoanTerm(mode, typed);
}

// The additional payments as the dialog keeps them, counted over the years
// it offers for the term.
void readAdditionalPayments(const std::vector<YearAmount> &extras, LoanInput &input)
{
    // The year itself is the index, hence one slot more than the last year; slot 0 stays empty.
    // additionalPayment has already limited the year, which keeps the index in range. When a year
    // is given twice, the later amount replaces the earlier one.
    input.additionalPayments.assign(AdditionalPaymentLastYear + 1, Money());
    for (const YearAmount &extra : extras)
        input.additionalPayments[static_cast<size_t>(extra.year)] = extra.amount;
    // The count depends on input.termYears, so the term must be stored before this function is
    // called.
    input.additionalPaymentCount
        = countAdditionalPayments(input.additionalPayments, input.termYears);
}

void printLoan(
    const Args &args, const LoanInput &input, const LoanResult &result, Printout &printout)
{
    printLoanReport(input, result, reportContext(args), printout);
}

// The seven result labels joined by tabs, then the grid.
std::string loanGrid(const Args &args, const LoanResult &result)
{
    std::string out;
    for (const std::string &label : loanResultLabels(result, args.settings.currencySymbol))
        out += (out.empty() ? "" : "\t") + label;
    out += "\n";
    GridModel grid = loanGridLayout(result.mode);
    showLoanSchedule(grid, result, args.settings.currencySymbol);
    return out + gridAsText(grid);
}

// The loan's input from the options of the loan command.
LoanInput loanInputOf(const Args &args)
{
    // The mode comes first because it selects the defaults that the other options fall back on.
    const LoanMode mode = loanMode(args);
    LoanInput input = LoanInput::defaults(mode);
    input.principal = args.number("--principal", input.principal);
    input.ratePercent = args.number("--rate", input.ratePercent);
    readChoices(args, input);
    // The words are parsed here but stored only at the end, once the term is known. A malformed
    // --extra is therefore reported before a term above its limit.
    std::vector<YearAmount> extras;
    for (const std::string &word : args.all("--extra"))
        extras.push_back(additionalPayment(word));
    input.termYears = storedTerm(args, mode);
    if (args.has("--first-date")) {
        const std::optional<Date> first = parseDate(args.text("--first-date"));
        if (!first)
            throw Refusal { Message::InvalidDate };
        // Giving a first date is also what turns the payment dates on; there is no separate option
        // for it here.
        input.showPaymentDates = true;
        input.firstPaymentDate = *first;
    }
    readAdditionalPayments(extras, input);
    return input;
}

// The words of one --a or --b: blanks part them, quotes keep blanks in one.
std::vector<std::string> planWords(const std::string &option, const std::string &text)
{
    std::vector<std::string> words;
    std::string word;
    // Kept apart from word being empty, so that a pair of quotes with nothing between them still
    // counts as a word: --rate "" gives two words, the second one empty.
    bool inWord = false;
    char quote = 0;
    for (char c : text) {
        // Inside quotes only the same quote character ends the quoting; blanks and the other kind
        // of quote are plain text. Quotes may also open in the middle of a word: 5="1 2" becomes
        // the single word 5=1 2.
        if (quote) {
            if (c == quote)
                quote = 0;
            else
                word += c;
        } else if (c == '"' || c == '\'') {
            quote = c;
            inWord = true;
        } else if (c == ' ' || c == '\t') {
            // A run of several blanks adds no empty words, since inWord is already false after the
            // first.
            if (inWord)
                words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (quote)
        throw UsageError(option + " has a quote that is not closed");
    // The last word has no blank after it to push it.
    if (inWord)
        words.push_back(word);
    return words;
}

// One plan of loan-compare: the options of the loan command, calculated.
LoanPlan comparedPlan(const Args &args, const std::string &option)
{
    if (!args.has(option))
        throw UsageError("loan-compare needs --a and --b, each with the options of loan");
    const std::vector<std::string> words = planWords(option, args.text(option));
    // These settings belong to the output as a whole and are read from the outer arguments, so a
    // plan may not carry its own.
    for (const char *common : { "--format", "--currency", "--font-choice", "--header" })
        if (std::find(words.begin(), words.end(), common) != words.end())
            throw UsageError(option + " takes the options of loan; " + common
                + " goes with loan-compare itself");
    // The plan is parsed with the option lists of the loan command itself, so an option added
    // there works in --a and --b too. The dereference relies on commands() holding an entry named
    // loan.
    const Command &loan = *std::find_if(commands().begin(), commands().end(),
        [](const Command &c) { return std::string_view(c.name) == "loan"; });
    const Args planArgs(words, loan.valueOptions, loan.repeatable);
    LoanPlan plan { loanInputOf(planArgs), {} };
    plan.result = calculateLoanSchedule(plan.input);
    // A plan that cannot be calculated stops the command here, before any comparison is made.
    refuseOn(plan.result.message);
    return plan;
}

} // namespace

std::string runLoan(const Args &args)
{
    const LoanInput input = loanInputOf(args);
    const LoanResult result = calculateLoanSchedule(input);
    refuseOn(result.message);
    // The lambdas refer to locals of this function, so they must not be kept beyond this call.
    return commandOutput(args,
        { .table = [&] { return loanScheduleExport(result); },
            .report = [&](Printout &printout) { printLoan(args, input, result, printout); },
            .grid = [&] { return loanGrid(args, result); } });
}

} // namespace tallimar::cli

namespace tallimar::cli {

std::string runLoanCompare(const Args &args)
{
    // The first plan is read and calculated completely before the second, so when both are wrong
    // the message is about --a.
    const LoanPlan a = comparedPlan(args, "--a");
    const LoanPlan b = comparedPlan(args, "--b");
    const LoanComparison comparison = compareLoans(a, b);
    const std::string &currency = args.settings.currencySymbol;
    const ReportContext context = reportContext(args);
    return commandOutput(args,
        { .table = [&] { return loanComparisonExport(a, b, comparison); },
            .report
            = [&](Printout &printout) { printLoanComparison(a, b, comparison, context, printout); },
            .grid = [&] { return gridAsText(loanComparisonGrid(a, b, comparison, currency)); } });
}

} // namespace tallimar::cli
