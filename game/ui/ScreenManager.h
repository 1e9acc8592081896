#pragma once
#include "engine/core/Event.h"
#include "game/ui/PanelSet.h"
#include "game/ui/ScreenBase.h"

namespace game {

/// The set of screens (see PanelSet); registers itself as App::screenManager when created.
class ScreenManager : public PanelSet<ScreenBase> {
public:
    /// Raised when the world shown on the start screen has changed or the start screen has just
    /// been re-entered.
    engine::Event startScreenSwap;

    void Awake() override;

    int screenCount() const { return panelCount(); }
};

}  // namespace game
