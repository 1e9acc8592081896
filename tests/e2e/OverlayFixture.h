#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "TempDirectory.h"
#include "engine/core/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiAssets.h"
#include "game/services/overlays/PlatformOverlays.h"
#include "platform/CompletionQueue.h"
#include "platform/LocalAdvertising.h"
#include "platform/LocalGameServices.h"
#include "platform/PlatformServices.h"
#include "tests/support/EngineFixture.h"

namespace testing_support {

/// A headless engine with the UI event system, the desktop stand-ins as the windowed game has them
/// (dialogs wait for the player, ads count down) and the platform overlays over an empty scene.
/// Presses go through the input queue, so clicks take the event system's path.
class OverlayFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::UiAssets::SetResourceRoot(QS_RESOURCE_DIR);
        engine::EventSystem::Install(*engine);
        queue = engine->AddSystem(std::make_unique<platform::CompletionQueue>());
        platform::PlatformConfig config;
        config.dataDir = _data.path();
        config.resourceDir = QS_RESOURCE_DIR;
        config.headless = false;
        services = platform::PlatformServices::CreateLocal(config, *queue);
        services->gameServices->Initialize({});
        overlays = game::PlatformOverlays::Build(*engine->scenes().GetSceneByName("Test"), *services);
        Frames(1);
    }
    void TearDown() override {
        engine.reset();  // the overlays go before the SDKs they read
        services.reset();
    }

    platform::LocalAdvertising& ads() { return static_cast<platform::LocalAdvertising&>(*services->advertising); }
    platform::LocalGameServices& games() { return static_cast<platform::LocalGameServices&>(*services->gameServices); }

    /// A press and release at the centre of the control, then the frames that deliver the click.
    void Click(const engine::Selectable& control) {
        const engine::Rect bounds = control.rectTransform().WorldBounds();
        const engine::Vec2 centre = bounds.center();
        engine->input().QueuePress(centre);
        engine->input().QueueRelease(centre);
        Frames(2);
    }

    /// Signs in through the dialog, answered by the stand-in directly.
    void SignIn() {
        games().SignInInteractively([](bool) {});
        Frames(1);
        games().AnswerSignInDialog(true);
        Frames(2);
        ASSERT_TRUE(games().IsSignedIn());
    }

    platform::CompletionQueue* queue = nullptr;
    std::unique_ptr<platform::PlatformServices> services;
    game::PlatformOverlays overlays;

private:
    TempDirectory _data;
};

}  // namespace testing_support
