#pragma once

namespace engine {

/// Registers Rigidbody, BoxCollider, SphereCollider, MeshCollider and FixedJoint by those names.
void RegisterPhysicsComponents();

}  // namespace engine
