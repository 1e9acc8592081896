/*
 * Lets a test build boxes in a running engine, step it, and read back the physics callbacks as
 * text. The box builders return the finished object, so a test can go on to turn it, make it
 * kinematic or change its friction. Journal appends to a list its user supplies, and Count tallies
 * entries in that list.
 */
#pragma once
// Scene building helpers for the physics tests: an engine stepping one fixed step per frame.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/FixedJoint.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace physics_test {

using namespace engine;

class PhysicsTest : public testing_support::EngineFixture {
protected:
    EngineConfig MakeConfig() override {
        EngineConfig config;
        // Tests rely on this value in their arithmetic: 50 frames make one second, and a body at
        // 60 units per second moves 1.2 units a frame.
        config.frameTime = 0.02f;  // one fixed step per frame
        return config;
    }

    // `position` is the box's centre and `size` its full extents; with no Rigidbody added, it
    // stays scenery.
    static GameObject* StaticBox(const std::string& name, const Vec3& position, const Vec3& size) {
        GameObject* object = GameObject::Create(name);
        object->transform.localPosition = position;
        object->AddComponent<BoxCollider>()->SetSize(size);
        return object;
    }
    static GameObject* DynamicBox(const std::string& name, const Vec3& position, const Vec3& size, float mass = 1.0f) {
        GameObject* object = GameObject::Create(name);
        object->transform.localPosition = position;
        object->AddComponent<Rigidbody>()->SetMass(mass);
        object->AddComponent<BoxCollider>()->SetSize(size);
        return object;
    }
    // The top face lies at y = 0 (-0.5 plus half the height of 1), so a unit box rests with its
    // centre at 0.5.
    static GameObject* Floor() { return StaticBox("Floor", {0, -0.5f, 0}, {40, 1, 40}); }
};

/// Writes every physics callback it receives as "<object>.<event>:<other object>".
struct Journal : Component {
    // Not owned: it must outlive the callbacks, and while null nothing is recorded.
    std::vector<std::string>* lines = nullptr;
    void Write(const char* event, const GameObject* other) {
        if (lines) lines->push_back(gameObject()->name + "." + event + ":" + (other ? other->name : "?"));
    }
    void OnCollisionEnter(Collision& c) override { Write("enter", c.gameObject()); }
    void OnCollisionStay(Collision& c) override { Write("stay", c.gameObject()); }
    void OnCollisionExit(Collision& c) override { Write("exit", c.gameObject()); }
    void OnTriggerEnter(Collider& c) override { Write("triggerEnter", c.gameObject()); }
    void OnTriggerExit(Collider& c) override { Write("triggerExit", c.gameObject()); }
};

// Counts whole-line matches only, so "A.enter:B" does not count "A.triggerEnter:B".
inline int Count(const std::vector<std::string>& lines, const std::string& line) {
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

}  // namespace physics_test
