/*
 * Draws one borderless ImGui window holding a single button, and a press goes straight from OnGUI
 * to SpawnShip in the same pass.
 */
#include "game/level/SandboxButtons.h"

#include <imgui.h>

#include "engine/core/Object.h"

namespace game {

void SandboxButtons::OnGUI() {
    constexpr ImGuiWindowFlags kBare = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                       ImGuiWindowFlags_NoMove | ImGuiWindowFlags_AlwaysAutoResize |
                                       ImGuiWindowFlags_NoSavedSettings;
    // Position is the window's top-left corner: on a display 720 pixels high, y = 720 - 80 - 10 =
    // 630.
    ImGui::SetNextWindowPos(ImVec2(kButtonMargin, ImGui::GetIO().DisplaySize.y - kButtonHeight - kButtonMargin));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    if (ImGui::Begin("SandboxButtons", nullptr, kBare)) {
        if (ImGui::Button(kButtonLabel, ImVec2(kButtonWidth, kButtonHeight))) SpawnShip();
    }
    // ImGui needs End after every Begin, even one that returned false, so it stays outside the if.
    ImGui::End();
    ImGui::PopStyleVar();
}

void SandboxButtons::Update() {}

void SandboxButtons::SpawnShip() {
    if (engine::GameObject* ship = testShipObject.Get()) clone = engine::Object::Instantiate(*ship)->ref();
}

}  // namespace game
