#include "game/scenes/SandboxScene.h"

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/resources/Resources.h"
#include "game/level/SandboxButtons.h"

namespace game {
namespace {

/// Behind the level's own ship at the quay (18.5, 0, 0), in view of the level camera.
constexpr engine::Vec3 kTestShipPosition{18.5f, 0.0f, 14.0f};
constexpr const char* kTestShipPrefab = "Ships/Tugboat";

}  // namespace

void BuildSandboxScene(engine::Scene&) {
    engine::GameObject* object = engine::GameObject::Create("Sandbox");
    auto* sandbox = object->AddComponent<SandboxButtons>();
    sandbox->saveProgress = false;
    engine::GameObject* ship =
        engine::Object::Instantiate(*engine::Resources::LoadPrefab(kTestShipPrefab), kTestShipPosition, engine::IdentityQuat());
    ship->name = "TestShip";
    sandbox->testShipObject = ship->ref();
}

}  // namespace game
