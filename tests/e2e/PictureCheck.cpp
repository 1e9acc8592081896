/*
 * Decodes an image file with stb_image into a Picture of four bytes per pixel, copying the pixels
 * out before the decoder's buffer is freed.
 */
#include "tests/e2e/PictureCheck.h"

#include <stb_image.h>

namespace testing_support {

engine::Picture PictureCheck::Load(const std::filesystem::path& file) {
    engine::Picture picture;
    int channels = 0;
    stbi_uc* data = stbi_load(file.string().c_str(), &picture.width, &picture.height, &channels, 4);
    if (!data) return {};
    picture.pixels.assign(data, data + static_cast<size_t>(picture.width) * picture.height * 4);
    stbi_image_free(data);
    return picture;
}

}  // namespace testing_support
