#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/FileSystem.h"
#include "game/app/App.h"
#include "game/app/GameServicesGlue.h"
#include "game/app/SessionDocument.h"
#include "game/definitions/Definitions.h"
#include "game/models/Models.h"
#include "platform/CompletionQueue.h"
#include "platform/PlatformServices.h"
#include "tests/game/DataFixture.h"
#include "tests/support/TempDirectory.h"

namespace game_test {

/// One phone: its data directory, on an account whose cloud directory the test chooses (two
/// phones sharing one cloud directory are two phones on one account). The completion queue is
/// pumped by hand, one pump per frame.
class Phone {
public:
    Phone(const std::filesystem::path& dataDir, const std::filesystem::path& cloudDir, bool offline = false) {
        config.dataDir = dataDir;
        config.cloudDir = cloudDir;
        config.resourceDir = QS_RESOURCE_DIR;
        config.gsOffline = offline;
        config.headless = true;
        std::filesystem::create_directories(dataDir);
    }

    /// Makes this phone the running one: its SDKs installed and configured, the registry built from
    /// `session` with small definitions (3 and 2 levels), saving on.
    void Start(game::PlayerSession session) {
        game::App::ResetRegistry();
        game::GameServicesGlue::Install(platform::PlatformServices::CreateLocal(config, queue));
        game::GameServicesGlue::ConfigureGameServices();
        game::App::_playerSessionPath = (config.dataDir / "playerSession.json").string();
        game::App::definitions = std::make_shared<game::Definitions>(SmallLevels(3, 2), kShips, kCargos);
        game::App::_localStats = std::make_shared<game::PlayerSession>(session);
        game::App::models = std::make_shared<game::Models>(*game::App::_localStats, *game::App::definitions, game::App::unlockLevels);
        game::App::_saveProgress = true;
    }
    void Stop() {
        Frames(8);
        game::GameServicesGlue::Uninstall();
        game::App::ResetRegistry();
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) queue.Pump(1.0 / 60.0);
    }
    std::string LocalFile() const {
        return engine::FileSystem::ReadFile(config.dataDir / "playerSession.json").value_or("<none>");
    }
    std::filesystem::path SlotData() const { return config.CloudDirectory() / "saves" / "playerSession.json.data"; }
    std::filesystem::path SlotMeta() const { return config.CloudDirectory() / "saves" / "playerSession.json.meta.json"; }

    platform::PlatformConfig config;
    platform::CompletionQueue queue;
};

/// A progress table from a compact form: per world a string of level marks, '-' locked, 'u'
/// unlocked with no star, '1' to '3' unlocked with that many stars.
inline std::shared_ptr<game::ProgressTable> Table(const std::vector<const char*>& worlds) {
    auto table = std::make_shared<game::ProgressTable>();
    int worldId = 0;
    for (const char* marks : worlds) {
        game::ProgressTable::Levels& levels = (*table)[worldId];
        for (int i = 0; marks[i]; ++i) {
            const char mark = marks[i];
            levels.emplace_back(worldId, i, mark >= '1' && mark <= '3' ? mark - '0' : 0, mark != '-', false);
        }
        ++worldId;
    }
    return table;
}

inline std::string Marks(const game::ProgressTable& table) {
    std::string text;
    for (const auto& [worldId, levels] : table) {
        if (!text.empty()) text += "|";
        for (const game::LevelDataDefinition& level : levels)
            text += !level.unlocked ? '-' : level.stars > 0 ? static_cast<char>('0' + level.stars) : 'u';
    }
    return text;
}

}  // namespace game_test
