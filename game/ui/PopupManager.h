#pragma once
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/ui/PopupBase.h"

namespace game {

/// Shows and hides the popups below it, by class. When created it gathers every PopupBase among
/// its descendants, inactive ones included, in hierarchy order, and registers itself as
/// App::popupManager; add it after its popups exist.
class PopupManager : public engine::Component {
public:
    void Awake() override;

    /// Calls Show of every popup whose class is exactly T (a subclass does not match); the other
    /// popups keep their state. Nothing happens when no popup has class T.
    template <class T>
    void Show() {
        ForPopupsOf<T>([](T* popup) {
            NoteShown(*popup);
            popup->Show();
        });
    }
    template <class T>
    void Hide() {
        ForPopupsOf<T>([](T* popup) { popup->Hide(); });
    }
    /// Whether a popup of exactly class T is shown (its object active).
    template <class T>
    bool IsShown() const {
        bool shown = false;
        ForPopupsOf<T>([&](T* popup) { shown = shown || popup->gameObject()->activeSelf(); });
        return shown;
    }
    /// The first popup of exactly class T, or null.
    template <class T>
    T* Find() const {
        T* first = nullptr;
        ForPopupsOf<T>([&](T* popup) { first = first ? first : popup; });
        return first;
    }

    int popupCount() const { return static_cast<int>(_popups.size()); }

private:
    /// The trace's line of a popup about to show, named by its object.
    static void NoteShown(const PopupBase& popup);
    /// Calls `action` with every live popup whose run-time class is exactly T, in hierarchy order.
    template <class T, class Action>
    void ForPopupsOf(Action action) const {
        for (const engine::Ref<PopupBase>& popup : _popups)
            if (PopupBase* alive = popup.Get(); alive && typeid(*alive) == typeid(T)) action(static_cast<T*>(alive));
    }

    std::vector<engine::Ref<PopupBase>> _popups;
};

}  // namespace game
