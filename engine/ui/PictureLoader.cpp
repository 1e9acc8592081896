/*
 * Decodes picture files into texture pixels, either at once or in the background. Request puts a
 * job in _jobs, where it stays until taken, and in _queue, where the worker finds it. Work decodes
 * the job and marks it done, and TakeReady later moves the pixels into the texture. _mutex guards
 * both lists, the stop flag and the results stored in shared jobs. The LoadNow functions use jobs
 * of their own and touch none of this shared state.
 */
#include "engine/ui/PictureLoader.h"

#include <stb_image.h>

#include <algorithm>
#include <stdexcept>

namespace engine {

namespace {
// A browser build without threads reads every file on the frame's thread, at once.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif
}  // namespace

PictureLoader& PictureLoader::Shared() {
    static PictureLoader loader;
    return loader;
}

PictureLoader::PictureLoader() {
    if (kThreads) _thread = std::thread([this] { Work(); });
}

PictureLoader::~PictureLoader() {
    {
        // Setting the flag under the lock keeps the worker from missing the wake-up between
        // testing its condition and going to sleep.
        std::lock_guard lock(_mutex);
        _stopping = true;
    }
    _wake.notify_all();
    if (_thread.joinable()) _thread.join();
}

void PictureLoader::Decode(Job& job) {
    int channels = 0;
    // The final 4 asks for four channels whatever the file holds, which the byte count below
    // relies on.
    stbi_uc* data = stbi_load(job.path.c_str(), &job.width, &job.height, &channels, 4);
    if (!data) {
        const char* reason = stbi_failure_reason();
        job.error = "sprite '" + job.path + "' cannot be read: " + (reason ? reason : "unknown error");
        return;
    }
    job.pixels.assign(data, data + static_cast<size_t>(job.width) * job.height * 4);
    stbi_image_free(data);
}

namespace {
void Apply(UiTexture& texture, int width, int height, std::vector<uint8_t>&& pixels) {
    // Checked before anything is written, so on a mismatch the texture keeps its old state and
    // stays deferred.
    if (width != texture.width || height != texture.height)
        throw std::runtime_error("sprite '" + texture.sourcePath + "' changed its size since it was opened");
    texture.pixels = std::move(pixels);
    texture.deferred = false;
    texture.NoteOpacity();
}
}  // namespace

void PictureLoader::LoadNow(UiTexture& texture) {
    if (!texture.deferred) return;
    Job job;
    job.path = texture.sourcePath;
    Decode(job);
    if (!job.error.empty()) throw std::runtime_error(job.error);
    Apply(texture, job.width, job.height, std::move(job.pixels));
}

void PictureLoader::LoadNow(const std::vector<UiTexture*>& textures, const std::function<void()>& meanwhile) {
    std::vector<Job> jobs(textures.size());
    for (size_t i = 0; i < textures.size(); ++i) jobs[i].path = textures[i]->sourcePath;
    // At least one thread, since hardware_concurrency may return 0, and at most four or one per
    // file: 8 cores and 3 files give 3.
    const size_t threads = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), std::min<size_t>(jobs.size(), 4));
    if (!kThreads)
        for (Job& job : jobs) Decode(job);
    std::vector<std::thread> workers;
    for (size_t t = 0; kThreads && t < threads; ++t)
        workers.emplace_back([&jobs, t, threads] {
            // Each thread strides through its own jobs, so no lock is needed: with 3 threads,
            // thread 1 takes files 1, 4, 7 and so on.
            for (size_t i = t; i < jobs.size(); i += threads) Decode(jobs[i]);
        });
    if (meanwhile && !jobs.empty()) meanwhile();
    // Results are read only after the joins. A failed file then throws here, on the calling
    // thread, and textures earlier in the list keep their pixels.
    for (std::thread& worker : workers) worker.join();
    for (size_t i = 0; i < textures.size(); ++i) {
        if (!jobs[i].error.empty()) throw std::runtime_error(jobs[i].error);
        Apply(*textures[i], jobs[i].width, jobs[i].height, std::move(jobs[i].pixels));
    }
}

void PictureLoader::Request(UiTexture& texture) {
    if (!texture.deferred) return;
    std::lock_guard lock(_mutex);
    for (const auto& job : _jobs)
        if (job->texture.lock().get() == &texture) return;
    auto job = std::make_shared<Job>();
    // The weak pointer lets the texture be destroyed while its job waits. The texture must be
    // owned by a shared_ptr, or the pointer is empty and later lookups cannot match it.
    job->texture = texture.weak_from_this();
    job->path = texture.sourcePath;
    _jobs.push_back(job);
    if (!kThreads) {
        Decode(*job);
        job->done = true;
        return;
    }
    _queue.push_back(job);
    _wake.notify_one();
}

bool PictureLoader::TakeReady(UiTexture& texture) {
    if (!texture.deferred) return true;
    std::shared_ptr<Job> ready;
    {
        std::lock_guard lock(_mutex);
        // Requests for pictures that are gone are dropped once read.
        std::erase_if(_jobs, [](const std::shared_ptr<Job>& job) { return job->done && job->texture.expired(); });
        auto found = std::find_if(_jobs.begin(), _jobs.end(), [&](const auto& job) { return job->texture.lock().get() == &texture; });
        if (found == _jobs.end() || !(*found)->done) return false;
        // The job leaves the list before its error is thrown, so a later Request can try the file
        // again.
        ready = *found;
        _jobs.erase(found);
    }
    if (!ready->error.empty()) throw std::runtime_error(ready->error);
    Apply(texture, ready->width, ready->height, std::move(ready->pixels));
    return true;
}

void PictureLoader::Forget(UiTexture& texture) {
    std::lock_guard lock(_mutex);
    auto isFor = [&](const std::shared_ptr<Job>& job) { return job->texture.lock().get() == &texture; };
    std::erase_if(_jobs, isFor);
    // A job the worker has already taken is still decoded, but its result is no longer in _jobs
    // and is discarded.
    std::erase_if(_queue, isFor);
}

void PictureLoader::Release(UiTexture& texture) {
    if (texture.sourcePath.empty() || texture.deferred) return;
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<uint8_t>().swap(texture.pixels);
    texture.deferred = true;
}

void PictureLoader::Work() {
    for (;;) {
        std::shared_ptr<Job> job;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_queue.empty(); });
            if (_stopping) return;
            job = _queue.front();
            _queue.pop_front();
        }
        // Decoding into a private job without the lock keeps Request and TakeReady from waiting on
        // the file. The path can be read unlocked because it is set before queueing and not
        // changed afterwards.
        Job result;
        result.path = job->path;
        Decode(result);
        std::lock_guard lock(_mutex);
        job->width = result.width;
        job->height = result.height;
        job->pixels = std::move(result.pixels);
        job->error = std::move(result.error);
        job->done = true;
    }
}

}  // namespace engine
