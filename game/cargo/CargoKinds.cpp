/*
 * Keeps one shared table from class name to factory and finder; attaching goes through the
 * factory, disarming through the finder.
 */
#include "game/cargo/CargoKinds.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

CargoKinds& CargoKinds::Global() {
    static CargoKinds kinds;
    return kinds;
}

void CargoKinds::Register(const std::string& className, Factory factory, Finder finder) {
    _kinds[className] = Kind{std::move(factory), std::move(finder)};
}

std::vector<std::string> CargoKinds::Names() const {
    std::vector<std::string> names;
    // The map is ordered, so the names come out sorted, not in registration order.
    for (const auto& [name, kind] : _kinds) names.push_back(name);
    return names;
}

engine::Component* CargoKinds::Attach(const std::string& className, engine::GameObject& piece) const {
    const auto found = _kinds.find(className);
    if (found == _kinds.end()) return nullptr;
    return found->second.factory(piece);
}

void CargoKinds::Disarm(engine::GameObject& piece) const {
    // A kind registered without a finder is skipped, since calling an empty std::function would
    // throw.
    for (const auto& [name, kind] : _kinds)
        if (engine::Component* own = kind.finder ? kind.finder(piece) : nullptr) own->SetEnabled(false);
}

}  // namespace game
