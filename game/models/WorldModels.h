#pragma once
#include <map>
#include <memory>

#include "game/definitions/WorldDefinition.h"
#include "game/models/ProgressTable.h"
#include "game/models/WorldModel.h"

namespace game {

class WorldModels {
public:
    const std::map<int, WorldDefinition>* worldDefs;
    std::map<int, std::shared_ptr<WorldModel>> worldModels;
    std::shared_ptr<WorldModel> currentWorld;

    /// `progress` is the player's progress table (shared with the player model and the session).
    WorldModels(const std::map<int, WorldDefinition>& definitions, std::shared_ptr<const ProgressTable> progress)
        : worldDefs(&definitions), _progress(std::move(progress)) {}

    /// Stores the current world, then makes world `worldDefinitionId` current (its stored model,
    /// or a new one, which is stored at the next change). An unknown id leaves the current world.
    void SetCurrentWorld(int worldDefinitionId);
    /// The model of world `worldDefinitionId`: the current one when it is that world, else the
    /// stored one; null when it has none. A level's counters stay in its own world's model after a
    /// world's last win makes the next world current.
    WorldModel* Find(int worldDefinitionId) const;
    int GetShipModelId(int worldDefinitionId, int stageId) const;
    /// A world is open exactly when the player's progress has a list for it.
    bool WorldUnlocked(int id) const;

private:
    std::shared_ptr<const ProgressTable> _progress;
};

}  // namespace game
