/*
 * Converts between world space, this camera's viewport and screen pixels, and packs the same
 * matrices into a RenderView for drawing. The screen helpers pass through viewport units by way of
 * PixelRect, so they follow the current screen size. Matrices are not cached: each call reads the
 * transform and the settings afresh. While enabled, the camera is registered with the
 * RenderSystem, whose list Main() searches.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Mathf.h"
#include "engine/render/RenderSystem.h"

namespace eng {

Camera* Camera::Main() {
    Engine* engine = Engine::Current();
    if (!engine) return nullptr;
    const RenderSystem* system = engine->FindSystem<RenderSystem>();
    if (!system) return nullptr;
    Camera* first = nullptr;
    for (Camera* camera : system->Cameras()) {
        if (!camera->IsActiveAndEnabled()) continue;
        if (camera->_main) return camera;
        // Only a fallback: the search goes on, since a camera marked main later in the list takes
        // precedence.
        if (!first) first = camera;
    }
    return first;
}

void Camera::SetFieldOfView(float degrees) {
    _fieldOfView = std::clamp(degrees, 1.f, 179.f);
}

// Near is settled first because far is measured from it: (5, 2) becomes 5 and 5.005, which keeps
// some depth range for the projection.
void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    _near = std::max(nearPlane, 1e-4f);
    _far = std::max(farPlane, _near * 1.001f);
}

void Camera::SetOrthographicSize(float size) {
    _orthographicSize = std::max(size, 1e-4f);
}

// On a 1920 x 1080 screen, position (0.5, 0) and size (0.5, 1) give x 960, width 960 and height
// 1080.
Rect Camera::PixelRect() const {
    const Vector2 screen = Input::ScreenSize().ToVector2();
    return {_rectPosition.x * screen.x, _rectPosition.y * screen.y, _rectSize.x * screen.x,
            _rectSize.y * screen.y};
}

int Camera::PixelWidth() const {
    return static_cast<int>(std::lround(PixelRect().width));
}

int Camera::PixelHeight() const {
    return static_cast<int>(std::lround(PixelRect().height));
}

float Camera::Aspect() const {
    const Rect r = PixelRect();
    // An empty rect yields 1 instead of a division by zero that would spoil the projection.
    return r.height > 0 && r.width > 0 ? r.width / r.height : 1.f;
}

Matrix4x4 Camera::WorldToCameraMatrix() const {
    // Scale of the camera's object does not distort the view.
    const eng::Transform& t = Transform();
    // The rightmost factor acts first: the world is moved so that the camera sits at the origin,
    // then turned by the inverse rotation, which puts points ahead at positive z.
    return Matrix4x4::Rotate(Quaternion::Inverse(t.Rotation())) * Matrix4x4::Translate(-t.Position());
}

Matrix4x4 Camera::ProjectionMatrix() const {
    const float aspect = Aspect();
    if (_orthographic) {
        const float h = _orthographicSize;
        return Matrix4x4::Ortho(-h * aspect, h * aspect, -h, h, _near, _far);
    }
    return Matrix4x4::Perspective(_fieldOfView, aspect, _near, _far);
}

RenderView Camera::View() const {
    RenderView view;
    const eng::Transform& t = Transform();
    view.position = t.Position();
    view.forward = t.Forward();
    view.right = t.Right();
    view.up = t.Up();
    view.view = WorldToCameraMatrix();
    view.projection = ProjectionMatrix();
    view.viewProjection = view.projection * view.view;
    view.cullingMask = _cullingMask;
    view.orthographic = _orthographic;
    return view;
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 local = WorldToCameraMatrix().MultiplyPoint3x4(world);
    const Vector3 ndc = ProjectionMatrix().MultiplyPoint(local);
    // z comes from camera space, not from the projected point, so ViewportToWorldPoint can take
    // the result straight back.
    return {(ndc.x + 1) * 0.5f, (ndc.y + 1) * 0.5f, local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const float nx = viewport.x * 2 - 1;
    const float ny = viewport.y * 2 - 1;
    Vector3 local;
    if (_orthographic) {
        local = {nx * _orthographicSize * Aspect(), ny * _orthographicSize, viewport.z};
    } else {
        const float tanHalf = std::tan(_fieldOfView * 0.5f * Mathf::Deg2Rad);
        // The visible half extents grow with distance. At 90 degrees, aspect 1 and z 10, viewport
        // (1, 0.5) becomes local (10, 0, 10).
        local = {nx * tanHalf * Aspect() * viewport.z, ny * tanHalf * viewport.z, viewport.z};
    }
    const eng::Transform& t = Transform();
    return t.Position() + t.Rotation() * local;
}

Ray Camera::ViewportPointToRay(Vector2 viewport) const {
    const Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, _near});
    if (_orthographic) return {origin, Transform().Forward()};
    // Relies on a near distance above zero: at zero the origin would be the camera's position and
    // leave no direction.
    return {origin, (origin - Transform().Position()).Normalized()};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    const Rect r = PixelRect();
    return {r.width != 0 ? (screen.x - r.x) / r.width : 0.f,
            r.height != 0 ? (screen.y - r.y) / r.height : 0.f, screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    const Rect r = PixelRect();
    return {r.x + viewport.x * r.width, r.y + viewport.y * r.height, viewport.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    const Vector3 v = ScreenToViewportPoint({screen.x, screen.y, 0});
    return ViewportPointToRay(Vector2(v.x, v.y));
}

void Camera::OnEnable() {
    if (Engine* engine = Engine::Current()) {
        // Remembered so that OnDisable unregisters from this same system without asking for the
        // current engine again.
        _system = &engine->GetSystem<RenderSystem>();
        _system->Register(*this);
    }
}

void Camera::OnDisable() {
    if (_system) _system->Unregister(*this);
    _system = nullptr;
}

void Camera::Reflect(Fields& f) {
    f("fieldOfView", _fieldOfView);
    f("nearClipPlane", _near);
    f("farClipPlane", _far);
    f("orthographic", _orthographic);
    f("orthographicSize", _orthographicSize);
    f("backgroundColor", _backgroundColor);
    f("clearFlags", _clear);
    f("depth", _depth);
    f("cullingMask", _cullingMask);
    f("main", _main);
    f("rectPosition", _rectPosition);
    f("rectSize", _rectSize);
}

}  // namespace eng
