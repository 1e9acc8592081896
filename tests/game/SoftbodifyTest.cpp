#include <gtest/gtest.h>

#include <cmath>

#include "CargoFixture.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/MeshFilter.h"
#include "game/cargo/Softbodify.h"

namespace game_test {
namespace {

using engine::Vec3;
using game::Softbodify;

class SoftbodifyTest : public CargoFixture {
protected:
    /// The jelly model falling from 1.5 units onto a static floor whose top is at y = 0.
    Softbodify* FallingJelly() {
        StaticBox("Ship", Vec3(0.0f, -0.5f, 0.0f), Vec3(10.0f, 1.0f, 4.0f));
        engine::GameObject* jelly = FromPrefab("Cargos/ContainerJelly", Vec3(0.0f, 1.5f, 0.0f));
        jelly->GetComponent<engine::Rigidbody>()->SetIsKinematic(false);
        return jelly->GetComponent<Softbodify>();
    }
    /// Largest distance of a vertex of the drawn mesh from its rest position.
    static float Deformation(const Softbodify& soft) {
        float largest = 0.0f;
        const std::vector<Vec3>& drawn = soft.mesh->vertices();
        for (size_t i = 0; i < drawn.size(); ++i)
            largest = std::max(largest, glm::distance(drawn[i], soft.softbodyVertices[i].InitialVertexPos));
        return largest;
    }
};

TEST_F(SoftbodifyTest, TheJellyModelCarriesSettingsThatWobbleAndSettle) {
    const auto* soft = engine::Resources::LoadPrefab("Cargos/ContainerJelly")->GetComponent<Softbodify>();
    ASSERT_NE(soft, nullptr);
    EXPECT_GT(soft->bounceSpeed, 0.0f);
    EXPECT_GT(soft->fallForce, 0.0f);
    EXPECT_GT(soft->stiffness, 0.0f);
    // Below 1 even at 30 frames per second.
    EXPECT_LT(soft->stiffness / 30.0f, 1.0f);
}

TEST_F(SoftbodifyTest, AStartedComponentHoldsOneStateAtRestPerVertexOfItsOwnMesh) {
    Softbodify* soft = FallingJelly();
    Frames(1);
    auto* filter = soft->GetComponent<engine::MeshFilter>();
    ASSERT_EQ(soft->mesh, &filter->mesh());
    const std::vector<Vec3>& vertices = soft->mesh->vertices();
    ASSERT_EQ(soft->softbodyVertices.size(), vertices.size());
    ASSERT_EQ(soft->currentMeshVertices.size(), vertices.size());
    for (size_t i = 0; i < vertices.size(); ++i) {
        EXPECT_EQ(soft->softbodyVertices[i].VerticeIndex, static_cast<int>(i));
        EXPECT_EQ(soft->softbodyVertices[i].CurrentVelocity, Vec3(0.0f));
    }
}

TEST_F(SoftbodifyTest, ALandingWobblesTheDrawnMeshVisiblyAndItSettles) {
    Softbodify* soft = FallingJelly();
    const auto* model = engine::Resources::LoadPrefab("Cargos/ContainerJelly")->GetComponent<engine::MeshFilter>();
    const std::vector<Vec3> modelVertices = model->sharedMesh()->vertices();
    const auto* box = soft->GetComponent<engine::BoxCollider>();
    const Vec3 boxSize = box->size();
    float largest = 0.0f;
    for (int frame = 0; frame < 90; ++frame) {
        Frames(1);
        largest = std::max(largest, Deformation(*soft));
    }
    EXPECT_GT(largest, 0.05f);
    EXPECT_LT(largest, 0.5f);
    Seconds(5.0);
    EXPECT_LT(Deformation(*soft), 0.005f);
    // Only the drawn mesh of this piece changes: the model's mesh and the collider are untouched.
    EXPECT_EQ(model->sharedMesh()->vertices(), modelVertices);
    EXPECT_EQ(box->size(), boxSize);
}

TEST_F(SoftbodifyTest, WithTheConstructionValuesNothingMoves) {
    Softbodify* soft = FallingJelly();
    soft->bounceSpeed = 0.0f;
    soft->fallForce = 0.0f;
    soft->stiffness = 0.0f;
    Frames(1);
    const std::vector<Vec3> rest = soft->mesh->vertices();
    Seconds(1.5);
    EXPECT_EQ(soft->mesh->vertices(), rest);
}

TEST_F(SoftbodifyTest, AVertexExactlyAtThePressurePointGetsNoPush) {
    engine::GameObject* jelly = FromPrefab("Cargos/ContainerJelly");
    Frames(1);
    auto* soft = jelly->GetComponent<Softbodify>();
    const Vec3 corner = soft->softbodyVertices.front().CurrentVertexPos;
    soft->ApplyPressureToPoint(corner, 50.0f);
    for (const game::Softbody& vertex : soft->softbodyVertices) {
        EXPECT_FALSE(std::isnan(vertex.CurrentVelocity.x));
        if (vertex.CurrentVertexPos == corner) EXPECT_EQ(vertex.CurrentVelocity, Vec3(0.0f));
        else EXPECT_GT(glm::dot(vertex.CurrentVelocity, vertex.CurrentVertexPos - corner), 0.0f);
    }
}

TEST_F(SoftbodifyTest, PressureIsTakenInTheObjectsOwnCoordinates) {
    engine::GameObject* jelly = FromPrefab("Cargos/ContainerJelly");
    Frames(1);
    jelly->transform.SetPosition(Vec3(5.0f, 3.0f, 0.0f));
    jelly->transform.SetRotation(engine::QuatFromEuler(Vec3(0.0f, 0.0f, 90.0f)));
    jelly->transform.localScale = Vec3(2.0f);
    auto* soft = jelly->GetComponent<Softbodify>();
    const Vec3 local(0.0f, 2.0f, 0.0f);
    const float pressure = 50.0f;
    soft->ApplyPressureToPoint(jelly->transform.TransformPoint(local), pressure);
    const float dt = engine::Time::deltaTime();
    for (const game::Softbody& vertex : soft->softbodyVertices) {
        const Vec3 away = vertex.CurrentVertexPos - local;
        const Vec3 expected = glm::normalize(away) * (pressure / (1.0f + glm::dot(away, away))) * dt;
        EXPECT_NEAR(glm::distance(vertex.CurrentVelocity, expected), 0.0f, 1e-4f);
    }
}

}  // namespace
}  // namespace game_test
