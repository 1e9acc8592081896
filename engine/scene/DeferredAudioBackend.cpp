/*
 * Hands out voice numbers at once but starts sounds on a real device only after Open has run the
 * opener. Until then loops wait in a table; afterwards calls are translated from this class's
 * numbers to the device's.
 */
#include "engine/scene/DeferredAudioBackend.h"

namespace engine {

DeferredAudioBackend::DeferredAudioBackend(Opener opener) : _opener(std::move(opener)) {}

DeferredAudioBackend::~DeferredAudioBackend() = default;

void DeferredAudioBackend::Open() {
    if (_opened) return;
    // Set before the opener runs and regardless of its result, so it is called at most once; a
    // null device leaves the backend silent.
    _opened = true;
    _device = _opener ? _opener() : nullptr;
    for (const auto& [voice, loop] : _waiting)
        if (_device)
            if (const Voice played = _device->Start(loop.clip, loop.volume, true)) _onDevice[voice] = played;
    _waiting.clear();
}

AudioBackend::Voice DeferredAudioBackend::Start(const std::string& clip, float volume, bool loop) {
    if (!_opened) {
        const Voice voice = _next++;
        // A one-shot is not kept: it gets a number, but IsPlaying is false at once and it is not
        // played late.
        if (loop) _waiting[voice] = {clip, volume};
        return voice;
    }
    const Voice played = _device ? _device->Start(clip, volume, loop) : 0;
    if (!played) return 0;
    const Voice voice = _next++;
    _onDevice[voice] = played;
    return voice;
}

void DeferredAudioBackend::Stop(Voice voice) {
    _waiting.erase(voice);
    auto found = _onDevice.find(voice);
    if (found == _onDevice.end()) return;
    // Entries exist only when a device accepted the sound, so _device is not null here.
    _device->Stop(found->second);
    _onDevice.erase(found);
}

void DeferredAudioBackend::SetVolume(Voice voice, float volume) {
    if (auto waiting = _waiting.find(voice); waiting != _waiting.end()) waiting->second.volume = volume;
    if (auto found = _onDevice.find(voice); found != _onDevice.end()) _device->SetVolume(found->second, volume);
}

bool DeferredAudioBackend::IsPlaying(Voice voice) {
    if (_waiting.count(voice)) return true;
    auto found = _onDevice.find(voice);
    if (found == _onDevice.end()) return false;
    if (_device->IsPlaying(found->second)) return true;
    // A finished one-shot: its entry goes.
    _onDevice.erase(found);
    return false;
}

}  // namespace engine
