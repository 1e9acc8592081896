#pragma once
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/ui/ScreenBase.h"

namespace game {

/// Shows and hides the screens below it, by class. When created it gathers every ScreenBase among
/// its descendants, inactive ones included, in hierarchy order, and registers itself as
/// App::screenManager; add it after its screens exist.
class ScreenManager : public engine::Component {
public:
    /// Raised when the world shown on the start screen has changed or the start screen has just
    /// been re-entered.
    engine::Event startScreenSwap;

    void Awake() override;

    /// Calls Show of every screen whose class is exactly T (a subclass does not match); the other
    /// screens keep their state. Nothing happens when no screen has class T.
    template <class T>
    void Show() {
        ForScreensOf<T>([](T* screen) { screen->Show(); });
    }
    template <class T>
    void Hide() {
        ForScreensOf<T>([](T* screen) { screen->Hide(); });
    }
    /// Whether a screen of exactly class T is shown (its object active).
    template <class T>
    bool IsShown() const {
        bool shown = false;
        ForScreensOf<T>([&](T* screen) { shown = shown || screen->gameObject()->activeSelf(); });
        return shown;
    }
    /// The first screen of exactly class T, or null.
    template <class T>
    T* Find() const {
        T* first = nullptr;
        ForScreensOf<T>([&](T* screen) { first = first ? first : screen; });
        return first;
    }

    int screenCount() const { return static_cast<int>(_screens.size()); }

private:
    /// Calls `action` with every live screen whose run-time class is exactly T, in hierarchy order.
    template <class T, class Action>
    void ForScreensOf(Action action) const {
        for (const engine::Ref<ScreenBase>& screen : _screens)
            if (ScreenBase* alive = screen.Get(); alive && typeid(*alive) == typeid(T)) action(static_cast<T*>(alive));
    }

    std::vector<engine::Ref<ScreenBase>> _screens;
};

}  // namespace game
