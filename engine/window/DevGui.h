#pragma once

union SDL_Event;

namespace engine {

class Window;

/// The developer GUI (Dear ImGui on its SDL2 and OpenGL3 backends), drawn over the game. Each
/// frame it calls OnGUI of every enabled component of every active object, so that the log
/// console and the sandbox's immediate-mode button draw themselves. One per window.
class DevGui {
public:
    explicit DevGui(Window& window);
    ~DevGui();
    DevGui(const DevGui&) = delete;

    /// Feeds an SDL event to ImGui.
    void ProcessEvent(const SDL_Event& event);
    /// ImGui is using the pointer (over one of its windows): the game should not get it.
    bool wantsPointer() const;
    bool wantsKeyboard() const;
    /// Starts the GUI's frame and runs every OnGUI; true when the result draws anything (a frame
    /// whose GUI draws nothing may keep the window's picture). Once every frame, drawn or not.
    bool Prepare();
    /// Draws what the last Prepare made into the current framebuffer.
    void Draw();

private:
    Window& _window;
};

}  // namespace engine
