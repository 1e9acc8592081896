#pragma once
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace game {

/// Shows and hides the panels below it, by class: the screens of ScreenManager, the popups of
/// PopupManager. `Panel` is their base class (ScreenBase, PopupBase), with Show and Hide. Gather
/// collects every Panel among the descendants, inactive ones included, in hierarchy order; the set
/// gathers when created, so add it after its panels exist.
template <class Panel>
class PanelSet : public engine::Component {
public:
    /// Calls Show of every panel whose class is exactly T (a subclass does not match); the other
    /// panels keep their state. Nothing happens when no panel has class T.
    template <class T>
    void Show() {
        ForPanelsOf<T>([this](T* panel) {
            BeforeShow(*panel);
            panel->Show();
        });
    }
    template <class T>
    void Hide() {
        ForPanelsOf<T>([](T* panel) { panel->Hide(); });
    }
    /// Whether a panel of exactly class T is shown (its object active).
    template <class T>
    bool IsShown() const {
        bool shown = false;
        ForPanelsOf<T>([&](T* panel) { shown = shown || panel->gameObject()->activeSelf(); });
        return shown;
    }
    /// The first panel of exactly class T, or null.
    template <class T>
    T* Find() const {
        T* first = nullptr;
        ForPanelsOf<T>([&](T* panel) { first = first ? first : panel; });
        return first;
    }

    int panelCount() const { return static_cast<int>(_panels.size()); }

protected:
    /// Called with each panel Show<T> is about to show.
    virtual void BeforeShow(Panel& panel) {}
    void Gather() {
        _panels.clear();
        for (Panel* panel : gameObject()->template GetComponentsInChildren<Panel>(true)) _panels.push_back(engine::MakeRef(panel));
    }

private:
    /// Calls `action` with every live panel whose run-time class is exactly T, in hierarchy order.
    template <class T, class Action>
    void ForPanelsOf(Action action) const {
        for (const engine::Ref<Panel>& panel : _panels)
            if (Panel* alive = panel.Get(); alive && typeid(*alive) == typeid(T)) action(static_cast<T*>(alive));
    }

    std::vector<engine::Ref<Panel>> _panels;
};

}  // namespace game
