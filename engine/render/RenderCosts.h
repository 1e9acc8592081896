#pragma once
#include <chrono>

namespace engine {

/// Where a drawn frame's time went on the frame's thread, in milliseconds of the steady clock. The
/// render system starts each frame's record; the renderer adds its parts. The parts overlap: the
/// scene and the UI count the draws, uploads and builds made while drawing them.
struct RenderCosts {
    /// The UI's draw lists laid out and built.
    double uiLists = 0.0;
    /// Picture files read on the frame's thread (a frame that waits for its pictures).
    double pictureReads = 0.0;
    /// The scene drawn: the shadow map, meshes, sky, effects, edge smoothing.
    double scene = 0.0;
    /// Of the scene: the shadow map drawn.
    double shadowMap = 0.0;
    /// The UI lists drawn over the scene.
    double ui = 0.0;
    /// The picture handed to the window.
    double present = 0.0;
    /// Programs compiled and linked.
    double programBuilds = 0.0;
    int programsBuilt = 0;
    /// Draw calls made with a program for the first time: a software rasteriser compiles its own
    /// code for the program and its state there.
    double firstDraws = 0.0;
    int firstDrawCount = 0;
    double longestFirstDraw = 0.0;
    /// Programs and states readied ahead of their first draw (Renderer::WarmNext).
    double warmUps = 0.0;
    int warmedUp = 0;
    /// Meshes copied to the GL.
    double meshUploads = 0.0;
    int meshesUploaded = 0;
    /// Pictures copied to the GL (their files read first where the frame waits for them).
    double pictureUploads = 0.0;
    int picturesUploaded = 0;

    /// Adds the time from its making to its end to a part.
    class Timer {
    public:
        explicit Timer(double& part) : _part(part), _start(std::chrono::steady_clock::now()) {}
        ~Timer() { _part += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - _start).count(); }
        Timer(const Timer&) = delete;

    private:
        double& _part;
        std::chrono::steady_clock::time_point _start;
    };
};

}  // namespace engine
