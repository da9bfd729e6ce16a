// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Quick Help texts are written line by line so that their examples stand
// level with the entry boxes beside the panel; this builder joins the lines
// with carriage return and line feed, with no line end after the last one.

#include <string>
#include <vector>

namespace tallimar {

class HelpText
{
public:
    HelpText &line(std::string text)
    {
        lines_.push_back(std::move(text));
        return *this;
    }
    HelpText &empty(int count = 1)
    {
        for (int i = 0; i < count; ++i)
            lines_.emplace_back();
        return *this;
    }
    // The closing line every panel ends with: 50 blanks and "End".
    HelpText &end() { return line(std::string(50, ' ') + "End"); }

    std::string text() const
    {
        std::string out;
        for (size_t i = 0; i < lines_.size(); ++i) {
            if (i > 0)
                out += "\r\n";
            out += lines_[i];
        }
        return out;
    }

private:
    std::vector<std::string> lines_;
};

} // namespace tallimar
