#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Component;
class GameObject;
}  // namespace engine

namespace game {

/// The special cargo kinds by the class name a cargo type's `BehaviorScript` holds. Names map to
/// factories registered in code, so a name from a data file never loads code: an unknown name
/// attaches nothing and the piece stays a plain one.
class CargoKinds {
public:
    /// Adds the kind's component to a piece and returns it.
    using Factory = std::function<engine::Component*(engine::GameObject& piece)>;

    static CargoKinds& Global();

    /// The kind's component on a piece, or null.
    using Finder = std::function<engine::Component*(engine::GameObject& piece)>;

    /// Registers (or replaces) the kind `className`; without a finder, Disarm does not know it.
    void Register(const std::string& className, Factory factory, Finder finder = nullptr);
    template <class T>
    void Register(const std::string& className);
    bool Has(const std::string& className) const { return _kinds.count(className) > 0; }
    std::vector<std::string> Names() const;

    /// Attaches the kind named `className` to `piece`; null (and nothing attached) for an empty
    /// or unknown name. A piece whose model already carries that kind keeps its own component (and
    /// the values its model sets), which is returned.
    engine::Component* Attach(const std::string& className, engine::GameObject& piece) const;
    /// Switches off every kind that the piece's model carries itself: the pieces waiting on the
    /// quay are made from the same models and must not act.
    void Disarm(engine::GameObject& piece) const;

private:
    struct Kind {
        Factory factory;
        Finder finder;
    };
    std::map<std::string, Kind> _kinds;
};

}  // namespace game

#include "engine/core/GameObject.h"

namespace game {

template <class T>
void CargoKinds::Register(const std::string& className) {
    Register(
        className,
        [](engine::GameObject& piece) -> engine::Component* {
            // A model that carries the kind itself keeps it, with the values set on it.
            if (T* own = piece.GetComponent<T>()) return own;
            return piece.AddComponent<T>();
        },
        [](engine::GameObject& piece) -> engine::Component* { return piece.GetComponent<T>(); });
}

}  // namespace game
