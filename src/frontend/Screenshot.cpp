/*
 * Writes a picture as PNG in two steps, first to a sibling file and then by renaming that over the
 * target. Each failure is logged, deletes the sibling if there is one, and returns false.
 */
#include "frontend/Screenshot.h"

#include <stb_image_write.h>  // stbi_write_png

#include <system_error>

#include "platform/Log.h"

namespace castelli {

bool writePng(const std::filesystem::path& path, const ImageRGBA& image) {
    if (image.empty() || image.pixels.size() != std::size_t(image.width) * image.height * 4) {
        logWarning("SCREENSHOT", "no picture to write to " + path.string());
        return false;
    }
    std::filesystem::path temporary = path;
    temporary += ".tmp";
    if (!stbi_write_png(temporary.string().c_str(), image.width, image.height, 4,
                        image.pixels.data(), image.width * 4)) {
        logWarning("SCREENSHOT", "cannot write " + path.string());
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        // The message is read before the clean-up, because remove reuses error and would overwrite
        // why the rename failed.
        logWarning("SCREENSHOT", "cannot write " + path.string() + ": " + error.message());
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace castelli
