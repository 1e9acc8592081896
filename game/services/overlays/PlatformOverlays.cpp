/*
 * Stacks the platform overlays on one canvas and routes the back key to the topmost one that is
 * open. InstallForWindowedGame finds the installed services and the bootstrap scene and hands both
 * to Build, which creates an overlay only for a service that exists. TakeBackKey asks the
 * services, not the overlays, what is open, so it works from the same state the overlays draw.
 */
#include "game/services/overlays/PlatformOverlays.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "game/app/GameServicesGlue.h"
#include "game/scenes/GameScenes.h"
#include "game/services/overlays/AdOverlay.h"
#include "game/services/overlays/BannerStrip.h"
#include "game/services/overlays/GameServicesViewPanel.h"
#include "game/services/overlays/SignInDialog.h"
#include "platform/Advertising.h"
#include "platform/GameServices.h"
#include "platform/LocalGameServices.h"
#include "platform/PlatformServices.h"

namespace game {

namespace {
/// Objects are created into the active scene; this makes it `scene` for one scope.
class ActiveSceneScope {
public:
    explicit ActiveSceneScope(engine::Scene& scene) : _scenes(engine::Engine::Get().scenes()), _previous(_scenes.activeScene()) {
        _scenes.SetActiveScene(scene);
    }
    // Restores the scene that was active before, on every way out of the scope. If there was none,
    // the given scene stays active.
    ~ActiveSceneScope() {
        if (_previous) _scenes.SetActiveScene(*_previous);
    }

private:
    // Must stay declared before _previous: members are initialised in declaration order, and
    // _previous is read through this reference.
    engine::SceneManager& _scenes;
    engine::Scene* _previous;
};
}  // namespace

PlatformOverlays PlatformOverlays::Build(engine::Scene& scene, platform::PlatformServices& services) {
    // Has to precede the first Create, otherwise the canvas would land in whichever scene happens
    // to be active.
    ActiveSceneScope scope(scene);
    PlatformOverlays overlays;
    overlays.canvas = engine::GameObject::Create("PlatformOverlays")->AddComponent<engine::Canvas>();
    overlays.canvas->sortOrder = kSortOrder;
    engine::Transform& root = overlays.canvas->transform();
    // Later siblings draw on top and take presses first: the ad covers a dialog that waits under it.
    if (services.advertising) overlays.banner = BannerStrip::Create(root, *services.advertising);
    if (services.gameServices) {
        overlays.servicesView = GameServicesViewPanel::Create(root, *services.gameServices);
        // The dialog works on the local implementation only, so with another kind of game services
        // it is not built.
        if (auto* local = dynamic_cast<platform::LocalGameServices*>(services.gameServices.get()))
            overlays.signIn = SignInDialog::Create(root, *local);
    }
    if (services.advertising) overlays.ad = AdOverlay::Create(root, *services.advertising);
    return overlays;
}

// One press acts on one overlay at most, and true means the key is used up. With a video over an
// open leaderboard, the press skips the video and leaves the leaderboard open.
bool PlatformOverlays::TakeBackKey(platform::PlatformServices& services) {
    // Top first, in the order the overlays are stacked: the video, the sign-in dialog, the views.
    if (services.advertising && services.advertising->OverlayState().showing) {
        services.advertising->Skip();
        return true;
    }
    // No separate null check is needed, as dynamic_cast of a null pointer gives null. Back answers
    // the dialog with false.
    if (auto* local = dynamic_cast<platform::LocalGameServices*>(services.gameServices.get());
        local && local->SignInDialogPending()) {
        local->AnswerSignInDialog(false);
        return true;
    }
    if (services.gameServices && services.gameServices->OpenView() != platform::GameServicesView::None) {
        services.gameServices->CloseView();
        return true;
    }
    return false;
}

bool PlatformOverlays::TakeBackKey() {
    platform::PlatformServices* services = GameServicesGlue::services();
    return services && TakeBackKey(*services);
}

// Does nothing without installed services, a running engine or a loaded bootstrap scene. IsRunning
// is tested before Engine::Get is used. The returned struct is dropped, while the objects stay in
// the scene.
void PlatformOverlays::InstallForWindowedGame() {
    platform::PlatformServices* services = GameServicesGlue::services();
    if (!services || !engine::Engine::IsRunning()) return;
    engine::Scene* bootstrap = engine::Engine::Get().scenes().GetSceneByName(kBootstrapScene);
    if (bootstrap) Build(*bootstrap, *services);
}

}  // namespace game
