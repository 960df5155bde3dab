// The renderer as an engine system. It owns the window and GL context when the
// engine is not headless, keeps the lists of cameras, lights and renderers,
// the shared meshes, materials and textures, and draws every camera and then
// the overlays (the UI) in Render(). Headless it opens nothing and draws
// nothing; every component still exists and updates.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Ref.h"
#include "engine/geometry/Mesh.h"
#include "engine/geometry/MeshShapes.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2Int.h"
#include "engine/math/Vector3.h"
#include "engine/render/GlBackend.h"
#include "engine/render/Material.h"
#include "engine/render/OverlayPainter.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/Texture.h"
#include "engine/rx/Subscription.h"

namespace eng {

class Camera;
class GlBackend;
class Light;
class Renderer;

struct WindowSettings {
    std::string title;  ///< Empty: the application's name (Application::Identity().name).
    int width = 540;    ///< Window units (points on high-DPI screens). [Limit: >= 1]
    int height = 960;   ///< [Limit: >= 1]
    bool resizable = true;
    bool vsync = true;
    bool preferEs = false;  ///< Ask for OpenGL ES 3.0 before desktop GL (what phones run).
};

/// The inline material fields of a renderer; equal keys share one material.
struct InlineMaterialKey {
    std::string shader;
    BlendMode blend = BlendMode::Opaque;
    Color color = Color::White();
    std::string texture;
    bool vertexColors = false;
    int renderQueue = -1;
};

/// Distance fog of the scene's cameras: what lies farther than `end` takes `color` (the sky,
/// usually), so the world fades out instead of ending at an edge.
struct FogSettings {
    Color color = Color::White();
    float start = 0;  ///< Camera distance where fog begins. [Limit: >= 0] [Units: m]
    float end = 0;    ///< Camera distance of full fog; not above start: no fog. [Units: m]
};

/// A picture of a few renderers drawn apart from the scene, e.g. a model shown in the UI.
struct OffscreenRequest {
    std::vector<Ref<Renderer>> renderers;
    RenderView view;
    SceneLighting lighting;
    int width = 0;   ///< Pixels. [Limit: >= 1]
    int height = 0;  ///< Pixels. [Limit: >= 1]
    Color clear{0, 0, 0, 0};
    /// Gets the picture: RGBA rows bottom to top, width x height. Not called when nothing could be
    /// drawn (headless, no window, a target that cannot be made).
    std::function<void(std::vector<uint8_t>& rgba, int width, int height)> done;
};

struct RenderStats {
    int drawCalls = 0;  ///< glDraw* calls of the last frame, overlays included.
    int triangles = 0;
    int cameras = 0;
    int64_t frame = 0;  ///< Time::FrameCount() of that frame.
};

class RenderSystem final : public EngineSystem {
public:
    RenderSystem();
    ~RenderSystem() override;

    // ---- Window ---------------------------------------------------------------------------------
    /// Opens the window and GL context (GL 3.3 core, else OpenGL ES 3.0, else what the driver
    /// offers). Returns false headless, when already open with other settings ignored, or on
    /// failure (logged). Render() opens one with default settings when none is open.
    bool OpenWindow(const WindowSettings& settings = {});
    bool HasWindow() const;
    /// Drawable size in pixels (the virtual screen headless).
    Vector2Int DrawableSize() const;
    /// "OpenGL 4.5 (Core Profile) Mesa 22.3.6 / llvmpipe", or empty without a context.
    std::string ContextDescription() const;

    // ---- Scene lists (components register themselves while enabled) ----------------------------
    void Register(Camera& camera);
    void Unregister(Camera& camera);
    void Register(Light& light);
    void Unregister(Light& light);
    void Register(Renderer& renderer);
    void Unregister(Renderer& renderer);
    /// Enabled cameras in the order they were enabled.
    const std::vector<Camera*>& Cameras() const { return _cameras; }
    /// The first enabled light, or nullptr.
    Light* MainLight() const { return _lights.empty() ? nullptr : _lights.front(); }
    const std::vector<Renderer*>& Renderers() const { return _renderers; }

