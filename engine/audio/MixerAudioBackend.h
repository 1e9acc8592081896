#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/AudioBackend.h"

struct Mix_Chunk;

namespace engine {

/// AudioSource's sounds through SDL2_mixer: every voice is a mixer channel, so one-shots overlap;
/// a looping voice muted (volume 0) keeps running and so comes back where it is in its loop.
/// Clips are WAV files found by `clipPath` (default: Resources' "Sounds/<clip>.wav"), loaded once.
///
/// Open tries the system's audio device, then SDL's dummy driver; when neither opens, it writes one
/// log line and returns null, and the game goes on with the silent null backend.
class MixerAudioBackend : public AudioBackend {
public:
    using ClipPath = std::function<std::filesystem::path(const std::string& clip)>;
    static constexpr int kChannels = 32;

    /// `forceDummy` uses SDL's dummy driver (headless and tests: mixes, plays nothing).
    static std::unique_ptr<MixerAudioBackend> Open(bool forceDummy = false, ClipPath clipPath = {});
    ~MixerAudioBackend() override;

    Voice Start(const std::string& clip, float volume, bool loop) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    bool IsPlaying(Voice voice) override;
    /// The driver in use ("pulseaudio", "alsa", "dummy", …).
    const std::string& driver() const { return _driver; }
    /// Bytes one second of the mix takes: a clip's samples are kept at this rate (the device's).
    int bytesPerSecond() const;
    /// Bytes of memory the clip's samples hold, loading it if need be; 0 for a clip that cannot load.
    size_t ClipBytes(const std::string& clip);

private:
    explicit MixerAudioBackend(ClipPath clipPath, std::string driver);
    Mix_Chunk* Clip(const std::string& clip);
    /// The channel that plays `voice`, or −1.
    int ChannelOf(Voice voice) const;

    ClipPath _clipPath;
    std::string _driver;
    std::map<std::string, Mix_Chunk*> _clips;  // null for a clip that could not be loaded
    std::vector<Voice> _channelVoice;          // the voice each channel was last given
    Voice _next = 1;
};

}  // namespace engine
