/*
 * Parses the app settings text anew on each call and picks one string out of it, so a caller that
 * needs a value often should keep the result.
 */
#include "game/ui/kit/AppSettingText.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "platform/JsonStore.h"

namespace game {

std::string AppSettingText(const char* key) {
    try {
        const auto document = platform::JsonStore::ParseObject(engine::Resources::LoadText("config/app"), "app settings");
        const auto value = document.find(key);
        // A value of another type, such as a number, falls through to the warning below and counts
        // as missing.
        if (value != document.end() && value->is_string()) return value->get<std::string>();
    } catch (const std::exception& error) {
        engine::Log::Warning(std::string("The app settings cannot be read: ") + error.what());
        return {};
    }
    engine::Log::Warning(std::string("The app setting \"") + key + "\" is missing.");
    return {};
}

}  // namespace game
