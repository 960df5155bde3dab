#include "engine/render/Shaders.h"

#include <algorithm>

namespace eng {
namespace {

// The light wrap of the lit shader: n . l = -0.25 is where light ends.
constexpr float kWrap = 0.25f;

constexpr const char* kDesktopHeader = "#version 330 core\n";
constexpr const char* kEsHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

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
uniform vec4 _Time;
layout(location = 0) out vec4 o_color;
)";

}  // namespace

std::string Shaders::Compose(Stage stage, const std::string& body, bool es, bool common) {
    std::string source = es ? kEsHeader : kDesktopHeader;
    if (common) source += stage == Stage::Vertex ? kCommonVertex : kCommonFragment;
    source += body;
    return source;
}

Color Shaders::LitShade(const Color& albedo, Vector3 normal, Vector3 toLight, const Color& lightColor,
                        const Color& ambient) {
    const float ndl =
        std::clamp((Vector3::Dot(normal.Normalized(), toLight.Normalized()) + kWrap) / (1 + kWrap), 0.f, 1.f);
    return {albedo.r * (ambient.r + lightColor.r * ndl), albedo.g * (ambient.g + lightColor.g * ndl),
            albedo.b * (ambient.b + lightColor.b * ndl), albedo.a};
}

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

const char* const Shaders::kLitFragment = R"(
uniform vec4 _EmissionColor;
void main() {
    vec4 albedo = _Color * texture(_MainTex, v_uv) * v_color;
    vec3 n = normalize(v_normal);
    // Wrapped Lambert (0.25, as Shaders::LitShade): faces turned away keep some shape.
    float ndl = clamp((dot(n, u_lightDir) + 0.25) / 1.25, 0.0, 1.0);
    vec3 lit = albedo.rgb * (u_ambient + u_lightColor * ndl) + _EmissionColor.rgb;
    o_color = vec4(lit, albedo.a);
}
)";

const char* const Shaders::kUnlitFragment = R"(
void main() {
    o_color = _Color * texture(_MainTex, v_uv) * v_color;
}
)";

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
