#pragma once
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"

namespace engine {

class Object;

/// A parameterless listener list. Listeners are called in the order they were added, over a
/// snapshot taken when the raise starts, so a listener may add or remove listeners. A listener
/// added twice is called twice; Remove takes away one matching entry. A listener whose object has
/// been destroyed is skipped and dropped. Copying an event copies no listeners.
class Event {
public:
    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    /// Adds `object->method()`. Objects derived from engine::Object are checked for liveness.
    template <class T>
    void Add(T* object, void (T::*method)()) {
        auto listener = std::make_shared<Listener>();
        listener->call = [object, method] { (object->*method)(); };
        listener->owner = object;
        listener->key = KeyOf(method);
        if constexpr (std::is_base_of_v<Object, T>) listener->life = object->Life();
        _listeners.push_back(std::move(listener));
    }
    template <class T>
    void Remove(T* object, void (T::*method)()) {
        RemoveMatching(object, KeyOf(method));
    }
    /// Adds a free callback; `owner` (optional) ties it to an object's life. Returns a key for Remove.
    uint64_t Add(std::function<void()> callback, const Object* owner = nullptr);
    void Remove(uint64_t callbackKey);
    void RemoveAllListeners() { _listeners.clear(); }
    int listenerCount() const { return static_cast<int>(_listeners.size()); }

    void Invoke();
    void operator()() { Invoke(); }

private:
    struct Listener {
        std::function<void()> call;
        const void* owner = nullptr;
        std::array<unsigned char, 16> key{};
        std::shared_ptr<const LifeToken> life;
        uint64_t serial = 0;
        bool IsDead() const { return life && !life->alive; }
    };
    template <class M>
    static std::array<unsigned char, 16> KeyOf(M method) {
        static_assert(sizeof(M) <= 16);
        std::array<unsigned char, 16> key{};
        std::memcpy(key.data(), &method, sizeof(M));
        return key;
    }
    void RemoveMatching(const void* owner, const std::array<unsigned char, 16>& key);

    std::vector<std::shared_ptr<Listener>> _listeners;
    uint64_t _nextSerial = 1;
};

}  // namespace engine
