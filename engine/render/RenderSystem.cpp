/*
 * Owns the frame: what is registered here is collected, sorted and drawn. Cameras, lights and
 * renderers are held as plain pointers until they unregister. Render opens the window on first
 * use, serves offscreen requests, then for each active camera fills the one shared queue through
 * BuildQueue and has the GL backend draw it, followed by overlays, a requested screenshot and the
 * present. Textures, meshes and inline materials are cached by name or key, so equal requests
 * share one object. Headless runs keep the registration and the caches but never draw.
 */
#include "engine/render/RenderSystem.h"

#include <stb_image_write.h>

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Failure.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/DiscardingPainter.h"
#include "engine/render/GlBackend.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shaders.h"

namespace eng {
namespace {

template <class T>
void Remove(std::vector<T*>& list, T* item) {
    // Keeps the order of the remaining entries; an item that is not in the list changes nothing.
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

std::string KeyOf(const InlineMaterialKey& k) {
    // Each field that MakeInlineMaterial reads has to appear in this text, or two different
    // materials would share one cache entry.
    return k.shader + "|" + std::to_string(static_cast<int>(k.blend)) + "|" + k.color.ToHex() + "|" +
           k.texture + "|" + (k.vertexColors ? "v" : "-") + "|" + std::to_string(k.renderQueue);
}

}  // namespace

RenderSystem::RenderSystem() : _overlays(std::make_shared<std::vector<Overlay>>()) {
    Engine* engine = Engine::Current();
    // Without an engine the system counts as headless, so OpenWindow refuses and Render returns
    // early.
    _headless = engine == nullptr || engine->Headless();
    // Input first, so touches are read before anything that draws or dispatches them.
    if (engine) engine->GetSystem<InputSystem>();
    _shaders["lit"] = {Shaders::kStandardVertex, Shaders::kLitFragment};
    _shaders["unlit"] = {Shaders::kStandardVertex, Shaders::kUnlitFragment};
    _shaders["ground"] = {Shaders::kStandardVertex, Shaders::kGroundFragment};
}

RenderSystem::~RenderSystem() = default;

bool RenderSystem::OpenWindow(const WindowSettings& settings) {
    if (_headless) return false;
    // A second call keeps the open window and ignores the new settings.
    if (_gl) return true;
    std::string error;
    WindowSettings named = settings;
    if (named.title.empty()) named.title = Application::Identity().name;
    // The backend gets shader sources by name through this callback, which reads the live table,
    // so it also finds shaders registered after the window opened. It captures this, so it must
    // not be called once the system is gone.
    _gl = GlBackend::Create(
        named,
        [this](const std::string& name, std::string& vertex, std::string& fragment) {
            auto it = _shaders.find(name);
            if (it == _shaders.end()) return false;
            vertex = it->second.vertex;
            fragment = it->second.fragment;
            return true;
        },
        error);
    if (!_gl) {
        // Stops Render from trying again and logging the same error each frame; a direct call of
        // OpenWindow still makes a new attempt.
        _windowFailed = true;
        Log::Error("Renderer: " + error);
        return false;
    }
    if (Engine* engine = Engine::Current()) engine->GetSystem<InputSystem>().AttachWindow(_gl->Window());
    return true;
}

bool RenderSystem::HasWindow() const {
    return _gl != nullptr;
}

Vector2Int RenderSystem::DrawableSize() const {
    return _gl ? _gl->DrawableSize() : Input::ScreenSize();
}

std::string RenderSystem::ContextDescription() const {
    return _gl ? _gl->Description() : std::string();
}

void RenderSystem::Register(Camera& camera) {
    if (std::find(_cameras.begin(), _cameras.end(), &camera) == _cameras.end()) _cameras.push_back(&camera);
}
void RenderSystem::Unregister(Camera& camera) {
    Remove(_cameras, &camera);
}
void RenderSystem::Register(Light& light) {
    if (std::find(_lights.begin(), _lights.end(), &light) == _lights.end()) _lights.push_back(&light);
}
void RenderSystem::Unregister(Light& light) {
    Remove(_lights, &light);
}
void RenderSystem::Register(Renderer& renderer) {
    // A second registration is ignored, or the object would be drawn twice. The order of this list
    // is the collection order, which settles ties when the queue is sorted.
    if (std::find(_renderers.begin(), _renderers.end(), &renderer) == _renderers.end())
        _renderers.push_back(&renderer);
}
void RenderSystem::Unregister(Renderer& renderer) {
    Remove(_renderers, &renderer);
}

std::optional<float> RenderSystem::ProbeGround(const Vector3& from) const {
    // With no probe set, the point counts as standing on the ground at its own height; an empty
    // result can only come from a probe.
    if (!_groundProbe) return from.y;
    return _groundProbe(from);
}

std::shared_ptr<Texture> RenderSystem::FindTexture(const std::string& name) {
    if (auto it = _textures.find(name); it != _textures.end()) return it->second;
    std::shared_ptr<Texture> made = Texture::Named(name);
    // Unlike in SharedMesh, a miss is not remembered, so asking again repeats the lookup and a
    // texture registered later under the name is found.
    if (made) _textures.emplace(name, made);
    return made;
}

void RenderSystem::RegisterTexture(const std::string& name, std::shared_ptr<Texture> texture) {
    // Replaces an earlier texture for later lookups, while holders of the old pointer keep the old
    // one. Null is ignored and leaves the entry as it was.
    if (texture) _textures[name] = std::move(texture);
}

std::shared_ptr<Mesh> RenderSystem::SharedMesh(const MeshDescription& description) {
    const std::string key = description.Key();
    if (auto it = _meshes.find(key); it != _meshes.end()) return it->second;
    // An unknown shape is kept as no mesh too: every clone of a template asks again, and its
    // error is told once, not once per instance drawn.
    std::shared_ptr<Mesh> mesh = MeshShapes::Build(description);
    _meshes.emplace(key, mesh);
    return mesh;
}

std::shared_ptr<Material> RenderSystem::MakeInlineMaterial(const InlineMaterialKey& key) {
    auto material = std::make_shared<Material>(key.shader.empty() ? "lit" : key.shader, key.blend);
    material->SetName(key.shader + " " + key.color.ToHex());
    material->SetColor(key.color);
    material->SetVertexColors(key.vertexColors);
    material->SetRenderQueue(key.renderQueue);
    if (!key.texture.empty()) material->SetTextureName("_MainTex", key.texture);
    return material;
}

// Equal keys get the same object, so a change made through one holder shows on all of them.
// MakeInlineMaterial gives a fresh material instead.
std::shared_ptr<Material> RenderSystem::SharedInlineMaterial(const InlineMaterialKey& key) {
    const std::string k = KeyOf(key);
    if (auto it = _inlineMaterials.find(k); it != _inlineMaterials.end()) return it->second;
    auto material = MakeInlineMaterial(key);
    _inlineMaterials.emplace(k, material);
    return material;
}

void RenderSystem::RegisterShader(const std::string& name, std::string vertexBody, std::string fragmentBody) {
    // The table is updated before the backend is told, so a rebuild reads the new bodies.
    _shaders[name] = {std::move(vertexBody), std::move(fragmentBody)};
    if (_gl) _gl->InvalidateShader(name);
}

Subscription RenderSystem::AddOverlay(int order, std::function<void(OverlayPainter&)> draw) {
    const uint64_t id = _nextOverlayId++;
    auto& list = *_overlays;
    // Stable by order: equal orders draw in the order they were added.
    const auto at = std::upper_bound(list.begin(), list.end(), order,
                                     [](int o, const Overlay& overlay) { return o < overlay.order; });
    list.insert(at, Overlay{order, id, std::move(draw)});
    // The subscription holds the list weakly, so ending it after the system is gone does nothing.
    // Removal goes by id because positions shift as overlays come and go.
    std::weak_ptr<std::vector<Overlay>> weak = _overlays;
    return Subscription::Create([weak, id] {
        if (auto overlays = weak.lock()) {
            std::erase_if(*overlays, [id](const Overlay& o) { return o.id == id; });
        }
    });
}

void RenderSystem::BuildQueue(const Camera& camera, RenderQueue& queue) {
    queue.Clear();
    const RenderView view = camera.View();
    // This walks the live list, so a Collect must not register or unregister renderers.
    for (Renderer* renderer : _renderers) {
        // Renderers drawn offscreen are left out of the cameras' queues; they appear only in the
        // pictures whose request names them, where layers are not checked.
        if (!renderer->IsActiveAndEnabled() || renderer->DrawnOffscreen() ||
            !view.SeesLayer(renderer->GameObject().Layer()))
            continue;
        renderer->Collect(view, queue);
    }
    queue.Sort();
}

void RenderSystem::RequestOffscreen(OffscreenRequest request) {
    // A request dropped here never calls its done callback.
    if (_headless || request.width < 1 || request.height < 1) return;
    _offscreen.push_back(std::move(request));
}

void RenderSystem::RequestScreenshot(std::string path) {
    _screenshotPath = std::move(path);
}

void RenderSystem::DrawOffscreenRequests() {
    // Taken out before the loop, so a request made from a done callback waits for the next pass
    // instead of changing the list being walked.
    std::vector<OffscreenRequest> requests = std::move(_offscreen);
    _offscreen.clear();
    std::vector<uint8_t> pixels;
    for (OffscreenRequest& request : requests) {
        _queue.Clear();
        for (const Ref<Renderer>& ref : request.renderers) {
            Renderer* renderer = ref.Get();
            // A renderer that no longer resolves or is switched off is skipped, and the picture is
            // made from the rest.
            if (renderer && renderer->IsActiveAndEnabled()) renderer->Collect(request.view, _queue);
        }
        _queue.Sort();
        if (_gl->RenderToPixels(request.width, request.height, request.clear, _queue, request.view,
                                request.lighting, pixels) &&
            request.done)
            request.done(pixels, request.width, request.height);
    }
}

void RenderSystem::RunOverlays(OverlayPainter& painter) {
    const std::vector<Overlay> overlays = *_overlays;  // a callback may remove itself
    // Working from the copy, an overlay removed by an earlier callback is still called in this
    // pass, and one added now first draws in the next.
    for (const Overlay& overlay : overlays)
        overlay.draw(painter);
}

void RenderSystem::Render() {
    if (_headless) {
        if (!_screenshotPath.empty()) {
            Warn("Screenshot " + _screenshotPath, "nothing is rendered headless", "not written");
            // Cleared so that each request is reported once, not on every frame.
            _screenshotPath.clear();
        }
        return;
    }
    if (!_gl && !_windowFailed) OpenWindow();
    if (!_gl) {
        // Nothing can serve these without a window, and the list would otherwise grow with each
        // request.
        _offscreen.clear();
        if (!_screenshotPath.empty()) {
            Fail("Screenshot " + _screenshotPath, "there is no window", "not written");
            _screenshotPath.clear();
        }
        return;
    }
    if (Engine* engine = Engine::Current()) {
        engine->GetSystem<InputSystem>().SetWindowMetrics(_gl->WindowSize(), _gl->DrawableSize());
    }
    // A path already requested wins over the key. At frame 120 the key alone gives
    // screenshot-120.png.
    if (Input::GetKeyDown(Key::F12) && _screenshotPath.empty()) {
        RequestScreenshot("screenshot-" + std::to_string(Time::FrameCount()) + ".png");
    }

    // A pending screenshot forces a full frame even when drawing on demand, since it needs the
    // real picture.
    if (_drawOnDemand && _screenshotPath.empty()) {
        // Nobody reads this frame; a picture asked for offscreen is still awaited by its view.
        if (!_offscreen.empty()) {
            _gl->BeginFrame();
            DrawOffscreenRequests();
            _gl->EndFrame();
        }
        // Overlay callbacks still run, so whatever state they keep goes on advancing. No camera is
        // drawn, nothing is presented and _stats keeps the values of the last full frame.
        DiscardingPainter discard(_gl->DrawableSize());
        RunOverlays(discard);
        return;
    }
    _gl->BeginFrame();
    if (!_offscreen.empty()) {
        DrawOffscreenRequests();
        _gl->BeginFrame();  // the offscreen passes drew into their own target; start the frame clean
    }
    SceneLighting lighting;
    lighting.time = static_cast<float>(Time::TimeSinceStart());
    if (const Light* light = MainLight()) {
        // Direction is the way the light shines, so it is negated to point back towards the light.
        lighting.toLight = -light->Direction();
        lighting.lightColor = light->LightColor() * light->Intensity();
        lighting.ambient = light->Ambient();
        lighting.groundAmbient = light->GroundAmbient();
    } else {
        // With a black light only the ambient term is left, the same from above and below.
        lighting.lightColor = Color::Black();
        lighting.ambient = _defaultAmbient;
        lighting.groundAmbient = _defaultAmbient;
    }
    lighting.fogColor = _fog.color;
    lighting.fogStart = _fog.start;
    lighting.fogEnd = _fog.end;
    // Sorting a copy leaves the registration order intact, and the stable sort uses it for cameras
    // of equal depth. Lower depths are drawn first.
    std::vector<Camera*> cameras = _cameras;
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->Depth() < b->Depth(); });
    int drawn = 0;
    for (Camera* camera : cameras) {
        if (!camera->IsActiveAndEnabled()) continue;
        // The queue is reused, so it has to be drawn before the next camera's BuildQueue clears
        // it.
        BuildQueue(*camera, _queue);
        _gl->BeginCamera(camera->PixelRect(), camera->ClearFlags(), camera->BackgroundColor());
        _gl->DrawQueue(_queue, camera->View(), lighting);
        ++drawn;
    }
    if (!_overlays->empty()) {
        _gl->BeginOverlays();
        RunOverlays(*_gl);
    }
    // Read after the overlays, so they are in the picture, and before Present, since a back
    // buffer's contents are not guaranteed after a swap.
    if (!_screenshotPath.empty()) {
        std::vector<uint8_t> pixels;
        int width = 0, height = 0;
        if (!_gl->ReadPixels(pixels, width, height)) {
            Fail("Screenshot " + _screenshotPath, "the frame could not be read back", "not written");
        } else if (stbi_write_png(_screenshotPath.c_str(), width, height, 4, pixels.data(), width * 4) == 0) {
            Fail("Screenshot " + _screenshotPath, "the PNG could not be written", "no screenshot is saved");
        } else {
            Log::Info("Screenshot written to " + _screenshotPath);
        }
        // Cleared on failure too, so a request is tried once.
        _screenshotPath.clear();
    }
    _gl->Present();
    _gl->EndFrame();
    _stats = {_gl->DrawCalls(), _gl->Triangles(), drawn, Time::FrameCount()};
}

}  // namespace eng
