/*
 * Shows the models under its object as a picture inside the UI. LateUpdate() collects the
 * renderers, compares size, list and transforms with those of the last request and, on a change,
 * frames them with FrameModels() and asks the RenderSystem for an offscreen picture. Receive()
 * later takes the pixels into _picture, and Populate() draws them as one quad. _dirty remembers
 * that a new picture is wanted and _pending that one is on its way, so a new request waits for the
 * running one.
 */
#include "engine/ui/UiModelView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Bounds.h"
#include "engine/math/Mathf.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Quaternion.h"
#include "engine/geometry/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMeshWriter.h"

namespace eng {

void UiModelView::Reflect(Fields& f) {
    Graphic::Reflect(f);
    f("yaw", _yaw);
    f("pitch", _pitch);
    f("fieldOfView", _fieldOfView);
    f("padding", _padding);
    f("spinSpeed", _spinSpeed);
    f("silhouette", _silhouette);
    f("resolutionScale", _resolutionScale);
}

// Marks the renderers on each call, and LateUpdate() calls it every time, so models added later
// are marked as well.
std::vector<Renderer*> UiModelView::ModelRenderers() {
    std::vector<Renderer*> renderers = GameObject().GetComponentsInChildren<Renderer>(false);
    for (Renderer* renderer : renderers)
        renderer->SetDrawnOffscreen(true);
    return renderers;
}

// Detects movement through a weighted sum of the 12 affine entries of each matrix. The weight
// grows with each entry, so two different entries trading places alter the sum, while unchanged
// transforms repeat it exactly.
float UiModelView::Signature(const std::vector<Renderer*>& renderers) const {
    float signature = 0;
    float weight = 1;
    for (const Renderer* renderer : renderers) {
        const Matrix4x4& m = renderer->Transform().LocalToWorldMatrix();
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 4; ++column)
                signature += m(row, column) * (weight += 0.37f);
    }
    return signature;
}

bool UiModelView::FrameModels(const std::vector<Renderer*>& renderers, int width, int height,
                              RenderView& view, SceneLighting& lighting) const {
    bool any = false;
    Bounds bounds;
    for (Renderer* renderer : renderers) {
        auto* filter = renderer->GameObject().GetComponent<MeshFilter>();
        const std::shared_ptr<Mesh> mesh = filter ? filter->SharedMesh() : nullptr;
        if (!mesh) continue;
        const Bounds local = mesh->LocalBounds();
        const Matrix4x4& m = renderer->Transform().LocalToWorldMatrix();
        for (int corner = 0; corner < 8; ++corner) {
            // Each bit of corner picks the sign of one axis: corner 5, binary 101, is (+x, -y,
            // +z).
            const Vector3 e{corner & 1 ? local.extents.x : -local.extents.x,
                            corner & 2 ? local.extents.y : -local.extents.y,
                            corner & 4 ? local.extents.z : -local.extents.z};
            const Vector3 world = m.MultiplyPoint3x4(local.center + e);
            // The first point seeds the bounds; growing them from a default box could pull in the
            // world origin.
            if (!any) {
                bounds = Bounds(world, Vector3::Zero());
                any = true;
            } else {
                bounds.Encapsulate(world);
            }
        }
    }
    if (!any || width < 1 || height < 1) return false;
    const float radius = std::max(bounds.extents.Magnitude(), 1e-4f);
    const Quaternion rotation = Quaternion::Euler(std::clamp(_pitch, -89.0f, 89.0f), _yaw, 0);
    const Quaternion inverse = Quaternion::Inverse(rotation);
    const float aspect = static_cast<float>(width) / static_cast<float>(height);
    const float fov = std::clamp(_fieldOfView, 5.0f, 120.0f);
    const float fill = 1.0f - 2.0f * std::clamp(_padding, 0.0f, 0.45f);
    const float tanV = std::tan(fov * 0.5f * Mathf::Deg2Rad) * fill;
    const float tanH = tanV * aspect;
    // The nearest distance at which every corner of the bounds fits inside the padded picture.
    float distance = 0;
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 e{corner & 1 ? bounds.extents.x : -bounds.extents.x,
                        corner & 2 ? bounds.extents.y : -bounds.extents.y,
                        corner & 4 ? bounds.extents.z : -bounds.extents.z};
        const Vector3 c = inverse * e;  // in the view's frame
        // The corner's depth from the eye is distance + c.z, and it fits when |c.y| <= depth *
        // tanV. With a field of view of 90 degrees and padding 0.1, tanV is 0.8, and a corner with
        // y = 1, z = -1 needs 1 / 0.8 + 1 = 2.25.
        distance = std::max({distance, std::abs(c.x) / tanH - c.z, std::abs(c.y) / tanV - c.z});
    }
    distance = std::max(distance, radius * 1.05f);
    const Vector3 forward = rotation * Vector3::Forward();
    const Vector3 eye = bounds.center - forward * distance;
    // The bounds lie between distance - radius and distance + radius, so both planes leave room.
    // At the closest distance the first term is negative (1.05 - 1.5 radii), and the second keeps
    // the near plane in front of the eye.
    const float nearPlane = std::max(distance - radius * 1.5f, distance * 0.01f);
    const float farPlane = distance + radius * 2.0f;
    view.position = eye;
    view.forward = forward;
    view.right = rotation * Vector3::Right();
    view.up = rotation * Vector3::Up();
    view.view = Matrix4x4::Rotate(inverse) * Matrix4x4::Translate(-eye);
    view.projection = Matrix4x4::Perspective(fov, aspect, nearPlane, farPlane);
    view.viewProjection = view.projection * view.view;
    // A studio key light from above the viewer's left shoulder.
    lighting.toLight = (rotation * Vector3(-0.45f, 0.7f, -0.55f)).Normalized();
    lighting.lightColor = Color(1.0f, 0.97f, 0.92f, 1);
    lighting.ambient = Color(0.48f, 0.5f, 0.56f, 1);
    lighting.time = static_cast<float>(Time::UnscaledTime());
    return true;
}

