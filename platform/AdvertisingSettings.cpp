/*
 * Turns the app's JSON settings into a settings value, falling back to the default separately for
 * each key. Load reads the file and hands its text to Parse, which touches no file itself.
 */
#include "platform/AdvertisingSettings.h"

#include "engine/core/Log.h"
#include "engine/services/FileSystem.h"
#include "platform/JsonStore.h"

namespace platform {

AdvertisingSettings AdvertisingSettings::Load(const std::filesystem::path& resourceDir) {
    const auto text = engine::FileSystem::ReadFile(resourceDir / kFileName);
    if (!text) {
        engine::Log::Warning(std::string("The app settings are missing (") + kFileName + ").");
        return {};
    }
    return Parse(*text);
}

AdvertisingSettings AdvertisingSettings::Parse(std::string_view text) {
    // Text that is not a JSON object comes back as an empty object, so both lookups below miss and
    // the defaults stay.
    const auto document = JsonStore::ParseObject(text, "app settings");
    AdvertisingSettings settings;
    const auto gameId = document.find("adsGameId");
    // A number such as 123 is not converted to text: it is logged and gameId stays empty. An
    // absent key is silent.
    if (gameId != document.end() && gameId->is_string())
        settings.gameId = gameId->get<std::string>();
    else if (gameId != document.end())
        engine::Log::Warning("The app setting \"adsGameId\" is not a string.");
    const auto testMode = document.find("adsTestMode");
    if (testMode != document.end() && testMode->is_boolean())
        settings.testMode = testMode->get<bool>();
    else if (testMode != document.end())
        engine::Log::Warning("The app setting \"adsTestMode\" is not true or false.");
    return settings;
}

}  // namespace platform
