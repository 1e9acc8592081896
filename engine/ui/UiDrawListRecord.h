#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/ui/UiDrawList.h"

namespace engine {

/// A copy of the UI lists a frame drew, to tell whether a later frame's lists would draw the same
/// picture: as many lists in the same order, each with the same flags and bit for bit the same
/// vertices, indices and commands, and every command's texture the same live picture at the same
/// version (a picture let go and another made at its address is a different one).
class UiDrawListRecord {
public:
    /// Keeps a copy of `lists` (the buffers are reused between frames).
    void Keep(const std::vector<const UiDrawList*>& lists);
    /// Whether `lists` draw what the kept ones drew. False when nothing is kept.
    bool Matches(const std::vector<const UiDrawList*>& lists) const;
    /// Nothing kept: the next Matches is false.
    void Forget() { _kept = false; }

private:
    struct TextureState {
        const UiTexture* texture = nullptr;
        uint64_t version = 0;
        /// Set for a picture held by shared pointers (every picture from a file is).
        std::weak_ptr<const UiTexture> owner;
        bool owned = false;
    };
    struct ListCopy {
        bool screenSpace = true;
        bool drawOnTop = false;
        int sortOrder = 0;
        std::vector<UiVertex> vertices;
        std::vector<uint32_t> indices;
        std::vector<UiDrawCommand> commands;
        std::vector<TextureState> textures;  // one a command
    };
    static void Copy(const UiDrawList& list, ListCopy& copy);
    static bool Same(const UiDrawList& list, const ListCopy& copy);

    std::vector<ListCopy> _lists;
    bool _kept = false;
};

}  // namespace engine
