#pragma once
#include <cstdint>
#include <map>
#include <string>

namespace engine {

/// Where AudioSource sends its sounds. The windowed game installs the SDL2_mixer backend; the
/// default is NullAudioBackend, which plays nothing but keeps time, so that headless runs behave
/// like windowed ones.
class AudioBackend {
public:
    using Voice = uint64_t;  // 0 is no voice
    virtual ~AudioBackend() = default;

    /// Starts clip `clip` (a name under "Sounds/", without ".wav") at `volume` 0 to 1. Returns 0
    /// when the clip cannot be played.
    virtual Voice Start(const std::string& clip, float volume, bool loop) = 0;
    virtual void Stop(Voice voice) = 0;
    /// Changes the volume in place: a looping voice keeps its position (mute is volume 0).
    virtual void SetVolume(Voice voice, float volume) = 0;
    virtual bool IsPlaying(Voice voice) = 0;

    /// The installed backend (never null).
    static AudioBackend& Current();
    /// Installs `backend` (null: the null backend again). The caller keeps ownership.
    static void Install(AudioBackend* backend);
};

/// Plays nothing. A one-shot voice lasts the clip's length from SetClipLength (default
/// `defaultClipLength` seconds) on the real-time clock (Time::realtimeSinceStartup, simulated
/// headless); a looping voice lasts until stopped.
class NullAudioBackend : public AudioBackend {
public:
    float defaultClipLength = 1.0f;

    void SetClipLength(const std::string& clip, float seconds) { _lengths[clip] = seconds; }
    Voice Start(const std::string& clip, float volume, bool loop) override;
    void Stop(Voice voice) override { _voices.erase(voice); }
    void SetVolume(Voice voice, float volume) override;
    bool IsPlaying(Voice voice) override;
    /// Volume of a live voice, or −1.
    float VolumeOf(Voice voice) const;
    int voiceCount() const { return static_cast<int>(_voices.size()); }

private:
    struct VoiceState {
        std::string clip;
        float volume;
        bool loop;
        double endsAt;
    };
    std::map<std::string, float> _lengths;
    std::map<Voice, VoiceState> _voices;
    Voice _next = 1;
};

}  // namespace engine
