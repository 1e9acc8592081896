#pragma once

namespace engine {
class Transform;
}

namespace game {

/// Creates the "AdManager" and "NotificationManager" objects under `parent` (null: scene roots),
/// wired to the installed platform SDKs (GameServicesGlue) with the advertising settings of
/// `resources/config/app.json`. Called by the "UI" scene's builder; each manager registers itself
/// in App's registry when it starts.
void AddServiceObjects(engine::Transform* parent);

}  // namespace game
