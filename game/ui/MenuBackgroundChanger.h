#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

namespace game {

/// Shows the menu background of the selected world: from its start it follows `startScreenSwap`.
class MenuBackgroundChanger : public engine::Component {
public:
    /// One per world, by world index.
    std::vector<std::shared_ptr<engine::Sprite>> backgrounds;
    engine::Ref<engine::Image> backgroundHolder;

    void Start() override;
    void OnDestroy() override;
    /// Sets the holder's sprite to the background of App::scrollSnap's current page.
    void ChangeBackground();
};

}  // namespace game
