/*
 * Keeps deep copies of the draw lists and compares later lists with them, so that an unchanged
 * picture can be recognised. Keep fills the record, and Matches answers false until it has run.
 * Comparison is by bits and leans towards reporting a difference; textures are compared by
 * address, version and lifetime, not by their pixels.
 */
#include "engine/ui/UiDrawListRecord.h"

#include <cstring>

namespace engine {
namespace {
// Vertices are compared as bytes: they must have no padding.
static_assert(sizeof(UiVertex) == sizeof(Vec3) + sizeof(Vec2) + sizeof(Color));

template <class T>
bool SameBytes(const std::vector<T>& a, const std::vector<T>& b) {
    // The test for empty keeps memcmp from being given the null pointer that data() may return.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Unlike ==, this tells 0.0 from -0.0 and finds a NaN equal to itself, in line with the byte
// comparison of the vertices.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Compared field by field because the struct may have padding after its small members, whose bytes
// mean nothing.
bool SameCommand(const UiDrawCommand& a, const UiDrawCommand& b) {
    return a.texture == b.texture && a.shader == b.shader && a.clipped == b.clipped && a.firstIndex == b.firstIndex &&
           a.indexCount == b.indexCount && SameBits(a.clipRect.min.x, b.clipRect.min.x) &&
           SameBits(a.clipRect.min.y, b.clipRect.min.y) && SameBits(a.clipRect.size.x, b.clipRect.size.x) &&
           SameBits(a.clipRect.size.y, b.clipRect.size.y);
}
}  // namespace

void UiDrawListRecord::Keep(const std::vector<const UiDrawList*>& lists) {
    // Entries that remain keep their buffers, so copying lists of a steady size need not allocate.
    _lists.resize(lists.size());
    for (size_t i = 0; i < lists.size(); ++i) Copy(*lists[i], _lists[i]);
    _kept = true;
}

void UiDrawListRecord::Copy(const UiDrawList& list, ListCopy& copy) {
    copy.screenSpace = list.screenSpace;
    copy.drawOnTop = list.drawOnTop;
    copy.sortOrder = list.sortOrder;
    copy.vertices = list.vertices;
    copy.indices = list.indices;
    copy.commands = list.commands;
    copy.textures.resize(list.commands.size());
    for (size_t i = 0; i < list.commands.size(); ++i) {
        TextureState& state = copy.textures[i];
        const UiTexture* texture = list.commands[i].texture;
        state.texture = texture;
        state.version = texture ? texture->version : 0;
        state.owner = texture ? texture->weak_from_this() : std::weak_ptr<const UiTexture>();
        // Remembers whether there was an owner at all: a weak pointer that was never set also
        // reports expired, and must not count as a released picture.
        state.owned = !state.owner.expired();
    }
}

bool UiDrawListRecord::Matches(const std::vector<const UiDrawList*>& lists) const {
    if (!_kept || lists.size() != _lists.size()) return false;
    for (size_t i = 0; i < lists.size(); ++i)
        if (!lists[i] || !Same(*lists[i], _lists[i])) return false;
    return true;
}

bool UiDrawListRecord::Same(const UiDrawList& list, const ListCopy& copy) {
    if (list.screenSpace != copy.screenSpace || list.drawOnTop != copy.drawOnTop || list.sortOrder != copy.sortOrder) return false;
    if (list.commands.size() != copy.commands.size() || !SameBytes(list.vertices, copy.vertices) ||
        !SameBytes(list.indices, copy.indices))
        return false;
    for (size_t i = 0; i < list.commands.size(); ++i) {
        const UiDrawCommand& command = list.commands[i];
        const TextureState& kept = copy.textures[i];
        if (!SameCommand(command, copy.commands[i])) return false;
        if (!command.texture) continue;
        // The version is read through the new list's pointer, as the kept one may point to a
        // released picture. The owner test catches a new picture at the old address with the same
        // version.
        if (command.texture->version != kept.version || (kept.owned && kept.owner.expired())) return false;
    }
    return true;
}

}  // namespace engine
