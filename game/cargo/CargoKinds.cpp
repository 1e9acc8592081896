#include "game/cargo/CargoKinds.h"

namespace game {

CargoKinds& CargoKinds::Global() {
    static CargoKinds kinds;
    return kinds;
}

void CargoKinds::Register(const std::string& className, Factory factory) { _factories[className] = std::move(factory); }

std::vector<std::string> CargoKinds::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, factory] : _factories) names.push_back(name);
    return names;
}

engine::Component* CargoKinds::Attach(const std::string& className, engine::GameObject& piece) const {
    const auto found = _factories.find(className);
    if (found == _factories.end()) return nullptr;
    return found->second(piece);
}

}  // namespace game
