#pragma once
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

/// The advertising service's settings in `resources/config/app.json`: "adsGameId" (the service's
/// identifier of this game, a string of digits) and "adsTestMode" (serve test ads).
struct AdvertisingSettings {
    static constexpr const char* kFileName = "config/app.json";

    std::string gameId;
    bool testMode = true;

    /// A missing or corrupt file, or a key of the wrong type, logs one line and keeps the default:
    /// no game id (the SDK then loads nothing) and test mode on.
    static AdvertisingSettings Load(const std::filesystem::path& resourceDir);
    static AdvertisingSettings Parse(std::string_view text);
};

}  // namespace platform
