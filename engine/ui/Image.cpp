#include "engine/ui/Image.h"

#include <cmath>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiMeshWriter.h"

namespace eng {

namespace {

struct Quad {
    Rect local;
    Rect uv;  // uv.y at the quad's bottom
};

struct HalfPlane {
    float a, b, c;  // keeps a*x + b*y + c >= 0
};

// The unit direction at an angle in degrees, counter-clockwise from +x.
Vector2 Direction(float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    return {std::cos(r), std::sin(r)};
}

// Half-planes (in local space) that keep the wedge from angle `from` counter-clockwise to `to`
// (at most 180 degrees apart). Angles are measured in the rect's normalised space, so a full
// sweep reaches every corner of a non-square rect at the same fill amounts as a square one.
void AddWedge(const Rect& r, float from, float to, std::vector<HalfPlane>& planes) {
    const Vector2 c = r.Center();
    const float sx = 2.0f / r.width, sy = 2.0f / r.height;
    // n = ((x - cx) * sx, (y - cy) * sy); cross(u, n) >= 0 and cross(n, v) >= 0.
    const Vector2 u = Direction(from), v = Direction(to);
    planes.push_back({-u.y * sx, u.x * sy, u.y * sx * c.x - u.x * sy * c.y});
    planes.push_back({v.y * sx, -v.x * sy, -v.y * sx * c.x + v.x * sy * c.y});
}

}  // namespace

void Image::SetFillAmount(float amount) {
    _fillAmount = std::isfinite(amount) ? Mathf::Clamp01(amount) : 0.0f;
}

void Image::Reflect(Fields& f) {
    Graphic::Reflect(f);
    f("shape", _shape);
    f("cornerRadius", _cornerRadius);
    f("preserveAspect", _preserveAspect);
    f("imageType", _type);  // "type" names the component in templates
    f("fillMethod", _fillMethod);
    f("fillOrigin", _fillOrigin);
    f("fillClockwise", _fillClockwise);
    f("fillAmount", _fillAmount);
}

void Image::Populate(UiMeshWriter& writer) {
    Rect r = GetRectTransform().LocalRect();
    if (r.width <= 0 || r.height <= 0) return;
    const bool masked = _shape == ImageShape::Circle || IsIcon(_shape);
    if (masked && _preserveAspect) {
        const float side = std::fmin(r.width, r.height);
        const Vector2 c = r.Center();
        r = {c.x - side * 0.5f, c.y - side * 0.5f, side, side};
    }

    UiAtlas& atlas = writer.Atlas();
    std::vector<Quad> quads;
    const Vector2 white = atlas.WhiteUv();
    const Rect whiteUv{white.x, white.y, 0, 0};
    if (masked) {
        quads.push_back({r, atlas.ShapeUv(_shape)});
    } else if (_shape == ImageShape::RoundedRectangle && _cornerRadius > 0) {
        // Nine slices of the circle mask: quarter circles in the corners, its straight middle
        // row and column stretched along the edges, opaque white in the centre.
        const float radius = std::fmin(_cornerRadius, std::fmin(r.width, r.height) * 0.5f);
        const Rect cuv = atlas.ShapeUv(ImageShape::Circle);
        const float xs[4] = {r.XMin(), r.XMin() + radius, r.XMax() - radius, r.XMax()};
        const float ys[4] = {r.YMin(), r.YMin() + radius, r.YMax() - radius, r.YMax()};
        const float us[4] = {cuv.XMin(), cuv.Center().x, cuv.Center().x, cuv.XMax()};
        const float vs[4] = {cuv.YMin(), cuv.Center().y, cuv.Center().y, cuv.YMax()};
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                const auto local = Rect::MinMaxRect(xs[i], ys[j], xs[i + 1], ys[j + 1]);
                if (local.width <= 0 || local.height <= 0) continue;
                quads.push_back({local, Rect::MinMaxRect(us[i], vs[j], us[i + 1], vs[j + 1])});
            }
        }
    } else {
        quads.push_back({r, whiteUv});
    }

    std::vector<std::vector<HalfPlane>> pieces;  // the fill region as a union of convex pieces
    if (_type == ImageType::Filled && _fillAmount < 1.0f) {
        if (_fillAmount <= 0.0f) return;
        const float f = _fillAmount;
        switch (_fillMethod) {
            case FillMethod::Horizontal:
                if (_fillOrigin == 1)
                    pieces.push_back({{1, 0, -(r.XMax() - f * r.width)}});
                else
                    pieces.push_back({{-1, 0, r.XMin() + f * r.width}});
                break;
            case FillMethod::Vertical:
                if (_fillOrigin == 1)
                    pieces.push_back({{0, 1, -(r.YMax() - f * r.height)}});
                else
                    pieces.push_back({{0, -1, r.YMin() + f * r.height}});
                break;
            case FillMethod::Radial360: {
                static constexpr float kOriginAngle[4] = {-90.0f, 0.0f, 90.0f, 180.0f};
                const float start = kOriginAngle[((_fillOrigin % 4) + 4) % 4];
                const float sweep = f * 360.0f;
                // Two pieces of at most half a turn each, so every piece is convex.
                for (float from = 0; from < sweep; from += 180.0f) {
                    const float to = std::fmin(sweep, from + 180.0f);
                    std::vector<HalfPlane> wedge;
                    if (_fillClockwise)
                        AddWedge(r, start - to, start - from, wedge);
                    else
                        AddWedge(r, start + from, start + to, wedge);
                    pieces.push_back(wedge);
                }
                break;
            }
        }
    }

    for (const Quad& q : quads) {
        const std::vector<UiMeshVertex> polygon = {
            {{q.local.XMin(), q.local.YMin()}, {q.uv.XMin(), q.uv.YMin()}},
            {{q.local.XMax(), q.local.YMin()}, {q.uv.XMax(), q.uv.YMin()}},
            {{q.local.XMax(), q.local.YMax()}, {q.uv.XMax(), q.uv.YMax()}},
            {{q.local.XMin(), q.local.YMax()}, {q.uv.XMin(), q.uv.YMax()}}};
        if (pieces.empty()) {
            writer.AddConvex(polygon);
            continue;
        }
        for (const auto& piece : pieces) {
            std::vector<UiMeshVertex> clipped = polygon;
            for (const HalfPlane& p : piece)
                ClipPolygon(clipped, p.a, p.b, p.c);
            writer.AddConvex(clipped);
        }
    }
}

}  // namespace eng
