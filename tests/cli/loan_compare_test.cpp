// SPDX-License-Identifier: GPL-3.0-or-later
// loan-compare: two plans side by side, checked against the loan command's
// own figures and against figures worked out apart from the program (the
// schedule rules followed step by step: the single-precision base factor,
// amounts kept to four decimals, the final payment settling what is owed).

#include "cli/run_cli.h"

#include <gtest/gtest.h>

#include <map>
#include <sstream>

using namespace tallimar::cli;

namespace {

std::string run(const std::vector<std::string> &args, int expectedStatus = 0)
{
    std::ostringstream out, err;
    const int status = runCli(args, out, err);
    EXPECT_EQ(status, expectedStatus) << err.str();
    return out.str();
}

std::vector<std::string> words(const std::string &text)
{
    std::vector<std::string> list;
    std::istringstream in(text);
    for (std::string w; in >> w;)
        list.push_back(w);
    return list;
}

// The csv lines of loan-compare by their first cell.
std::map<std::string, std::vector<std::string>> comparison(
    const std::string &a, const std::string &b)
{
    const std::string csv = run({ "loan-compare", "--a", a, "--b", b, "--format", "csv" });
    std::map<std::string, std::vector<std::string>> lines;
    std::istringstream in(csv);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back(); // csv lines end with CR LF
        std::vector<std::string> cells;
        std::istringstream cellsIn(line);
        for (std::string cell; std::getline(cellsIn, cell, ',');)
            cells.push_back(cell);
        if (line.back() == ',')
            cells.push_back("");
        lines[cells.at(0)] = cells;
    }
    return lines;
}

// The total line of the loan command's csv: its cumulative interest.
double loanTotalInterest(const std::string &options)
{
    std::vector<std::string> args = words(options);
    args.insert(args.begin(), "loan");
    args.insert(args.end(), { "--format", "csv" });
    const std::string csv = run(args);
    const size_t total = csv.rfind("Total:");
    std::istringstream line(csv.substr(total));
    std::string cell;
    for (int i = 0; i < 5; ++i)
        std::getline(line, cell, ',');
    return std::stod(cell);
}

} // namespace

TEST(LoanCompare, APlanComparedWithItselfSavesNothing)
{
    const std::string plan = "--principal 150000 --rate 5.25 --term 20 --frequency Biweekly(Acc)";
    const auto lines = comparison(plan, plan);
    EXPECT_EQ(lines.at("Number of payments")[3], "0");
    EXPECT_EQ(lines.at("Years to final payment")[3], "0");
    EXPECT_EQ(lines.at("Total interest")[3], "0");
    EXPECT_EQ(lines.at("Total paid")[3], "0");
    EXPECT_EQ(lines.at("Total interest")[1], lines.at("Total interest")[2]);
}

