/*
 * Turns the JSON texts of levels, ships and cargos into typed tables and rejects the first record
 * that breaks a rule. Each reader takes the same path: ParseArray yields the root array,
 * ReadRecord wraps the reading of one record, a check tests its values, and the table's
 * constructor takes the whole list. CheckReferences runs last, because it needs all three tables.
 * Shape faults start as JsonShapeError and leave as DefinitionError with the file and record
 * added.
 */
#include "game/definitions/Definitions.h"

#include <array>

#include "game/definitions/DefinitionError.h"
#include "game/definitions/JsonRecord.h"

namespace game {

namespace {

// 4194304 bytes; a text of exactly this size is still accepted.
constexpr size_t kMaxFileBytes = 4 * 1024 * 1024;
// A regular levels file needs 5: root array, world object, level list, level object, cargoStack.
constexpr int kMaxNesting = 16;

// Faults found here concern the file as a whole, so the record part of the error stays empty.
Json ParseArray(std::string_view text, const std::string& fileName) {
    std::string reason;
    std::optional<Json> document = JsonRecord::Parse(text, kMaxFileBytes, kMaxNesting, &reason);
    if (!document) throw DefinitionError(fileName, "", reason);
    if (!document->is_array()) throw DefinitionError(fileName, "", "the file must hold a JSON array of records");
    return std::move(*document);
}

/// Runs `read` and turns a shape fault into an error naming the file and the record.
template <class Read>
auto ReadRecord(const std::string& fileName, const std::string& record, Read read) {
    // Only the shape error is caught. A DefinitionError from a nested call passes through
    // unchanged, so a fault in a level keeps its more exact record name instead of being renamed
    // after its world.
    try {
        return read();
    } catch (const JsonShapeError& error) {
        throw DefinitionError(fileName, record, error.what());
    }
}

void RequireResourceName(std::string_view name, bool mayBeEmpty, std::string_view field, const std::string& fileName,
                         const std::string& record) {
    // IsValidResourceName refuses an empty name, so an optional field has to leave before that
    // test.
    if (name.empty() && mayBeEmpty) return;
    if (!Definitions::IsValidResourceName(name))
        throw DefinitionError(fileName, record,
                              "\"" + std::string(field) + "\" is not a valid resource name: \"" + std::string(name) + "\"");
}

LevelDefinition ReadLevel(const Json& value) {
    JsonRecord json(value);
    // The constructor gets only zeros, false and empty values, and Read leaves a field alone when
    // its key is missing, so an omitted key is no error at this point.
    LevelDefinition level(0, {}, 0, 0, false, false, false, false, 0.0f, 0.0f, 0.0f, 0.0f, 0);
    json.Read({"id"}, level.id);
    json.Read({"cargoStack"}, level.cargoStack);
    json.Read({"shipId"}, level.shipId);
    json.Read({"rotation"}, level.rotation);
    json.Read({"bonusLevel"}, level.bonusLevel);
    json.Read({"timeLimit"}, level.timeLimit);
    json.Read({"momentum"}, level.momentum);
    json.Read({"increasingSpeed"}, level.increasingSpeed);
    json.Read({"speed"}, level.speed);
    json.Read({"shipSpeed"}, level.shipSpeed);
    // Either key is accepted; the first name wins when a record holds both.
    json.Read({"heartScoreModifier", "m1"}, level.heartScoreModifier);
    json.Read({"niceStackingModifier", "m2"}, level.niceStackingModifier);
    json.Read({"hearts"}, level.hearts);
    return level;
}

// Tests values rather than shape: 23 pieces pass and 24 throw, and both heart limits are allowed
// values. An empty queue passes. The hearts message spells its limits out, so change it together
// with the constants.
void CheckLevel(const LevelDefinition& level, const std::string& fileName, const std::string& record) {
    if (int(level.cargoStack.size()) > Definitions::kMaxCargoStack)
        throw DefinitionError(fileName, record,
                              "the cargo queue holds " + std::to_string(level.cargoStack.size()) + " pieces, at most " +
                                  std::to_string(Definitions::kMaxCargoStack) + " fit the port grid");
    if (level.hearts < Definitions::kMinHearts || level.hearts > Definitions::kMaxHearts)
        throw DefinitionError(fileName, record, "hearts must be 1 to 5, found " + std::to_string(level.hearts));
}

WorldDefinition ReadWorld(const Json& value, const std::string& fileName, const std::string& record) {
    JsonRecord json(value);
    WorldDefinition world(0, "", {}, "");
    json.Read({"worldId", "id"}, world.worldId);
    json.Read({"portName", "port"}, world.portName);
    json.Read({"portDisplayName", "portNameDisplay"}, world.portDisplayName);
    const Json* levels = json.Find({"levels", "lev"});
    if (levels && !levels->is_array()) throw JsonShapeError("\"levels\" must be a list of level records");
    // A world without the key is accepted with no levels, while a key holding anything but an
    // array is an error.
    if (!levels) return world;
    for (size_t i = 0; i < levels->size(); ++i) {
        std::string levelRecord = record + ", level " + std::to_string(i);
        // Each level gets its own ReadRecord, so an error reads like "world at position 0, level
        // 2". The number is the place in the list, not the level's id.
        world.levels.push_back(ReadRecord(fileName, levelRecord, [&] { return ReadLevel((*levels)[i]); }));
        CheckLevel(world.levels.back(), fileName, levelRecord);
    }
    return world;
}

ShipDefinition ReadShip(const Json& value) {
    JsonRecord json(value);
    ShipDefinition ship;
    json.Read({"Id"}, ship.Id);
    json.Read({"ModelName"}, ship.ModelName);
    return ship;
}

// Missing keys keep the defaults of CargoDefinition. CheckCargo later refuses some of those:
// without ModelName the name is empty, and without CameraShakeParams the list has 0 numbers.
CargoDefinition ReadCargo(const Json& value) {
    JsonRecord json(value);
    CargoDefinition cargo;
    json.Read({"Id"}, cargo.Id);
    json.Read({"ModelName"}, cargo.ModelName);
    json.Read({"FallParticles"}, cargo.FallParticles);
    json.Read({"FallSound"}, cargo.FallSound);
    json.Read({"BehaviorScript"}, cargo.BehaviorScript);
    json.Read({"CameraShakeParams"}, cargo.CameraShakeParams);
    json.Read({"Value"}, cargo.Value);
    return cargo;
}

// A cargo needs a model, while its particles and sound may be empty.
void CheckCargo(const CargoDefinition& cargo, const std::string& fileName, const std::string& record) {
    RequireResourceName(cargo.ModelName, false, "ModelName", fileName, record);
    RequireResourceName(cargo.FallParticles, true, "FallParticles", fileName, record);
    RequireResourceName(cargo.FallSound, true, "FallSound", fileName, record);
    if (!Definitions::IsKnownBehaviorScript(cargo.BehaviorScript))
        throw DefinitionError(fileName, record, "unknown BehaviorScript \"" + cargo.BehaviorScript + "\"");
    // Longer lists are accepted; only fewer than three numbers throw.
    if (int(cargo.CameraShakeParams.size()) < Definitions::kCameraShakeNumbers)
        throw DefinitionError(fileName, record, "CameraShakeParams needs at least three numbers, found " +
                                                    std::to_string(cargo.CameraShakeParams.size()));
}

}  // namespace

// Members are initialised in the order the class declares them, so a fault in the levels text is
// reported before one in ships or cargos. Keep the declarations in that order if this matters.
Definitions::Definitions(std::string_view levelsJson, std::string_view shipsJson, std::string_view cargosJson,
                         const DefinitionFileNames& names)
    : worldDefinitions(ReadWorlds(levelsJson, names.levels)),
      shipDefinitions(ReadShips(shipsJson, names.ships)),
      cargoDefinitions(ReadCargos(cargosJson, names.cargos)) {
    CheckReferences(worldDefinitions, shipDefinitions, cargoDefinitions, names.levels);
}

WorldDefinitions Definitions::ReadWorlds(std::string_view text, const std::string& fileName) {
    Json document = ParseArray(text, fileName);
    std::vector<WorldDefinition> worlds;
    for (size_t i = 0; i < document.size(); ++i) {
        // Named by place in the array, counted from 0, because the world's id may be missing or
        // unreadable at this stage.
        std::string record = "world at position " + std::to_string(i);
        worlds.push_back(ReadRecord(fileName, record, [&] { return ReadWorld(document[i], fileName, record); }));
        // Runs after the whole world has been read, so a fault in one of its levels is reported
        // before a bad port name.
        RequireResourceName(worlds.back().portName, false, "portName", fileName, record);
    }
    return WorldDefinitions(std::move(worlds), fileName);
}

ShipDefinitions Definitions::ReadShips(std::string_view text, const std::string& fileName) {
    Json document = ParseArray(text, fileName);
    std::vector<ShipDefinition> ships;
    for (size_t i = 0; i < document.size(); ++i) {
        std::string record = "ship at position " + std::to_string(i);
        ships.push_back(ReadRecord(fileName, record, [&] { return ReadShip(document[i]); }));
        // Unlike a cargo's effects, the model name is required, so an empty one throws.
        RequireResourceName(ships.back().ModelName, false, "ModelName", fileName, record);
    }
    return ShipDefinitions(std::move(ships), fileName);
}

CargoDefinitions Definitions::ReadCargos(std::string_view text, const std::string& fileName) {
    Json document = ParseArray(text, fileName);
    std::vector<CargoDefinition> cargos;
    for (size_t i = 0; i < document.size(); ++i) {
        std::string record = "cargo at position " + std::to_string(i);
        cargos.push_back(ReadRecord(fileName, record, [&] { return ReadCargo(document[i]); }));
        CheckCargo(cargos.back(), fileName, record);
    }
    // Repeated ids are found here, after every single record has passed its own check.
    return CargoDefinitions(std::move(cargos), fileName);
}

// Static and given its tables, so it can also test a levels file that is not being played. Worlds
// are named by id here, since the table no longer knows their position in the file. The first
// unknown id throws, and a level's ship is tested before its cargos.
void Definitions::CheckReferences(const WorldDefinitions& worlds, const ShipDefinitions& ships,
                                  const CargoDefinitions& cargos, const std::string& fileName) {
    for (const auto& [worldId, world] : worlds.worldDefinitions) {
        for (size_t i = 0; i < world.levels.size(); ++i) {
            const LevelDefinition& level = world.levels[i];
            std::string record = "world " + std::to_string(worldId) + ", level " + std::to_string(i);
            if (!ships.shipDefinitions.contains(level.shipId))
                throw DefinitionError(fileName, record, "unknown ship id " + std::to_string(level.shipId));
            for (int cargoId : level.cargoStack) {
                if (!cargos.cargoDefinitions.contains(cargoId))
                    throw DefinitionError(fileName, record, "unknown cargo id " + std::to_string(cargoId));
            }
        }
    }
}

// The comparison is exact, including case, unlike the matching of JSON keys. A new behaviour has
// to be added to this list before a cargo file may name it.
bool Definitions::IsKnownBehaviorScript(std::string_view name) {
    static constexpr std::array<std::string_view, 7> kKnown = {
        "", "ExplosiveCargo", "MagneticCargo", "MagneticCargoInverted", "NestedCargo", "StickyCargo", "TeleportatingCargo"};
    for (std::string_view known : kKnown) {
        if (name == known) return true;
    }
    return false;
}

// Counts the characters since the last slash, so every segment must hold at least one.
// "Cargos/box_1" passes; "/box", "a//b" and "../box" fail, the last because a dot is not an
// accepted character.
bool Definitions::IsValidResourceName(std::string_view name) {
    if (name.empty() || name.size() > 128) return false;
    size_t segmentLength = 0;
    for (char c : name) {
        // Spelled-out ranges keep the result independent of the locale and reject every byte
        // outside ASCII.
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (c == '/') {
            if (segmentLength == 0) return false;
            segmentLength = 0;
        } else if (plain) {
            ++segmentLength;
        } else {
            return false;
        }
    }
    // A trailing slash leaves the count at 0, so "Cargos/" is refused.
    return segmentLength > 0;
}

}  // namespace game
