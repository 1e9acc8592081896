#pragma once
#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine {

class Component;

/// The per-frame and physics hooks a component type overrides; the engine calls each hook only on
/// components whose type overrides it.
namespace ComponentPhase {
constexpr uint8_t kFixedUpdate = 1;
constexpr uint8_t kUpdate = 2;
constexpr uint8_t kLateUpdate = 4;
/// Any of OnCollisionEnter, OnCollisionStay, OnCollisionExit.
constexpr uint8_t kCollision = 8;
/// Either of OnTriggerEnter, OnTriggerExit.
constexpr uint8_t kTrigger = 16;
constexpr uint8_t kAll = kFixedUpdate | kUpdate | kLateUpdate | kCollision | kTrigger;
}  // namespace ComponentPhase

/// Component look-up without RTTI in the hot path. Every component records a small dense index of
/// its exact type when it is added (one `typeid` then); whether that exact type is a `T` is asked of
/// RTTI once per pair of types and kept in a table per `T`, so `GetComponent<T>` costs a table read
/// per component.
class ComponentType {
public:
    static constexpr uint32_t kUnknown = UINT32_MAX;

    /// The dense index of an exact type, assigned on first use. Not thread-safe: the frame's thread only.
    static uint32_t IndexOf(const std::type_info& type);

    template <class T>
    static bool Is(const Component& component, uint32_t typeIndex);

    /// `component` as a `T`, or null.
    template <class T>
    static T* As(Component* component, uint32_t typeIndex);

private:
    enum Match : int8_t { kNotAsked = 0, kNo = 1, kYes = 2 };
    template <class T>
    static inline std::vector<Match> s_matches;
    template <class T>
    static bool AskOnce(const Component& component, uint32_t typeIndex);
};

template <class T>
bool ComponentType::AskOnce(const Component& component, uint32_t typeIndex) {
    const bool yes = dynamic_cast<const T*>(&component) != nullptr;
    if (typeIndex == kUnknown) return yes;
    std::vector<Match>& matches = s_matches<T>;
    if (matches.size() <= typeIndex) matches.resize(typeIndex + 1, kNotAsked);
    matches[typeIndex] = yes ? kYes : kNo;
    return yes;
}

template <class T>
bool ComponentType::Is(const Component& component, uint32_t typeIndex) {
    const std::vector<Match>& matches = s_matches<T>;
    if (typeIndex < matches.size() && matches[typeIndex] != kNotAsked) return matches[typeIndex] == kYes;
    return AskOnce<T>(component, typeIndex);
}

template <class T>
T* ComponentType::As(Component* component, uint32_t typeIndex) {
    if (!Is<T>(*component, typeIndex)) return nullptr;
    // Interfaces that are not components are reached by a cross cast; components by a plain down cast.
    if constexpr (std::is_base_of_v<Component, T>)
        return static_cast<T*>(component);
    else
        return dynamic_cast<T*>(component);
}

}  // namespace engine
