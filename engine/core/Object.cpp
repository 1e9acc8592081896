#include "engine/core/Object.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

Object::~Object() { _life->alive = false; }

void Object::Destroy(Object* object, float delaySeconds) {
    if (object && object->IsAlive()) Engine::Get().ScheduleDestroy(*object, delaySeconds);
}

GameObject* Object::Instantiate(const GameObject& original, Transform* parent) {
    return Engine::Get().Clone(original, parent);
}

GameObject* Object::Instantiate(const GameObject& original, const Vec3& position, const Quat& rotation,
                                Transform* parent) {
    // The pose is set before the copy wakes, so Awake sees where the copy stands.
    return Engine::Get().Clone(original, parent, false, &position, &rotation);
}

}  // namespace engine
