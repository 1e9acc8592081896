/*
 * Builds the interface as a tree of game objects: one screen-space canvas with a "Screens" branch
 * and a "Popups" branch, next to the tracking and service objects. Order carries meaning here.
 * Siblings created later are drawn over earlier ones, and ScreenManager is added after the screens
 * it has to find. The debug tools go on a second canvas with its own sort order, so they do not
 * depend on sibling order. Nothing is opened here apart from the debug overlay; TrackingManager
 * picks the first panel when it starts.
 */
#include "game/scenes/UiScene.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/level/DebugButton.h"
#include "game/level/DebugManager.h"
#include "game/scenes/GameScenes.h"
#include "game/services/ServiceObjects.h"
#include "game/services/TrackingManager.h"
#include "game/ui/BonusIngameScreenView.h"
#include "game/ui/BonusLevelsPopupView.h"
#include "game/ui/FailPopupView.h"
#include "game/ui/GameWinPopupView.h"
#include "game/ui/IngameScreenView.h"
#include "game/ui/LoadingPopupView.h"
#include "game/ui/PopupManager.h"
#include "game/ui/PrivacyPolicyPopupView.h"
#include "game/ui/ScreenManager.h"
#include "game/ui/WinPopupView.h"
#include "game/ui/PausePopupView.h"
#include "game/ui/SettingsPopupView.h"
#include "game/ui/StartScreenView.h"

namespace game {
namespace {

// Shared by the main and the debug canvas, so sizes given in canvas units mean the same on both.
constexpr engine::Vec2 kReferenceResolution{1080.0f, 1920.0f};

// The object fills its parent, so the groups built with it cover the whole canvas and their
// children can be laid out against the full screen.
engine::GameObject* CreateStretched(const char* name, engine::Transform& parent) {
    engine::GameObject* object = engine::GameObject::Create(name, &parent);
    object->AddComponent<engine::RectTransform>()->Stretch();
    return object;
}

/// A full-screen panel of class T that starts hidden; `background` fills it when given (a panel
/// without one lets taps through to the level).
template <class T>
T* AddPanel(const char* name, engine::Transform& parent, const engine::Color* background) {
    engine::GameObject* object = CreateStretched(name, parent);
    if (background) object->AddComponent<engine::Image>()->color = *background;
    T* panel = object->AddComponent<T>();
    object->SetActive(false);
    return panel;
}

void AddScreens(engine::Transform& canvas) {
    engine::GameObject* root = CreateStretched("Screens", canvas);
    BuildStartScreen(root->transform);
    BuildIngameScreen(root->transform);
    BuildBonusIngameScreen(root->transform);
    root->AddComponent<ScreenManager>();  // after its screens: it gathers them when created
}

void AddPopups(engine::Transform& canvas) {
    engine::GameObject* root = CreateStretched("Popups", canvas);
    BuildWinPopup(root->transform);
    BuildFailPopup(root->transform);
    BuildPausePopup(root->transform);
    BuildSettingsPopup(root->transform);
    BuildGameWinPopup(root->transform);
    BuildBonusLevelsPopup(root->transform);
    BuildPrivacyPolicyPopup(root->transform);
    BuildLoadingPopup(root->transform);
    root->AddComponent<PopupManager>();
}

/// Above the popups, under the platform overlays (a video covers it).
constexpr int kDebugCanvasSortOrder = 20000;

// The overlay is created before its button because the button is given the overlay's game object
// as its target.
void AddDebugTools() {
    engine::GameObject* canvasObject = engine::GameObject::Create("DebugCanvas");
    engine::Canvas* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::Canvas::RenderMode::ScreenSpace;
    canvas->referenceResolution = kReferenceResolution;
    canvas->sortOrder = kDebugCanvasSortOrder;
    DebugManager* overlay = DebugManager::CreateOverlay(canvasObject->transform);
    // As if pressed once: the game opens with the frame time on screen.
    DebugButton::CreateButton(canvasObject->transform, *overlay->gameObject())->SetButtonState();
}

}  // namespace

void BuildUiScene(engine::Scene&, const GameSceneOptions& options) {
    engine::GameObject* canvasObject = engine::GameObject::Create("Canvas");
    engine::Canvas* canvas = canvasObject->AddComponent<engine::Canvas>();
    canvas->renderMode = engine::Canvas::RenderMode::ScreenSpace;
    canvas->referenceResolution = kReferenceResolution;
    AddScreens(canvasObject->transform);
    AddPopups(canvasObject->transform);  // later siblings are drawn on top: popups over screens
    // Its Start opens the first panel through App::screenManager and App::popupManager. Both must
    // be registered by then, since it skips a manager that is null and that manager's panel would
    // stay closed.
    engine::GameObject::Create("TrackingManager")->AddComponent<TrackingManager>();
    AddServiceObjects(nullptr);
    if (options.debugTools) AddDebugTools();
}

}  // namespace game
