#pragma once

namespace engine {
class Canvas;
class Scene;
}  // namespace engine
namespace platform {
struct PlatformServices;
}

namespace game {

class AdOverlay;
class BannerStrip;
class GameServicesViewPanel;
class SignInDialog;

/// What the platform stand-ins show in the game window, on one screen canvas above every other:
/// the banner, the game-services views, the sign-in dialog and, on top, the video ad. Only the
/// windowed game builds it (headless, the stand-ins answer without a player).
struct PlatformOverlays {
    /// Above the game's canvases, whatever their sort order.
    static constexpr int kSortOrder = 30000;

    engine::Canvas* canvas = nullptr;
    BannerStrip* banner = nullptr;
    GameServicesViewPanel* servicesView = nullptr;
    /// Null when the game services are not the local stand-in (which alone has a sign-in dialog).
    SignInDialog* signIn = nullptr;
    AdOverlay* ad = nullptr;

    /// Builds the overlays into `scene` (one that stays loaded, so they outlive level reloads) for
    /// the SDKs of `services`, which must outlive them; SDKs that are missing get no overlay.
    static PlatformOverlays Build(engine::Scene& scene, platform::PlatformServices& services);
    /// The windowed game's overlays: the game-services glue's SDKs, in the bootstrap scene. Does
    /// nothing when no SDKs are installed or no bootstrap scene is loaded.
    static void InstallForWindowedGame();

    /// The back key over an SDK's own screen, as a phone's back key works there: the topmost one
    /// that is open closes (a video is skipped and earns nothing, the sign-in dialog is cancelled,
    /// a view closes) and the game does not hear the key. False when none is open.
    static bool TakeBackKey(platform::PlatformServices& services);
    /// The same for the installed SDKs; false without them.
    static bool TakeBackKey();
};

}  // namespace game
