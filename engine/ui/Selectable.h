#pragma once
#include <tuple>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/HierarchyRef.h"

namespace engine {

/// Base of the controls (Button, Toggle, Slider): interactable or not, pressed while a pointer
/// that went down on it is held, selected when the event system's selection is on it (the control
/// that Enter, Space and the arrows act on). Its look is a tint on `targetGraphic` (the graphic on
/// its own object when none is set): normal, pressed, selected (only when the selection came from
/// the keyboard), disabled. The tint is refreshed at once and every LateUpdate.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    using Requires = std::tuple<RectTransform>;

    bool interactable = true;
    Color normalColor{1.0f, 1.0f, 1.0f, 1.0f};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color selectedColor{0.92f, 0.92f, 0.92f, 1.0f};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    HierarchyRef<Graphic> targetGraphic;

    Selectable();
    Selectable(const Selectable& other);
    ~Selectable() override;

    /// Interactable and not inside a canvas group that blocks interaction.
    bool IsInteractable() const;
    bool isPressed() const { return _pressed; }
    bool isSelected() const;
    Graphic* target() const;
    RectTransform& rectTransform() const { return *GetComponent<RectTransform>(); }
    /// Makes this the event system's selected control.
    void Select();
    void SetInteractable(bool value);
    /// Applies the tint of the current state to the target graphic.
    void RefreshLook();

    void OnPointerDown(const PointerEventData& pointer) override;
    void OnPointerUp(const PointerEventData& pointer) override;
    void LateUpdate() override { RefreshLook(); }
    void OnDisable() override;

    /// Every control that exists, in creation order (the event system navigates among them).
    static const std::vector<Selectable*>& All();

private:
    bool _pressed = false;
};

}  // namespace engine
