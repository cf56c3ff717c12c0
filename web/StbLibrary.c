// The stb functions the frontend calls, compiled into the web build (the desktop links
// Debian's libstb, which holds the same code).
#define STB_TRUETYPE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_PERLIN_IMPLEMENTATION
#include <stb_image_write.h>
#include <stb_perlin.h>
#include <stb_truetype.h>