void UiModelView::LateUpdate() {
    Engine* engine = Engine::Current();
    if (!engine || engine->Headless()) {
        ModelRenderers();  // still kept out of the cameras
        return;
    }
    const std::vector<Renderer*> renderers = ModelRenderers();
    const Rect screen = GetRectTransform().ScreenRect();
    const float scale = std::clamp(_resolutionScale, 0.1f, 2.0f);
    const int width = std::clamp(static_cast<int>(std::lround(screen.width * scale)), 0, 1024);
    const int height = std::clamp(static_cast<int>(std::lround(screen.height * scale)), 0, 1024);
    if (_spinSpeed != 0) {
        _yaw = std::fmod(_yaw + _spinSpeed * static_cast<float>(Time::UnscaledDeltaTime()), 360.0f);
        _dirty = true;
    }
    const float signature = Signature(renderers);
    if (width != _lastWidth || height != _lastHeight || renderers != _lastRenderers ||
        signature != _lastSignature)
        _dirty = true;
    // While a request is pending _dirty stays set, so a change made in the meantime leads to a new
    // picture once Receive() has run. A rect without area waits in the same way.
    if (!_dirty || _pending || width < 1 || height < 1) return;
    if (renderers.empty()) {
        _hasPicture = false;
        _dirty = false;
        _lastRenderers = renderers;
        return;
    }
    OffscreenRequest request;
    if (!FrameModels(renderers, width, height, request.view, request.lighting)) return;
    request.width = width;
    request.height = height;
    for (Renderer* renderer : renderers)
        request.renderers.emplace_back(renderer);
    // The picture can arrive after the view is gone; the callback goes through a Ref, and a null
    // Get() drops the result.
    request.done = [self = Ref<UiModelView>(this)](std::vector<uint8_t>& rgba, int w, int h) {
        if (UiModelView* view = self.Get()) view->Receive(rgba, w, h);
    };
    _pending = true;
    _dirty = false;
    _lastWidth = width;
    _lastHeight = height;
    _lastRenderers = renderers;
    _lastSignature = signature;
    engine->GetSystem<RenderSystem>().RequestOffscreen(std::move(request));
}

void UiModelView::OnDisable() {
    // A request dropped while hidden would otherwise block the next one.
    _pending = false;
    _dirty = true;
}

void UiModelView::Receive(std::vector<uint8_t>& rgba, int width, int height) {
    _pending = false;
    // Visible pixels take the silhouette's colour and have their own alpha scaled: 200 under a
    // silhouette alpha of 0.5 becomes 100, so soft edges survive. A silhouette alpha of 0 leaves
    // the picture as rendered.
    if (_silhouette.a > 0) {
        const auto r = static_cast<uint8_t>(std::lround(Mathf::Clamp01(_silhouette.r) * 255));
        const auto g = static_cast<uint8_t>(std::lround(Mathf::Clamp01(_silhouette.g) * 255));
        const auto b = static_cast<uint8_t>(std::lround(Mathf::Clamp01(_silhouette.b) * 255));
        for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
            if (rgba[i + 3] == 0) continue;
            rgba[i] = r;
            rgba[i + 1] = g;
            rgba[i + 2] = b;
            rgba[i + 3] = static_cast<uint8_t>(std::lround(rgba[i + 3] * Mathf::Clamp01(_silhouette.a)));
        }
    }
    if (_picture.id == 0) _picture.id = NextUiTextureId();
    _picture.format = UiTextureFormat::RGBA8;
    _picture.width = width;
    _picture.height = height;
    // Swapping avoids a copy and leaves the previous pixels in the caller's vector. The id stays
    // the same, so the higher version is what signals the upload.
    _picture.pixels.swap(rgba);
    ++_picture.version;
    _hasPicture = true;
    ++_picturesMade;
}

void UiModelView::Populate(UiMeshWriter& writer) {
    if (!_hasPicture) return;
    const Rect r = GetRectTransform().LocalRect();
    if (r.width <= 0 || r.height <= 0) return;
    writer.SetTexture(&_picture);
    writer.AddQuad(r, Rect(0, 0, 1, 1));
    // Begin() does not reset the texture, so without this the next graphic would sample the
    // picture instead of the atlas.
    writer.SetTexture(nullptr);
}

}  // namespace eng
