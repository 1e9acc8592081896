#pragma once
#include "engine/core/Component.h"

namespace game {

/// Base of every popup (a panel over a screen). The base operations do nothing: every popup
/// overrides both, activating its scene object in Show and deactivating it in Hide.
class PopupBase : public engine::Component {
public:
    virtual void Show() {}
    virtual void Hide() {}
};

}  // namespace game
