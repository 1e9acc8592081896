#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class AudioSource;
}

namespace game {

/// Plays the game's short sound effects by name and holds the sound switch, registered as
/// App::soundManager. Owns the looping wind and waves ambience, which the switch mutes. The switch
/// is not stored: every start of the game begins with sound on.
class SoundManager : public engine::Component {
public:
    /// Plays the effects, each a one-shot that may overlap others (scene).
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::AudioSource> windAudioSource;
    engine::Ref<engine::AudioSource> wavesAudioSource;
    bool canPlay = true;
    /// Effect clip names, each "Sounds/<name>.wav" (scene); unique.
    std::vector<std::string> audioClips;
    /// Clips by name, built at start.
    std::map<std::string, std::string> sounds;

    void Start() override;
    /// Plays the effect named `clip` once if sound is on; a name without a clip plays nothing.
    void PlaySound(const std::string& clip);
    /// Flips the switch and mutes or unmutes the ambience; effects already playing run on.
    void ChangeSoundSettings();
    /// Every button press of the interface sounds "uiClick".
    void OnButtonClicked();
};

}  // namespace game
