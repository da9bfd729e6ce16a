#include "cli/commands.h"

#include "core/common/cell_typing.h"
#include "core/common/csv.h"
#include "core/common/dates.h"
#include "core/common/number_format.h"
#include "core/common/printout.h"
#include "core/loans/loan_display.h"
#include "core/loans/loan_report.h"

#include <cmath>

namespace tallimar::cli {

namespace {

template <typename Choice>
Choice choiceByName(const std::string &option, const std::string &name,
    const std::vector<std::string> &texts, std::optional<Choice> (*fromText)(std::string_view))
{
    for (const std::string &text : texts)
        if (choiceKey(text) == choiceKey(name))
            return *fromText(text);
    std::string names;
    for (const std::string &text : texts)
        names += (names.empty() ? "" : ", ") + foldBlanks(text);
    throw UsageError(option + " takes " + names);
}

// One --extra YEAR=AMOUNT, the amount typed as into the additional payments grid.
YearAmount additionalPayment(const std::string &word)
{
    const size_t equals = word.find('=');
    const std::string yearText = word.substr(0, equals);
    const bool digits = !yearText.empty() && yearText.size() <= 2
        && yearText.find_first_not_of("0123456789") == std::string::npos;
    const int year = digits ? std::stoi(yearText) : 0;
    if (equals == std::string::npos || year < 1 || year > AdditionalPaymentLastYear)
        throw UsageError("--extra takes YEAR=AMOUNT with a year from 1 to 45");
    std::string typed;
    for (char c : word.substr(equals + 1))
        if (typeAmountKey(typed, static_cast<unsigned char>(c)) == CellKey::Refused)
            throw UsageError("--extra amounts take digits and one period");
    return { year, parseBoxText(typed) };
}

} // namespace

std::string runLoan(const Args &args)
{
    LoanMode mode = LoanMode::Mortgage;
    if (args.has("--mode")) {
        const std::string key = choiceKey(args.text("--mode"));
        if (key != "mortgage" && key != "loan")
            throw UsageError("--mode takes mortgage or loan");
        mode = key == "loan" ? LoanMode::PersonalLoan : LoanMode::Mortgage;
    }
    LoanInput input = LoanInput::defaults(mode);
    input.principal = args.number("--principal", input.principal);
    input.ratePercent = args.number("--rate", input.ratePercent);
    if (args.has("--compounding"))
        input.compounding = choiceByName<Compounding>(
            "--compounding", args.text("--compounding"), compoundingTexts(), compoundingFromText);
    if (args.has("--frequency"))
        input.frequency = choiceByName<PaymentFrequency>(
            "--frequency", args.text("--frequency"), frequencyTexts(), frequencyFromText);
    if (args.has("--view")) {
        const std::string key = choiceKey(args.text("--view"));
        if (key != "annual" && key != "all")
            throw UsageError("--view takes annual or all");
        input.view = key == "all" ? ScheduleView::AllPayments : ScheduleView::Annual;
    }
    if (args.has("--days")) {
        const auto &texts = daysInYearTexts();
        const std::string days = foldBlanks(args.text("--days"));
        int choice = -1;
        for (size_t i = 0; i < texts.size(); ++i)
            if (texts[i] == days)
                choice = static_cast<int>(i);
        if (choice < 0)
            throw UsageError("--days takes 365.25, 365, 364 or 363");
        input.days = daysInYearFactor(choice);
    }
    std::vector<YearAmount> extras;
    for (const std::string &word : args.all("--extra"))
        extras.push_back(additionalPayment(word));

    // The term as the term box takes it: above its limit it is refused.
    const Money typedTerm = mode == LoanMode::Mortgage ? args.number("--term", input.termYears)
                                                       : args.number("--term", Money::fromInt(48));
    if (typedTerm > Money::fromInt(loanTermLimit(mode)))
        throw Refusal { 5 };
    input.termYears = storedLoanTerm(mode, typedTerm);

    if (args.has("--first-date")) {
        const std::optional<Date> first = parseDate(args.text("--first-date"));
        if (!first)
            throw Refusal { 10 };
        input.showPaymentDates = true;
        input.firstPaymentDate = *first;
    }

    // The additional payments dialog counts the years it offers: the term
    // in whole years.
    input.additionalPayments.assign(AdditionalPaymentLastYear + 1, Money());
    for (const YearAmount &extra : extras)
        input.additionalPayments[static_cast<size_t>(extra.year)] = extra.amount;
    const std::int64_t offered = input.termYears.roundToWhole();
    for (int k = 1; k <= offered && k <= AdditionalPaymentLastYear; ++k)
        if (input.additionalPayments[static_cast<size_t>(k)] > Money())
            ++input.additionalPaymentCount;

    const LoanResult result = calculateLoanSchedule(input);
    if (result.messageCode != 0)
        throw Refusal { result.messageCode };
    const auto report = [&](Printout &printout) {
        AppState state = reportState(args);
        state.loanMode = static_cast<int>(mode);
        state.modeCode = static_cast<int>(input.view);
        state.loan.showPaymentDates = input.showPaymentDates ? 1 : 0;
        state.inputValues = { Money(), input.principal, input.ratePercent, input.termYears };
        storeLoanSchedule(state, result);
        printLoanReport(state, printout, loanReportFigures(input, result));
    };
    const auto grid = [&] {
        std::string out;
        for (const std::string &label : loanResultLabels(result, args.settings.currencySymbol))
            out += (out.empty() ? "" : "\t") + label;
        out += "\n";
        GridModel cells = loanGridLayout(mode);
        showLoanSchedule(cells, result, args.settings.currencySymbol);
        return out + gridAsText(cells);
    };
    return commandOutput(
        args, { .csv = [&] { return loanScheduleCsv(result); }, .report = report, .grid = grid });
}

} // namespace tallimar::cli
