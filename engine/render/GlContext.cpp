/*
 * Opens an SDL window with an OpenGL or OpenGL ES context, loads the GL functions through GLEW,
 * and then serves size queries, pixel readback and buffer swaps on that pair. Create hands out an
 * object only after Open has succeeded; on failure it fills error and the destructor releases
 * whatever had been opened. Readback and other GL calls act on the current context, which Open
 * sets and MakeCurrent can restore.
 */
#include "engine/render/GlContext.h"

#include <GL/glew.h>
#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "engine/render/RenderSystem.h"

namespace eng {
namespace {

// One context request; a profile of 0 asks for no particular profile or version.
struct ContextAttempt {
    int profile;
    int major;
    int minor;
    const char* label;
};

}  // namespace

std::unique_ptr<GlContext> GlContext::Create(const WindowSettings& settings, std::string& error) {
    std::unique_ptr<GlContext> context(new GlContext());
    if (!context->Open(settings, error)) return nullptr;
    return context;
}

bool GlContext::Open(const WindowSettings& settings, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video could not start: ") + SDL_GetError();
        return false;
    }
    const ContextAttempt core{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "GL 3.3 core"};
    const ContextAttempt es{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "OpenGL ES 3.0"};
    // Tried in order until one works: with preferEs set, ES 3.0 comes first, then 3.3 core, then
    // the default.
    const ContextAttempt attempts[] = {
        settings.preferEs ? es : core,
        settings.preferEs ? core : es,
        {0, 0, 0, "the driver's default"},
    };
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    std::string failures;
    for (const ContextAttempt& a : attempts) {
        // SDL reads these attributes when it creates the window and context, so they are set
        // first. The reset drops the previous attempt's profile and version, which the last
        // attempt relies on.
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        if (a.profile != 0) {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        }
        // A width or height of zero or less becomes 1.
        _window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   std::max(settings.width, 1), std::max(settings.height, 1), flags);
        if (!_window) {
            failures += std::string(" ") + a.label + ": " + SDL_GetError() + ";";
            continue;
        }
        _context = SDL_GL_CreateContext(_window);
        if (_context) break;
        failures += std::string(" ") + a.label + ": " + SDL_GetError() + ";";
        // The window was made for this attempt's attributes, so the next attempt needs a new one.
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
    if (!_context) {
        error = "No GL context could be created:" + failures;
        return false;
    }
    SDL_GL_MakeCurrent(_window, _context);
    // Acts on the current context, so it follows SDL_GL_MakeCurrent. The result is ignored: a
    // refused interval does not fail Open.
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);

    // Makes GLEW load entry points that a core context does not advertise in the old extension
    // string.
    glewExperimental = GL_TRUE;
    const GLenum glewStatus = glewInit();
    // GLEW's own check fails on EGL-only displays although every entry point loaded.
    if (glewStatus != GLEW_OK && !glGenVertexArrays) {
        error = std::string("GL functions could not be loaded: ") +
                reinterpret_cast<const char*>(glewGetErrorString(glewStatus));
        return false;
    }
    while (glGetError() != GL_NO_ERROR) {
    }  // glewInit leaves an error behind on core contexts

    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // ES version strings already start with "OpenGL ES", so only other contexts get the "OpenGL "
    // prefix below.
    _es = version && std::strstr(version, "OpenGL ES") != nullptr;
    _description =
        std::string(_es ? "" : "OpenGL ") + (version ? version : "?") + " / " + (renderer ? renderer : "?");
    return true;
}

GlContext::~GlContext() {
    if (_context) SDL_GL_DeleteContext(_context);
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// Size in pixels, which on a high-DPI display can exceed WindowSize: 800x600 may give 1600x1200 at
// double scale. Without a window both return 1x1.
Vector2Int GlContext::DrawableSize() const {
    Vector2Int size{1, 1};
    if (_window) SDL_GL_GetDrawableSize(_window, &size.x, &size.y);
    return size;
}

Vector2Int GlContext::WindowSize() const {
    Vector2Int size{1, 1};
    if (_window) SDL_GetWindowSize(_window, &size.x, &size.y);
    return size;
}

void GlContext::MakeCurrent() {
    SDL_GL_MakeCurrent(_window, _context);
}

// On failure width and height are already set but rgba is unchanged.
bool GlContext::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    const Vector2Int size = DrawableSize();
    width = size.x;
    height = size.y;
    std::vector<uint8_t> raw(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    // Keeps rows free of padding, matching the size of raw.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL's first row is the bottom one; image files start at the top.
    rgba.resize(raw.size());
    const size_t row = static_cast<size_t>(width) * 4;
    // With height 3, output rows 0, 1, 2 come from raw rows 2, 1, 0.
    for (int y = 0; y < height; ++y) {
        std::memcpy(&rgba[static_cast<size_t>(y) * row], &raw[static_cast<size_t>(height - 1 - y) * row],
                    row);
    }
    // Alpha is every fourth byte, starting at 3: 3, 7, 11.
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return true;
}

void GlContext::Present() {
    SDL_GL_SwapWindow(_window);
}

}  // namespace eng
