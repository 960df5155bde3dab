/*
 * Holds the GLSL text of the built-in shaders and joins it into complete sources, with a CPU
 * version of the lit shading beside it. Compose puts a version header, optionally the common
 * declarations, and then a body together; the standard, lit, ground and unlit bodies use names
 * from the common parts, while the overlay pair declares its own. The wrap and knee values appear
 * both as C++ constants and as literals in the GLSL, so a change to one must be made in the other.
 */
#include "engine/render/Shaders.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// The light wrap of the lit shader: n . l = -0.25 is where light ends.
constexpr float kWrap = 0.25f;
// Lit colours above the knee roll off towards 1 instead of clipping, so bright ground keeps
// its hue and its shading instead of washing out to white.
constexpr float kKnee = 0.8f;

constexpr const char* kDesktopHeader = "#version 330 core\n";
// ES fragment shaders have no default float precision, so it is declared here, ahead of any float
// declaration.
constexpr const char* kEsHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

// A mat4 attribute takes four consecutive locations: a_model fills 4 to 7 and a_normalMatrix 8 to
// 11, so a further attribute would start at 12.
constexpr const char* kCommonVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
// The model and normal matrices come per instance, so repeated meshes draw in one call; a single
// draw reads the same values from the attributes' current constants.
layout(location = 4) in mat4 a_model;
layout(location = 8) in mat4 a_normalMatrix;
#define u_model a_model
#define u_normalMatrix a_normalMatrix
uniform mat4 u_viewProj;
uniform float u_useVertexColor;
uniform vec4 _MainTex_ST;
uniform vec4 _Time;
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
)";

// u_fogRange holds the start distance in x and a factor per unit of distance in y, not the end
// distance. With x = 10 and y = 0.05, fog is half at 20 and full at 30.
constexpr const char* kCommonFragment = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec3 u_lightDir;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
uniform vec3 u_groundAmbient;
uniform vec3 u_fogColor;
uniform vec2 u_fogRange;
uniform vec3 u_cameraPos;
uniform vec4 _Time;
layout(location = 0) out vec4 o_color;

// Sky ambient on faces turned up, ground ambient on faces turned down.
vec3 HemisphereAmbient(vec3 n) {
    return mix(u_groundAmbient, u_ambient, clamp(n.y * 0.5 + 0.5, 0.0, 1.0));
}

// Wrapped Lambert (0.25, as Shaders::LitShade): faces turned away keep some shape.
vec3 LitSurface(vec3 albedo, vec3 n) {
    float ndl = clamp((dot(n, u_lightDir) + 0.25) / 1.25, 0.0, 1.0);
    return albedo * (HemisphereAmbient(n) + u_lightColor * ndl);
}

// Highlights roll off above 0.8 instead of clipping to white (as Shaders::LitShade).
vec3 SoftClip(vec3 c) {
    vec3 over = max(c - 0.8, 0.0);
    return min(c, vec3(0.8)) + 0.2 * (1.0 - exp(-over / 0.2));
}

vec3 ApplyFog(vec3 c) {
    float f = clamp((distance(v_worldPos, u_cameraPos) - u_fogRange.x) * u_fogRange.y, 0.0, 1.0);
    return mix(c, u_fogColor, f);
}

// Half a step of 8-bit noise: broad, gentle gradients (ground, fog) show no bands.
float Dither() {
    return (fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) - 0.5) / 255.0;
}

vec4 FinishLit(vec3 lit, float alpha) {
    return vec4(ApplyFog(SoftClip(lit)) + Dither(), alpha);
}
)";

}  // namespace

std::string Shaders::Compose(Stage stage, const std::string& body, bool es, bool common) {
    // The header must come first because GLSL allows only comments and white space before
    // #version.
    std::string source = es ? kEsHeader : kDesktopHeader;
    // Overlay bodies need common to be false: they declare a_position, v_uv and o_color
    // themselves, which would clash with these declarations.
    if (common) source += stage == Stage::Vertex ? kCommonVertex : kCommonFragment;
    source += body;
    return source;
}

float Shaders::SoftClip(float c) {
    if (c <= kKnee) return c;
    // The curve meets the straight part at the knee with the same value and slope, so no edge
    // shows, and it approaches 1 from below: 1 gives about 0.926 and 2 about 0.9995.
    return kKnee + (1 - kKnee) * (1 - std::exp(-(c - kKnee) / (1 - kKnee)));
}

Color Shaders::LitShade(const Color& albedo, Vector3 normal, Vector3 toLight, const Color& lightColor,
                        const Color& ambient) {
    // With the same ambient for sky and ground, the blend by the normal's height has no effect.
    return LitShade(albedo, normal, toLight, lightColor, ambient, ambient);
}

