#pragma once
// The message catalogue: every short message of the program, by code.

#include <string>

namespace tallimar {

// Codes the calculators use by name.
namespace msg {
constexpr int NoDataToPrint = 1;
constexpr int NoDataToGraph = 2;
constexpr int WrongEntry = 3;
constexpr int YearLimit50 = 4;
constexpr int YearLimit40 = 5;
constexpr int Limit22 = 6;
constexpr int WithdrawTooMuch = 7;
constexpr int InvalidDate = 10;
} // namespace msg

// The catalogue text for a code; an unknown code gives an empty text.
// todayShortDate is put into message 30 ("Correct date format is ...").
std::string messageText(int code, const std::string &todayShortDate = {});

} // namespace tallimar
