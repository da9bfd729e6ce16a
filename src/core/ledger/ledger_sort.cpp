// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ledger/ledger_sort.h"

#include <chrono>

namespace tallimar {

namespace {

// The Shell sort both sorts share, over rows 1..m. notAfter(j, k) says
// whether row j may stay before row k; exchange(j, k) swaps them. Stops
// (false) as soon as notAfter cannot compare two rows.
template <typename NotAfter, typename Exchange>
bool shellSort(int m, NotAfter notAfter, Exchange exchange)
{
    for (int gap = m / 2; gap > 0; gap /= 2) {
        for (int i = gap; i <= m - 1; ++i) {
            for (int j = i - gap + 1; j >= 1; j -= gap) {
                const std::optional<bool> inOrder = notAfter(j, j + gap);
                if (!inOrder)
                    return false;
                if (*inOrder)
                    break;
                exchange(j, j + gap);
            }
        }
    }
    return true;
}

bool isDeletedFund(std::string_view name)
{
    return name == DeletedFundName;
}

} // namespace

bool fundNameNotAfter(std::string_view a, std::string_view b)
{
    // The deletion marker is compared as a marker: after every name, even
    // one that begins with a character after "z".
    if (isDeletedFund(b))
        return true;
    if (isDeletedFund(a))
        return false;
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t k = 0; k < common; ++k) {
        const auto x = static_cast<unsigned char>(a[k]);
        const auto y = static_cast<unsigned char>(b[k]);
        if (x != y)
            return x < y;
    }
    return a.size() <= b.size();
}

void sortFunds(Ledger &ledger)
{
    shellSort(
        ledger.fundCount(),
        [&](int j, int k) -> std::optional<bool> {
            return fundNameNotAfter(ledger.fundName(j), ledger.fundName(k));
        },
        [&](int j, int k) { ledger.exchangeFunds(j, k); });
}

bool sortRecords(Ledger &ledger)
{
    return shellSort(
        ledger.recordCount(),
        [&](int j, int k) -> std::optional<bool> {
            const LedgerRecord &a = ledger.record(j);
            const LedgerRecord &b = ledger.record(k);
            if ((!a.markedForDeletion && !a.date.ok()) || (!b.markedForDeletion && !b.date.ok()))
                return std::nullopt;
            if (b.markedForDeletion)
                return true;
            if (a.markedForDeletion)
                return false;
            return std::chrono::sys_days(a.date) <= std::chrono::sys_days(b.date);
        },
        [&](int j, int k) { ledger.exchangeRecords(j, k); });
}

} // namespace tallimar
