#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/scene/AudioBackend.h"

namespace engine {

class PrefabFields;

/// A sound player on a scene object. `clip` plays with Play (looping when `loop`); PlayOneShot
/// plays any clip once on top of whatever plays, and one-shots overlap each other. Mute keeps every
/// voice running silently, so a looping ambience unmuted goes on where it is in its loop. Volume
/// and mute changes apply at once to the voices that play.
///
/// Every clip started is recorded in `history()` (headless tests and the bot read it).
class AudioSource : public Component {
public:
    /// Clip name: "Sounds/<clip>.wav".
    std::string clip;
    bool loop = false;
    bool playOnAwake = false;

    AudioSource() = default;
    AudioSource(const AudioSource& other);
    ~AudioSource() override;

    void Play();
    void Stop();
    /// `volumeScale` multiplies the source's volume for this shot.
    void PlayOneShot(const std::string& oneShotClip, float volumeScale = 1.0f);

    /// The clip started by Play, or a one-shot, is still sounding.
    bool isPlaying() const;
    bool mute() const { return _mute; }
    void SetMute(bool mute);
    float volume() const { return _volume; }
    void SetVolume(float volume);

    /// Clips started, oldest first (Play and one-shots alike).
    const std::vector<std::string>& history() const { return _history; }
    void ClearHistory() { _history.clear(); }

    void ReadFields(const PrefabFields& fields);
    void Start() override;
    void OnDisable() override;

private:
    struct OneShot {
        AudioBackend::Voice voice;
        float volumeScale;
    };
    float EffectiveVolume(float scale) const { return _mute ? 0.0f : _volume * scale; }
    void DropFinishedShots();

    float _volume = 1.0f;
    bool _mute = false;
    AudioBackend::Voice _main = 0;
    std::vector<OneShot> _shots;
    std::vector<std::string> _history;
};

}  // namespace engine
