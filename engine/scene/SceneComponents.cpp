/*
 * Binds each scene component type to the name it is registered under in the global registry. The
 * bindings are made when the function is called, not at static initialisation, so it must run
 * before these names are looked up there.
 */
#include "engine/scene/SceneComponents.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/scene/AudioSource.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Light.h"
#include "engine/scene/LineRenderer.h"
#include "engine/scene/MeshFilter.h"
#include "engine/scene/MeshRenderer.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/TextMesh.h"

namespace engine {

void RegisterSceneComponents() {
    ComponentRegistry& registry = ComponentRegistry::Global();
    registry.Register<MeshFilter>("MeshFilter");
    registry.Register<MeshRenderer>("MeshRenderer");
    registry.Register<Camera>("Camera");
    registry.Register<Light>("Light");
    registry.Register<LineRenderer>("LineRenderer");
    registry.Register<ParticleSystem>("ParticleSystem");
    registry.Register<AudioSource>("AudioSource");
    registry.Register<TextMesh>("TextMesh");
}

}  // namespace engine
