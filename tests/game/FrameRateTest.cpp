// The game plays the same at any frame rate: what the per-frame rules change (the magnets' pull, the
// rising swing speed) comes out alike at 30, 60 and 144 frames per second.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "SpecialCargoFixture.h"
#include "game/cargo/CargoBehavior.h"
#include "game/cargo/MagneticCargo.h"
#include "game/cargo/MagneticCargoInverted.h"

namespace game_test {
namespace {

using engine::Vec3;

/// What one run at a frame rate ends with.
struct Outcome {
    Vec3 pulled{0.0f};   // the body next to the magnet
    Vec3 pushed{0.0f};   // the body next to the repeller
    float speed = 0.0f;  // of the rising swing
    float swingX = 0.0f; // where the swinging piece hangs
};

class FrameRateRun : public SpecialCargoFixture {
public:
    explicit FrameRateRun(int fps) : _fps(fps) {}
    void TestBody() override {}

    Outcome Play(double seconds) {
        SetUp();
        // Heavy field pieces and neighbours, so that the neighbours travel a few units without a collision.
        engine::Rigidbody* magnet = LoosePiece("ContainerMagnet", Vec3(0.0f));
        magnet->SetMass(1000.0f);
        KindAtConstruction<game::MagneticCargo>(*magnet->gameObject());
        engine::Rigidbody* pulled = FloatingBody("Pulled", "Cargo", Vec3(5.0f, 0.0f, 0.0f), 40.0f);
        engine::Rigidbody* repeller = LoosePiece("ContainerMagnetInverted", Vec3(0.0f, 0.0f, 40.0f));
        repeller->SetMass(1000.0f);
        KindAtConstruction<game::MagneticCargoInverted>(*repeller->gameObject());
        engine::Rigidbody* pushed = FloatingBody("Pushed", "Cargo", Vec3(1.5f, 0.0f, 40.0f), 40.0f);
        engine::GameObject* swinging = FromPrefab("Cargos/CrateSmall", Vec3(0.0f, 10.0f, -40.0f));
        auto* piece = swinging->AddComponent<game::CargoBehavior>();
        game::CargoBehaviorParameters parameters;
        parameters.speed = 1.0f;
        parameters.increasingSpeed = true;
        piece->SetCargoBehaviorParameters(parameters);
        engine->RunFor(seconds);
        Outcome outcome{pulled->transform().position(), pushed->transform().position(), piece->speed,
                        piece->transform().position().x};
        TearDown();
        return outcome;
    }

protected:
    engine::EngineConfig MakeConfig() override {
        engine::EngineConfig config;
        config.frameTime = 1.0f / static_cast<float>(_fps);
        return config;
    }

private:
    int _fps;
};

TEST(FrameRate, ThirtySixtyAndAHundredFortyFourFramesPlayAlike) {
    constexpr double kSeconds = 1.5;
    std::map<int, Outcome> outcomes;
    for (const int fps : {30, 60, 144}) outcomes[fps] = FrameRateRun(fps).Play(kSeconds);
    const Outcome& reference = outcomes[60];
    // The magnet has pulled its neighbour well in, the repeller pushed its one well out.
    ASSERT_LT(reference.pulled.x, 4.0f);
    ASSERT_GT(reference.pushed.x, 2.5f);
    ASSERT_GT(reference.speed, 1.4f);
    for (const int fps : {30, 144}) {
        const Outcome& other = outcomes[fps];
        EXPECT_NEAR(other.pulled.x, reference.pulled.x, 0.03f * std::abs(5.0f - reference.pulled.x)) << fps;
        EXPECT_NEAR(other.pushed.x, reference.pushed.x, 0.03f * std::abs(reference.pushed.x - 1.5f)) << fps;
        // Within one 60 Hz step of the rising speed, and the swing where it should be by then.
        EXPECT_NEAR(other.speed, reference.speed, game::CargoBehavior::kSpeedStep) << fps;
        EXPECT_NEAR(other.swingX, reference.swingX, 0.15f) << fps;
    }
}

}  // namespace
}  // namespace game_test
