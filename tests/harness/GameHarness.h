#pragma once
#include <memory>
#include <string>

#include "TempDirectory.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "game/app/GameOptions.h"

namespace game {
class GameRunner;
class LevelManager;
}  // namespace game

namespace testing_support {

/// The whole game booted in-process, headless, on a temporary data directory and the built
/// resources: the bootstrap scene, then "LevelScene" and "UI" as App loads them. Steps frames or
/// game seconds, injects presses, touches and the back key, and reads objects. The registry is
/// reset before the boot and after the game is gone.
class GameHarness {
public:
    struct Config {
        /// A playerSession.json to store in the data directory before the boot; empty: none.
        std::string session;
        int fps = 60;
        bool autoplay = false;
        std::string levels;
        int maxLevels = -1;
        double autoplayNoise = 0.0;
        uint64_t seed = 20261223;
        /// Files of --trace and --report; empty: none.
        std::string traceFile;
        std::string reportFile;
        /// False: the "UI" scene is built empty, so the level plays with no screen or popup.
        bool withInterface = true;
        /// --debug: the frame-time overlay, its button and the way to the sandbox level.
        bool debug = false;
#ifdef QS_RESOURCE_DIR
        /// The built resources (the test binaries define where they are).
        std::string resourceDir = QS_RESOURCE_DIR;
#else
        std::string resourceDir;
#endif
    };

    GameHarness() : GameHarness(Config{}) {}
    explicit GameHarness(const Config& config);
    ~GameHarness();

    game::GameRunner& runner() { return *_runner; }
    const std::filesystem::path& dataDirectory() const { return _dataDir.path(); }

    void Frames(int count);
    /// Frames until `seconds` of frame time have passed.
    void Seconds(double seconds);
    /// Frames until `done` is true or `maxSeconds` have passed; returns `done()`.
    template <class Predicate>
    bool Until(Predicate done, double maxSeconds) {
        const int frames = static_cast<int>(maxSeconds * _fps) + 1;
        for (int i = 0; i < frames && !done(); ++i) Frames(1);
        return done();
    }

    /// A primary-button press and release at a window point (applied at the next frame's start).
    void Press(const engine::Vec2& screenPoint);
    /// A press where no control is (the middle of the window, a little low).
    void PressOutsideControls();
    void Touch(const engine::Vec2& screenPoint, int fingerId = 0);
    void Back();

    game::LevelManager* level() const;
    engine::GameObject* Find(const std::string& name) const { return engine::GameObject::Find(name); }
    engine::GameObject* FindWithTag(const std::string& tag) const { return engine::GameObject::FindWithTag(tag); }

private:
    TempDirectory _dataDir;
    std::unique_ptr<game::GameRunner> _runner;
    int _fps = 60;
};

}  // namespace testing_support
