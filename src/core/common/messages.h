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

// The yes/no questions, by number: 1 go on printing, 2 print in colour,
// 3 the file in memory will be erased (it begins with loadedFileName),
// 4 delete the current record. Any other number gives an empty text.
namespace question {
constexpr int ContinuePrintout = 1;
constexpr int PrintInColour = 2;
constexpr int FileWillBeErased = 3;
constexpr int DeleteRecord = 4;
} // namespace question
std::string questionText(int question, const std::string &loadedFileName = {});

} // namespace tallimar
