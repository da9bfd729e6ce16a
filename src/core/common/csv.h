// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// RFC 4180 lines for the CLI's csv format.

#include "core/common/money.h"

#include <string>
#include <vector>

namespace tallimar {

class GridModel;

// One record with CR LF; fields holding a comma, a quote or a line break are
// quoted. A text field beginning with =, +, -, @, a tab or a carriage return
// gets an apostrophe in front, so that a spreadsheet does not run it as a
// formula; a plain number ("-950.5") is left as it is.
std::string csvLine(const std::vector<std::string> &fields);
// A cell as a grid shows it, for pasting as text: with an apostrophe in
// front when its first character that is no blank is one csvLine guards
// against, unless it is an amount ("-$5.00", "-7.25%").
std::string formulaGuarded(const std::string &shown);
// An amount as a plain number with its stored decimals ("1234.5", "-0.0001", "25").
std::string plainNumber(Money value);
// A heading cell as one line: runs of blanks folded to one, ends trimmed.
std::string foldBlanks(const std::string &text);
// The heading cells of a grid layout (its row 0), each folded to one line.
std::vector<std::string> headingCells(const GridModel &layout);

// A cell as the grid shows it, in the csv form: an amount ("$1,234.50",
// "-7.25%", ".50") as a plain number ("1234.5", "-7.25", "0.5"), any other
// text trimmed of its blanks.
std::string csvCell(const std::string &shown);
// A whole grid in the csv format: its heading row folded to one line per
// cell, then every row holding text, amounts as plain numbers.
std::string gridCsv(const GridModel &grid);

} // namespace tallimar
