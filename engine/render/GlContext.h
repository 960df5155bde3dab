// Internal to engine/render: the SDL window and its GL context, with the GL functions loaded.
// It tries GL 3.3 core and OpenGL ES 3.0 (in the preferred order), then the driver's default.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vector2Int.h"

struct SDL_Window;

namespace eng {

struct WindowSettings;

class GlContext {
public:
    /// Opens the window and context; nullptr (with error filled in) on failure.
    static std::unique_ptr<GlContext> Create(const WindowSettings& settings, std::string& error);
    ~GlContext();
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;

    SDL_Window* Window() const { return _window; }
    /// Whether the context is OpenGL ES (shaders are composed for it).
    bool IsEs() const { return _es; }
    /// "OpenGL 4.5 (Core Profile) Mesa … / llvmpipe …".
    const std::string& Description() const { return _description; }
    Vector2Int DrawableSize() const;
    Vector2Int WindowSize() const;

    void MakeCurrent();
    /// Reads the back buffer (call before Present): RGBA rows top to bottom, alpha forced to 255.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
    void Present();

private:
    GlContext() = default;
    bool Open(const WindowSettings& settings, std::string& error);

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _es = false;
    std::string _description;
};

}  // namespace eng
