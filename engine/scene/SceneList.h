#pragma once
#include <algorithm>
#include <vector>

namespace engine {

/// The live, enabled components of one type in active objects, for the renderer and the audio:
/// a component joins in OnEnable and leaves in OnDisable (and at the latest in its destructor),
/// so drawing walks a short list instead of every object.
template <class T>
class SceneList {
public:
    static const std::vector<T*>& All() { return Items(); }
    static void Add(T* item) {
        auto& items = Items();
        if (std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
    }
    static void Remove(T* item) { std::erase(Items(), item); }

private:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
};

}  // namespace engine
