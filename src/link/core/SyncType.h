// How the line behaves between frames (the sync type, held as the integer SyncIndex): silent,
// a stream of F0 idle bytes, or a repeated poll frame; "Auto" until a detection has spoken.
#pragma once

#include <array>
#include <string_view>

namespace zrt::link {

enum class SyncType : int {
    Net = 0,     // silent between frames
    IButton = 1, // idle bytes F0 sent continuously
    RFID = 2,    // the poll frame 55 A4 1F A9 xx ss, repeated
    Auto = 3,    // not yet detected; behaves as Net
};

inline constexpr int SyncTypeCount = 4;

inline constexpr std::array<std::string_view, SyncTypeCount> SyncTypeNames{"Net", "IButton", "RFID",
                                                                           "Auto"};

constexpr bool IsSyncIndex(int syncIndex) {
    return syncIndex >= 0 && syncIndex < SyncTypeCount;
}

// The name the settings show for a SyncIndex; empty for a value outside the four types.
constexpr std::string_view SyncTypeName(int syncIndex) {
    return IsSyncIndex(syncIndex) ? SyncTypeNames[static_cast<std::size_t>(syncIndex)]
                                  : std::string_view{};
}

} // namespace zrt::link
