// Small OpenGL helpers shared by the renderers. Needs a current GL 3.3 core context, or on
// the web a WebGL2 (OpenGL ES 3.0) one.
#pragma once

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>  // WebGL2, through emscripten's GL library
// and after it, the names of the extensions
#include <GLES2/gl2ext.h>
#else
#include <epoxy/gl.h>  // the GL entry points, loaded for the current context
#endif

#include <cstddef>
#include <string_view>

#include "frontend/Image.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>  // __lsan::ScopedDisabler
#endif

namespace castelli::gl {

/// Held while the window system or the GL driver sets itself up: Mesa keeps a few small
/// allocations for the life of the process (a bare context does, and so does its mipmap
/// generator); they are not ours, so leak checking looks away from them.
struct DriverAllocations {
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler disabler;
#else
    DriverAllocations() {}  // user-provided, so a held guard is not an unused variable
#endif
};

/// In leak-checked builds, keeps every shared library loaded so far (the GL driver among them)
/// in memory until the process ends. The driver frees its own modules with the context, and
/// what its worker threads keep would then be reported from an unnamed module; kept loaded,
/// the leak checker names the driver and its suppression applies. Does nothing otherwise.
void keepDriverLoaded();

/// Whether the context has the extension `name` (always false on the web, where the renderer
/// asks for none).
bool hasExtension(const char* name);

/// Fills the buffer bound to `target` with `bytes` bytes at `data`; nothing when `bytes` is 0
/// (WebGL reads a length of 0 as "to the end of memory").
void bufferData(GLenum target, std::size_t bytes, const void* data, GLenum usage);

/// Compiles and links a program; 0 (and a log line naming `what`) on failure. The sources are
/// GLSL 3.30 core; on the web their first line becomes GLSL ES 3.00's, with precisions.
GLuint makeProgram(std::string_view what, const char* vertexSource, const char* fragmentSource);

/// Draw calls issued since the last reset, counted by the renderers.
int drawCalls();
void resetDrawCalls();
void countDrawCall();

/// Logs any pending GL errors with `where`; true when there were none.
bool checkErrors(std::string_view where);

/// Uploads an RGBA8 texture with mipmaps and repeat wrapping (materials) or a clamped,
/// unmipmapped one (atlases).
GLuint makeTexture(int width, int height, const void* rgba, bool srgb, bool mipmapsAndRepeat);
/// Uploads an sRGB texture with repeat wrapping and the mipmap levels given (the first
/// level the texture itself), so the driver makes none.
GLuint makeMipmappedTexture(const MipChain& levels);
/// Sets a mipmapped texture's anisotropic filtering (1: none), where the driver has it.
void setAnisotropy(GLuint texture, float amount);
/// Uploads a single-channel texture (the glyph distance field), clamped and filtered.
GLuint makeTextureR8(int width, int height, const void* pixels);

}  // namespace castelli::gl
