#include "engine/render/ShadowFit.h"

#include <gtest/gtest.h>

#include <vector>

using engine::Mat4;
using engine::ShadowFit;
using engine::Vec3;
using engine::Vec4;

namespace {

/// A camera at (0, 10, −30) looking along +z and a little down, as the game's level camera does;
/// shadows reach 60 units.
ShadowFit::ViewCorners LevelView(float distance = 60.0f) {
    const Mat4 projection = glm::perspective(glm::radians(60.0f), 540.0f / 960.0f, 0.3f, 1000.0f);
    const Mat4 view = glm::lookAt(Vec3(0.0f, 10.0f, -30.0f), Vec3(0.0f, 7.0f, 0.0f), Vec3(0.0f, 1.0f, 0.0f));
    return ShadowFit::CornersOf(projection, view, distance);
}

ShadowFit::Box BoxAt(const Vec3& min, const Vec3& max) { return ShadowFit::BoxOf(min, max, Mat4(1.0f)); }

const Vec3 kSun = glm::normalize(Vec3(-0.35f, -0.8f, 0.5f));
/// The water under the ship, reaching far beyond the view.
const ShadowFit::Box kWater = BoxAt({-110.0f, -0.1f, -60.0f}, {110.0f, 0.0f, 60.0f});
/// The ship's hull and its load in front of the camera.
const ShadowFit::Box kShip = BoxAt({-4.0f, 0.0f, -2.0f}, {4.0f, 3.0f, 2.0f});

bool InsideMap(const ShadowFit& fit, const Vec3& point) {
    const Vec4 clip = fit.lightViewProjection() * Vec4(point, 1.0f);
    return std::abs(clip.x) <= 1.0f && std::abs(clip.y) <= 1.0f && std::abs(clip.z) <= 1.0f;
}

}  // namespace

TEST(ShadowFitTest, TheMapHoldsTheShipAndTheWaterItsShadowFallsOn) {
    const ShadowFit fit = ShadowFit::Fit(kSun, LevelView(), {kWater, kShip}, {kShip});
    ASSERT_FALSE(fit.empty());
    EXPECT_TRUE(fit.Covers(kShip));
    EXPECT_TRUE(fit.Receives(kShip));
    EXPECT_TRUE(fit.Receives(kWater));
    for (const Vec3& corner : kShip) EXPECT_TRUE(InsideMap(fit, corner)) << corner.x << " " << corner.y << " " << corner.z;
    // The ship's shadow lands on the water down-sun of it: that spot is in the map too.
    const Vec3 shadowOfTop = Vec3(0.0f, 3.0f, 0.0f) + kSun * (3.0f / -kSun.y);
    EXPECT_TRUE(InsideMap(fit, shadowOfTop));
    // The map spans what is seen up to the distance, not the whole water: finer than the water's side.
    EXPECT_LT(std::max(fit.extent().x, fit.extent().y), 120.0f);
}

TEST(ShadowFitTest, OnlyWhatCanShowOrThrowAShadowInViewTakesPart) {
    struct Case {
        const char* what;
        ShadowFit::Box box;
        bool receives;
        bool covers;
    };
    const Case cases[] = {
        {"the quay beside the ship", BoxAt({-20.0f, 0.0f, 5.0f}, {20.0f, 2.0f, 20.0f}), true, true},
        {"a mountain far beyond the shadows' reach", BoxAt({-30.0f, 0.0f, 80.0f}, {30.0f, 40.0f, 110.0f}), false, false},
        {"a rock behind the camera", BoxAt({-2.0f, 0.0f, -60.0f}, {2.0f, 2.0f, -50.0f}), false, false},
        {"a shed far to the side, out of view", BoxAt({200.0f, 0.0f, 0.0f}, {210.0f, 5.0f, 10.0f}), false, false},
        // Out of view above and towards the sun, yet its shadow falls on the ship.
        {"a crane's jib high over the ship", BoxAt({15.2f, 40.0f, -24.1f}, {17.2f, 41.0f, -22.1f}), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ShadowFit fit = ShadowFit::Fit(kSun, LevelView(), {kWater, kShip, c.box}, {kShip, c.box});
        ASSERT_FALSE(fit.empty());
        EXPECT_EQ(fit.Receives(c.box), c.receives);
        EXPECT_EQ(fit.Covers(c.box), c.covers);
        if (!c.covers) continue;
        for (const Vec3& corner : c.box) EXPECT_GE((fit.lightViewProjection() * Vec4(corner, 1.0f)).z, -1.0f) << "before the map's near plane";
    }
}

TEST(ShadowFitTest, WithoutACasterOverWhatIsSeenThereIsNoMap) {
    const ShadowFit::Box farShed = BoxAt({200.0f, 0.0f, 0.0f}, {210.0f, 5.0f, 10.0f});
    for (const std::vector<ShadowFit::Box>& casters : {std::vector<ShadowFit::Box>{}, std::vector<ShadowFit::Box>{farShed}}) {
        const ShadowFit fit = ShadowFit::Fit(kSun, LevelView(), {kWater, kShip}, casters);
        EXPECT_TRUE(fit.empty());
        EXPECT_FALSE(fit.Receives(kShip));
        EXPECT_FALSE(fit.Covers(kShip));
    }
    // Nothing that receives in view: no map either.
    EXPECT_TRUE(ShadowFit::Fit(kSun, LevelView(), {farShed}, {kShip, farShed}).empty());
}

TEST(ShadowFitTest, TheMapStaysPutWhileItsSceneMovesLessThanASnapStep) {
    // The sun straight down: the map's rectangle is the receivers' x and z, here inside the view.
    const Vec3 down(0.0f, -1.0f, 0.0f);
    const ShadowFit::ViewCorners view = LevelView(200.0f);
    auto fitWithDeckAt = [&](float shift) {
        const ShadowFit::Box deck = BoxAt({1.1f + shift, 0.0f, 1.1f + shift}, {8.1f + shift, 1.0f, 8.1f + shift});
        return ShadowFit::Fit(down, view, {deck}, {deck});
    };
    const ShadowFit resting = fitWithDeckAt(0.0f);
    const ShadowFit nudged = fitWithDeckAt(0.01f);
    const ShadowFit moved = fitWithDeckAt(1.0f);
    ASSERT_FALSE(resting.empty());
    EXPECT_EQ(resting.lightViewProjection(), nudged.lightViewProjection());
    EXPECT_NE(resting.lightViewProjection(), moved.lightViewProjection());
}
