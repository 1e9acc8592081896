#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

/// A control that raises `onClick` when a press and a release land on it with no drag between
/// (or Enter or Space while it is selected), if it is interactable then.
class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    Event onClick;
    /// Raised after the onClick of any button, for effects every press shares (a click sound).
    static Event& anyClick();

    /// Raises onClick as a click would (nothing when not interactable).
    void Click();
    void OnPointerClick(const PointerEventData& pointer) override { Click(); }
    void OnSubmit() override { Click(); }
};

}  // namespace engine
