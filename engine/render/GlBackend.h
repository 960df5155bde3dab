// The GL side of the renderer (internal to engine/render): GPU copies of meshes
// and textures and the drawing of render queues and overlays, over a GlContext
// (window and context) and a GlShaderLibrary (programs). Only RenderSystem uses it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/render/GlShaderLibrary.h"
#include "engine/render/OverlayPainter.h"
#include "engine/render/RenderQueue.h"

struct SDL_Window;

namespace eng {

class GlContext;
class Material;
class Mesh;
class Texture;
struct WindowSettings;
enum class CameraClear;

/// Light, fog and time for one camera's draws.
struct SceneLighting {
    Vector3 toLight{0, 1, 0};            ///< Unit direction towards the light.
    Color lightColor = Color::White();   ///< Colour times intensity.
    Color ambient{0.5f, 0.5f, 0.5f, 1};  ///< Ambient of faces turned to the sky.
    /// Ambient of faces turned to the ground; blended with ambient by the normal's height.
    Color groundAmbient{0.5f, 0.5f, 0.5f, 1};
    Color fogColor = Color::White();
    float fogStart = 0;  ///< Camera distance where fog begins. [Units: m]
    /// Camera distance where fog hides everything; not above fogStart: no fog. [Units: m]
    float fogEnd = 0;
    float time = 0;  ///< Game seconds, for _Time.
};

class GlBackend final : public OverlayPainter {
public:
    using ShaderLookup = GlShaderLibrary::ShaderLookup;

    /// Opens the window and context; nullptr (with error filled in) on failure.
    static std::unique_ptr<GlBackend> Create(const WindowSettings& settings, ShaderLookup shaders,
                                             std::string& error);
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    SDL_Window* Window() const;
    Vector2Int DrawableSize() const;
    Vector2Int WindowSize() const;
    const std::string& Description() const;
    /// Forgets a compiled program so its new source is used next time.
    void InvalidateShader(const std::string& name);

    void BeginFrame();
    void BeginCamera(const Rect& pixelRect, CameraClear clear, const Color& background);
    void DrawQueue(const RenderQueue& queue, const RenderView& view, const SceneLighting& lighting);
    /// Draws queue into an offscreen target of width x height pixels cleared to clear (alpha
    /// kept, so what the queue leaves empty stays transparent) and reads it back: RGBA rows bottom
    /// to top. Leaves the window's framebuffer bound. False when the target cannot be made.
    bool RenderToPixels(int width, int height, const Color& clear, const RenderQueue& queue,
                        const RenderView& view, const SceneLighting& lighting, std::vector<uint8_t>& rgba);
    void BeginOverlays();
    /// Reads the back buffer (call before Present): RGBA rows top to bottom, alpha forced to 255.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
    void Present();
    /// Frees GPU copies not used for a while.
    void EndFrame();

    int DrawCalls() const { return _drawCalls; }
    int Triangles() const { return _triangles; }

    // ---- OverlayPainter -------------------------------------------------------------------------
    Vector2Int TargetSize() const override { return DrawableSize(); }
    void SetGeometry(std::span<const OverlayVertex> vertices, std::span<const uint32_t> indices) override;
    void DrawRange(uint32_t firstIndex, uint32_t indexCount, const OverlayTexture* texture,
                   const Rect& clip) override;

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        uint64_t version = 0;
        int64_t lastUsed = 0;
    };
    struct GpuTexture {
        unsigned id = 0;
        uint64_t version = 0;
        int64_t lastUsed = 0;
    };

    GlBackend() = default;
    bool Init(const WindowSettings& settings, ShaderLookup shaders, std::string& error);
    GpuMesh& Upload(const Mesh& mesh);
    unsigned TextureFor(Texture* texture);
    unsigned TextureFor(const OverlayTexture& texture);
    void ApplyMaterial(GlProgram& program, Material& material, bool dynamic);
    void ApplyLighting(GlProgram& program, const RenderView& view, const SceneLighting& lighting);

    std::unique_ptr<GlContext> _context;  // first: destroyed last, after every GL object
    std::unique_ptr<GlShaderLibrary> _shaders;
    GlProgram _overlayProgram;
    std::unordered_map<uint64_t, GpuMesh> _meshes;
    std::unordered_map<uint64_t, GpuTexture> _textures;
    std::unordered_map<uint64_t, GpuTexture> _overlayTextures;
    unsigned _white = 0;
    unsigned _offscreenFbo = 0, _offscreenColor = 0, _offscreenDepth = 0;  ///< Reused while the size fits.
    int _offscreenWidth = 0, _offscreenHeight = 0;
    unsigned _dynamicVao = 0, _dynamicVbo = 0, _dynamicIbo = 0;
    unsigned _overlayVao = 0, _overlayVbo = 0, _overlayIbo = 0;
    unsigned _instanceVbo = 0;         ///< Model and normal matrices of one queue's mesh items.
    std::vector<float> _instanceData;  ///< Reused every queue.
    size_t _overlayIndexCount = 0;
    bool _overlayRangeWarned = false;
    int64_t _frame = 0;
    int _drawCalls = 0;
    int _triangles = 0;
};

}  // namespace eng
