#include "game/scenes/BootstrapScene.h"

#include "engine/core/GameObject.h"

namespace game {

void BuildBootstrapScene(engine::Scene&) { engine::GameObject::Create("App"); }

}  // namespace game
