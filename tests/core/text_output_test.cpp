// SPDX-License-Identifier: GPL-3.0-or-later
// Texts leaving the program: CSV cells, the grid format and data-file bytes.

#include "core/common/codepage.h"
#include "core/common/csv.h"
#include "core/common/grid_model.h"

#include <gtest/gtest.h>

using namespace tallimar;

TEST(Csv, FormulaLikeTextsGetAnApostropheAndNumbersStay)
{
    struct Case
    {
        const char *cell;
        const char *written;
    };
    const Case cases[] = {
        { "=HYPERLINK(\"x\")", "\"'=HYPERLINK(\"\"x\"\")\"" },
        { "+1+2", "'+1+2" },
        { "-2+3", "'-2+3" },
        { "@SUM(A1)", "'@SUM(A1)" },
        { "\tx", "'\tx" },
        { "-", "'-" },
        { "-950.5", "-950.5" }, // a negative amount is a number
        { "-0.0001", "-0.0001" },
        { "25", "25" },
        { "XYZ fund", "XYZ fund" },
        { "a=b", "a=b" }, // only the first character counts
        { "", "" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(csvLine({ c.cell }), std::string(c.written) + "\r\n") << c.cell;
    EXPECT_EQ(csvLine({ "1", "=1", "x,y" }), "1,'=1,\"x,y\"\r\n");
}

TEST(Csv, ShownAmountsBecomePlainNumbersAndTextsStay)
{
    struct Case
    {
        const char *shown;
        const char *cell;
    };
    const Case cases[] = {
        { "1,234.50", "1234.5" },
        { "  $100,000.00", "100000" },
        { "-1,000.25", "-1000.25" },
        { "$-5.00", "-5" },
        { "\xe2\x82\xac"
          "12.00",
            "12" }, // a currency symbol of more than one byte
        { "7.50%", "7.5" },
        { ".50", "0.5" },
        { "0.00", "0" },
        { "-0.00", "0" },
        { "2031", "2031" },
        { "1,23", "1,23" }, // no thousands grouping
        { "12,3456.00", "12,3456.00" },
        { "1.2.3", "1.2.3" },
        { "Total:", "Total:" },
        { "Age 65", "Age 65" },
        { "kr5.00", "kr5.00" }, // letters are a name, not a symbol
        { "$", "$" },
        { "-", "-" },
        { "", "" },
    };
    for (const Case &c : cases)
        EXPECT_EQ(csvCell(c.shown), c.cell) << c.shown;
}

TEST(Csv, AGridIsWrittenWithItsHeadingsAndWithoutItsBlankRows)
{
    GridModel grid;
    grid.setRows(6);
    grid.setCols(3);
    grid.setHeadings({ "Year", "Annual   Investment", "Value, end" });
    grid.setText(1, 0, "1");
    grid.setText(1, 1, "  1,200.00");
    grid.setText(1, 2, "1,260.00");
    grid.setText(3, 0, "Total:");
    grid.setText(3, 1, "$1,200.00");
    grid.setText(3, 2, "=fund");
    EXPECT_EQ(gridCsv(grid),
        "Year,Annual Investment,\"Value, end\"\r\n1,1200,1260\r\nTotal:,1200,'=fund\r\n");
}

TEST(GridText, TabsAndLineBreaksInsideACellShowAsBlanks)
{
    GridModel grid;
    grid.setRows(2);
    grid.setCols(2);
    grid.setText(0, 0, "Year");
    grid.setText(0, 1, "Total\r\nPaid");
    grid.setText(1, 0, "1");
    grid.setText(1, 1, "a\tb");
    EXPECT_EQ(gridAsText(grid), "Year\tTotal Paid\n1\ta b\n");
}

TEST(Codepage, InvalidUtf8BecomesAQuestionMarkPerByte)
{
    struct Case
    {
        std::string text;
        std::string bytes;
    };
    const Case cases[] = {
        { "Jos\xc3\xa9 \xe2\x82\xac", "Jos\xe9 \x80" }, // é and € fit the code page
        { "\xe5\xb9\xb4", "?" }, // 年 does not
        { "a\xa9z", "a?z" }, // a stray continuation byte is no ©
        { "\x80\x80", "??" }, { "\xc3", "?" }, // cut short
        { "\xc3(", "?(" }, { "\xc0\xaf", "??" }, // an overlong "/"
        { "\xed\xa0\x80", "???" }, // a surrogate
        { "\xf4\x90\x80\x80", "????" }, // past Unicode
        { "\xf0\x9f\x98\x80!", "?!" }, // a real character outside the code page
    };
    for (const Case &c : cases)
        EXPECT_EQ(utf8ToCp1252(c.text), c.bytes) << c.text;
}
