/*
 * Runs Dear ImGui for one window and lets components draw through OnGUI. Prepare opens the ImGui
 * frame, gathers the widgets and closes it; Draw then submits the draw data of that frame, so it
 * needs a Prepare before it.
 */
#include "engine/window/DevGui.h"

#include <SDL2/SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/window/Window.h"

namespace engine {

DevGui::DevGui(Window& window) : _window(window) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the binary
    ImGui::StyleColorsDark();
    // The context must exist by now, because both backends attach to the current one.
    ImGui_ImplSDL2_InitForOpenGL(window.handle(), window.glContext());
    // The backend puts this version line at the head of its shaders, so it has to suit the
    // window's GL context.
    ImGui_ImplOpenGL3_Init(window.shaderDialect() == GlShader::Dialect::Es300 ? "#version 300 es" : "#version 330 core");
}

DevGui::~DevGui() {
    // Reverse order of the setup: the backends shut down while the context they use still exists.
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void DevGui::ProcessEvent(const SDL_Event& event) { ImGui_ImplSDL2_ProcessEvent(&event); }

bool DevGui::wantsPointer() const { return ImGui::GetIO().WantCaptureMouse; }
bool DevGui::wantsKeyboard() const { return ImGui::GetIO().WantCaptureKeyboard; }

bool DevGui::Prepare() {
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
    if (Engine::IsRunning()) {
        const auto& objects = Engine::Get().objects();
        // By index: an OnGUI may create objects.
        for (size_t i = 0; i < objects.size(); ++i) {
            GameObject* object = objects[i].get();
            if (!object || !object->IsAlive() || !object->activeInHierarchy()) continue;
            // The count and the slot are read afresh on each turn, so an OnGUI that adds a
            // component does not leave the loop with a stale iterator.
            for (size_t c = 0; c < object->components().size(); ++c) {
                Component* component = object->components()[c].get();
                if (component->IsAlive() && component->enabled()) component->OnGUI();
            }
        }
    }
    // Outside the engine check, so that the NewFrame above is closed even when no engine is
    // running.
    ImGui::Render();
    const ImDrawData* drawn = ImGui::GetDrawData();
    return drawn && drawn->TotalVtxCount > 0;
}

void DevGui::Draw() { ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData()); }

}  // namespace engine