Color Shaders::LitShade(const Color& albedo, Vector3 normal, Vector3 toLight, const Color& lightColor,
                        const Color& skyAmbient, const Color& groundAmbient) {
    const Vector3 n = normal.Normalized();
    // A face at right angles to the light still gets 0.25 / 1.25 = 0.2 of it, and the light
    // reaches zero at a dot product of -0.25.
    const float ndl = std::clamp((Vector3::Dot(n, toLight.Normalized()) + kWrap) / (1 + kWrap), 0.f, 1.f);
    // Straight up gives 1 (all sky), sideways 0.5, straight down 0 (all ground).
    const float up = std::clamp(n.y * 0.5f + 0.5f, 0.f, 1.f);
    const Color ambient = Color::LerpUnclamped(groundAmbient, skyAmbient, up);
    // Alpha passes through unshaded. Fog, dither, emission and contact shade exist only in the
    // GLSL, so this is the surface colour before those.
    return {SoftClip(albedo.r * (ambient.r + lightColor.r * ndl)),
            SoftClip(albedo.g * (ambient.g + lightColor.g * ndl)),
            SoftClip(albedo.b * (ambient.b + lightColor.b * ndl)), albedo.a};
}

// With u_useVertexColor at 0 the colour becomes white, which leaves the later multiplication
// unchanged. The normal is left unnormalised, since interpolation would change its length anyway;
// the lit and ground fragments normalise it.
const char* const Shaders::kStandardVertex = R"(
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_worldPos = world.xyz;
    v_normal = mat3(u_normalMatrix) * a_normal;
    v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
    v_color = mix(vec4(1.0), a_color, u_useVertexColor);
    gl_Position = u_viewProj * world;
}
)";

// A vertical side is scaled by 0.62 at y = 0, 0.81 at y = 0.25 and 1 from y = 0.5 up. Emission is
// added after this, so it isn't darkened, but it still passes through the soft clip and fog.
const char* const Shaders::kLitFragment = R"(
uniform vec4 _EmissionColor;
void main() {
    vec4 albedo = _Color * texture(_MainTex, v_uv) * v_color;
    vec3 n = normalize(v_normal);
    // Contact shade: sides darken towards the floor (y = 0), so what stands there sits on it
    // instead of floating; tops and the floor itself keep their colour.
    float contact = mix(0.62, 1.0, clamp(v_worldPos.y / 0.5, 0.0, 1.0));
    float shade = mix(1.0, contact, 1.0 - abs(n.y));
    o_color = FinishLit(LitSurface(albedo.rgb, n) * shade + _EmissionColor.rgb, albedo.a);
}
)";

// Checker gives 0 or 1 inside a tile and tends to 0.5 once a pixel spans many: p = (0.5, 0.5)
// gives 0 and (1.5, 0.5) gives 1. The small term added to w prevents division by zero where p
// doesn't change across pixels. A _TileSize of 0 or less turns the pattern off and skips the
// division by it.
const char* const Shaders::kGroundFragment = R"(
uniform vec4 _TileColor;
uniform float _TileSize;
// A box-filtered checker: the tiles stay crisp near and fade to their average far away
// instead of shimmering.
float Checker(vec2 p) {
    vec2 w = max(abs(dFdx(p)), abs(dFdy(p))) + 1e-4;
    vec2 i = 2.0 * (abs(fract((p - 0.5 * w) * 0.5) - 0.5) - abs(fract((p + 0.5 * w) * 0.5) - 0.5)) / w;
    return 0.5 - 0.5 * i.x * i.y;
}
void main() {
    vec4 albedo = _Color * texture(_MainTex, v_uv) * v_color;
    float tile = _TileSize > 0.0 ? Checker(v_worldPos.xz / _TileSize) : 0.0;
    albedo.rgb = mix(albedo.rgb, _TileColor.rgb, tile * _TileColor.a);
    o_color = FinishLit(LitSurface(albedo.rgb, normalize(v_normal)), albedo.a);
}
)";

// Takes fog but neither the soft clip nor dither, so colours below full fog keep values above the
// knee.
const char* const Shaders::kUnlitFragment = R"(
void main() {
    vec4 c = _Color * texture(_MainTex, v_uv) * v_color;
    o_color = vec4(ApplyFog(c.rgb), c.a);
}
)";

// Maps positions from 0 to u_screen onto clip space with y upwards: on a 540 x 960 screen (0, 0)
// is the bottom left corner and (270, 480) the centre.
const char* const Shaders::kOverlayVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Vertex colour times texture goes out directly, so overlays take no lighting or fog from the
// scene.
const char* const Shaders::kOverlayFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
layout(location = 0) out vec4 o_color;
void main() {
    o_color = v_color * texture(u_texture, v_uv);
}
)";

}  // namespace eng
