#include "game/scenes/BootstrapScene.h"

#include "engine/core/GameObject.h"
#include "game/app/App.h"

namespace game {

void BuildBootstrapScene(engine::Scene&) {
    engine::GameObject* app = engine::GameObject::Create("App");
    app->AddComponent<App>()->saveProgress = true;
}

}  // namespace game
