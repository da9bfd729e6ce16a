// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The version of the programs, as the build names it (CMake's project
// version). No Qt here.

namespace tallimar {

inline constexpr const char *ProgramVersion = TALLIMAR_VERSION;

} // namespace tallimar
