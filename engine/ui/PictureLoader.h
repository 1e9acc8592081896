#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/ui/UiTexture.h"

namespace engine {

/// Reads the pixels of pictures whose files were opened for their size only (UiTexture::deferred):
/// at once, several files side by side, or on a thread of its own so that no frame waits for a
/// file. Pixels read on the thread are handed over on the frame's thread, when the renderer asks
/// for them (TakeReady), so a texture is only ever written there.
class PictureLoader {
public:
    static PictureLoader& Shared();

    PictureLoader();
    ~PictureLoader();
    PictureLoader(const PictureLoader&) = delete;

    /// Reads the file now. Throws std::runtime_error naming the file when it cannot be read.
    static void LoadNow(UiTexture& texture);
    /// Reads every deferred texture of the list now, a few files side by side; `meanwhile`, when
    /// given, runs on the calling thread while the files are read.
    static void LoadNow(const std::vector<UiTexture*>& textures, const std::function<void()>& meanwhile = {});

    /// Queues the file for the loader's thread (once, however often it is asked).
    void Request(UiTexture& texture);
    /// Moves pixels the thread has read into `texture`; true when it now holds them. A file that
    /// could not be read is reported then, as LoadNow reports it.
    bool TakeReady(UiTexture& texture);
    /// Drops the request for `texture`, if any (its pixels are about to be read at once).
    void Forget(UiTexture& texture);
    /// Lets go of the pixels of a texture read from a file once they are uploaded: they are read
    /// again if a renderer needs them again.
    static void Release(UiTexture& texture);

private:
    struct Job {
        std::weak_ptr<UiTexture> texture;
        std::string path;
        int width = 0, height = 0;
        std::vector<uint8_t> pixels;
        std::string error;
        bool done = false;
    };
    static void Decode(Job& job);
    void Work();

    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::shared_ptr<Job>> _queue;
    std::vector<std::shared_ptr<Job>> _jobs;  // requested and not yet taken, in request order
    bool _stopping = false;
    std::thread _thread;
};

}  // namespace engine
