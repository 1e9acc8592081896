/*
 * Runs the SDL_mixer backend on SDL's dummy driver, so no sound device is needed. Every test opens
 * its own backend with a function that turns a clip's name into a file path; the usual one writes
 * a tone under that name when asked, and the last test's throws instead. Start gives back a voice
 * id for the later calls, with 0 for nothing playing. A test skips itself if the backend cannot be
 * opened.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include "engine/audio/MixerAudioBackend.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

/// A mono 16-bit WAV of `seconds` of a quiet tone.
std::filesystem::path WriteTone(const std::string& name, float seconds) {
    const char* tmp = std::getenv("QS_TEST_TMP");
    const auto dir = std::filesystem::path(tmp ? tmp : "/tmp") / "runtime-audio";
    std::filesystem::create_directories(dir);
    const auto path = dir / (name + ".wav");
    // Two bytes a sample: 5 s give 110250 samples and 220500 bytes.
    const uint32_t rate = 22050, samples = static_cast<uint32_t>(rate * seconds), bytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    // Writes the number as it lies in memory; WAV is little-endian, so this expects a
    // little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8
    // for the data header make 36.
    out.write("RIFF", 4); u32(36 + bytes); out.write("WAVEfmt ", 8); u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    out.write("data", 4); u32(bytes);
    // A sawtooth from -1000 to 960 that repeats every 50 samples, 22050 / 50 = 441 Hz.
    for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>(static_cast<int16_t>((i % 50) * 40 - 1000)));
    return path;
}

std::unique_ptr<MixerAudioBackend> OpenDummy() {
    // Five seconds outlast the tests, so a voice that has stopped was not simply at its end.
    return MixerAudioBackend::Open(true, [](const std::string& clip) { return WriteTone(clip, 5.0f); });
}

}  // namespace

TEST(MixerAudio, OneShotsOverlapOnTheirOwnChannels) {
    auto audio = OpenDummy();
    if (!audio) GTEST_SKIP() << "SDL's dummy audio driver is not available";
    EXPECT_EQ(audio->driver(), "dummy");
    const auto first = audio->Start("fall_wood", 1.0f, false);
    const auto second = audio->Start("fall_wood", 1.0f, false);
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_TRUE(audio->IsPlaying(first)) << "the second shot does not cut the first";
    EXPECT_TRUE(audio->IsPlaying(second));
    audio->Stop(first);
    EXPECT_FALSE(audio->IsPlaying(first));
    EXPECT_TRUE(audio->IsPlaying(second));
}

TEST(MixerAudio, MutedLoopKeepsItsVoice) {
    auto audio = OpenDummy();
    if (!audio) GTEST_SKIP() << "SDL's dummy audio driver is not available";
    const auto wind = audio->Start("wind", 0.5f, true);
    // Silence must not free the voice, or the same id could not be turned up again below.
    audio->SetVolume(wind, 0.0f);
    EXPECT_TRUE(audio->IsPlaying(wind));
    audio->SetVolume(wind, 0.5f);
    EXPECT_TRUE(audio->IsPlaying(wind));
}

TEST(MixerAudio, ALoadedClipKeepsOnlyItsSamplesInAMonoMix) {
    auto audio = OpenDummy();
    if (!audio) GTEST_SKIP() << "SDL's dummy audio driver is not available";
    int rate = 0, channels = 0;
    Uint16 format = 0;
    // Asks for the format the device really opened with, which may differ from the one requested.
    ASSERT_TRUE(Mix_QuerySpec(&rate, &format, &channels));
    EXPECT_EQ(channels, 1) << "every clip is mono and nothing is panned";
    EXPECT_EQ(audio->bytesPerSecond(), rate * channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8));
    // The tone is 5 s at 22050 Hz, so the mixer converts it (to its own rate at least); the
    // conversion's buffer, up to four times the samples, is not kept.
    const size_t samples = static_cast<size_t>(5.0 * audio->bytesPerSecond());
    const size_t kept = audio->ClipBytes("wind");
    // The margins allow for rounding and small extras. At 44100 Hz and 16 bits the samples take
    // 441000 bytes, so even a doubled buffer would fail the upper check.
    EXPECT_GE(kept, samples - 64);
    EXPECT_LE(kept, samples + 8192);
}

TEST(MixerAudio, MissingClipPlaysNothingAndSaysSo) {
    Log::SetEcho(false);
    auto audio = MixerAudioBackend::Open(true, [](const std::string& clip) -> std::filesystem::path {
        throw std::runtime_error("no resource Sounds/" + clip);
    });
    // Echo goes back on before the skip, which leaves the test at once and would otherwise silence
    // later ones.
    Log::SetEcho(true);
    if (!audio) GTEST_SKIP() << "SDL's dummy audio driver is not available";
    Log::SetEcho(false);
    // The exception from the path function must end inside the backend as a log entry and a 0.
    EXPECT_EQ(audio->Start("nothing", 1.0f, false), 0u);
    Log::SetEcho(true);
    EXPECT_TRUE(Log::Contains("nothing"));
    EXPECT_FALSE(audio->IsPlaying(0));
}
