/*
 * Takes crates through their life as cargo: the swing between x = 31 and x = 7, the drop, contact,
 * scoring and loss. Piece() instantiates a prefab, attaches the behaviour and hands it parameters;
 * the first frame then starts the swing. After that a test either runs frames or calls the trigger
 * and collision handlers directly with colliders placed out of reach. Losses are counted through
 * the event handed over as onLost, and the score through a level controller put in the App
 * registry. Tables of cases cover the static helpers, and the last tests cover CargoKinds and the
 * cargo prefabs.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "CargoFixture.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/LineRenderer.h"
#include "engine/scene/MeshRenderer.h"
#include "game/cargo/CargoBehavior.h"
#include "game/cargo/CargoKinds.h"
#include "game/level/LevelManager.h"

namespace game_test {
namespace {

using engine::Vec3;
using game::CargoBehavior;

constexpr float kPi = std::numbers::pi_v<float>;

// GoogleTest builds a new fixture object for each test, so losses starts at zero. The listener's
// captured this stays valid because the engine is torn down in TearDown, before the fixture object
// goes.
class CargoBehaviorTest : public CargoFixture {
protected:
    /// A crate with its behaviour attached and parameterised as the controller does, not yet started.
    CargoBehavior* Piece(float speed, bool rotation = false, bool momentum = false, bool incSpeed = false,
                         bool first = false, const std::string& particles = "DustPuff") {
        engine::GameObject* object = FromPrefab("Cargos/CrateSmall", Vec3(0.0f, 10.0f, 0.0f));
        auto* piece = object->AddComponent<CargoBehavior>();
        // A second Piece() in one test replaces this event but keeps adding to the same losses
        // counter.
        lost = std::make_shared<engine::Event>();
        lost->Add([this] { ++losses; });
        // Fields left unset here keep the defaults of the parameter struct. The stacking cases
        // lean on that for their angle tolerance.
        game::CargoBehaviorParameters parameters;
        parameters.speed = speed;
        parameters.onLost = lost;
        parameters.particleType = particles;
        parameters.fallSound = "fall_wood";
        parameters.value = 10;
        parameters.rotation = rotation;
        parameters.momentum = momentum;
        parameters.increasingSpeed = incSpeed;
        parameters.first = first;
        parameters.fallParameter = -1.0f;
        parameters.stackingThreshold = 1.2f;
        piece->SetCargoBehaviorParameters(parameters);
        return piece;
    }
    /// A level controller that is never started: only its fields are read and written.
    game::LevelManager* Level() {
        engine::GameObject* object = engine::GameObject::Create("Level");
        // Deactivating comes before AddComponent, so the controller is never on an active object
        // and has no chance to start.
        object->SetActive(false);
        auto* level = object->AddComponent<game::LevelManager>();
        // The highest score reached in these tests is 30, far below this ceiling.
        level->maxScore = 1000.0f;
        game::App::levelManager = engine::MakeRef(level);
        return level;
    }
    // A trigger far from the swing and the drop, so the physics step doesn't report it by itself.
    // Tests hand it to OnTriggerEnter or OnTriggerExit to decide the moment of contact.
    engine::BoxCollider& Volume(const std::string& tag) {
        return *StaticBox(tag, Vec3(100.0f, 50.0f, 0.0f), Vec3(1.0f), true)->GetComponent<engine::BoxCollider>();
    }

    std::shared_ptr<engine::Event> lost;
    int losses = 0;
};

// The swing fits x = 19 + 12 * cos(speed * time): it starts at 31, and with a speed of pi one
// second, or 60 frames, is half a period and brings it to 7.
TEST_F(CargoBehaviorTest, TheFirstFrameHangsThePieceAtTheFarEndAndHalfAPeriodAtTheNearEnd) {
    CargoBehavior* piece = Piece(kPi);
    Frames(1);
    const Vec3 start = piece->transform().position();
    // The tolerance allows for one frame of swing: 19 + 12 * cos(pi / 60) is about 30.98. The
    // spawn height of 10 has already been replaced by 15.
    EXPECT_NEAR(start.x, 31.0f, 0.05f);
    EXPECT_FLOAT_EQ(start.y, 15.0f);
    EXPECT_FLOAT_EQ(start.z, 0.0f);
    Frames(60);
    EXPECT_NEAR(piece->transform().position().x, 7.0f, 0.05f);
}

// A piece on the hook has its collider off and its body kinematic, so it can't knock against the
// stack it passes over. DropCargo reverses both.
TEST_F(CargoBehaviorTest, AHangingPieceCollidesWithNothing) {
    CargoBehavior* piece = Piece(1.0f);
    Frames(1);
    EXPECT_FALSE(piece->GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_TRUE(piece->GetComponent<engine::Rigidbody>()->isKinematic());
}

// With zero speed the cosine stays at 1, so x is exactly 31 after any number of frames.
// MomentumDirection still answers -2 for that speed, so the drop itself has to leave the sideways
// part at zero.
TEST_F(CargoBehaviorTest, ASpeedOfZeroHangsStillAndAMomentumDropHasNoSideways) {
    CargoBehavior* piece = Piece(0.0f, false, true);
    Frames(30);
    EXPECT_FLOAT_EQ(piece->transform().position().x, 31.0f);
    piece->DropCargo();
    const Vec3 velocity = piece->GetComponent<engine::Rigidbody>()->velocity();
    EXPECT_FLOAT_EQ(velocity.x, 0.0f);
    EXPECT_FLOAT_EQ(velocity.y, -1.0f);
}

// Without momentum the drop is straight down at mass times fallParameter, which Piece() sets to
// -1.
TEST_F(CargoBehaviorTest, ADropMakesThePieceDynamicWithItsFallVelocity) {
    CargoBehavior* piece = Piece(1.0f);
    Frames(20);
    piece->DropCargo();
    auto* body = piece->GetComponent<engine::Rigidbody>();
    EXPECT_FALSE(piece->canMove);
    EXPECT_FALSE(body->isKinematic());
    EXPECT_TRUE(piece->GetComponent<engine::BoxCollider>()->enabled());
    EXPECT_FLOAT_EQ(body->velocity().x, 0.0f);
    EXPECT_FLOAT_EQ(body->velocity().y, body->mass() * -1.0f);
}

TEST_F(CargoBehaviorTest, AReleasedPieceIsNotReleasedAgain) {
    CargoBehavior* piece = Piece(1.0f);
    Frames(20);
    piece->DropCargo();
    auto* body = piece->GetComponent<engine::Rigidbody>();
    // Zeroing the velocity makes a second release visible: if DropCargo acted again, the fall
    // velocity would be back.
    body->SetVelocity(Vec3(0.0f));
    piece->DropCargo();
    EXPECT_EQ(body->velocity(), Vec3(0.0f));
}

// The long overload takes several neighbouring arguments of the same type, so a changed order
// would still compile. Distinct values reveal it.
TEST_F(CargoBehaviorTest, ThePositionalParametersSetTheFieldsInTheirOrder) {
    engine::GameObject* object = FromPrefab("Cargos/CrateSmall");
    auto* piece = object->AddComponent<CargoBehavior>();
    auto onLost = std::make_shared<engine::Event>();
    piece->SetCargoBehaviorParameters(1.5f, onLost, "DustPuff", Vec3(0.1f, 0.2f, 0.3f), "fall_metal", 25, true, false,
                                      true, false, -2.0f, 1.7f, 12.0f, 30);
    EXPECT_EQ(piece->speed, 1.5f);
    // maxSpeed isn't an argument: it is derived as twice the speed, here 2 * 1.5.
    EXPECT_EQ(piece->maxSpeed, 3.0f);
    EXPECT_EQ(piece->OnCargoLost, onLost);
    EXPECT_EQ(piece->cameraShakeVector, Vec3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(piece->fallSound, "fall_metal");
    EXPECT_EQ(piece->value, 25);
    EXPECT_TRUE(piece->rotationOn);
    EXPECT_FALSE(piece->momentum);
    EXPECT_TRUE(piece->increasingSpeed);
    EXPECT_FALSE(piece->isFirst);
    EXPECT_EQ(piece->fallParameter, -2.0f);
    EXPECT_EQ(piece->threshold, 1.7f);
    EXPECT_EQ(piece->angleThreshold, 12.0f);
    EXPECT_EQ(piece->niceStackingReward, 30);
    // The other flags the other way round, so that no two neighbours can swap unseen.
    piece->SetCargoBehaviorParameters(0.0f, onLost, "", Vec3(0.0f), "", 0, false, true, false, true, 0.0f, 0.0f, 0.0f,
                                      0);
    EXPECT_FALSE(piece->rotationOn);
    EXPECT_TRUE(piece->momentum);
    EXPECT_FALSE(piece->increasingSpeed);
    EXPECT_TRUE(piece->isFirst);
}

// One moment of the swing and the sideways push h expected for a piece released then.
struct MomentumCase {
    float timer;
    float speed;
    float h;
};

class CargoMomentum : public testing::TestWithParam<MomentumCase> {};

TEST_P(CargoMomentum, PushFollowsTheSwingDirection) {
    EXPECT_FLOAT_EQ(CargoBehavior::MomentumDirection(GetParam().timer, GetParam().speed), GetParam().h);
}

// The sign depends on timer * speed. Up to pi the piece travels from x = 31 towards 7 and the push
// is -2; past pi it travels back and the push is 2. The pairs 1.5 * 2 = 3 and 2 * 2 = 4 lie on
// either side of pi.
INSTANTIATE_TEST_SUITE_P(Cases, CargoMomentum,
                         testing::Values(MomentumCase{0.0f, 1.0f, -2.0f}, MomentumCase{1.0f, 0.0f, -2.0f},
                                         MomentumCase{1.0f, 1.0f, -2.0f}, MomentumCase{4.0f, 1.0f, 2.0f},
                                         MomentumCase{1.5f, 2.0f, -2.0f}, MomentumCase{2.0f, 2.0f, 2.0f}));

// At a speed of pi, 120 frames are one full period: out from 31 to 7 and back. The piece starts
// inside the far zone, which must not count, so two turns remain: one on reaching x = 12.8 and one
// on coming back to x = 25.2.
TEST_F(CargoBehaviorTest, RotationTurnsOncePerEndZoneAfterLeavingTheStartingOne) {
    CargoBehavior* piece = Piece(kPi, true);
    const engine::Quat start = piece->transform().rotation();
    std::vector<float> turnsAt;
    engine::Quat last = start;
    for (int frame = 0; frame < 120; ++frame) {
        Frames(1);
        const engine::Quat now = piece->transform().rotation();
        // The dot product of two unit quaternions is the cosine of half the angle between them, so
        // 0.999 ignores changes below about 5 degrees. The absolute value is needed because q and
        // -q are the same rotation.
        if (glm::abs(glm::dot(now, last)) < 0.999f) turnsAt.push_back(piece->transform().position().x);
        last = now;
    }
    ASSERT_EQ(turnsAt.size(), 2u);
    // A piece moves at most 12 * pi / 60, about 0.63, in a frame, so a turn made in the first
    // frame inside the zone falls between 12.0 and 12.81. The pair below mirrors this at the far
    // end.
    EXPECT_LE(turnsAt[0], 12.81f);
    EXPECT_GT(turnsAt[0], 12.0f);
    EXPECT_GE(turnsAt[1], 25.19f);
    EXPECT_LT(turnsAt[1], 26.0f);
}

// The speed-up is switched on here, so the first flag alone has to hold it back.
TEST_F(CargoBehaviorTest, TheFirstPieceNeverSpeedsUp) {
    CargoBehavior* piece = Piece(1.0f, false, false, true, true);
    Frames(50);
    EXPECT_FLOAT_EQ(piece->speed, 1.0f);
}

// Ten frames add 0.05, a step of 0.005 each. The ceiling is twice the starting speed, 2.0, reached
// after about 200 frames. The step may still be added just below the ceiling, so the final speed
// can exceed it by one step.
TEST_F(CargoBehaviorTest, LaterPiecesSpeedUpPerFrameUpToJustAboveTheCeiling) {
    CargoBehavior* piece = Piece(1.0f, false, false, true, false);
    Frames(10);
    EXPECT_NEAR(piece->speed, 1.05f, 1e-4f);
    Frames(400);
    EXPECT_GE(piece->speed, 2.0f);
    EXPECT_LE(piece->speed, 2.0f + CargoBehavior::kSpeedStep + 1e-5f);
}

TEST_F(CargoBehaviorTest, APieceBelowTheSceneRemovesItselfAndItsLine) {
    engine::GameObject* indicator = engine::GameObject::Create("Indicator");
    indicator->AddComponent<engine::LineRenderer>();
    CargoBehavior* piece = Piece(1.0f);
    Frames(1);
    ASSERT_TRUE(piece->hasIndicator());
    // The three roots are the indicator template, the piece and the piece's own copy of the line.
    // Afterwards the template alone may remain.
    EXPECT_EQ(engine::Engine::Get().scenes().activeScene()->RootObjects().size(), 3u);
    // Taken while the object exists, because the piece pointer can't be used to ask once the
    // object is destroyed.
    auto life = piece->gameObject()->Life();
    // The drop has to come before the move: a piece still swinging would be put back on its path
    // by the next frame.
    piece->DropCargo();
    piece->transform().SetPosition(Vec3(0.0f, -31.0f, 0.0f));
    Frames(2);
    EXPECT_FALSE(life->alive);
    EXPECT_EQ(engine::Engine::Get().scenes().activeScene()->RootObjects().size(), 1u);
}

struct IndicatorCase {
    const char* what;
    bool deck;   // a solid deck under the piece, top at y = 2.5
    bool water;  // the water's volume under the piece, surface at y = 0
    float endY;  // where the line ends under the piece; NaN: it is never drawn
};

class CargoIndicator : public CargoBehaviorTest, public testing::WithParamInterface<IndicatorCase> {};

// The piece hangs still at speed zero, so boxes can be placed exactly under it after the first
// frame and the second frame measures the line against them.
TEST_P(CargoIndicator, TheLineHangsUnderThePieceDownToWhatIsBelow) {
    engine::GameObject* indicator = engine::GameObject::Create("Indicator");
    indicator->AddComponent<engine::LineRenderer>();
    CargoBehavior* piece = Piece(0.0f);
    Frames(1);
    const Vec3 at = piece->transform().position();
    // Centre 2 plus half the height of 1 puts the top at 2.5. The water below is centred at -10
    // with height 20, so its surface is at 0. With both present the nearer deck ends the line.
    if (GetParam().deck) StaticBox("Untagged", Vec3(at.x, 2.0f, 0.0f), Vec3(4.0f, 1.0f, 4.0f));
    if (GetParam().water) StaticBox("Water", Vec3(at.x, -10.0f, 0.0f), Vec3(40.0f, 20.0f, 40.0f), true);
    Frames(1);
    const engine::LineRenderer* line = nullptr;
    for (engine::GameObject* object : engine::Engine::Get().scenes().activeScene()->RootObjects())
        if (object != indicator && object->GetComponent<engine::LineRenderer>()) line = object->GetComponent<engine::LineRenderer>();
    ASSERT_TRUE(line) << GetParam().what;
    const Vec3 end = line->GetPosition(1);
    // NaN is unequal to itself, so the case is recognised with isnan. An undrawn line still has
    // the end point it was copied with.
    if (std::isnan(GetParam().endY)) {
        EXPECT_EQ(end, indicator->GetComponent<engine::LineRenderer>()->GetPosition(1)) << GetParam().what;
        return;
    }
    EXPECT_EQ(line->GetPosition(0), at) << GetParam().what;
    EXPECT_NEAR(end.x, at.x, 1e-3f) << GetParam().what;
    EXPECT_NEAR(end.y, GetParam().endY, 1e-2f) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Cases, CargoIndicator,
                         testing::Values(IndicatorCase{"over the deck", true, false, 2.5f},
                                         IndicatorCase{"over the deck on the water", true, true, 2.5f},
                                         IndicatorCase{"over open water", false, true, 0.0f},
                                         IndicatorCase{"over nothing", false, false, std::nanf("")}));

struct AngleCase {
    float a;
    float b;
    float expected;
};

class CargoAngles : public testing::TestWithParam<AngleCase> {};

// The gap is taken without sign and folded at 180: 350 against 0 becomes 360 - 350 = 10, 270
// becomes 90, and exactly 180 stays 180.
TEST_P(CargoAngles, DifferencesFoldIntoHalfATurn) {
    EXPECT_FLOAT_EQ(CargoBehavior::AngleDifference(GetParam().a, GetParam().b), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CargoAngles,
                         testing::Values(AngleCase{350, 0, 10}, AngleCase{10, 0, 10}, AngleCase{0, 350, 10},
                                         AngleCase{180, 0, 180}, AngleCase{270, 0, 90}, AngleCase{90, 90, 0}));

struct TextCase {
    float x;
    float expected;
};

class CargoLossText : public testing::TestWithParam<TextCase> {};

// The x is clamped to the range 10 to 28: 5 becomes 10, 30 becomes 28, and 15 or the limits
// themselves pass unchanged.
TEST_P(CargoLossText, StaysOverTheQuay) {
    EXPECT_FLOAT_EQ(CargoBehavior::LossTextPosition(Vec3(GetParam().x, 3.0f, 1.0f)).x, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, CargoLossText,
                         testing::Values(TextCase{5, 10}, TextCase{30, 28}, TextCase{15, 15}, TextCase{10, 10},
                                         TextCase{28, 28}, TextCase{-100, 10}));

// The piece has to remember both contacts. Water met inside the ship's volume costs nothing yet,
// but leaving the ship while still in the water is the loss. After that neither CheckFail nor
// another water contact may count it again.
TEST_F(CargoBehaviorTest, WaterInsideTheShipsVolumeIsSafeUntilThePieceLeavesIt) {
    CargoBehavior* piece = Piece(1.0f);
    Frames(1);
    engine::BoxCollider& ship = Volume("ShipTrigger");
    engine::BoxCollider& water = Volume("Water");
    piece->OnTriggerEnter(ship);
    piece->OnTriggerEnter(water);
    EXPECT_EQ(losses, 0);
    piece->OnTriggerExit(ship);
    EXPECT_EQ(losses, 1);
    EXPECT_FALSE(piece->GetComponent<engine::BoxCollider>()->enabled());
    piece->CheckFail();
    piece->OnTriggerEnter(water);
    EXPECT_EQ(losses, 1);
}

TEST_F(CargoBehaviorTest, AFallIntoOpenWaterLosesThePieceOnce) {
    CargoBehavior* piece = Piece(1.0f);
    Frames(1);
    piece->OnTriggerEnter(Volume("Water"));
    EXPECT_EQ(losses, 1);
    // The loss also empties the event, so a later raise would reach nobody.
    EXPECT_EQ(lost->listenerCount(), 0);
}

struct PlaySpaceCase {
    const char* what;
    Vec3 throwVelocity;
    bool floorInside;  // a floor in the play space catches the piece
    int losses;
};

class CargoPlaySpace : public CargoBehaviorTest, public testing::WithParamInterface<PlaySpaceCase> {};

TEST_P(CargoPlaySpace, APieceThatLeavesThePlaySpaceIsLostOnce) {
    // The space spans x from -10 to 50, y from -10 to 30 and z from -30 to 30. The piece starts
    // inside it at x = 31, y = 15, and each throw aims at a different face. The optional floor has
    // its top at 0.5, well above the lower face.
    StaticBox("PlaySpace", Vec3(20.0f, 10.0f, 0.0f), Vec3(60.0f, 40.0f, 60.0f), true);
    if (GetParam().floorInside) StaticBox("Untagged", Vec3(31.0f, 0.0f, 0.0f), Vec3(10.0f, 1.0f, 10.0f));
    CargoBehavior* piece = Piece(0.0f);
    Frames(1);
    piece->DropCargo();
    // Set after the drop, because DropCargo writes its own fall velocity and makes the body
    // dynamic.
    piece->GetComponent<engine::Rigidbody>()->SetVelocity(GetParam().throwVelocity);
    // Long enough for the slowest case, a fall from rest over the 25 units from y = 15 to -10. A
    // much longer wait could let the piece drop so far that it removes itself, and piece is still
    // used below.
    Seconds(3.0);
    EXPECT_EQ(losses, GetParam().losses) << GetParam().what;
    piece->CheckFail();
    EXPECT_EQ(losses, GetParam().losses) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Cases, CargoPlaySpace,
                         testing::Values(PlaySpaceCase{"thrown along the quay", Vec3(150.0f, 0.0f, 0.0f), false, 1},
                                         PlaySpaceCase{"thrown up", Vec3(0.0f, 120.0f, 0.0f), false, 1},
                                         PlaySpaceCase{"thrown into the depth", Vec3(0.0f, 5.0f, -90.0f), false, 1},
                                         PlaySpaceCase{"fallen through the bottom", Vec3(0.0f), false, 1},
                                         PlaySpaceCase{"landed inside", Vec3(0.0f), true, 0}));

TEST_F(CargoBehaviorTest, TheLossTextAppearsOverTheQuay) {
    engine::GameObject* text = engine::GameObject::Create("LifeTemplate");
    text->tag = "LifeText";
    CargoBehavior* piece = Piece(1.0f);
    Frames(1);
    piece->DropCargo();
    piece->transform().SetPosition(Vec3(5.0f, -1.0f, 0.0f));
    piece->OnTriggerEnter(Volume("Water"));
    const auto texts = engine::GameObject::FindGameObjectsWithTag("LifeText");
    // The template carries the tag too, so two results mean one copy. The copy's x is the piece's
    // 5 clamped to 10, not taken from the water box at x = 100.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_FLOAT_EQ(texts[1]->transform.position().x, 10.0f);
}

// Each OnCollisionStay takes 0.02 s from a resting time of one second. When it runs out, the last
// piece clears the level's current piece.
TEST_F(CargoBehaviorTest, TheLastPieceClearsTheCurrentPieceAfterASecondInContact) {
    game::LevelManager* level = Level();
    CargoBehavior* piece = Piece(1.0f);
    piece->isLastCargo = true;
    level->actualCargo = engine::MakeRef(piece);
    engine::Collision contact;
    // 0.02 s steps: 48 leave 0.04 s; rounding may need a 51st step where 50 would be exact.
    for (int step = 0; step < 48; ++step) piece->OnCollisionStay(contact);
    EXPECT_TRUE(level->actualCargo);
    // Breaking contact restores the full second. Without that, the next 48 steps would use up the
    // 0.04 s left over and clear the piece early.
    piece->OnCollisionExit(contact);
    EXPECT_FLOAT_EQ(piece->restingTimeLeft(), 1.0f);
    for (int step = 0; step < 48; ++step) piece->OnCollisionStay(contact);
    EXPECT_TRUE(level->actualCargo);
    for (int step = 0; step < 3; ++step) piece->OnCollisionStay(contact);
    EXPECT_FALSE(level->actualCargo);
}

// 100 steps are two seconds, twice the resting time, so just the unset isLastCargo keeps the
// current piece in place.
TEST_F(CargoBehaviorTest, OnlyTheLastPieceActsOnItsRestingTime) {
    game::LevelManager* level = Level();
    CargoBehavior* piece = Piece(1.0f);
    level->actualCargo = engine::MakeRef(piece);
    engine::Collision contact;
    for (int step = 0; step < 100; ++step) piece->OnCollisionStay(contact);
    EXPECT_TRUE(level->actualCargo);
}

// Two contacts yield the piece's value of 10 once, not 20, since a landed piece keeps touching its
// neighbours.
TEST_F(CargoBehaviorTest, TheFirstContactScoresOnceAndShowsTheFallEffect) {
    game::LevelManager* level = Level();
    CargoBehavior* piece = Piece(1.0f);
    Frames(1);
    engine::Collision contact;
    piece->OnCollisionEnter(contact);
    piece->OnCollisionEnter(contact);
    EXPECT_FLOAT_EQ(level->score, 10.0f);
    EXPECT_NE(engine::GameObject::Find("DustPuff"), nullptr);
}

// The names are an empty one, one with no resource and one that climbs out of the folder. The
// contact has to complete all the same, which shows in firstTime being cleared. No level
// controller is registered here either.
TEST_F(CargoBehaviorTest, AFallEffectThatNamesNoResourceLandsWithoutOne) {
    for (const char* name : {"", "NoSuchPuff", "../bad name"}) {
        CargoBehavior* piece = Piece(1.0f, false, false, false, false, name);
        Frames(1);
        engine::Collision contact;
        piece->OnCollisionEnter(contact);
        EXPECT_FALSE(piece->firstTime) << name;
        // Removed within the loop, so each name is tried with one piece in the scene.
        engine::Object::Destroy(piece->gameObject());
        Frames(1);
    }
}

TEST_F(CargoBehaviorTest, CrossingTheFinishLineCountsAndFlashesThePiece) {
    CargoBehavior* piece = Piece(1.0f);
    Frames(1);
    auto* renderer = piece->GetComponent<engine::MeshRenderer>();
    // Read before the first flash, while the renderer still shows its own colour.
    const engine::Color original = renderer->sharedMaterial()->color;
    piece->OnTriggerEnter(Volume("FinishLine"));
    Seconds(0.12);
    EXPECT_EQ(renderer->material().color, engine::Color::Rgb(1.0f, 1.0f, 1.0f));
    // A second flash during the first still returns to the piece's own colour.
    piece->OnTriggerEnter(Volume("FinishLine"));
    // The second flash began while the piece was white. Had it taken the colour of that moment as
    // the one to return to, the piece would stay white.
    Seconds(0.8);
    EXPECT_EQ(renderer->material().color, original);
    EXPECT_NE(engine::GameObject::Find("LoseParticle"), nullptr);
}

struct NiceCase {
    float rightTurn;
    const char* belowTag;
    int stacks;
};

class CargoNiceStack : public CargoBehaviorTest, public testing::WithParamInterface<NiceCase> {};

// One neighbour stands below and one on each side, 1.05 from the piece and so within the threshold
// of 1.2. Turning the right one or retagging the lower one removes it from the count while the
// others still score.
TEST_P(CargoNiceStack, ProbesDownLeftAndRightForAlignedPieces) {
    game::LevelManager* level = Level();
    engine::GameObject* text = engine::GameObject::Create("NiceTemplate");
    text->tag = "NiceStackingText";
    StaticBox(GetParam().belowTag, Vec3(0.0f, 0.0f, 0.0f), Vec3(1.0f));
    StaticBox("Cargo", Vec3(-1.05f, 1.0f, 0.0f), Vec3(1.0f));
    engine::GameObject* right = StaticBox("Cargo", Vec3(1.05f, 1.0f, 0.0f), Vec3(1.0f));
    right->transform.SetRotation(engine::QuatFromEuler(Vec3(0.0f, GetParam().rightTurn, 0.0f)));
    CargoBehavior* piece = Piece(1.0f);
    Frames(2);
    // No frame may run between this move and the check, since the swing would carry the piece away
    // from its neighbours.
    piece->transform().SetPosition(Vec3(0.0f, 1.0f, 0.0f));
    piece->NiceStackingCheck();
    // One is subtracted for the template, which carries the same tag as its copies.
    EXPECT_EQ(static_cast<int>(engine::GameObject::FindGameObjectsWithTag("NiceStackingText").size()) - 1,
              GetParam().stacks);
    EXPECT_FLOAT_EQ(level->score, 10.0f * GetParam().stacks);
}

// A turn of 355 folds to 5 and still counts, while 10 is already too much. An untagged box below
// counts for nothing however well it is aligned.
INSTANTIATE_TEST_SUITE_P(Cases, CargoNiceStack,
                         testing::Values(NiceCase{0.0f, "Cargo", 3}, NiceCase{5.0f, "Cargo", 3},
                                         NiceCase{355.0f, "Cargo", 3}, NiceCase{10.0f, "Cargo", 2},
                                         NiceCase{30.0f, "Cargo", 2}, NiceCase{0.0f, "Untagged", 2}));

TEST(CargoKinds, AnUnknownOrEmptyNameAttachesNothing) {
    game::CargoKinds kinds;
    EXPECT_FALSE(kinds.Has("ExplosiveCargo"));
    EXPECT_TRUE(kinds.Names().empty());
}

// Register takes the component type as its template argument, so an ordinary LineRenderer can
// serve as a kind. The empty component list shows that a failed Attach leaves the object
// untouched.
TEST_F(CargoBehaviorTest, AKnownKindIsAttachedByItsClassName) {
    game::CargoKinds kinds;
    kinds.Register<engine::LineRenderer>("TestKind");
    engine::GameObject* piece = engine::GameObject::Create("Piece");
    EXPECT_EQ(kinds.Attach("", *piece), nullptr);
    EXPECT_EQ(kinds.Attach("OtherKind", *piece), nullptr);
    EXPECT_EQ(piece->components().size(), 0u);
    EXPECT_NE(kinds.Attach("TestKind", *piece), nullptr);
    EXPECT_NE(piece->GetComponent<engine::LineRenderer>(), nullptr);
}

TEST_F(CargoBehaviorTest, EveryCargoModelArrivesTaggedKinematicAndBoxShaped) {
    for (const char* model : {"CrateSmall", "ContainerShort", "ContainerLong", "Barrel", "ContainerHeavy",
                              "ContainerExplosive", "ContainerMagnet", "ContainerMagnetInverted", "ContainerNested",
                              "ContainerSticky", "ContainerTeleport", "ContainerJelly", "ContainerMiniNested"}) {
        engine::GameObject* piece = FromPrefab(std::string("Cargos/") + model);
        EXPECT_EQ(piece->tag, "Cargo") << model;
        // An assertion rather than an expectation, because the next line dereferences the body.
        ASSERT_NE(piece->GetComponent<engine::Rigidbody>(), nullptr) << model;
        EXPECT_TRUE(piece->GetComponent<engine::Rigidbody>()->isKinematic()) << model;
        EXPECT_NE(piece->GetComponent<engine::BoxCollider>(), nullptr) << model;
        EXPECT_NE(piece->GetComponent<engine::MeshRenderer>(), nullptr) << model;
    }
}

}  // namespace
}  // namespace game_test
