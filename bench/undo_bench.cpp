// SPDX-License-Identifier: GPL-3.0-or-later
// Undo and recovery on the largest ledger (30 funds, 1000 records): one
// undo or redo step through the screens' undo stack (target: under 1 ms),
// the snapshot a step takes, and the recovery copy: what the event loop
// does (the file's bytes and the hand-over to the writer thread; target:
// under 5 ms) and the whole atomic write the writer thread does.

#include "core/common/recovery.h"
#include "core/ledger/ledger_file.h"
#include "core/ledger/ledger_snapshot.h"
#include "ui/common/undo_steps.h"

#include "full_ledger.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <unistd.h>

namespace {

using namespace tallimar;

std::filesystem::path scratchFolder()
{
    return std::filesystem::temp_directory_path()
        / ("tallimar-undo-bench-" + std::to_string(::getpid()));
}

// One undo and one redo of "Add Record" on the full ledger.
void undoAndRedoStep(benchmark::State &state)
{
    LedgerSession session;
    session.ledger = fullLedger(RecordLimit - 1);
    const LedgerSnapshot before = snapshotOf(session);
    session.ledger.addRecord(session.ledger.record(1));
    session.changed = true;
    QUndoStack stack;
    stack.push(new ui::SnapshotStep<LedgerSnapshot>(QStringLiteral("Add Record"), before,
        snapshotOf(session),
        [&session](const LedgerSnapshot &snapshot) { restoreSnapshot(session, snapshot); }));
    for (auto _ : state) {
        stack.undo();
        stack.redo();
        benchmark::DoNotOptimize(session.ledger.recordCount());
    }
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(undoAndRedoStep)->Unit(benchmark::kMicrosecond);

// What a step adds to the screen's work: the snapshot after it.
void snapshotOfFullLedger(benchmark::State &state)
{
    LedgerSession session;
    session.ledger = fullLedger(RecordLimit - 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(snapshotOf(session));
}
BENCHMARK(snapshotOfFullLedger)->Unit(benchmark::kMicrosecond);

// The event loop's part of a recovery copy: the bytes, handed to the writer.
void recoveryCopyOnTheEventLoop(benchmark::State &state)
{
    const Ledger ledger = fullLedger(RecordLimit - 1);
    const std::filesystem::path path = scratchFolder() / "ledger-1.recovery";
    RecoveryWriter writer;
    for (auto _ : state) {
        RecoveryFile file { RecoveryKind::Ledger, "MYFILE.KVS", "/home/me/", 1766251805, 1,
            *ledgerFileText(ledger) };
        writer.write(path, recoveryText(file));
    }
    writer.flush();
    std::filesystem::remove_all(scratchFolder());
}
BENCHMARK(recoveryCopyOnTheEventLoop)->Unit(benchmark::kMicrosecond);

// The writer thread's part: the atomic write, synced, renamed.
void recoveryWriteOnItsThread(benchmark::State &state)
{
    const Ledger ledger = fullLedger(RecordLimit - 1);
    const std::string text = recoveryText(RecoveryFile {
        RecoveryKind::Ledger, "MYFILE.KVS", "/home/me/", 1766251805, 1, *ledgerFileText(ledger) });
    std::filesystem::create_directories(scratchFolder());
    const std::string path = (scratchFolder() / "ledger-1.recovery").string();
    for (auto _ : state)
        benchmark::DoNotOptimize(writeFileAtomically(path, text).ok);
    state.SetBytesProcessed(static_cast<std::int64_t>(text.size()) * state.iterations());
    std::filesystem::remove_all(scratchFolder());
}
BENCHMARK(recoveryWriteOnItsThread)->Unit(benchmark::kMicrosecond);

} // namespace
