// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/commands.h"

#include "core/networth/net_worth_file.h"
#include "core/networth/net_worth_report.h"

namespace tallimar::cli {

std::string runNetWorth(const Args &args)
{
    const std::string &path = args.positionals().at(0);
    // A file that cannot be read at all (missing, a folder, a FIFO, a device)
    // is a usage error; one that is read
    // but holds no statement is refused as the screen refuses it.
    SequentialError readError = SequentialError::None;
    const std::optional<NetWorthSheets> sheets = readNetWorthFile(path, readError);
    if (cannotRead(readError))
        throw UsageError("cannot read " + path);
    if (!sheets)
        throw Refusal { Message::FileNotFound };
    const ReportContext context = reportContext(args);
    return commandOutput(args,
        { .table = [&] { return netWorthExport(*sheets); },
            .report
            = [&](Printout &printout) { printNetWorthStatement(*sheets, context, printout); },
            .grid = [&] { return netWorthSheetsText(*sheets, args.settings.currencySymbol); } });
}

} // namespace tallimar::cli
