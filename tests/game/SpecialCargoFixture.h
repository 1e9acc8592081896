#pragma once
#include <gtest/gtest.h>

#include <string>

#include "CargoFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/cargo/CargoBehavior.h"
#include "game/level/LevelManager.h"

namespace game_test {

/// The cargo fixture at one physics step per frame (0.02 s), so that a force added in one frame
/// shows as exactly one step of velocity change in the next.
class SpecialCargoFixture : public CargoFixture {
protected:
    static constexpr float kStep = 0.02f;

    engine::EngineConfig MakeConfig() override {
        engine::EngineConfig config;
        config.frameTime = kStep;
        return config;
    }

    /// A dynamic unit box without gravity, so that only the forces under test move it.
    static engine::Rigidbody* FloatingBody(const std::string& name, const std::string& tag, engine::Vec3 position,
                                           float mass = 1.0f) {
        engine::GameObject* object = engine::GameObject::Create(name);
        object->tag = tag;
        object->transform.SetPosition(position);
        auto* body = object->AddComponent<engine::Rigidbody>();
        body->SetMass(mass);
        body->SetUseGravity(false);
        body->SetDrag(0.0f);
        object->AddComponent<engine::BoxCollider>()->SetSize(engine::Vec3(1.0f));
        return body;
    }

    /// A model made dynamic and weightless, as a released piece in space.
    static engine::Rigidbody* LoosePiece(const std::string& model, engine::Vec3 position) {
        auto* body = FromPrefab("Cargos/" + model, position)->GetComponent<engine::Rigidbody>();
        body->SetIsKinematic(false);
        body->SetUseGravity(false);
        return body;
    }

    /// The piece's kind component T (the one its model carries, else a new one, as a cargo type's
    /// BehaviorScript attaches it) set to the kind's construction values, so that a test reads the
    /// kind's own law whatever a model configures.
    template <class T>
    static T* KindAtConstruction(engine::GameObject& piece) {
        T* kind = piece.GetComponent<T>();
        if (!kind) return piece.AddComponent<T>();
        const T construction;
        kind->radius = construction.radius;
        if constexpr (requires { kind->force; })
            kind->force = construction.force;
        else
            kind->power = construction.power;
        return kind;
    }

    /// A level controller that is never started: only its fields and events are used.
    static game::LevelManager* Level() {
        engine::GameObject* object = engine::GameObject::Create("Level");
        object->SetActive(false);
        auto* level = object->AddComponent<game::LevelManager>();
        level->maxScore = 1000.0f;
        game::App::levelManager = engine::MakeRef(level);
        return level;
    }

    /// The piece's behaviour, parameterised as the controller does (swing speed 0: it hangs at x = 31).
    static game::CargoBehavior* Behave(engine::GameObject& piece) {
        auto* cargo = piece.AddComponent<game::CargoBehavior>();
        game::CargoBehaviorParameters parameters;
        parameters.onLost = std::make_shared<engine::Event>();
        parameters.value = 10;
        parameters.first = true;
        parameters.fallParameter = -1.0f;
        cargo->SetCargoBehaviorParameters(parameters);
        return cargo;
    }

    static int CountNamed(const std::string& name) {
        int count = 0;
        for (engine::GameObject* object : engine::GameObject::FindGameObjectsWithTag("Cargo"))
            if (object->name == name) ++count;
        return count;
    }
};

}  // namespace game_test
