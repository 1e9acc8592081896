#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {
class Button;
class Text;
}  // namespace engine
namespace platform {
class GameServices;
class GameServicesIds;
enum class GameServicesView;
}  // namespace platform

namespace game {

/// The game-services stand-in's own views, drawn while one is open: the achievements (steps or
/// percent of each) or the leaderboards (best and last score of each) of the account's stores, and
/// a close button that answers GameServices::CloseView. The list is read when the view opens.
class GameServicesViewPanel : public engine::Component {
public:
    /// Rows shown; a longer store shows its first rows and a "+ N more" line.
    static constexpr int kRows = 8;

    /// Builds it under `canvas`, hidden; `services` must outlive it.
    static GameServicesViewPanel* Create(engine::Transform& canvas, platform::GameServices& services);

    void LateUpdate() override;
    bool isShown() const;
    engine::Button& closeButton() const { return *_close; }
    const std::string& title() const;
    /// The rows as drawn: "name" and "value" texts, visible rows only.
    std::vector<std::pair<std::string, std::string>> Rows() const;

    /// A store id as a player reads it: the account's "CgkIqsQ5b2xkEAIQ" is configured as
    /// "achievement_10_cargo_stacked", shown "10 cargo stacked"; an id the configuration does not
    /// know is shown as it is.
    static std::string DisplayName(const std::string& id, const platform::GameServicesIds* ids = nullptr);

private:
    struct Row {
        engine::GameObject* object = nullptr;
        engine::Text* name = nullptr;
        engine::Text* value = nullptr;
    };

    void Build();
    void BuildRow(engine::Transform& list, int index);
    void Fill(platform::GameServicesView view);
    void SetRow(int index, const std::string& name, const std::string& value);
    void OnClose();

    platform::GameServices* _services = nullptr;
    engine::GameObject* _panel = nullptr;
    engine::Text* _title = nullptr;
    engine::Text* _empty = nullptr;
    engine::Button* _close = nullptr;
    std::vector<Row> _rows;
    int _shownView = 0;
};

}  // namespace game
