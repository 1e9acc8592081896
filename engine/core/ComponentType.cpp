/*
 * Numbers types in the order they are first asked for, from 0, and gives a known type its old
 * number.
 */
#include "engine/core/ComponentType.h"

#include <typeindex>
#include <unordered_map>

namespace engine {

uint32_t ComponentType::IndexOf(const std::type_info& type) {
    static std::unordered_map<std::type_index, uint32_t> indices;
    // The size is read before the insertion: with three types known, a fourth gets 3.
    auto [it, added] = indices.try_emplace(std::type_index(type), static_cast<uint32_t>(indices.size()));
    return it->second;
}

}  // namespace engine
