/*
 * Renders one frame of the harbour scene with a screen canvas above it and reads the screenshot
 * back. A magenta square of known size is the probe: a pixel inside it must show its colour and
 * one just past its right edge must not, which checks both the drawing order and the canvas scale.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Image.h"
#include "tests/uifixture/UiSampleScreen.h"
#include "engine/window/WindowedRunner.h"
#include "tests/engine/runtime/DemoHarbour.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class UiOverlay : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RunnerOptions options;
        options.audio = false;
        options.worldFont = std::filesystem::path(QS_RESOURCE_DIR) / "Fonts" / "Comfortaa-Bold.ttf";
        runner = std::make_unique<WindowedRunner>(*engine, options);
        std::string error;
        if (!runner->Open(&error)) GTEST_SKIP() << "no window: " << error;
    }
    void TearDown() override {
        // The runner was built on *engine, so it goes before the base fixture's teardown.
        runner.reset();
        EngineFixture::TearDown();
    }
    std::unique_ptr<WindowedRunner> runner;
};

}  // namespace

TEST_F(UiOverlay, ScreenCanvasIsDrawnOverTheScene) {
    demo::Build();
    std::shared_ptr<Font> font;
    try {
        // If loading throws, the font stays null and the screen is built with that; the checked
        // square holds no text.
        font = Font::LoadFile((std::filesystem::path(QS_RESOURCE_DIR) / "Fonts" / "Comfortaa-Bold.ttf").string());
    } catch (const std::exception&) {
    }
    UiSampleScreen screen = UiSampleScreen::Build(font);
    // A plain square in the top-left corner, over whatever the sample screen draws there.
    GameObject* marker = GameObject::Create("Marker", &screen.canvas->transform());
    auto* image = marker->AddComponent<Image>();
    image->color = Color::Hex(0xFF00FF);
    marker->GetComponent<RectTransform>()->Place({0.0f, 1.0f}, {0.0f, 0.0f}, {200.0f, 200.0f});

    const auto dir = std::filesystem::path(std::getenv("QS_TEST_TMP") ? std::getenv("QS_TEST_TMP") : "/tmp") / "runtime";
    // Requested before the frame and due at time 0, so the single frame below takes it.
    runner->renderSystem().RequestScreenshot(dir / "ui-over-harbour.png", 0.0);
    runner->Frame(1.0f / 60.0f);
    ASSERT_TRUE(runner->renderSystem().screenshotTaken());
    const Picture& picture = runner->renderSystem().lastScreenshot();
    // 200 reference units at the canvas scale (window height / 1920).
    const int side = static_cast<int>(200.0f * picture.height / 1920.0f);
    // In a picture 960 pixels high the side is 100, so the samples lie at (50, 50) and (104, 50).
    const uint8_t* inside = picture.At(side / 2, side / 2);
    EXPECT_GT(inside[0], 240);
    EXPECT_LT(inside[1], 15);
    EXPECT_GT(inside[2], 240);
    const uint8_t* outside = picture.At(side + 4, side / 2);
    // The sample screen decides what shows here, so the check only rules out the square's magenta.
    EXPECT_FALSE(outside[0] > 240 && outside[1] < 15 && outside[2] > 240) << "the square ends where it should";
}
