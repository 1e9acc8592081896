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

    /// Registers (or replaces) the kind `className`.
    void Register(const std::string& className, Factory factory);
    template <class T>
    void Register(const std::string& className);
    bool Has(const std::string& className) const { return _factories.count(className) > 0; }
    std::vector<std::string> Names() const;

    /// Attaches the kind named `className` to `piece`; null (and nothing attached) for an empty
    /// or unknown name.
    engine::Component* Attach(const std::string& className, engine::GameObject& piece) const;

private:
    std::map<std::string, Factory> _factories;
};

}  // namespace game

#include "engine/core/GameObject.h"

namespace game {

template <class T>
void CargoKinds::Register(const std::string& className) {
    Register(className, [](engine::GameObject& piece) -> engine::Component* { return piece.AddComponent<T>(); });
}

}  // namespace game
