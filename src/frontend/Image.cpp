#include "frontend/Image.h"

#include <algorithm>

namespace castelli {

void flipRows(ImageRGBA& image) {
    const std::size_t stride = std::size_t(image.width) * 4;
    for (int top = 0, bottom = image.height - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(image.pixels.begin() + std::ptrdiff_t(top * stride),
                         image.pixels.begin() + std::ptrdiff_t((top + 1) * stride),
                         image.pixels.begin() + std::ptrdiff_t(bottom * stride));
}

}  // namespace castelli
