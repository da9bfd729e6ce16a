// SPDX-License-Identifier: GPL-3.0-or-later
// The lock file's contents, as any other program (or a damaged disk) may
// leave them: any bytes are a holder or none, never a crash; a holder reads
// back the same from its own text, and the message naming it is one line.

#include "core/common/file_lock.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace tallimar;
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const std::optional<LockHolder> holder = parseLockText(bytes);
    if (!holder)
        return 0;
    FUZZ_CHECK(holder->pid > 0);
    const std::optional<LockHolder> again = parseLockText(lockText(*holder));
    FUZZ_CHECK(again && *again == *holder);
    // Whatever it names, the answer comes from the holder alone.
    const ThisMachine machine { "desk", "m1", "b1" };
    const auto running = [](long pid) -> std::optional<std::string> {
        return pid % 2 == 0 ? std::optional<std::string>("tallimar") : std::nullopt;
    };
    const bool stale = lockIsStale(*holder, machine, running);
    FUZZ_CHECK(stale == lockIsStale(*again, machine, running));
    FoundLock found { holder, holder->program, static_cast<std::int64_t>(size) * 86400, stale };
    const std::string text = lockedText("Home.KVS", found);
    FUZZ_CHECK(text.find('\n') == std::string::npos);
    FUZZ_CHECK(text.rfind("Home.KVS is open in another window of Tallimar (", 0) == 0);
    return 0;
}
