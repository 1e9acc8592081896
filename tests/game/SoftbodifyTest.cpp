/*
 * Checks the springs that make the jelly cargo wobble: each vertex of the drawn mesh has its own
 * state, contacts push the vertices away from a point, and the springs bring them back to rest.
 * Most tests drop the shipped model onto a static floor and watch the mesh over many frames, while
 * the last ones apply pressure directly and compare the velocities. The states exist only after
 * the component's first frame, so tests that read them run a frame first. State i belongs to mesh
 * vertex i, and positions are in the piece's own coordinates.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CargoFixture.h"
#include "engine/core/Engine.h"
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
        // The piece has to be released from kinematic mode, or it wouldn't fall and there would be
        // no landing.
        jelly->GetComponent<engine::Rigidbody>()->SetIsKinematic(false);
        return jelly->GetComponent<Softbodify>();
    }
    /// Largest distance of a vertex of the drawn mesh from its rest position.
    static float Deformation(const Softbodify& soft) {
        // Compares by index, which holds because the states are kept in the order of the mesh's
        // vertices. The distance is in the mesh's own coordinates, so falling and turning don't
        // count as deformation.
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
    // The springs have to write to the mesh that belongs to this piece. Writing to the shared one
    // would deform every piece made from the model.
    ASSERT_EQ(soft->mesh, &filter->mesh());
    const std::vector<Vec3>& vertices = soft->mesh->vertices();
    // The sizes are settled first because the loop below uses one index for both lists.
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
    // A copy and not a reference, so that a change to the shared mesh would show in the comparison
    // at the end.
    const std::vector<Vec3> modelVertices = model->sharedMesh()->vertices();
    const auto* box = soft->GetComponent<engine::BoxCollider>();
    const Vec3 boxSize = box->size();
    float largest = 0.0f;
    for (int frame = 0; frame < 90; ++frame) {
        Frames(1);
        largest = std::max(largest, Deformation(*soft));
    }
    EXPECT_GT(largest, 0.05f);
    // The upper bound catches springs that overshoot and grow instead of wobbling.
    EXPECT_LT(largest, 0.5f);
    Seconds(5.0);
    EXPECT_LT(Deformation(*soft), 0.005f);
    // Only the drawn mesh of this piece changes: the model's mesh and the collider are untouched.
    EXPECT_EQ(model->sharedMesh()->vertices(), modelVertices);
    EXPECT_EQ(box->size(), boxSize);
}

TEST_F(SoftbodifyTest, TheJellyIsAFineMeshWhoseVerticesTheSpringsShare) {
    Softbodify* soft = FallingJelly();
    Frames(1);
    const std::vector<Vec3>& vertices = soft->mesh->vertices();
    // A plain box has 8 corners, or 24 vertices when each face has its own. Hundreds are needed
    // for the faces to bend, and 300 of them already mean 44850 pairs for the check below.
    EXPECT_GE(vertices.size(), 300u);
    // One spring per point of the surface: no two vertices start in one place.
    for (size_t a = 0; a < vertices.size(); ++a)
        for (size_t b = a + 1; b < vertices.size(); ++b)
            ASSERT_GT(glm::distance(vertices[a], vertices[b]), 1e-4f) << a << " and " << b;
}

/// How far the drawn mesh is from what a box of eight corners could show: the displacement blended
/// from the vertices at the eight corners (trilinearly, by rest position), checked at every vertex.
/// A mesh that is only its corners always shows 0; a surface that bulges between them does not.
float BulgeBetweenCorners(const Softbodify& soft) {
    const auto& states = soft.softbodyVertices;
    size_t corner[8] = {};
    for (int k = 0; k < 8; ++k) {
        // The three bits of k choose the low or high side in x, y and z. For k = 5, binary 101,
        // the direction is (1, -1, 1), and the vertex lying farthest along it is that corner.
        const Vec3 towards((k & 1) ? 1.0f : -1.0f, (k & 2) ? 1.0f : -1.0f, (k & 4) ? 1.0f : -1.0f);
        for (size_t i = 0; i < states.size(); ++i)
            if (glm::dot(states[i].InitialVertexPos, towards) > glm::dot(states[corner[k]].InitialVertexPos, towards))
                corner[k] = i;
    }
    // Corner 0 is low on all three axes and corner 7 high on all three, so u runs from 0 to 1
    // across the box. The division needs a mesh with some extent on each axis.
    const Vec3 low = states[corner[0]].InitialVertexPos, high = states[corner[7]].InitialVertexPos;
    float largest = 0.0f;
    for (const game::Softbody& vertex : states) {
        const Vec3 u = (vertex.InitialVertexPos - low) / (high - low);
        Vec3 blended(0.0f);
        for (int k = 0; k < 8; ++k) {
            // The eight weights add up to 1. In the middle of the box each is 0.125, and at a
            // corner that corner has the whole weight. If all corners move alike, the blend is
            // that same movement, so a plain shift gives 0.
            const float weight = ((k & 1) ? u.x : 1.0f - u.x) * ((k & 2) ? u.y : 1.0f - u.y) * ((k & 4) ? u.z : 1.0f - u.z);
            blended += states[corner[k]].GetCurrentDisplacement() * weight;
        }
        largest = std::max(largest, glm::distance(vertex.GetCurrentDisplacement(), blended));
    }
    return largest;
}

// A landing bends the surface between the corners (the faces bulge) rather than moving eight
// corners and skewing the flat faces between them.
TEST_F(SoftbodifyTest, ALandingBulgesTheFacesBetweenTheCorners) {
    Softbodify* soft = FallingJelly();
    float bulge = 0.0f;
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        // The bulge comes and goes with the wobble, so its peak over the landing counts and not
        // its last value.
        bulge = std::max(bulge, BulgeBetweenCorners(*soft));
    }
    EXPECT_GT(bulge, 0.05f);
}

// Far from the scene origin the push is still taken about the piece: a piece landing flat there
// bulges the same on its left and right, as it does at the origin.
TEST_F(SoftbodifyTest, ThePushOfALandingIsTakenAboutThePieceWhereverItLands) {
    for (const float x : {0.0f, 19.0f}) {
        StaticBox("Ship", Vec3(x, -0.5f, 0.0f), Vec3(10.0f, 1.0f, 4.0f));
        engine::GameObject* jelly = FromPrefab("Cargos/ContainerJelly", Vec3(x, 1.5f, 0.0f));
        jelly->GetComponent<engine::Rigidbody>()->SetIsKinematic(false);
        auto* soft = jelly->GetComponent<Softbodify>();
        // The largest displacement seen on each side, kept as a vector so that its direction can
        // be checked as well as its length.
        Vec3 left(0.0f), right(0.0f);
        for (int frame = 0; frame < 40; ++frame) {
            Frames(1);
            for (const game::Softbody& vertex : soft->softbodyVertices) {
                const Vec3 moved = vertex.GetCurrentDisplacement();
                if (vertex.InitialVertexPos.x < -0.7f) left = glm::length(moved) > glm::length(left) ? moved : left;
                if (vertex.InitialVertexPos.x > 0.7f) right = glm::length(moved) > glm::length(right) ? moved : right;
            }
        }
        // Without this, two sides that never moved would pass the symmetry check below.
        EXPECT_GT(glm::length(left), 0.02f) << x;
        EXPECT_NEAR(glm::length(left), glm::length(right), 0.1f * glm::length(right)) << x;
        // The left side has to move left and the right side right. A push taken about the scene
        // origin would send both the same way at x = 19.
        EXPECT_LT(left.x, 0.0f) << x;
        EXPECT_GT(right.x, 0.0f) << x;
        // Empties the scene, so that the second landing meets neither the first floor nor the
        // first piece.
        for (engine::GameObject* object : engine::Engine::Get().scenes().activeScene()->RootObjects())
            engine::Object::Destroy(object);
        Frames(1);
    }
}

TEST(SoftbodifyPressurePoint, IsTheContactPointMovedOutFromThePiecesCentre) {
    const Vec3 centre(19.0f, 2.0f, 0.0f);
    const Vec3 contact(19.5f, 1.5f, 0.0f);
    const Vec3 point = Softbodify::PressurePoint(contact, centre);
    // The contact lies (0.5, -0.5, 0) from the centre. A tenth of that, (0.05, -0.05, 0), is added
    // to the contact, which gives (19.55, 1.45, 0).
    EXPECT_NEAR(glm::distance(point, Vec3(19.55f, 1.45f, 0.0f)), 0.0f, 1e-5f);
}

TEST_F(SoftbodifyTest, AJellyAtRestStopsRewritingItsMeshUntilAContactMovesIt) {
    Softbodify* soft = FallingJelly();
    Seconds(6.0);
    // The version changes when the mesh is written, so an equal number 30 frames later shows that
    // the resting piece did no mesh work.
    const uint64_t settled = soft->mesh->version();
    Frames(30);
    EXPECT_EQ(soft->mesh->version(), settled);
    for (const game::Softbody& vertex : soft->softbodyVertices) {
        // Exact equality is meant here: a settled vertex has to be set back to its rest position
        // and zero velocity, not merely come close to them.
        EXPECT_EQ(vertex.CurrentVertexPos, vertex.InitialVertexPos);
        EXPECT_EQ(vertex.CurrentVelocity, Vec3(0.0f));
    }
    // A new push from below has to wake the springs, or a piece would stay stiff once it had
    // settled.
    soft->ApplyPressureToPoint(soft->transform().position() + Vec3(0.0f, -0.6f, 0.0f), 150.0f);
    Frames(1);
    EXPECT_NE(soft->mesh->version(), settled);
}

TEST_F(SoftbodifyTest, WithTheConstructionValuesNothingMoves) {
    Softbodify* soft = FallingJelly();
    // Set before the first frame, so that no step runs with the model's own values.
    soft->bounceSpeed = 0.0f;
    soft->fallForce = 0.0f;
    soft->stiffness = 0.0f;
    Frames(1);
    // Copied, because a reference would follow the mesh and the comparison below could never fail.
    const std::vector<Vec3> rest = soft->mesh->vertices();
    Seconds(1.5);
    EXPECT_EQ(soft->mesh->vertices(), rest);
}

TEST_F(SoftbodifyTest, AVertexExactlyAtThePressurePointGetsNoPush) {
    engine::GameObject* jelly = FromPrefab("Cargos/ContainerJelly");
    Frames(1);
    auto* soft = jelly->GetComponent<Softbodify>();
    // Pushing from a vertex's own position makes its distance zero. Normalising a zero vector
    // gives NaN, which would then spread through the velocity into the mesh, so this case needs
    // its own answer.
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
    // The point is handed over in world coordinates. Local (0, 2, 0) is scaled to (0, 4, 0),
    // turned by 90 degrees to (-4, 0, 0) and moved to (1, 3, 0), and the component has to undo all
    // three steps.
    soft->ApplyPressureToPoint(jelly->transform.TransformPoint(local), pressure);
    // No frame runs between the push and this line, so it is the same time step that the push
    // used.
    const float dt = engine::Time::deltaTime();
    for (const game::Softbody& vertex : soft->softbodyVertices) {
        const Vec3 away = vertex.CurrentVertexPos - local;
        // The push falls off with the squared distance: at distance 1 a pressure of 50 gives 50 /
        // 2 = 25, at distance 2 it gives 50 / 5 = 10, each multiplied by the time step.
        const Vec3 expected = glm::normalize(away) * (pressure / (1.0f + glm::dot(away, away))) * dt;
        EXPECT_NEAR(glm::distance(vertex.CurrentVelocity, expected), 0.0f, 1e-4f);
    }
}

}  // namespace
}  // namespace game_test