    // ---- Environment ----------------------------------------------------------------------------
    /// Ambient light without a Light component.
    const Color& DefaultAmbient() const { return _defaultAmbient; }
    void SetDefaultAmbient(const Color& ambient) { _defaultAmbient = ambient; }
    /// Fog of the scene cameras (pictures drawn offscreen have none); off by default.
    const FogSettings& Fog() const { return _fog; }
    void SetFog(const FogSettings& fog) { _fog = fog; }
    /// Installs a function giving the ground height below a point (nullopt: no ground), used by
    /// blob shadows. Without one they lie at their object's height.
    void SetGroundProbe(std::function<std::optional<float>(const Vector3&)> probe) {
        _groundProbe = std::move(probe);
    }
    bool HasGroundProbe() const { return static_cast<bool>(_groundProbe); }
    std::optional<float> ProbeGround(const Vector3& from) const;

    // ---- Shared resources -----------------------------------------------------------------------
    /// A registered texture, else a procedural one (Texture::Named, made once), else nullptr.
    std::shared_ptr<Texture> FindTexture(const std::string& name);
    void RegisterTexture(const std::string& name, std::shared_ptr<Texture> texture);
    /// The mesh of a description, built once per distinct description; nullptr for an unknown shape.
    std::shared_ptr<Mesh> SharedMesh(const MeshDescription& description);
    /// The material of an inline description, made once per distinct key.
    std::shared_ptr<Material> SharedInlineMaterial(const InlineMaterialKey& key);
    /// A new material from an inline description.
    static std::shared_ptr<Material> MakeInlineMaterial(const InlineMaterialKey& key);
    /// Adds a shader by name with GLSL bodies that the renderer completes with its version
    /// header and common declarations (see Shaders.h). Replaces one of the same name.
    void RegisterShader(const std::string& name, std::string vertexBody, std::string fragmentBody);

    // ---- Overlays -------------------------------------------------------------------------------
    /// draw is called every rendered frame after the 3D scene, lower order first; it stops when
    /// the subscription is disposed.
    Subscription AddOverlay(int order, std::function<void(OverlayPainter&)> draw);

    // ---- Offscreen ------------------------------------------------------------------------------
    /// Draws the request at the start of this frame's render, before the cameras; dropped headless.
    void RequestOffscreen(OffscreenRequest request);
    size_t PendingOffscreen() const { return _offscreen.size(); }

    // ---- Frame ----------------------------------------------------------------------------------
    /// What camera would draw this frame, sorted (CPU only; works headless).
    void BuildQueue(const Camera& camera, RenderQueue& queue);
    /// Writes the next rendered frame to a PNG at path (F12 writes screenshot-<frame>.png into
    /// the current directory). Headless there is no frame: logged and dropped at the next Render.
    void RequestScreenshot(std::string path);
    bool ScreenshotPending() const { return !_screenshotPath.empty(); }
    /// Off (the default): every frame is drawn and shown. On: a frame is drawn only when a
    /// screenshot of it was asked for; offscreen pictures are still drawn when asked, and the
    /// overlays still run every frame (drawing nothing), so a drawn frame is the picture it would
    /// have been. The window keeps showing the last drawn frame. For tools and tests that step
    /// many frames between pictures: software GL spends far more on a frame than the game does.
    void SetDrawOnDemand(bool onDemand) { _drawOnDemand = onDemand; }
    bool DrawOnDemand() const { return _drawOnDemand; }
    /// Of the last drawn frame (its frame number tells which).
    const RenderStats& LastFrameStats() const { return _stats; }

    void Render() override;

private:
    struct Overlay {
        int order;
        uint64_t id;
        std::function<void(OverlayPainter&)> draw;
    };
    struct ShaderSource {
        std::string vertex;
        std::string fragment;
    };

    void DrawOffscreenRequests();
    void RunOverlays(OverlayPainter& painter);

    bool _headless = true;
    bool _windowFailed = false;
    bool _drawOnDemand = false;
    std::unique_ptr<GlBackend> _gl;
    std::vector<Camera*> _cameras;
    std::vector<Light*> _lights;
    std::vector<Renderer*> _renderers;
    Color _defaultAmbient{0.5f, 0.5f, 0.55f, 1};
    FogSettings _fog;
    std::function<std::optional<float>(const Vector3&)> _groundProbe;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> _textures;
    std::map<std::string, std::shared_ptr<Mesh>, std::less<>> _meshes;
    std::map<std::string, std::shared_ptr<Material>, std::less<>> _inlineMaterials;
    std::map<std::string, ShaderSource, std::less<>> _shaders;
    std::shared_ptr<std::vector<Overlay>> _overlays;
    uint64_t _nextOverlayId = 1;
    std::string _screenshotPath;
    RenderStats _stats;
    RenderQueue _queue;  ///< Reused every frame.
    std::vector<OffscreenRequest> _offscreen;
};

}  // namespace eng
