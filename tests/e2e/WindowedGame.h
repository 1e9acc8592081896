#pragma once
#include <memory>
#include <string>

#include "TempDirectory.h"
#include "engine/render/Renderer.h"
#include "engine/window/WindowedRunner.h"
#include "game/app/GameRunner.h"

namespace testing_support {

/// The whole game in-process with its window, as `quaystack --autoplay --levels …` runs it: the
/// runner's engine, a WindowedRunner on it, the platform overlays, and the bot after each frame.
/// Frames are stepped by a fixed 1/60 s so that the picture of a given second repeats.
class WindowedGame {
public:
    /// `levels` as the bot's option takes them ("1-1"). Check open() before using it.
    explicit WindowedGame(const std::string& levels);
    ~WindowedGame();

    /// False when there is no display or no OpenGL 3.3; `error()` says why.
    bool open() const { return _open; }
    const std::string& error() const { return _error; }

    /// Frames until `seconds` of game time have passed since the boot.
    void RunUntil(double seconds);
    /// Renders the next frame and returns its picture.
    const engine::Picture& Screenshot();

    engine::WindowedRunner& window() { return *_window; }

private:
    TempDirectory _data;
    std::unique_ptr<game::GameRunner> _game;
    std::unique_ptr<engine::WindowedRunner> _window;
    bool _open = false;
    std::string _error;
};

}  // namespace testing_support
