/*
 * Shows the recent log lines in an ImGui window, coloured by level, and keeps the view at the end
 * as lines arrive.
 */
#include "engine/window/LogConsole.h"

#include <imgui.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/PrefabFields.h"

namespace engine {

void LogConsole::ReadFields(const PrefabFields& fields) {
    // The current value serves as the fallback, so a field the prefab leaves out keeps its
    // default.
    x = fields.Float("x", x);
    y = fields.Float("y", y);
    width = fields.Float("width", width);
    height = fields.Float("height", height);
}

void LogConsole::OnGUI() {
    // Applies only while ImGui has no placement for this window, so one the user has moved stays
    // put.
    ImGui::SetNextWindowPos(ImVec2(x, y), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(width, height), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowBgAlpha(0.85f);
    if (ImGui::Begin("Log")) {
        if (ImGui::Button("Clear")) Log::Clear();
        ImGui::Separator();
        ImGui::BeginChild("lines");
        const auto lines = Log::Recent();
        for (const Log::Line& line : lines) {
            const ImVec4 colour = line.level == Log::Level::Error     ? ImVec4(1.0f, 0.45f, 0.4f, 1.0f)
                                  : line.level == Log::Level::Warning ? ImVec4(1.0f, 0.8f, 0.35f, 1.0f)
                                                                      : ImVec4(0.9f, 0.92f, 0.95f, 1.0f);
            ImGui::PushStyleColor(ImGuiCol_Text, colour);
            // Log text may contain percent signs, which a printf-style text call would read as
            // format specifiers.
            ImGui::TextUnformatted(line.text.c_str());
            ImGui::PopStyleColor();
        }
        // Follow the newest line unless the reader has scrolled up.
        if (lines.size() != _linesShown && ImGui::GetScrollY() >= ImGui::GetScrollMaxY() - 20.0f) ImGui::SetScrollHereY(1.0f);
        // Updated even when the view did not follow, so lines that came while the reader was
        // scrolled up cause no jump later.
        _linesShown = lines.size();
        ImGui::EndChild();
    }
    // ImGui wants End after every Begin, even one that returned false for a collapsed window.
    ImGui::End();
}

void RegisterRuntimeComponents() { ComponentRegistry::Global().Register<LogConsole>("LogConsole"); }

}  // namespace engine
