/*
 * Keeps the pointer to the backend in use, and implements the silent one as a table of voices with
 * end times. Voices are not ticked: whether one still plays is worked out from the clock when
 * IsPlaying is called.
 */
#include "engine/scene/AudioBackend.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

AudioBackend* g_installed = nullptr;

double Now() { return Engine::IsRunning() ? Time::realtimeSinceStartup() : 0.0; }

}  // namespace

AudioBackend& AudioBackend::Current() {
    static NullAudioBackend fallback;
    return g_installed ? *g_installed : fallback;
}

void AudioBackend::Install(AudioBackend* backend) { g_installed = backend; }

AudioBackend::Voice NullAudioBackend::Start(const std::string& clip, float volume, bool loop) {
    auto length = _lengths.find(clip);
    const double seconds = length != _lengths.end() ? length->second : defaultClipLength;
    const Voice voice = _next++;
    // The end is fixed at the start: a 2.5 second clip begun at 10 ends at 12.5, and later length
    // changes do not affect it.
    _voices[voice] = {clip, volume, loop, Now() + seconds};
    return voice;
}

void NullAudioBackend::SetVolume(Voice voice, float volume) {
    auto it = _voices.find(voice);
    if (it != _voices.end()) it->second.volume = volume;
}

bool NullAudioBackend::IsPlaying(Voice voice) {
    auto it = _voices.find(voice);
    if (it == _voices.end()) return false;
    if (it->second.loop || Now() < it->second.endsAt) return true;
    // Finished voices are removed on asking, so voiceCount can include them until then.
    _voices.erase(it);
    return false;
}

float NullAudioBackend::VolumeOf(Voice voice) const {
    auto it = _voices.find(voice);
    return it == _voices.end() ? -1.0f : it->second.volume;
}

}  // namespace engine
