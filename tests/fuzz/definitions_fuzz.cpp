// The definitions reader's promise: three texts give the tables or one DefinitionError, never a
// crash or another failure. The input holds the levels, ships and cargos texts split by NUL bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "game/definitions/DefinitionError.h"
#include "game/definitions/Definitions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view parts[3];
    for (auto& part : parts) {
        const size_t cut = input.find('\0');
        part = input.substr(0, cut);
        input = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);
    }
    try {
        const game::Definitions definitions(parts[0], parts[1], parts[2]);
        // Tables that passed the checks are indexable the way the game indexes them.
        const auto& worlds = definitions.worldDefinitions.worldDefinitions;
        for (const auto& [id, world] : worlds) {
            if (definitions.worldDefinitions.nextNewCargo.at(id).size() != world.levels.size()) std::abort();
            for (const auto& level : world.levels) {
                if (!definitions.shipDefinitions.shipDefinitions.count(level.shipId)) std::abort();
                for (int cargo : level.cargoStack)
                    if (!definitions.cargoDefinitions.cargoDefinitions.count(cargo)) std::abort();
            }
        }
    } catch (const game::DefinitionError&) {
    }
    return 0;
}
