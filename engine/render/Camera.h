// A view into the world: perspective (vertical field of view in degrees) or
// orthographic, clip planes, what to clear, and the projection helpers game
// code uses to go between world, viewport (0..1) and screen pixels. Screen
// pixels have their origin at the BOTTOM-LEFT corner; viewport z and screen z
// are distances in front of the camera in world units.
#pragma once

#include "engine/core/Component.h"
#include "engine/geometry/Ray.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/render/RenderQueue.h"

namespace eng {

class RenderSystem;

enum class CameraClear {
    SolidColor,  ///< Clear colour and depth.
    DepthOnly,   ///< Keep what earlier cameras drew, clear depth.
    Nothing,
};

class Camera final : public Component {
public:
    /// The first enabled camera marked main, else the first enabled camera; nullptr without one.
    static Camera* Main();

    float FieldOfView() const { return _fieldOfView; }
    /// Vertical, degrees. [Limit: 1..179]
    void SetFieldOfView(float degrees);
    float NearClipPlane() const { return _near; }
    float FarClipPlane() const { return _far; }
    /// [Limit: 0 < near < far]
    void SetClipPlanes(float nearPlane, float farPlane);
    bool Orthographic() const { return _orthographic; }
    void SetOrthographic(bool on) { _orthographic = on; }
    /// Half the view's height in world units (orthographic). [Limit: > 0]
    float OrthographicSize() const { return _orthographicSize; }
    void SetOrthographicSize(float size);
    const Color& BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(const Color& color) { _backgroundColor = color; }
    CameraClear ClearFlags() const { return _clear; }
    void SetClearFlags(CameraClear clear) { _clear = clear; }
    /// Cameras draw in ascending depth.
    float Depth() const { return _depth; }
    void SetDepth(float depth) { _depth = depth; }
    /// Bit i set: objects on layer i are drawn.
    int CullingMask() const { return _cullingMask; }
    void SetCullingMask(int mask) { _cullingMask = mask; }
    bool IsMain() const { return _main; }
    void SetMain(bool main) { _main = main; }
    /// Part of the screen drawn into, in viewport units (0..1).
    Rect ViewportRect() const { return {_rectPosition, _rectSize}; }
    void SetViewportRect(const Rect& rect) {
        _rectPosition = rect.Position();
        _rectSize = rect.Size();
    }

    /// The screen part in pixels (bottom-left origin), from the current screen size.
    Rect PixelRect() const;
    int PixelWidth() const;
    int PixelHeight() const;
    float Aspect() const;

    Matrix4x4 WorldToCameraMatrix() const;
    Matrix4x4 ProjectionMatrix() const;
    RenderView View() const;

    // ---- Projection helpers ---------------------------------------------------------------------
    /// x, y in 0..1 across this camera's rect (outside for points off screen); z is the distance
    /// in front of the camera (negative behind it).
    Vector3 WorldToViewportPoint(Vector3 world) const;
    /// The point at viewport (x, y) and z world units in front of the camera.
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    /// From the near plane through viewport (x, y); direction unit length.
    Ray ViewportPointToRay(Vector2 viewport) const;
    Ray ViewportPointToRay(Vector3 viewport) const {
        return ViewportPointToRay(Vector2(viewport.x, viewport.y));
    }
    /// Pixels (bottom-left origin), z as in WorldToViewportPoint.
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Ray ScreenPointToRay(Vector2 screen) const;
    Ray ScreenPointToRay(Vector3 screen) const { return ScreenPointToRay(Vector2(screen.x, screen.y)); }
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;

    void OnEnable() override;
    void OnDisable() override;
    /// "fieldOfView", "nearClipPlane", "farClipPlane", "orthographic", "orthographicSize",
    /// "backgroundColor", "clearFlags" (0 colour, 1 depth only, 2 nothing), "depth",
    /// "cullingMask", "main", "rectPosition", "rectSize" (viewport units).
    void Reflect(Fields& f) override;

private:
    float _fieldOfView = 60;
    float _near = 0.3f;
    float _far = 1000;
    bool _orthographic = false;
    float _orthographicSize = 5;
    Color _backgroundColor{0.49f, 0.70f, 0.92f, 1};
    CameraClear _clear = CameraClear::SolidColor;
    float _depth = 0;
    int _cullingMask = ~0;
    bool _main = false;
    Vector2 _rectPosition = Vector2::Zero();  ///< Viewport units.
    Vector2 _rectSize = Vector2::One();       ///< Viewport units.
    RenderSystem* _system = nullptr;
};

}  // namespace eng
