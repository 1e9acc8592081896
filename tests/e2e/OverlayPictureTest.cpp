/*
 * Opens a real window on the overlay fixture's engine, brings up the sign-in dialog or a video ad,
 * and judges it by the colour of one pixel of the rendered frame. Each test steps a few frames
 * until its overlay reports that it is shown, then Draw renders one more frame and hands back its
 * picture. Where no display or window can be had, the tests skip instead of failing.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/window/WindowedRunner.h"
#include "game/services/overlays/AdOverlay.h"
#include "game/services/overlays/SignInDialog.h"
#include "tests/e2e/OverlayFixture.h"

namespace {

/// The overlays drawn in a real window over an empty scene; the pictures are kept for a person.
class OverlayPicture : public testing_support::OverlayFixture {
protected:
    void SetUp() override {
        OverlayFixture::SetUp();
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
        engine::RunnerOptions options;
        options.audio = false;
        options.devGui = false;
        runner = std::make_unique<engine::WindowedRunner>(*engine, options);
        std::string error;
        if (!runner->Open(&error)) GTEST_SKIP() << "no window: " << error;
    }
    void TearDown() override {
        // The runner was built on the fixture's engine, so it goes before the base class tears
        // down.
        runner.reset();
        OverlayFixture::TearDown();
    }
    const engine::Picture& Draw(const char* name) {
        const auto dir = std::filesystem::path(std::getenv("QS_TEST_TMP") ? std::getenv("QS_TEST_TMP") : "/tmp") / "e2e";
        std::filesystem::create_directories(dir);
        // The request comes first because it is the following frame that takes the picture.
        runner->renderSystem().RequestScreenshot(dir / name, 0.0);
        runner->Frame(1.0f / 60.0f);
        return runner->renderSystem().lastScreenshot();
    }
    std::unique_ptr<engine::WindowedRunner> runner;
};

}  // namespace

TEST_F(OverlayPicture, SignInDialogIsDrawnOnTop) {
    games().SignInInteractively([](bool) {});
    for (int i = 0; i < 3; ++i) runner->Frame(1.0f / 60.0f);
    ASSERT_TRUE(overlays.signIn->isShown());
    const engine::Picture& picture = Draw("sign-in-dialog.png");
    // The dialog's paper at the window's centre, a little above its buttons.
    const uint8_t* centre = picture.At(picture.width / 2, picture.height / 2 - picture.height / 40);
    EXPECT_GT(centre[0], 220);
    EXPECT_GT(centre[1], 210);
    EXPECT_GT(centre[2], 180);
}

TEST_F(OverlayPicture, VideoAdCoversTheWindow) {
    ads().Initialize("1234567", true);
    // Forty frames of 1/60 s give the ad about 0.67 s to load before Show.
    for (int i = 0; i < 40; ++i) runner->Frame(1.0f / 60.0f);
    ads().Show(platform::placements::kVideo);
    for (int i = 0; i < 3; ++i) runner->Frame(1.0f / 60.0f);
    ASSERT_TRUE(overlays.ad->isShown());
    const engine::Picture& picture = Draw("video-ad.png");
    // The dark screen in a corner the film and the buttons leave free.
    const uint8_t* corner = picture.At(4, picture.height / 2);
    EXPECT_LT(corner[0], 40);
    EXPECT_LT(corner[1], 40);
    EXPECT_LT(corner[2], 60);
}
