/*
 * Turns shader sources and CPU pixels into GL programs and textures for the renderers, and keeps
 * the per-frame count of draw calls. Each maker returns a GL name that the caller owns and must
 * delete, and 0 stands for a program that failed or an empty mipmap chain. The functions that
 * touch GL work on whatever context is current, and the texture functions leave their texture
 * bound to the active unit, so callers can't count on an earlier binding surviving. Failures are
 * logged, not thrown.
 */
#include "frontend/Gl.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Log.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

namespace castelli::gl {

void keepDriverLoaded() {
#if defined(__SANITIZE_ADDRESS__)
    // Names are gathered first and opened after the walk, so dlopen never changes the loader's
    // list while it is being iterated.
    std::vector<std::string> names;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* out) {
            // The main program is usually listed with an empty name, which gives dlopen nothing to
            // look up.
            if (info->dlpi_name && *info->dlpi_name)
                static_cast<std::vector<std::string>*>(out)->emplace_back(info->dlpi_name);
            // Any other value would end the walk at this library.
            return 0;
        },
        &names);
    // NOLOAD only raises the flag on what is already loaded; the handles are kept on purpose.
    for (const std::string& name : names)
        dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

namespace {

// A plain int without synchronisation, so counting, resetting and reading belong on one thread.
// Graphics::render resets it before drawing and reads it after the UI.
int gDrawCalls = 0;

// The shaders are written for GLSL 3.30 core; OpenGL ES 3.00 takes the same language with
// its own first line and default precisions.
std::string forThisContext(const char* source) {
#ifdef __EMSCRIPTEN__
    std::string text(source);
    // The first line is dropped whatever it holds, since a version directive must come before
    // everything else. "#version 330 core\nin vec3 p;" keeps only "in vec3 p;" under the new
    // header, so a source must have its directive on the very first line, with no blank line
    // above.
    const std::size_t firstLine = text.find('\n');
    return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
           "precision highp sampler2D;\n" +
           (firstLine == std::string::npos ? std::string() : text.substr(firstLine + 1));
#else
    return source;
#endif
}

GLuint compile(std::string_view what, GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    const std::string text = forThisContext(source);
    // Points into `text`, which has to live until glShaderSource has copied it; the null lengths
    // argument means the string is read up to its terminator.
    const char* sourceText = text.c_str();
    glShaderSource(shader, 1, &sourceText, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length counts the terminator and is 0 when there is no log, hence at least
        // one byte.
        std::string log(std::size_t(std::max(length, 1)), '\0');
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        logWarning("RENDER", std::string(what) +
                                 (type == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                                 " shader does not compile: " + log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLuint makeProgram(std::string_view what, const char* vertexSource, const char* fragmentSource) {
    const GLuint vs = compile(what, GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = compile(what, GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages are compiled before this test, so one attempt logs the errors of both; the stage
    // that did compile is then freed.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here and go away with the program, so deleting
    // the program is all the cleanup left.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
        std::string log(std::size_t(std::max(length, 1)), '\0');
        glGetProgramInfoLog(program, length, nullptr, log.data());
        logWarning("RENDER", std::string(what) + " program does not link: " + log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

bool hasExtension(const char* name) {
#ifdef __EMSCRIPTEN__
    (void)name;
    return false;
#else
    return epoxy_has_gl_extension(name);
#endif
}

// With 0 bytes the buffer keeps its previous contents and size, so a caller with nothing to upload
// must also skip the draw.
void bufferData(GLenum target, std::size_t bytes, const void* data, GLenum usage) {
    if (bytes > 0) glBufferData(target, GLsizeiptr(bytes), data, usage);
}

int drawCalls() {
    return gDrawCalls;
}
void resetDrawCalls() {
    gDrawCalls = 0;
}
void countDrawCall() {
    ++gDrawCalls;
}

bool checkErrors(std::string_view where) {
    bool clean = true;
    // GL can hold several error flags and each call clears one, so it is read until none remain.
    // They may stem from any earlier call, not just from `where`.
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        logWarning("RENDER", "GL error " + std::to_string(e) + " in " + std::string(where));
        clean = false;
    }
    return clean;
}

GLuint makeTexture(int width, int height, const void* rgba, bool srgb, bool mipmapsAndRepeat) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // With the sRGB format, sampling decodes the colour to linear light; alpha is stored as linear
    // either way.
    glTexImage2D(GL_TEXTURE_2D, 0, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, width, height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, rgba);
    const GLint wrap = mipmapsAndRepeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (mipmapsAndRepeat) {
        const DriverAllocations driver;
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        if (hasExtension("GL_EXT_texture_filter_anisotropic"))
            glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 4.0f);
    } else {
        // The default minifying filter expects mipmaps; with level 0 alone the texture would be
        // incomplete and not sample properly.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    }
    return texture;
}

namespace {

// Mesa's software renderer sets up tables of its own the first time it makes mipmaps of an
// sRGB texture and keeps them while it is loaded; making those of a 2 x 2 texture here lets
// leak checking know them as the driver's (the driver may be unloaded and loaded again with
// the context, so this runs with every upload: it costs nothing).
void prepareSrgbMipmaps() {
    const DriverAllocations driver;
    const std::uint8_t pixels[16] = {};
    GLuint scratch = 0;
    glGenTextures(1, &scratch);
    glBindTexture(GL_TEXTURE_2D, scratch);
    // Rows of 2 x 4 = 8 bytes fit every unpack alignment, so this upload doesn't depend on the
    // current setting.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_SRGB8_ALPHA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glGenerateMipmap(GL_TEXTURE_2D);
    // Deleting the bound texture resets the binding to 0, which is why the caller binds its own
    // only afterwards.
    glDeleteTextures(1, &scratch);
}

}  // namespace

GLuint makeMipmappedTexture(const MipChain& levels) {
    if (levels.empty()) return 0;
    prepareSrgbMipmaps();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Each level must be half the previous one, rounded down and at least 1, or the texture is
    // incomplete.
    for (std::size_t i = 0; i < levels.size(); ++i)
        glTexImage2D(GL_TEXTURE_2D, GLint(i), GL_SRGB8_ALPHA8, levels[i].width, levels[i].height, 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, levels[i].pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_BASE_LEVEL, 0);
    // A 256 x 256 image gives 9 levels, so the last index is 8. Stating it keeps GL from expecting
    // levels beyond those uploaded.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, GLint(levels.size() - 1));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    if (hasExtension("GL_EXT_texture_filter_anisotropic"))
        glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, 4.0f);
    return texture;
}

void setAnisotropy(GLuint texture, float amount) {
    if (!texture || !hasExtension("GL_EXT_texture_filter_anisotropic")) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    // GL rejects values below 1, so 0.25 becomes 1, meaning no anisotropy.
    glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT, std::max(amount, 1.0f));
}

GLuint makeTextureR8(int width, int height, const void* pixels) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Single-channel rows are often not multiples of 4 bytes: at the default alignment of 4, a
    // 5-pixel row would be read as 8 bytes, skewing the image and running past its end.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    return texture;
}

}  // namespace castelli::gl
