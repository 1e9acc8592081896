/*
 * Checks that an audio backend can take calls before its sound device exists and hand them over
 * once it opens. Voices started early get ids at once; Open then makes the device through the
 * factory and starts the loops still wanted on it, at the volume last set. After that the same ids
 * reach the device. A factory may also give no device, and then calls must still return and play
 * nothing.
 */
#include "engine/scene/DeferredAudioBackend.h"

#include <gtest/gtest.h>

#include <memory>

using engine::AudioBackend;
using engine::DeferredAudioBackend;
using engine::NullAudioBackend;

namespace {

/// A deferred backend whose device is a NullAudioBackend the test can look into.
struct Deferred {
    NullAudioBackend* device = nullptr;
    int opens = 0;
    // The lambda holds this, so a Deferred must stay where it was built. The backend owns the
    // device; the raw pointer is valid only while the backend keeps it.
    DeferredAudioBackend backend{[this]() -> std::unique_ptr<AudioBackend> {
        ++opens;
        auto made = std::make_unique<NullAudioBackend>();
        // Long enough that a one-shot cannot run out during a test, so it ends by Stop.
        made->defaultClipLength = 1e9f;
        device = made.get();
        return made;
    }};
};

}  // namespace

TEST(DeferredAudioBackendTest, LoopsStartedBeforeTheDeviceOpensPlayOnItAtTheirVolumeThen) {
    Deferred deferred;
    DeferredAudioBackend& backend = deferred.backend;
    const AudioBackend::Voice wind = backend.Start("wind", 0.5f, true);
    const AudioBackend::Voice waves = backend.Start("waves", 0.5f, true);
    const AudioBackend::Voice stopped = backend.Start("horn", 1.0f, true);
    const AudioBackend::Voice click = backend.Start("uiClick", 1.0f, false);
    EXPECT_NE(wind, 0u);
    EXPECT_NE(click, 0u);
    backend.SetVolume(waves, 0.0f);  // muted while waiting
    backend.Stop(stopped);
    EXPECT_TRUE(backend.IsPlaying(wind));
    EXPECT_FALSE(backend.IsPlaying(stopped));
    EXPECT_FALSE(backend.IsPlaying(click)) << "a one-shot before the device is not heard";
    EXPECT_EQ(deferred.opens, 0);

    backend.Open();
    backend.Open();
    ASSERT_EQ(deferred.opens, 1);
    ASSERT_NE(deferred.device, nullptr);
    EXPECT_EQ(deferred.device->voiceCount(), 2) << "wind and waves, not the stopped horn nor the click";
    EXPECT_TRUE(backend.IsPlaying(wind));
    EXPECT_TRUE(backend.IsPlaying(waves));
    EXPECT_FALSE(backend.IsPlaying(click));

    // The voices handed over answer to the same ids: volume and stop reach the device.
    backend.SetVolume(waves, 0.8f);
    backend.Stop(wind);
    EXPECT_FALSE(backend.IsPlaying(wind));
    EXPECT_EQ(deferred.device->voiceCount(), 1);
    bool foundWaves = false;
    // Device ids need not match the backend's, so the test looks through the low ones; a negative
    // volume means no such voice.
    for (AudioBackend::Voice voice = 1; voice < 10; ++voice)
        if (deferred.device->VolumeOf(voice) >= 0.0f) {
            EXPECT_FLOAT_EQ(deferred.device->VolumeOf(voice), 0.8f);
            foundWaves = true;
        }
    EXPECT_TRUE(foundWaves);
}

TEST(DeferredAudioBackendTest, AfterOpeningEveryCallGoesToTheDevice) {
    Deferred deferred;
    DeferredAudioBackend& backend = deferred.backend;
    backend.Open();
    const AudioBackend::Voice click = backend.Start("uiClick", 0.7f, false);
    ASSERT_NE(click, 0u);
    EXPECT_TRUE(backend.IsPlaying(click));
    EXPECT_EQ(deferred.device->voiceCount(), 1);
    backend.Stop(click);
    EXPECT_FALSE(backend.IsPlaying(click));
    EXPECT_EQ(deferred.device->voiceCount(), 0);
}

TEST(DeferredAudioBackendTest, WithoutADeviceEverythingIsSilent) {
    DeferredAudioBackend backend([] { return std::unique_ptr<AudioBackend>(); });
    const AudioBackend::Voice wind = backend.Start("wind", 1.0f, true);
    backend.Open();
    EXPECT_TRUE(backend.opened());
    EXPECT_EQ(backend.device(), nullptr);
    EXPECT_FALSE(backend.IsPlaying(wind));
    // Zero is the id for no voice.
    EXPECT_EQ(backend.Start("uiClick", 1.0f, false), 0u);
    backend.SetVolume(wind, 0.5f);
    backend.Stop(wind);
}
