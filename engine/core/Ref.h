#pragma once
#include <cassert>
#include <memory>
#include <type_traits>

namespace engine {

/// Shared by an object and every reference to it; `alive` goes false when the object is destroyed.
struct LifeToken {
    bool alive = true;
};

/// A weak reference to a scene object or component: false once its target has been destroyed, so
/// "does it still exist" is always answerable and never dangles.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target, std::shared_ptr<const LifeToken> life) : _target(target), _life(std::move(life)) {}

    template <class U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : _target(other.Raw()), _life(other.Life()) {}

    bool IsAlive() const { return _target != nullptr && _life && _life->alive; }
    explicit operator bool() const { return IsAlive(); }
    /// The target, or null once it is destroyed.
    T* Get() const { return IsAlive() ? _target : nullptr; }
    T* operator->() const {
        assert(IsAlive() && "dereferencing a destroyed object");
        return _target;
    }
    T& operator*() const { return *operator->(); }

    void Reset() { *this = Ref(); }
    /// Identity of the target, valid or not (for matching listeners).
    T* Raw() const { return _target; }
    const std::shared_ptr<const LifeToken>& Life() const { return _life; }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* _target = nullptr;
    std::shared_ptr<const LifeToken> _life;
};

}  // namespace engine
