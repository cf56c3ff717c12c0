// PNG files of frames.
#pragma once

#include <filesystem>

#include "frontend/Image.h"

namespace castelli {

/// Writes an image as PNG (through a temporary file renamed into place, so a crash never
/// leaves half a picture); false with a log line when it cannot be written.
bool writePng(const std::filesystem::path& path, const ImageRGBA& image);

}  // namespace castelli
