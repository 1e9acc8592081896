#pragma once
#include "game/ui/PanelSet.h"
#include "game/ui/PopupBase.h"

namespace game {

/// The set of popups (see PanelSet); registers itself as App::popupManager when created.
class PopupManager : public PanelSet<PopupBase> {
public:
    void Awake() override;

    int popupCount() const { return panelCount(); }

protected:
    /// The trace's line of a popup about to show, named by its object.
    void BeforeShow(PopupBase& popup) override;
};

}  // namespace game
