/*
 * Turns clip names into one-shot playback through a single gate: a request sounds only while the
 * switch is on and its name is in the table built at start.
 */
#include "game/level/SoundManager.h"

#include "engine/scene/AudioSource.h"
#include "engine/ui/Button.h"
#include "game/app/App.h"
#include "game/app/RunTrace.h"

namespace game {

void SoundManager::Start() {
    // Emptied first, so a repeated start rebuilds the table from audioClips alone.
    sounds.clear();
    for (const std::string& clip : audioClips) sounds.emplace(clip, clip);
    App::soundManager = engine::MakeRef(this);
    canPlay = true;
    engine::Button::anyClick().Add(this, &SoundManager::OnButtonClicked);
}

void SoundManager::OnButtonClicked() { PlaySound("uiClick"); }

void SoundManager::PlaySound(const std::string& clip) {
    if (!canPlay) return;
    auto found = sounds.find(clip);
    if (found == sounds.end()) return;
    // Every effect the game plays passes here, so the trace hears them all.
    if (RunTrace::active()) RunTrace::Event("sound").Text("clip", clip);
    if (engine::AudioSource* source = audioSource.Get()) source->PlayOneShot(found->second);
}

void SoundManager::ChangeSoundSettings() {
    canPlay = !canPlay;
    // canPlay has already been flipped, so turning sound off passes true here. The loops are
    // muted, not stopped.
    for (const auto& loop : {windAudioSource, wavesAudioSource})
        if (engine::AudioSource* source = loop.Get()) source->SetMute(!canPlay);
}

}  // namespace game
