/*
 * Prepares an engine that can load cargo prefabs and simulate them, and offers builders for test
 * objects. SetUp has to register the component names and set the resource root before FromPrefab
 * is called. StaticBox adds plain colliders that act as ground, neighbours or trigger volumes.
 */
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "EngineFixture.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "engine/scene/SceneComponents.h"
#include "engine/tween/TweenSystem.h"
#include "game/app/App.h"
#include "game/cargo/CargoComponents.h"

namespace game_test {

/// A headless engine with physics and tweens, the component names registered, the built resources
/// as the resource root and an empty registry.
class CargoFixture : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        // The base comes first because it provides the engine that the systems are added to.
        EngineFixture::SetUp();
        engine->AddSystem(std::make_unique<engine::PhysicsWorld>());
        engine->AddSystem(std::make_unique<engine::TweenSystem>());
        engine::RegisterSceneComponents();
        engine::RegisterPhysicsComponents();
        game::RegisterCargoComponents();
        engine::Resources::SetRoot(std::filesystem::path(QS_BINARY).parent_path() / "resources");
        engine::Resources::ClearCache();
        game::App::ResetRegistry();
    }
    void TearDown() override {
        // The registry goes first, as it may hold references to objects of the engine that the
        // base then tears down.
        game::App::ResetRegistry();
        EngineFixture::TearDown();
    }

    // The result of LoadPrefab is dereferenced unchecked, so the name has to exist under the
    // resource root.
    static engine::GameObject* FromPrefab(const std::string& name, engine::Vec3 position = engine::Vec3(0.0f)) {
        return engine::Object::Instantiate(*engine::Resources::LoadPrefab(name), position, engine::IdentityQuat());
    }
    /// A static box, optionally a trigger, with a tag.
    static engine::GameObject* StaticBox(const std::string& tag, engine::Vec3 position, engine::Vec3 size,
                                         bool trigger = false);
};

}  // namespace game_test

#include "engine/physics/BoxCollider.h"

namespace game_test {

// Without a Rigidbody the box stays where it is put. The size is the full extent: height 1 at y =
// 2 has its top at 2.5.
inline engine::GameObject* CargoFixture::StaticBox(const std::string& tag, engine::Vec3 position, engine::Vec3 size,
                                                   bool trigger) {
    engine::GameObject* object = engine::GameObject::Create(tag + "Box");
    object->tag = tag;
    object->transform.SetPosition(position);
    auto* box = object->AddComponent<engine::BoxCollider>();
    box->SetSize(size);
    box->SetIsTrigger(trigger);
    return object;
}

}  // namespace game_test
