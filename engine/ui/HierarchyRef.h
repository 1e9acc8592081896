#pragma once
#include <algorithm>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

/// A control's reference to a component on its own object or below it (a button's target image,
/// a slider's fill, a scroll view's content). When the control's object is copied (Instantiate),
/// the copy's reference points to the matching component of the copied tree, not the original:
/// the copy keeps the path of child indices and resolves it on first use.
template <class T>
class HierarchyRef {
public:
    HierarchyRef() = default;
    HierarchyRef(T* target) { Set(target); }

    void Set(T* target) {
        _target = MakeRef(target);
        _path.clear();
        _pathPending = false;
    }
    /// The target, resolving a copied path from `owner` (the control's object) when needed.
    T* Get(const GameObject* owner) const {
        if (_pathPending && owner) {
            _pathPending = false;
            _target = MakeRef(Resolve(*owner));
        }
        return _target.Get();
    }
    /// For the copy constructor of the control: `originalOwner` is the original control's object.
    HierarchyRef CopyFor(const GameObject* originalOwner) const {
        HierarchyRef copy;
        T* target = Get(originalOwner);
        if (!target || !originalOwner) return copy;
        if (!PathFrom(*originalOwner, target->gameObject()->transform, copy._path)) {
            copy._target = _target;  // outside the copied tree: the same target
            return copy;
        }
        copy._componentIndex = ComponentIndex(*target);
        copy._pathPending = true;
        return copy;
    }

private:
    static bool PathFrom(const GameObject& owner, const Transform& target, std::vector<int>& path) {
        path.clear();
        for (const Transform* at = &target; at; at = at->parent()) {
            if (at == &owner.transform) {
                std::reverse(path.begin(), path.end());
                return true;
            }
            path.push_back(at->GetSiblingIndex());
        }
        path.clear();
        return false;
    }
    static int ComponentIndex(const T& target) {
        std::vector<T*> same = target.gameObject()->template GetComponents<T>();
        for (size_t i = 0; i < same.size(); ++i)
            if (same[i] == &target) return static_cast<int>(i);
        return 0;
    }
    T* Resolve(const GameObject& owner) const {
        const Transform* at = &owner.transform;
        for (int index : _path) {
            if (index < 0 || index >= at->childCount()) return nullptr;
            at = at->GetChild(index);
        }
        std::vector<T*> same = at->gameObject().template GetComponents<T>();
        return _componentIndex < static_cast<int>(same.size()) ? same[_componentIndex] : nullptr;
    }

    mutable Ref<T> _target;
    std::vector<int> _path;
    int _componentIndex = 0;
    mutable bool _pathPending = false;
};

}  // namespace engine