TEST(LoanCompare, SavingsAreTheTwoLoansOwnTotalsSubtracted)
{
    struct Case
    {
        const char *what;
        std::string a, b;
        const char *interestA, *interestB, *interestSaved;
        const char *paymentsA, *paymentsB;
        const char *yearsSaved;
    };
    const std::string base = "--principal 200000 --rate 6.5 --term 30";
    const std::vector<Case> cases {
        { "30 years against 15", base, "--principal 200000 --rate 6.5 --term 15", "255086.9904",
            "113597.8211", "141489.1693", "360", "180", "15" },
        { "monthly against Weekly(Acc)", base, base + " --frequency Weekly(Acc)", "255086.9904",
            "193417.0539", "61669.9365", "360", "1245", "6.0577" },
        { "one extra payment in year 1", base, base + " --extra 1=10000", "255086.9904",
            "204056.9952", "51029.9952", "360", "312", "4" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const auto lines = comparison(c.a, c.b);
        const std::vector<std::string> &interest = lines.at("Total interest");
        EXPECT_EQ(interest[1], c.interestA);
        EXPECT_EQ(interest[2], c.interestB);
        EXPECT_EQ(interest[3], c.interestSaved);
        EXPECT_EQ(lines.at("Number of payments")[1], c.paymentsA);
        EXPECT_EQ(lines.at("Number of payments")[2], c.paymentsB);
        EXPECT_EQ(lines.at("Years to final payment")[3], c.yearsSaved);
        // The loan command says the same of each plan on its own.
        EXPECT_NEAR(std::stod(interest[1]), loanTotalInterest(c.a), 1e-9);
        EXPECT_NEAR(std::stod(interest[2]), loanTotalInterest(c.b), 1e-9);
        EXPECT_NEAR(std::stod(interest[3]), loanTotalInterest(c.a) - loanTotalInterest(c.b), 1e-9);
    }
}

// The grid's amounts in cents, by row name: plan A, plan B, saved with B.
std::map<std::string, std::vector<long long>> shownCents(const std::string &a, const std::string &b)
{
    const std::string grid = run({ "loan-compare", "--a", a, "--b", b });
    std::map<std::string, std::vector<long long>> rows;
    std::istringstream in(grid);
    for (std::string line; std::getline(in, line);) {
        std::vector<std::string> cells;
        std::istringstream cellsIn(line);
        for (std::string cell; std::getline(cellsIn, cell, '\t');)
            cells.push_back(cell);
        if (cells.size() != 4 || cells[3].find('.') == std::string::npos)
            continue; // the headings, and rows that show no amount saved
        std::vector<long long> cents;
        for (size_t i = 1; i < 4; ++i) {
            std::string digits;
            for (char ch : cells[i])
                if ((ch >= '0' && ch <= '9') || ch == '-')
                    digits += ch;
            cents.push_back(std::stoll(digits));
        }
        rows[cells[0]] = cents;
    }
    return rows;
}

TEST(LoanCompare, SavedIsTheDifferenceOfTheTwoShownFigures)
{
    // Plans whose unrounded savings round to a cent more than the shown
    // figures differ by.
    const std::vector<std::pair<std::string, std::string>> plans {
        { "--principal 100000 --rate 5.5 --term 20", "--principal 100000 --rate 5.5 --term 15" },
        { "--principal 175000 --rate 6 --term 20", "--principal 175000 --rate 6 --term 15" },
        { "--principal 200000 --rate 6.5 --term 30",
            "--principal 200000 --rate 6.5 --term 30 --frequency Weekly(Acc)" },
    };
    for (const auto &[a, b] : plans) {
        SCOPED_TRACE(a + " against " + b);
        const auto rows = shownCents(a, b);
        for (const char *name : { "Total interest", "Total paid", "Years to final payment" }) {
            SCOPED_TRACE(name);
            const std::vector<long long> &row = rows.at(name);
            EXPECT_EQ(row[2], row[0] - row[1]);
        }
    }
}

TEST(LoanCompare, PlansTakeTheLoanOptionsAndNothingElse)
{
    // Quotes keep a frequency of two words together.
    const auto lines
        = comparison("--frequency '2 Weeks' --first-date 2027-01-15", "--mode loan --term 36");
    EXPECT_EQ(lines.at("Payments")[1], "2 Weeks");
    EXPECT_EQ(lines.at("First payment")[1], "2027-01-15");
    EXPECT_EQ(lines.at("Number of payments")[2], "36");

    run({ "loan-compare", "--a", "--principal 1000" }, 2);
    run({ "loan-compare", "--a", "--format csv", "--b", "" }, 2);
    run({ "loan-compare", "--a", "--colour red", "--b", "" }, 2);
    run({ "loan-compare", "--a", "--frequency 'Monthly", "--b", "" }, 2);
    // A plan the loan screen refuses is refused with its message.
    run({ "loan-compare", "--a", "--rate 0", "--b", "" }, 1);
    run({ "loan-compare", "--a", "--term 41", "--b", "" }, 1);
}
