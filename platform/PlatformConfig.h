#pragma once
#include <filesystem>
#include <string>

#include "platform/ShowResult.h"

namespace platform {

/// What the stand-ins need to know about the run; the command line fills it.
struct PlatformConfig {
    /// The persistent data directory (`--data-dir`): analytics and notification stores.
    std::filesystem::path dataDir;
    /// The game-services "cloud" (`--cloud-dir`); empty means `<dataDir>/cloud`.
    std::filesystem::path cloudDir;
    /// The run-time resources; the SDK settings live in its "config/" folder.
    std::filesystem::path resourceDir;
    /// The user name of an account created fresh (`--gs-user`); empty means "Player".
    std::string gsUser;
    /// Every game-services request fails, as on a phone without network (`--gs-offline`).
    bool gsOffline = false;
    /// The outcome of every advertisement shown in a headless run (`--ads-result`).
    ShowResult adsResult = ShowResult::Finished;
    /// No window: dialogs are answered at once and ads end with `adsResult`.
    bool headless = false;

    std::filesystem::path CloudDirectory() const;
};

}  // namespace platform
