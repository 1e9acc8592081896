#include "engine/audio/MixerAudioBackend.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

// Every clip is mono and no voice is panned: a mono mix sounds as a stereo one would, and keeps each
// clip at half the samples (the loops of wind and waves are 30 s each). A device that only plays
// stereo gets the mono mix spread over both sides by SDL.
constexpr int kMixChannels = 1;

bool OpenDevice() {
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, kMixChannels, 1024) == 0) return true;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
}

int MixVolume(float volume) { return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::Open(bool forceDummy, ClipPath clipPath) {
    bool opened = false;
    std::string firstError;
    if (!forceDummy) {
        opened = OpenDevice();
        if (!opened) firstError = SDL_GetError();
    }
    if (!opened) {
        // SDL reads the driver hint when its audio starts; the dummy driver mixes into nothing.
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        opened = OpenDevice();
        if (!forceDummy && opened) Log::Info("Audio: no sound device (" + firstError + "); playing silently");
    }
    if (!opened) {
        Log::Warning(std::string("Audio: no sound device could be opened (") + SDL_GetError() + "); playing silently");
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    const char* driver = SDL_GetCurrentAudioDriver();
    if (!clipPath) clipPath = [](const std::string& clip) { return Resources::ResolvePath("Sounds/" + clip, ".wav"); };
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(std::move(clipPath), driver ? driver : "unknown"));
}

MixerAudioBackend::MixerAudioBackend(ClipPath clipPath, std::string driver)
    : _clipPath(std::move(clipPath)), _driver(std::move(driver)), _channelVoice(kChannels, 0) {}

MixerAudioBackend::~MixerAudioBackend() {
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : _clips)
        if (chunk) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudioBackend::Clip(const std::string& clip) {
    auto it = _clips.find(clip);
    if (it != _clips.end()) return it->second;
    Mix_Chunk* chunk = nullptr;
    try {
        const std::filesystem::path path = _clipPath(clip);
        chunk = Mix_LoadWAV(path.string().c_str());
        if (!chunk) Log::Warning("Audio: could not load " + path.string() + ": " + Mix_GetError());
        // A clip converted to the device's format keeps the conversion's buffer, up to four times
        // its samples (SDL converts through 32-bit floats): only the samples stay.
        if (chunk && chunk->allocated)
            if (void* fitted = SDL_realloc(chunk->abuf, chunk->alen)) chunk->abuf = static_cast<Uint8*>(fitted);
    } catch (const std::exception& error) {
        Log::Warning(std::string("Audio: no clip \"") + clip + "\": " + error.what());
    }
    _clips[clip] = chunk;
    return chunk;
}

int MixerAudioBackend::bytesPerSecond() const {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&rate, &format, &channels)) return 0;
    return rate * channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);
}

size_t MixerAudioBackend::ClipBytes(const std::string& clip) {
    Mix_Chunk* chunk = Clip(clip);
    if (!chunk) return 0;
#if defined(__GLIBC__)
    if (chunk->allocated) return malloc_usable_size(chunk->abuf);
#endif
    return chunk->alen;
}

AudioBackend::Voice MixerAudioBackend::Start(const std::string& clip, float volume, bool loop) {
    Mix_Chunk* chunk = Clip(clip);
    if (!chunk) return 0;
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) return 0;  // every channel busy: the shot is dropped
    Mix_Volume(channel, MixVolume(volume));
    const Voice voice = _next++;
    _channelVoice[channel] = voice;
    return voice;
}

int MixerAudioBackend::ChannelOf(Voice voice) const {
    if (!voice) return -1;
    auto it = std::find(_channelVoice.begin(), _channelVoice.end(), voice);
    return it == _channelVoice.end() ? -1 : static_cast<int>(it - _channelVoice.begin());
}

void MixerAudioBackend::Stop(Voice voice) {
    const int channel = ChannelOf(voice);
    if (channel < 0) return;
    Mix_HaltChannel(channel);
    _channelVoice[channel] = 0;
}

void MixerAudioBackend::SetVolume(Voice voice, float volume) {
    const int channel = ChannelOf(voice);
    if (channel >= 0) Mix_Volume(channel, MixVolume(volume));
}

bool MixerAudioBackend::IsPlaying(Voice voice) {
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

}  // namespace engine
