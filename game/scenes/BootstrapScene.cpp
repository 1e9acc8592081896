#include "game/scenes/BootstrapScene.h"

#include "engine/core/GameObject.h"
#include "engine/window/LogConsole.h"
#include "game/app/App.h"

namespace game {

void BuildBootstrapScene(engine::Scene&) {
    engine::GameObject* app = engine::GameObject::Create("App");
    App* bootstrap = app->AddComponent<App>();
    bootstrap->saveProgress = true;
    // The pause popup's console: drawn by the windowed game's developer GUI; headless nothing draws
    // it, so its button shows and hides an object no one sees.
    engine::GameObject* console = engine::GameObject::Create("InGameConsole");
    console->AddComponent<engine::LogConsole>();
    console->SetActive(false);
    bootstrap->inGameConsole = console->ref();
    bootstrap->useInGameConsole = true;
}

}  // namespace game
