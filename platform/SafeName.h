#pragma once
#include <string_view>

namespace platform {

/// Checks on names that come from outside (the game's data, the command line, a store) before they
/// become part of a path or a store key.
class SafeName {
public:
    /// A saved-game slot name that is safe as a file name: 1 to 64 of letters, digits, '.', '_' and
    /// '-', not starting with '.' (so never "." or ".."). "playerSession.json" is one.
    static bool IsSlotName(std::string_view name);
    /// An achievement or leaderboard id: 1 to 64 of letters, digits, '_' and '-'.
    static bool IsServiceId(std::string_view id);
    /// A user name to show: 1 to 32 bytes, no control characters, not only spaces.
    static bool IsUserName(std::string_view name);
};

}  // namespace platform
