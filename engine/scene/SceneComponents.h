#pragma once

namespace engine {

/// Registers the scene components by name with ComponentRegistry::Global(): "MeshFilter",
/// "MeshRenderer", "Camera", "Light", "LineRenderer", "ParticleSystem", "AudioSource", "TextMesh".
/// Safe to call more than once.
void RegisterSceneComponents();

}  // namespace engine
