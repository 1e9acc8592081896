#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

/// A loaded scene: its name and the root objects created into it.
class Scene {
public:
    explicit Scene(std::string sceneName) : name(std::move(sceneName)) {}
    const std::string name;
    bool isLoaded = true;
    std::vector<GameObject*> RootObjects() const;
};

/// A scene is built by a C++ function that creates its objects; all of a scene's values live
/// in its builder.
using SceneBuilder = std::function<void(Scene&)>;

/// Scenes by name. Loading is additive: the builder runs at once, and the objects it creates
/// belong to the new scene. Objects created later go into the active scene.
class SceneManager {
public:
    void RegisterBuilder(const std::string& name, SceneBuilder builder);
    bool HasBuilder(const std::string& name) const { return _builders.count(name) > 0; }
    /// Builds the scene and adds it beside those loaded; the first scene loaded becomes active.
    /// Throws std::runtime_error for a name that has no builder.
    Scene& LoadSceneAdditive(const std::string& name);
    /// Destroys the scene's objects at the end of this frame and forgets the scene.
    void UnloadScene(const std::string& name);
    Scene* GetSceneByName(const std::string& name) const;
    Scene* activeScene() const { return _active; }
    void SetActiveScene(Scene& scene) { _active = &scene; }
    const std::vector<std::unique_ptr<Scene>>& loadedScenes() const { return _scenes; }
    /// Frees unloaded scenes whose objects are all gone (end of frame).
    void ForgetEmptyUnloaded();

private:
    std::map<std::string, SceneBuilder> _builders;
    std::vector<std::unique_ptr<Scene>> _scenes;
    std::vector<std::unique_ptr<Scene>> _unloaded;  // kept until their objects are gone
    Scene* _active = nullptr;
};

}  // namespace engine
