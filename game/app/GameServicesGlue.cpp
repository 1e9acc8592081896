/*
 * Keeps the platform services of a run in one process-wide slot and connects the local ones to the
 * engine. InstallLocal fills the slot, and the game reaches the services through the static
 * accessors, which give null while it is empty. The services work on a completion queue that the
 * engine owns, so Uninstall has to run before the engine is destroyed.
 */
#include "game/app/GameServicesGlue.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/services/Application.h"
#include "game/app/CloudQuitFlush.h"
#include "game/app/GameOptions.h"
#include "game/app/ProgressMerge.h"
#include "platform/PlatformServices.h"

namespace game {
namespace {

// A static inside a function is built on first use, so the slot is ready whichever source file
// asks first.
std::unique_ptr<platform::PlatformServices>& Installed() {
    static std::unique_ptr<platform::PlatformServices> services;
    return services;
}

}  // namespace

void GameServicesGlue::Install(std::unique_ptr<platform::PlatformServices> services) { Installed() = std::move(services); }

void GameServicesGlue::Uninstall() { Installed().reset(); }

void GameServicesGlue::InstallLocal(engine::Engine& engine, const platform::PlatformConfig& config) {
    CloudQuitFlush* flush = engine.AddSystem(std::make_unique<CloudQuitFlush>());
    platform::CompletionQueue* queue = engine.AddSystem(std::make_unique<platform::CompletionQueue>());
    // The flush system is added before the queue exists, so its pointer can only be filled in
    // here. The engine owns both; these are borrowed pointers.
    flush->queue = queue;
    Install(platform::PlatformServices::CreateLocal(config, *queue));
}

platform::PlatformConfig GameServicesGlue::ConfigFrom(const GameOptions& options) {
    platform::PlatformConfig config;
    config.dataDir = engine::Application::dataDirectory();
    config.cloudDir = options.cloudDir;
    config.resourceDir = engine::Resources::root();
    config.gsUser = options.gsUser;
    config.gsOffline = options.gsOffline;
    // A text that does not parse as a show result counts as Finished.
    config.adsResult = platform::ParseShowResult(options.adsResult).value_or(platform::ShowResult::Finished);
    config.headless = options.headless;
    return config;
}

platform::PlatformServices* GameServicesGlue::services() { return Installed().get(); }

platform::GameServices* GameServicesGlue::gameServices() {
    platform::PlatformServices* installed = services();
    return installed ? installed->gameServices.get() : nullptr;
}

void GameServicesGlue::ConfigureGameServices() {
    platform::GameServices* client = gameServices();
    if (!client) return;
    platform::GameServicesSettings settings;
    settings.savedGames = true;
    settings.debugLogging = true;
    // Two phones that saved at overlapping times both keep what they won.
    settings.conflictMerge = &ProgressMerge::MergeDocuments;
    client->Initialize(settings);
}

std::string GameServicesGlue::AccountId(std::string_view constantName) {
    // A missing platform and a missing id end the same way: a warning, and the constant's own name
    // returned.
    if (platform::PlatformServices* installed = services())
        if (auto id = installed->gameServicesIds.Find(constantName)) return *id;
    engine::Log::Warning("No game-services id is configured for " + std::string(constantName));
    return std::string(constantName);
}

}  // namespace game
