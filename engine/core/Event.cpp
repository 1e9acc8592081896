/*
 * Adds free callbacks under a serial key, takes listeners off and raises the event. Serials from 1
 * up mark free callbacks; 0 marks a member function, which is matched by its object and the bytes
 * of its method pointer instead.
 */
#include "engine/core/Event.h"

#include <algorithm>

#include "engine/core/Object.h"

namespace engine {

uint64_t Event::Add(std::function<void()> callback, const Object* owner) {
    auto listener = std::make_shared<Listener>();
    listener->call = std::move(callback);
    listener->owner = owner;
    listener->serial = _nextSerial++;
    if (owner) listener->life = owner->Life();
    _listeners.push_back(std::move(listener));
    return _listeners.back()->serial;
}

void Event::Remove(uint64_t callbackKey) {
    auto it = std::find_if(_listeners.begin(), _listeners.end(),
                           [&](const auto& listener) { return listener->serial == callbackKey; });
    if (it != _listeners.end()) _listeners.erase(it);
}

void Event::RemoveMatching(const void* owner, const std::array<unsigned char, 16>& key) {
    auto it = std::find_if(_listeners.begin(), _listeners.end(), [&](const auto& listener) {
        return listener->serial == 0 && listener->owner == owner && listener->key == key;
    });
    if (it != _listeners.end()) _listeners.erase(it);
}

void Event::Invoke() {
    if (_listeners.empty()) return;
    std::erase_if(_listeners, [](const auto& listener) { return listener->IsDead(); });
    // Copying the shared pointers keeps a callable alive even when it removes itself while
    // running. A listener removed before its turn is still called in this raise.
    const std::vector<std::shared_ptr<Listener>> snapshot = _listeners;
    for (const auto& listener : snapshot) {
        // An object destroyed by an earlier listener of this raise is skipped too.
        if (!listener->IsDead()) listener->call();
    }
}

}  // namespace engine
