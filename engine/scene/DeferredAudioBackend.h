#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/scene/AudioBackend.h"

namespace engine {

/// Stands in for a sound device opened after the window's first frame (opening one can take a
/// tenth of a second, more where the sound system reads its configuration and finds no card). The
/// loops started before it opens (the scene's ambience) start on the device when it opens, at the
/// volume they have then; a loop stopped before is not started. A one-shot started before it opens
/// is not heard. After the device opens every call goes to it.
class DeferredAudioBackend : public AudioBackend {
public:
    /// Opens the device; null when there is none (everything is silent then).
    using Opener = std::function<std::unique_ptr<AudioBackend>()>;

    explicit DeferredAudioBackend(Opener opener);
    ~DeferredAudioBackend() override;

    /// Opens the device, once; the waiting loops start on it.
    void Open();
    bool opened() const { return _opened; }
    /// The opened device, or null.
    AudioBackend* device() const { return _device.get(); }

    Voice Start(const std::string& clip, float volume, bool loop) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    bool IsPlaying(Voice voice) override;

private:
    struct WaitingLoop {
        std::string clip;
        float volume = 1.0f;
    };
    Opener _opener;
    std::unique_ptr<AudioBackend> _device;
    bool _opened = false;
    Voice _next = 1;
    std::unordered_map<Voice, WaitingLoop> _waiting;
    /// This backend's voices to the device's.
    std::unordered_map<Voice, Voice> _onDevice;
};

}  // namespace engine
