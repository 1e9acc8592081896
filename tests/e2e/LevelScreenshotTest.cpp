#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "TempDirectory.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Light.h"
#include "engine/scene/Material.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/render/Screenshot.h"
#include "game/level/ShipBehavior.h"
#include "tests/e2e/PictureCheck.h"
#include "tests/e2e/WindowedGame.h"

using testing_support::PictureCheck;

namespace {

/// Seconds into the run: the first level is in play, pieces have landed and the ship rests.
constexpr double kInPlay = 9.0;

bool HasDisplay() { return std::getenv("DISPLAY") && *std::getenv("DISPLAY"); }

engine::GameObject* FindShip() {
    for (const auto& object : engine::Engine::Get().objects())
        if (object && object->IsAlive() && object->activeInHierarchy() && object->GetComponent<game::ShipBehavior>())
            return object.get();
    return nullptr;
}

/// The sky colours the frame was drawn with: the sun's when it brings its own sky, else the camera's.
void SkyColours(engine::Color& top, engine::Color& horizon) {
    const engine::Camera* camera = engine::Camera::main();
    top = camera->skyTopColor;
    horizon = camera->skyHorizonColor;
    if (const engine::Light* sun = engine::Light::main(); sun && sun->sky) {
        top = sun->skyTopColor;
        horizon = sun->skyHorizonColor;
    }
}

/// Window point of a world point, as a picture pixel (rows from the top).
void PixelOf(const engine::Vec3& world, const engine::Picture& picture, int& x, int& y) {
    const engine::Vec3 screen = engine::Camera::main()->WorldToScreenPoint(world);
    x = static_cast<int>(screen.x);
    y = picture.height - 1 - static_cast<int>(screen.y);
}

}  // namespace

TEST(LevelScreenshot, WindowShowsSkyWaterAndShipInTheColoursTheSceneGaveThem) {
    if (!HasDisplay()) GTEST_SKIP() << "no display";
    testing_support::WindowedGame game("1-1");
    if (!game.open()) GTEST_SKIP() << "no window: " << game.error();
    game.RunUntil(kInPlay);
    const engine::Picture& picture = game.Screenshot();
    ASSERT_GT(picture.width, 0);
    // Kept for a person to look at when a check below fails.
    const std::filesystem::path kept = std::filesystem::path(std::getenv("QS_TEST_TMP") ? std::getenv("QS_TEST_TMP") : "/tmp") / "e2e";
    std::filesystem::create_directories(kept);
    engine::WritePng(kept / "level-in-play.png", picture);
    EXPECT_GT(PictureCheck::DistinctColours(picture), 200) << "a level in play is not one flat colour";

    engine::GameObject* ship = FindShip();
    ASSERT_NE(ship, nullptr) << "a ship is at the quay";
    auto* hull = ship->GetComponent<engine::MeshRenderer>();
    const engine::Material& water = *engine::GameObject::Find("WaterSurface")->GetComponent<engine::MeshRenderer>()->sharedMaterial();
    engine::Color skyTop, skyHorizon;
    SkyColours(skyTop, skyHorizon);
    const std::vector<PictureCheck::Named> candidates = {
        {"skyTop", skyTop}, {"skyMiddle", engine::Color::Rgb((skyTop.r + skyHorizon.r) * 0.5f, (skyTop.g + skyHorizon.g) * 0.5f, (skyTop.b + skyHorizon.b) * 0.5f)},
        {"skyHorizon", skyHorizon}, {"water", water.color}, {"hull", hull->sharedMaterial()->color}};

    // The hull's side that faces the camera, from the waterline to its top, at its middle.
    const engine::Bounds bounds = ship->GetComponent<engine::MeshFilter>()->sharedMesh()->bounds();
    const engine::Mat4 model = ship->transform.localToWorldMatrix();
    const engine::Vec3 side = engine::Vec3(model * engine::Vec4(bounds.center().x, bounds.max.y, bounds.min.z, 1.0f));
    int x = 0, top = 0, waterline = 0;
    PixelOf(side, picture, x, top);
    PixelOf({side.x, 0.0f, side.z}, picture, x, waterline);
    float hullShare = 0.0f;
    for (int y = top; y <= waterline; ++y) hullShare += PictureCheck::Share(picture, x, y, 0, candidates, {"hull"});
    hullShare /= static_cast<float>(std::max(1, waterline - top + 1));
    EXPECT_GT(hullShare, 0.3f) << "hull at x " << x << ", rows " << top << " to " << waterline;

    // Open water between the camera and the ship, below the ship in the picture, where the waves
    // reflect little of the sky; left of the ship's middle and below the tap hint.
    int y = 0;
    PixelOf({side.x - 3.0f, 0.0f, -9.0f}, picture, x, y);
    EXPECT_GT(PictureCheck::Share(picture, x, y, 6, candidates, {"water"}), 0.6f) << "water at " << x << "," << y;

    // High above the swing, near the left edge (the crane stands in the middle).
    EXPECT_GT(PictureCheck::Share(picture, picture.width / 10, picture.height / 20, 6, candidates, {"skyTop", "skyMiddle", "skyHorizon"}),
              0.8f)
        << "sky";
}

TEST(LevelScreenshot, GameBinaryWritesTheScreenshotOfALevelInPlay) {
    if (!HasDisplay()) GTEST_SKIP() << "no display";
    testing_support::TempDirectory data;
    const auto shot = data.path() / "level.png";
    const std::string command = std::string(QS_BINARY) + " --data-dir '" + (data.path() / "game").string() +
                                "' --autoplay --levels 1-1 --screenshot '" + shot.string() + "' --screenshot-at " +
                                std::to_string(kInPlay) + " > '" + (data.path() / "log.txt").string() + "' 2>&1";
    const int status = std::system(command.c_str());
    if (!std::filesystem::exists(shot) && WIFEXITED(status) && WEXITSTATUS(status) == 1) GTEST_SKIP() << "no window";
    ASSERT_EQ(status, 0);
    const engine::Picture picture = PictureCheck::Load(shot);
    ASSERT_EQ(picture.width, 540);
    ASSERT_EQ(picture.height, 960);
    EXPECT_GT(PictureCheck::DistinctColours(picture), 200);
}
