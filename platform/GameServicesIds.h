#pragma once
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// The account's achievement and leaderboard ids by the game's constant names, from
/// `resources/config/game_services.json` (one JSON object, constant name to a 16-character id).
class GameServicesIds {
public:
    static constexpr size_t kIdLength = 16;
    static constexpr const char* kFileName = "config/game_services.json";

    /// Reads `<resourceDir>/config/game_services.json`. A missing or corrupt file, or an entry that
    /// is not a 16-character id, logs one line and is left out.
    static GameServicesIds Load(const std::filesystem::path& resourceDir);
    static GameServicesIds Parse(std::string_view text);

    /// The id of `constantName` ("achievement_10_cargo_stacked"), or nothing.
    std::optional<std::string> Find(std::string_view constantName) const;
    /// The constant name whose id is `id` (the reverse of Find), or nothing.
    std::optional<std::string> NameOf(std::string_view id) const;
    size_t size() const { return _ids.size(); }

private:
    std::map<std::string, std::string, std::less<>> _ids;
};

}  // namespace platform
