/*
 * Checks two ways a physics component receives its settings: from named prefab fields through the
 * component registry, and from an existing object through Instantiate. Both tests look past the
 * stored values to their effect, in world bounds for one and in independent motion for the other.
 */
#include <nlohmann/json.hpp>

#include "PhysicsTestScene.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/physics/PhysicsComponents.h"

namespace physics_test {
namespace {

using ComponentTest = PhysicsTest;

TEST_F(ComponentTest, PrefabFieldsConfigureTheRegisteredComponents) {
    // The names "Rigidbody" and "BoxCollider" are looked up in the global registry, so
    // registration has to come before the Add calls.
    RegisterPhysicsComponents();
    GameObject* piece = GameObject::Create("Piece");
    const nlohmann::json bodyFields = {{"mass", 3.5}, {"isKinematic", true}, {"constraints", 112}};
    const nlohmann::json boxFields = {{"size", {2, 1, 1}}, {"center", {0, 0.5, 0}}, {"isTrigger", false}};
    auto* body = static_cast<Rigidbody*>(ComponentRegistry::Global().Add("Rigidbody", *piece, PrefabFields(bodyFields)));
    auto* box = static_cast<BoxCollider*>(ComponentRegistry::Global().Add("BoxCollider", *piece, PrefabFields(boxFields)));
    EXPECT_EQ(body->mass(), 3.5f);
    EXPECT_TRUE(body->isKinematic());
    EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezeRotation);
    EXPECT_EQ(box->size(), Vec3(2, 1, 1));
    // The box's centre is raised by 0.5 and half its height is 0.5, so its top lies at 1.0.
    EXPECT_NEAR(box->bounds().max.y, 1.0f, 1e-6f);
    // A field of the wrong type must raise an error and not fall back to a default mass.
    EXPECT_THROW(ComponentRegistry::Global().Add("Rigidbody", *GameObject::Create("Bad"),
                                                 PrefabFields(nlohmann::json{{"mass", "heavy"}})),
                 std::runtime_error);
}

TEST_F(ComponentTest, InstantiatedCopyIsAnIndependentBodyWithTheSameSettings) {
    Floor();
    GameObject* original = DynamicBox("Crate", {0, 3, 0}, {1, 2, 1}, 7.0f);
    GameObject* copy = Object::Instantiate(*original, Vec3(3, 3, 0), IdentityQuat());
    auto* copiedBody = copy->GetComponent<Rigidbody>();
    ASSERT_NE(copiedBody, nullptr);
    EXPECT_EQ(copiedBody->mass(), 7.0f);
    EXPECT_EQ(copy->GetComponent<BoxCollider>()->size(), Vec3(1, 2, 1));
    // The copied collider must belong to the copied body; pointing at the original's would tie the
    // two crates together.
    EXPECT_EQ(copy->GetComponent<BoxCollider>()->attachedRigidbody(), copiedBody);
    Frames(100);
    EXPECT_NEAR(copy->transform.position().x, 3.0f, 1e-3f);
    // The box is 2 high and the floor's surface is at y = 0, so it rests with its centre at 1.
    EXPECT_NEAR(copy->transform.position().y, 1.0f, 0.02f) << "rests on the floor on its own";
    EXPECT_NEAR(original->transform.position().y, 1.0f, 0.02f);
}

}  // namespace
}  // namespace physics_test
