/*
 * Builds and runs a developer panel with a frame time readout, a rotation toggle and buttons that
 * reload the level or open the sandbox. CreateOverlay assembles the panel, connects the buttons
 * and leaves it hidden. Showing it publishes the toggle through a static reference, and hiding it
 * drops the toggle's listeners. While the panel updates, a running average of the frame time feeds
 * the text.
 */
#include "game/level/DebugManager.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/scenes/GameScenes.h"

namespace game {
namespace {

// Layout of the overlay panel, canvas units, anchored at the canvas's top left: below the level's
// caption, score and star bar, which take the top 360 units.
constexpr engine::Vec2 kPanelSize{460.0f, 390.0f};
constexpr engine::Vec2 kPanelPosition{20.0f, -400.0f};
constexpr float kFontSize = 44.0f;

engine::RectTransform* AddRect(engine::Transform& parent, const char* name, engine::Vec2 anchor, engine::Vec2 position,
                               engine::Vec2 size) {
    auto* rect = engine::GameObject::Create(name, &parent)->AddComponent<engine::RectTransform>();
    rect->Place(anchor, position, size);
    return rect;
}

// The zero size is only a placeholder, since Stretch then fits the label to its parent.
engine::Text* AddLabel(engine::Transform& parent, const char* name, const char* text) {
    auto* rect = AddRect(parent, name, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    rect->Stretch();
    auto* label = rect->gameObject()->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = kFontSize;
    return label;
}

// The first toggle below `overlay` that is shown once `overlay` is. Children are flagged active
// only after their parent's OnEnable has run, so the flags of the hierarchy cannot be asked here.
engine::Toggle* FirstToggleShownWith(const engine::GameObject& overlay) {
    // Passing true includes inactive objects, which is needed while the hierarchy is still being
    // switched on.
    for (engine::Toggle* toggle : overlay.GetComponentsInChildren<engine::Toggle>(true)) {
        bool shown = true;
        // The walk goes from the toggle up to the overlay but leaves out the overlay's own flag.
        // One switched-off object on the way is enough to pass over the toggle.
        for (const engine::Transform* at = &toggle->transform(); at && &at->gameObject() != &overlay; at = at->parent())
            shown = shown && at->gameObject().activeSelf();
        if (shown) return toggle;
    }
    return nullptr;
}

}  // namespace

engine::Ref<engine::Toggle> DebugManager::rotationToggle;

// Looked up again at each showing, so the static reference follows the panel enabled last; it is
// empty when no toggle qualifies.
void DebugManager::OnEnable() { rotationToggle = engine::MakeRef(FirstToggleShownWith(*gameObject())); }

// The toggle loses every listener, whoever added it, so code that listens must subscribe again
// after the panel is next shown.
void DebugManager::OnDisable() {
    if (engine::Toggle* toggle = rotationToggle.Get()) toggle->onValueChanged.RemoveAllListeners();
}

void DebugManager::Update() { DisplayFramerate(); }

void DebugManager::DisplayFramerate() {
    // Moves the average by a fixed share of the gap each frame, which steadies the digits.
    // Unscaled time keeps the reading true when game time is slowed or stopped.
    deltaTime += (engine::Time::unscaledDeltaTime() - deltaTime) * kSmoothing;
    if (engine::Text* text = fpsText.Get()) text->SetText(FrameTimeText(deltaTime));
}

// For 0.0167 s the tenths round to 167 and the rate 59.88 rounds to 60, giving "16.7 ms (60 fps)".
// Zero or negative time reports 0 fps instead of dividing by it.
std::string DebugManager::FrameTimeText(float smoothedSeconds) {
    const double seconds = smoothedSeconds;
    const double tenthsOfMilliseconds = std::round(seconds * 10000.0);
    const double framesPerSecond = seconds > 0.0 ? std::round(1.0 / seconds) : 0.0;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.1f ms (%.0f fps)", tenthsOfMilliseconds / 10.0, framesPerSecond);
    return buffer;
}

// Unloading comes before the additive load so that the old level is not kept beside the new one;
// other loaded scenes are left alone.
void DebugManager::RestartGame() {
    auto& scenes = engine::Engine::Get().scenes();
    scenes.UnloadScene(kLevelScene);
    scenes.LoadSceneAdditive(kLevelScene);
}

void DebugManager::OpenSandbox() {
    auto& scenes = engine::Engine::Get().scenes();
    // The sandbox is in the list too, so pressing the button inside it starts it afresh. Scenes
    // that are not loaded are skipped.
    for (const char* scene : {kUiScene, kLevelScene, kBootstrapScene, kSandboxScene})
        if (scenes.GetSceneByName(scene)) scenes.UnloadScene(scene);
    scenes.LoadSceneAdditive(kSandboxScene);
}

DebugManager* DebugManager::CreateOverlay(engine::Transform& canvas) {
    engine::RectTransform* panel = AddRect(canvas, "DebugPanel", {0.0f, 1.0f}, kPanelPosition, kPanelSize);
    panel->gameObject()->AddComponent<engine::Image>()->color = engine::Color::Hex(0x102030).WithAlpha(0.8f);
    auto* manager = panel->gameObject()->AddComponent<DebugManager>();

    engine::RectTransform* fps = AddRect(panel->gameObject()->transform, "FpsText", {0.5f, 1.0f}, {0.0f, -10.0f},
                                         {kPanelSize.x - 20.0f, 80.0f});
    auto* fpsLabel = fps->gameObject()->AddComponent<engine::Text>();
    fpsLabel->fontSize = kFontSize;
    manager->fpsText = engine::MakeRef(fpsLabel);

    engine::RectTransform* toggleRect =
        AddRect(panel->gameObject()->transform, "RotationToggle", {0.5f, 1.0f}, {0.0f, -100.0f}, {kPanelSize.x - 20.0f, 80.0f});
    toggleRect->gameObject()->AddComponent<engine::Image>()->color = engine::Color::Hex(0x3A6EA5);
    auto* toggle = toggleRect->gameObject()->AddComponent<engine::Toggle>();
    engine::Text* check = AddLabel(toggleRect->gameObject()->transform, "Label", "ROTATION");
    // The caption itself serves as the toggle's graphic; no separate check mark is made.
    toggle->graphic.Set(check);

    engine::RectTransform* restartRect =
        AddRect(panel->gameObject()->transform, "RestartButton", {0.5f, 0.0f}, {0.0f, 10.0f}, {kPanelSize.x - 20.0f, 80.0f});
    restartRect->gameObject()->AddComponent<engine::Image>()->color = engine::Color::Hex(0xD9534F);
    auto* restart = restartRect->gameObject()->AddComponent<engine::Button>();
    AddLabel(restartRect->gameObject()->transform, "Label", "RESTART");
    restart->onClick.Add(manager, &DebugManager::RestartGame);

    // The rows are 80 units high and placed 90 apart, which leaves gaps of 10: the two buttons
    // count up from the panel's bottom edge, the readout and the toggle down from its top.
    engine::RectTransform* sandboxRect =
        AddRect(panel->gameObject()->transform, "SandboxButton", {0.5f, 0.0f}, {0.0f, 100.0f}, {kPanelSize.x - 20.0f, 80.0f});
    sandboxRect->gameObject()->AddComponent<engine::Image>()->color = engine::Color::Hex(0x5B8C3A);
    auto* sandbox = sandboxRect->gameObject()->AddComponent<engine::Button>();
    AddLabel(sandboxRect->gameObject()->transform, "Label", "SANDBOX");
    sandbox->onClick.Add(manager, &DebugManager::OpenSandbox);

    // Hidden last, once all children exist. The next showing runs OnEnable, which can then find
    // the toggle made above, and the hidden state agrees with DebugButton's initial flag.
    panel->gameObject()->SetActive(false);
    return manager;
}

}  // namespace game
