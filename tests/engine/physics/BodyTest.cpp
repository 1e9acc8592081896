/*
 * Checks rigid bodies through their visible motion: forces, friction, frozen axes, kinematic
 * movement, joints, parenting, compound shapes and repeatability. Each test builds a small scene,
 * lets Frames advance the physics in steps of 0.02 s, and then reads transforms or velocities.
 * Settings and forces are applied between frames and take part in the following step, which is why
 * most readings come after at least one frame. Tolerances allow for solver error, except where
 * exact equality is the point.
 */
#include "PhysicsTestScene.h"

namespace physics_test {
namespace {

using BodyTest = PhysicsTest;

TEST_F(BodyTest, ExplosionThrowsALighterBodyFurtherThanAHeavierOne) {
    Floor();
    GameObject* light = DynamicBox("Light", {-3, 0.5f, 0}, Vec3(1), 1.0f);
    GameObject* heavy = DynamicBox("Heavy", {3, 0.5f, 0}, Vec3(1), 4.0f);
    GameObject* far = DynamicBox("Far", {15, 0.5f, 0}, Vec3(1), 1.0f);
    Frames(50);  // settled
    // The centre lies midway between the light and heavy boxes, 3 m from each, so distance cannot
    // explain a difference between them. The far box is 15 m out, beyond the radius of 10.
    for (GameObject* object : {light, heavy, far})
        object->GetComponent<Rigidbody>()->AddExplosionForce(2000, {0, 0.5f, 0}, 10, 1);
    Frames(1);
    EXPECT_LT(glm::length(far->GetComponent<Rigidbody>()->velocity()), 1e-3f) << "nothing beyond the radius";
    const Vec3 lightVelocity = light->GetComponent<Rigidbody>()->velocity();
    EXPECT_LT(lightVelocity.x, 0.0f) << "pushed away from the centre";
    EXPECT_GT(lightVelocity.y, 0.0f) << "and upwards by the modifier";
    Frames(100);
    // Displacement is measured from each box's start at x = -3 or 3. The masses differ by a factor
    // of four; asking for just twice the distance leaves room for friction and tumbling.
    EXPECT_GT(std::abs(light->transform.position().x + 3), 2 * std::abs(heavy->transform.position().x - 3));
    EXPECT_NEAR(far->transform.position().x, 15.0f, 1e-3f);
}

TEST_F(BodyTest, FrictionOfTheBodyDecidesWhetherItSlidesDownASlope) {
    // A 20° slope of static scenery (grip 0.5) holds a body when the product of grips exceeds tan 20° = 0.36.
    struct Case {
        float friction;
        bool holds;
    };
    // The grips multiply: 0.5 * 0.5 = 0.25 is below 0.36 and slides, while 1.0 * 0.5 = 0.5 is
    // above it and holds.
    for (const Case c : {Case{0.5f, false}, Case{1.0f, true}}) {
        const Quat slope = glm::angleAxis(glm::radians(20.0f), Vec3(0, 0, 1));
        GameObject* ramp = StaticBox("Ramp", {0, 0, 0}, {20, 1, 4});
        ramp->transform.localRotation = slope;
        // The centre sits 1.0 along the slope's normal, half the ramp's thickness plus half the
        // box, so the box starts flush with the surface and does not drop onto it.
        GameObject* box = DynamicBox("Box", slope * Vec3(0, 1.0f, 0), Vec3(1));
        box->transform.localRotation = slope;
        box->GetComponent<Rigidbody>()->SetFriction(c.friction);
        Frames(100);
        const float slid = glm::length(box->transform.position() - slope * Vec3(0, 1.0f, 0));
        if (c.holds)
            EXPECT_LT(slid, 0.1f) << "friction " << c.friction;
        else
            EXPECT_GT(slid, 1.0f) << "friction " << c.friction;
        // Both objects must be gone before the next case, which builds its own ramp in the same
        // place. Destroy takes effect at the end of a frame, hence the extra one.
        Object::Destroy(ramp);
        Object::Destroy(box);
        Frames(1);
    }
}

TEST_F(BodyTest, ForceModesScaleByMassOrNot) {
    struct Case {
        ForceMode mode;
        float expectedVelocity;  // of a 2 kg body given 4 units, after one 0.02 s step
    };
    // The first two modes act over the step and so carry the 0.02 s, the last two change velocity
    // at once; Force and Impulse are also divided by the mass. The results are 0.04, 0.08, 2 and
    // 4.
    const Case cases[] = {{ForceMode::Force, 4 / 2.0f * 0.02f},
                          {ForceMode::Acceleration, 4 * 0.02f},
                          {ForceMode::Impulse, 4 / 2.0f},
                          {ForceMode::VelocityChange, 4}};
    for (const Case& c : cases) {
        GameObject* ball = GameObject::Create("Ball");
        auto* body = ball->AddComponent<Rigidbody>();
        body->SetMass(2);
        body->SetUseGravity(false);
        ball->AddComponent<SphereCollider>();
        body->AddForce({4, 0, 0}, c.mode);
        Frames(1);
        EXPECT_NEAR(body->velocity().x, c.expectedVelocity, 1e-5f) << static_cast<int>(c.mode);
        // Removed at once because the next ball is created at the same spot and would otherwise
        // overlap this one.
        Engine::Get().DestroyImmediate(*ball);
    }
}

TEST_F(BodyTest, PointVelocityOfASpinningBody) {
    GameObject* wheel = GameObject::Create("Wheel");
    auto* body = wheel->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetAngularDrag(0);
    wheel->AddComponent<SphereCollider>();
    body->SetAngularVelocity({0, 0, 2});
    body->SetVelocity({1, 0, 0});
    // The point is given in world space. The wheel sits at the origin, so the arm from its centre
    // is (0,1,0). No frame has run, so the velocities are still exactly those just set.
    const Vec3 atRim = body->GetPointVelocity({0, 1, 0});
    EXPECT_NEAR(atRim.x, 1 - 2, 1e-5f);  // v + ω × r = (1,0,0) + (0,0,2) × (0,1,0)
    EXPECT_NEAR(atRim.y, 0, 1e-5f);
}

TEST_F(BodyTest, BodyFrozenAboutXAndYTurnsOnlyAboutZ) {
    GameObject* plank = GameObject::Create("Plank");
    auto* body = plank->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetConstraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationY);
    plank->AddComponent<BoxCollider>()->SetSize({4, 0.5f, 1});
    // A force lasts one step, so it is applied anew before each frame to build up spin. At the
    // start its torque is (-0.43, -1.25, 1.97), which would turn a free body about all three axes.
    for (int i = 0; i < 20; ++i) {
        body->AddForceAtPosition({0.3f, 1, 0.7f}, {2, 0.1f, 0.5f});  // off-centre in every axis
        Frames(1);
    }
    const Vec3 spin = body->angularVelocity();
    // Exact zero, not a tolerance: a frozen axis must receive no spin at all.
    EXPECT_EQ(spin.x, 0.0f);
    EXPECT_EQ(spin.y, 0.0f);
    EXPECT_GT(std::abs(spin.z), 0.1f);
    const Vec3 euler = plank->transform.eulerAngles();
    // Angles read back in 0 to 360, so a tiny negative turn appears as 359.9999. Shifting by 180
    // around the fmod brings that to -0.0001, which the tolerance accepts.
    EXPECT_NEAR(std::fmod(euler.x + 180.0f, 360.0f) - 180.0f, 0.0f, 1e-3f);
    EXPECT_NEAR(std::fmod(euler.y + 180.0f, 360.0f) - 180.0f, 0.0f, 1e-3f);
}

TEST_F(BodyTest, KinematicBoxMovedByItsTransformPushesADynamicOne) {
    Floor();
    GameObject* pusher = DynamicBox("Pusher", {-2, 0.5f, 0}, Vec3(1));
    pusher->GetComponent<Rigidbody>()->SetIsKinematic(true);
    GameObject* crate = DynamicBox("Crate", {0, 0.5f, 0}, Vec3(1));
    Frames(5);
    // 100 steps of 0.04 carry the pusher from x = -2 to 2. Its front face then stands at 2.5, so a
    // crate of half-width 0.5 must have its centre near 3 or further.
    for (int i = 0; i < 100; ++i) {
        pusher->transform.localPosition.x += 0.04f;  // 2 m/s
        Frames(1);
    }
    EXPECT_NEAR(pusher->transform.position().x, 2.0f, 1e-3f) << "a kinematic body stays where its transform is";
    EXPECT_GT(crate->transform.position().x, 2.9f) << "pushed ahead of the pusher";
}

TEST_F(BodyTest, SwitchingKinematicToDynamicKeepsItsPlace) {
    GameObject* piece = DynamicBox("Piece", {0, 15, 0}, Vec3(1));
    auto* body = piece->GetComponent<Rigidbody>();
    body->SetIsKinematic(true);
    Frames(3);
    piece->transform.localPosition = {7, 15, 0};  // swung along by code
    Frames(1);
    body->SetIsKinematic(false);
    EXPECT_EQ(body->position(), Vec3(7, 15, 0));
    // The 7 m jump happened within one step, which would amount to 350 m/s. None of that may be
    // left on the body when it becomes dynamic.
    EXPECT_EQ(body->velocity(), Vec3(0.0f));
    body->SetVelocity({0, -1, 0});
    Frames(1);
    EXPECT_NEAR(piece->transform.position().x, 7.0f, 1e-5f);
    EXPECT_LT(piece->transform.position().y, 15.0f);
}

TEST_F(BodyTest, FixedJointKeepsTwoBodiesTogetherWhileOneIsPushed) {
    GameObject* a = DynamicBox("A", {0, 5, 0}, Vec3(1));
    // The unit boxes start 1.5 apart, leaving a gap of 0.5, so b cannot drag a by contact; the
    // joint has to carry the whole pull.
    GameObject* b = DynamicBox("B", {1.5f, 5, 0}, Vec3(1));
    for (GameObject* object : {a, b}) object->GetComponent<Rigidbody>()->SetUseGravity(false);
    a->AddComponent<FixedJoint>()->SetConnectedBody(b->GetComponent<Rigidbody>());
    for (int i = 0; i < 50; ++i) {
        b->GetComponent<Rigidbody>()->AddForce({20, 5, 0});
        Frames(1);
    }
    EXPECT_GT(a->transform.position().x, 3.0f) << "dragged along";
    EXPECT_NEAR(glm::distance(a->transform.position(), b->transform.position()), 1.5f, 0.02f);
    // The angle of the relative rotation, which started at zero: the joint must hold orientation
    // as well as distance.
    EXPECT_NEAR(glm::angle(a->transform.rotation() * glm::inverse(b->transform.rotation())), 0.0f, 0.02f);
}

TEST_F(BodyTest, FixedJointWithoutBodyHoldsItInTheScene) {
    GameObject* lamp = DynamicBox("Lamp", {0, 5, 0}, Vec3(1));
    // With no connected body the joint ties the lamp to a fixed place in the world, so gravity
    // cannot pull it down.
    lamp->AddComponent<FixedJoint>();
    Frames(50);
    EXPECT_NEAR(lamp->transform.position().y, 5.0f, 0.02f);
    Engine::Get().DestroyImmediate(*lamp->GetComponent<FixedJoint>());
    Frames(20);
    EXPECT_LT(lamp->transform.position().y, 4.5f) << "falls once the joint is gone";
}

TEST_F(BodyTest, ReparentedBodyKeepsItsWorldPose) {
    GameObject* ship = DynamicBox("Ship", {0, 0.5f, 0}, {6, 1, 3}, 50);
    ship->GetComponent<Rigidbody>()->SetUseGravity(false);
    ship->transform.localRotation = QuatFromEuler({0, 30, 0});
    GameObject* piece = DynamicBox("Piece", {1, 3, 0.5f}, Vec3(1));
    piece->GetComponent<Rigidbody>()->SetUseGravity(false);
    Frames(1);
    const Vec3 before = piece->transform.position();
    piece->transform.SetParent(&ship->transform, true);
    Frames(1);
    EXPECT_NEAR(glm::distance(piece->transform.position(), before), 0.0f, 1e-4f);
    // Reparenting must not merge the piece's collider into the ship's body, because the nearest
    // body is on the piece itself.
    EXPECT_EQ(piece->GetComponent<BoxCollider>()->attachedRigidbody(), piece->GetComponent<Rigidbody>())
        << "a child with its own body stays its own";
    // At 1 m/s for ten steps the ship travels about 0.2 m, far more than the 1e-3 the piece may
    // drift.
    ship->GetComponent<Rigidbody>()->SetVelocity({1, 0, 0});
    Frames(10);
    EXPECT_NEAR(piece->transform.position().x, before.x, 1e-3f) << "the child body is not dragged by its parent";
}

TEST_F(BodyTest, ScaledObjectsScaleTheirShapesAndChildCollidersFormOneCompound) {
    Floor();
    // The box is half of 0.2 high from its centre, less than the spheres' scaled radius of 0.25 *
    // 2 = 0.5, so the spheres reach the floor first and set the resting height.
    GameObject* barbell = DynamicBox("Barbell", {0, 3, 0}, {0.2f, 0.2f, 0.2f});
    for (float x : {-1.0f, 1.0f}) {
        GameObject* weight = GameObject::Create("Weight", &barbell->transform);
        weight->transform.localPosition = {x, 0, 0};
        weight->transform.localScale = Vec3(2);
        weight->AddComponent<SphereCollider>()->SetRadius(0.25f);  // 0.5 once scaled
        EXPECT_EQ(weight->GetComponent<SphereCollider>()->attachedRigidbody(), barbell->GetComponent<Rigidbody>());
    }
    Frames(150);
    EXPECT_NEAR(barbell->transform.position().y, 0.5f, 0.02f) << "rests on the scaled spheres";
    // Equal weights at -1 and 1 balance, so the centre of mass stays at x = 0.
    EXPECT_NEAR(barbell->GetComponent<Rigidbody>()->worldCenterOfMass().x, 0.0f, 0.02f);
}

TEST_F(BodyTest, TwoRunsOfTheSameSceneGiveBitIdenticalPositions) {
    // Each run starts from a newly set up engine, so nothing carries over from the one before.
    // Positions are copied out as values because the objects belong to an engine that the next run
    // discards.
    auto run = [this]() {
        engine.reset();
        SetUp();
        Floor();
        std::vector<GameObject*> boxes;
        // Small sideways offsets and masses from 1 to 12 make the stack tumble, so the comparison
        // covers many contacts instead of a tidy column.
        for (int i = 0; i < 12; ++i)
            boxes.push_back(DynamicBox("Box", {0.3f * (i % 3), 1.0f + 1.1f * i, 0.2f * (i % 2)}, Vec3(1), 1.0f + i));
        Frames(120);
        std::vector<Vec3> positions;
        for (GameObject* box : boxes) positions.push_back(box->transform.position());
        return positions;
    };
    const auto first = run();
    const auto second = run();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        // Compares raw bytes, which is stricter than comparing floats: even 0 and -0 would count
        // as different.
        EXPECT_EQ(std::memcmp(&first[i], &second[i], sizeof(Vec3)), 0) << i;
    }
    EXPECT_GT(std::abs(first[11].x - first[0].x) + std::abs(first[11].y - first[0].y), 0.1f) << "the stack moved";
}

}  // namespace
}  // namespace physics_test
