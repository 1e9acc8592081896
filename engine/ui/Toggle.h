#pragma once
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

/// An on/off control: a click (or Enter or Space while selected) flips it. `graphic` (a check mark)
/// is enabled exactly while it is on. `onValueChanged` is raised after every change of `isOn()`.
class Toggle : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    Event onValueChanged;
    HierarchyRef<Graphic> graphic;

    Toggle() = default;
    Toggle(const Toggle& other);

    bool isOn() const { return _isOn; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    void OnPointerClick(const PointerEventData& pointer) override { Flip(); }
    void OnSubmit() override { Flip(); }
    void Start() override { RefreshGraphic(); }

private:
    void Flip();
    void RefreshGraphic();
    bool _isOn = true;
};

}  // namespace engine
