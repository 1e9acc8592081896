/*
 * Creates the local service set headless, with its data in a temporary folder, and follows it from
 * the shipped settings to a silent sign-in and a ready advertisement. The sign-in result and the
 * account file are checked after the queue has been pumped.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "platform/PlatformServices.h"
#include "platform/RecordingBrowser.h"
#include "tests/support/TempDirectory.h"

namespace {

using namespace platform;

TEST(PlatformServices, ALocalSetReadsTheShippedSettingsAndRecordsAddressesHeadless) {
    testing_support::TempDirectory temp;
    PlatformConfig config;
    config.dataDir = temp.path();
    config.resourceDir = QS_SOURCE_DIR "/resources";
    config.headless = true;
    CompletionQueue queue;
    const auto services = PlatformServices::CreateLocal(config, queue);
    EXPECT_EQ(services->gameServicesIds.size(), 6u);
    EXPECT_FALSE(services->advertisingSettings.gameId.empty());
    // An assertion that ends the test here: with a null browser or one of another type, the Open
    // call below must not run.
    ASSERT_NE(dynamic_cast<RecordingBrowser*>(services->browser.get()), nullptr);
    EXPECT_TRUE(services->browser->Open("https://quaystack.example/"));

    services->gameServices->Initialize(GameServicesSettings{});
    services->advertising->Initialize(services->advertisingSettings.gameId, services->advertisingSettings.testMode);
    bool signedIn = false;
    // The callback captures signedIn by reference, so the flag must still be in scope when the
    // callback runs.
    services->gameServices->SignInSilently([&](bool success) { signedIn = success; });
    queue.Pump(1.0);
    EXPECT_TRUE(signedIn);
    EXPECT_TRUE(std::filesystem::exists(temp.path() / "cloud" / "account.json"));
    EXPECT_TRUE(services->advertising->IsReady("rewardedVideo"));
}

}  // namespace
