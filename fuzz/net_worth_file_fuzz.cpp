// SPDX-License-Identifier: GPL-3.0-or-later
// The net-worth file reader: any bytes give a statement or a refusal, never
// a crash or a hang; a statement read is written again in a form that reads
// back to the same sheets and the same bytes.

#include "core/networth/net_worth_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace tallimar;
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const auto read = parseNetWorthFile(bytes);
    if (!read)
        return 0;
    FUZZ_CHECK(read->assetCount >= 0 && read->assetCount <= SheetRowLimit);
    FUZZ_CHECK(read->liabilityCount >= 0 && read->liabilityCount <= SheetRowLimit);
    const auto written = netWorthFileText(*read);
    FUZZ_CHECK(written.has_value());
    const auto again = parseNetWorthFile(*written);
    FUZZ_CHECK(again.has_value());
    FUZZ_CHECK(again->assets == read->assets && again->liabilities == read->liabilities);
    FUZZ_CHECK(again->totalAssets == read->totalAssets);
    FUZZ_CHECK(again->totalLiabilities == read->totalLiabilities);
    FUZZ_CHECK(netWorthFileText(*again) == written);
    return 0;
}
