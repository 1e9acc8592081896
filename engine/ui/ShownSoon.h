#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace engine {

class Sprite;
struct UiTexture;

/// Marks a part of the UI that is hidden now and shown soon (a level's screen behind the start
/// screen): while the window's frames are idle the render system has its letters rasterised and its
/// pictures uploaded ahead (RenderSystem), so that the frame that first shows it does neither. Its
/// pictures are those of every image and text below this object, active or not, and `swapped`:
/// sprites its scripts put on it later; its letters those of its texts and `letters`: what its
/// texts and the labels of its scene show later (a score's digits), in its texts' fonts.
class ShownSoon : public Component {
public:
    std::vector<std::shared_ptr<Sprite>> swapped;
    std::string letters;

    ShownSoon();
    ShownSoon(const ShownSoon& other);
    ~ShownSoon() override;

    /// Rasterises up to `most` letters of the parts of the running scenes (templates left out) that
    /// their fonts' atlases do not hold yet; false once none is left.
    static bool RasteriseLetters(int most);
    /// Adds the pictures of the parts of the running scenes (templates left out), each once.
    static void GatherPictures(std::vector<const UiTexture*>& pictures);

private:
    static std::vector<ShownSoon*> Running();
};

}  // namespace engine
