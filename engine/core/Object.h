#pragma once
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {

class GameObject;
class Component;
class Transform;

/// Base of everything that lives in a scene and can be destroyed: scene objects and components.
/// A copy is a new object with a life of its own.
class Object {
public:
    Object() = default;
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    bool IsAlive() const { return _life->alive; }
    const std::shared_ptr<const LifeToken> Life() const { return _life; }

    /// Destroys the object at the end of this frame, or `delaySeconds` of game time later.
    /// Destroying a scene object destroys its children and components.
    static void Destroy(Object* object, float delaySeconds = 0.0f);
    template <class T>
    static void Destroy(const Ref<T>& object, float delaySeconds = 0.0f) {
        if (object) Destroy(object.Get(), delaySeconds);
    }
    /// Deep copy of `original` (components, fields and children); the copy keeps the original's name.
    static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    static GameObject* Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                                   Transform* parent = nullptr);

protected:
    void MarkDestroyed() { _life->alive = false; }

private:
    friend class Engine;
    std::shared_ptr<LifeToken> _life = std::make_shared<LifeToken>();
    bool _destroyPending = false;
};

/// A weak reference to an object or component (empty for null).
template <class T>
Ref<T> MakeRef(T* object) {
    return object ? Ref<T>(object, object->Life()) : Ref<T>();
}

}  // namespace engine
