#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/PlatformConfig.h"

namespace engine {
class Engine;
}
namespace platform {
struct PlatformServices;
class GameServices;
}  // namespace platform

namespace game {

struct GameOptions;

/// The platform SDKs of one run, through which the game's services reach the phone: the cloud
/// saves of App, the tracking manager, advertising and notifications. The runner installs them
/// before the bootstrap scene starts; without them (tests that run no account) every request is
/// answered as by a phone that has no game-services account.
class GameServicesGlue {
public:
    /// Takes the SDKs; they are destroyed by Uninstall, which must run before their completion
    /// queue goes away.
    static void Install(std::unique_ptr<platform::PlatformServices> services);
    static void Uninstall();
    /// The desktop stand-ins for a run: adds the completion queue to the engine (with, before it,
    /// the system that lets cloud requests made at quit finish), then installs the SDKs on it.
    static void InstallLocal(engine::Engine& engine, const platform::PlatformConfig& config);
    /// The stand-ins' settings from the command line: data folder, cloud folder, account name,
    /// offline, the ads' headless result, headless.
    static platform::PlatformConfig ConfigFrom(const GameOptions& options);

    /// The SDKs, or null when none are installed.
    static platform::PlatformServices* services();
    static platform::GameServices* gameServices();

    /// Start-up step 2: configures the game-services client with cloud saved games and its debug
    /// logging on. No sign-in happens here.
    static void ConfigureGameServices();

    /// The account's identifier of an achievement or leaderboard constant ("achievement_10_cargo_stacked");
    /// the constant name itself when the configuration has none, so that a request still names it.
    static std::string AccountId(std::string_view constantName);
};

}  // namespace game
