/*
 * Drives one main voice and a list of overlapping one-shots through the current AudioBackend,
 * holding only voice numbers. Volume, mute and a shot's scale are combined when a voice starts and
 * again when volume or mute is set, so the backend receives a finished value. OnDisable and the
 * destructor stop whatever is left.
 */
#include "engine/scene/AudioSource.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/PrefabFields.h"

namespace engine {

// Copies settings but no voice numbers or history; a copy sharing numbers would stop the
// original's sounds when destroyed.
AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      _volume(other._volume),
      _mute(other._mute) {}

AudioSource::~AudioSource() {
    AudioBackend& backend = AudioBackend::Current();
    if (_main) backend.Stop(_main);
    for (const OneShot& shot : _shots) backend.Stop(shot.voice);
}

void AudioSource::Play() {
    AudioBackend& backend = AudioBackend::Current();
    // Must precede the new start, which overwrites the only handle; an old loop could then no
    // longer be stopped.
    if (_main) backend.Stop(_main);
    _main = 0;
    if (clip.empty()) return;
    _main = backend.Start(clip, EffectiveVolume(1.0f), loop);
    // Recorded even when the backend returned 0.
    _history.push_back(clip);
}

void AudioSource::Stop() {
    if (_main) AudioBackend::Current().Stop(_main);
    _main = 0;
}

void AudioSource::PlayOneShot(const std::string& oneShotClip, float volumeScale) {
    if (oneShotClip.empty()) return;
    DropFinishedShots();
    const AudioBackend::Voice voice = AudioBackend::Current().Start(oneShotClip, EffectiveVolume(volumeScale), false);
    // The scale is kept so SetVolume can recompute: volume 0.5 and scale 0.4 give 0.2.
    if (voice) _shots.push_back({voice, volumeScale});
    _history.push_back(oneShotClip);
}

bool AudioSource::isPlaying() const {
    AudioBackend& backend = AudioBackend::Current();
    if (_main && backend.IsPlaying(_main)) return true;
    return std::any_of(_shots.begin(), _shots.end(), [&](const OneShot& shot) { return backend.IsPlaying(shot.voice); });
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    // Mute works by resending volumes, 0 while muted; _volume itself is unchanged, so unmuting
    // restores it.
    SetVolume(_volume);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    AudioBackend& backend = AudioBackend::Current();
    if (_main) backend.SetVolume(_main, EffectiveVolume(1.0f));
    for (const OneShot& shot : _shots) backend.SetVolume(shot.voice, EffectiveVolume(shot.volumeScale));
}

void AudioSource::DropFinishedShots() {
    AudioBackend& backend = AudioBackend::Current();
    std::erase_if(_shots, [&](const OneShot& shot) { return !backend.IsPlaying(shot.voice); });
}

void AudioSource::ReadFields(const PrefabFields& fields) {
    clip = fields.String("clip", clip);
    loop = fields.Bool("loop", loop);
    playOnAwake = fields.Bool("playOnAwake", playOnAwake);
    _volume = std::clamp(fields.Float("volume", _volume), 0.0f, 1.0f);
    _mute = fields.Bool("mute", _mute);
}

void AudioSource::Start() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    // Stops only the main voice; one-shots need the loop below.
    Stop();
    AudioBackend& backend = AudioBackend::Current();
    for (const OneShot& shot : _shots) backend.Stop(shot.voice);
    _shots.clear();
}

}  // namespace engine
