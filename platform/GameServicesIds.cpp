/*
 * Builds a table from constant names to service ids and looks it up in both directions. Load reads
 * the file and passes the text to Parse, which checks each entry alone, so one bad id does not
 * cost the others.
 */
#include "platform/GameServicesIds.h"

#include "engine/core/Log.h"
#include "engine/services/FileSystem.h"
#include "platform/JsonStore.h"
#include "platform/SafeName.h"

namespace platform {

GameServicesIds GameServicesIds::Load(const std::filesystem::path& resourceDir) {
    const auto text = engine::FileSystem::ReadFile(resourceDir / kFileName);
    if (!text) {
        engine::Log::Warning(std::string("The game-services ids are missing (") + kFileName + ").");
        return {};
    }
    return Parse(*text);
}

GameServicesIds GameServicesIds::Parse(std::string_view text) {
    GameServicesIds ids;
    const auto document = JsonStore::ParseObject(text, "game-services ids");
    for (const auto& [name, id] : document.items()) {
        // The type test comes first because get_ref throws when the value is not a string; the &&
        // stops before reaching it.
        const bool valid = id.is_string() && id.get_ref<const std::string&>().size() == kIdLength &&
                           SafeName::IsServiceId(id.get_ref<const std::string&>());
        if (valid)
            ids._ids[name] = id.get<std::string>();
        else
            engine::Log::Warning("A game-services id is not a 16-character id and is left out: " + name.substr(0, 64));
    }
    return ids;
}

std::optional<std::string> GameServicesIds::Find(std::string_view constantName) const {
    // The map's transparent comparator lets a string_view be looked up without building a string.
    const auto it = _ids.find(constantName);
    if (it == _ids.end()) return std::nullopt;
    return it->second;
}

std::optional<std::string> GameServicesIds::NameOf(std::string_view id) const {
    // The map is keyed by name, so the reverse lookup scans it; if two names share an id, the
    // first in name order is returned.
    for (const auto& [name, value] : _ids)
        if (value == id) return name;
    return std::nullopt;
}

}  // namespace platform
