/*
 * Builds scenes through registered functions and tracks which loaded scene is active. A scene is
 * active while its builder runs, then the previous one takes over again. Unloading happens in two
 * stages: the scene leaves the loaded list at once, but its memory is held until
 * ForgetEmptyUnloaded finds no live root objects in it.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

std::vector<GameObject*> Scene::RootObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& object : Engine::Get().objects())
        if (object && object->IsAlive() && object->scene() == this && !object->transform.parent())
            roots.push_back(object.get());
    return roots;
}

void SceneManager::RegisterBuilder(const std::string& name, SceneBuilder builder) { _builders[name] = std::move(builder); }

Scene& SceneManager::LoadSceneAdditive(const std::string& name) {
    auto builder = _builders.find(name);
    if (builder == _builders.end()) throw std::runtime_error("Scene '" + name + "' has no builder");
    _scenes.push_back(std::make_unique<Scene>(name));
    // This reference survives further loads made by the builder: a growing vector moves only the
    // owning pointers.
    Scene& scene = *_scenes.back();
    Scene* previous = _active;
    // Objects the builder creates belong to the new scene; the first scene stays the active one.
    _active = &scene;
    try {
        builder->second(scene);
    } catch (...) {
        _active = previous ? previous : &scene;
        throw;
    }
    // With no previous scene the new one stays active; otherwise the previous one returns, even if
    // the builder called SetActiveScene.
    _active = previous ? previous : &scene;
    return scene;
}

void SceneManager::UnloadScene(const std::string& name) {
    // If a name was loaded twice, the earliest load is the one removed.
    auto it = std::find_if(_scenes.begin(), _scenes.end(), [&](const auto& scene) { return scene->name == name; });
    if (it == _scenes.end()) return;
    (*it)->isLoaded = false;
    Engine::Get().DestroySceneObjects(**it);
    if (_active == it->get()) _active = nullptr;
    // The moved-from slot is null until the erase below, so nothing may search the list by name in
    // between.
    _unloaded.push_back(std::move(*it));
    _scenes.erase(it);
    if (!_active && !_scenes.empty()) _active = _scenes.front().get();
}

void SceneManager::ForgetEmptyUnloaded() {
    if (_unloaded.empty()) return;
    std::erase_if(_unloaded, [](const auto& scene) { return scene->RootObjects().empty(); });
}

Scene* SceneManager::GetSceneByName(const std::string& name) const {
    for (const auto& scene : _scenes)
        if (scene->name == name) return scene.get();
    return nullptr;
}

}  // namespace engine
