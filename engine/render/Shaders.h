// GLSL sources of the built-in shaders. Every program is one body shared by
// desktop GL 3.3 core and OpenGL ES 3.0: Compose() puts the version header of
// the context and the common declarations in front of it.
//
// What a shader body can use (all declared by the common part):
//   vertex inputs   a_position, a_normal, a_uv, a_color (locations 0..3); u_model and
//                   u_normalMatrix (mat4) are per-instance inputs (locations 4..11) under the
//                   names the bodies use;
//   engine uniforms u_viewProj, u_useVertexColor,
//                   u_lightDir (towards the light), u_lightColor, u_ambient (sky side),
//                   u_groundAmbient, u_fogColor, u_fogRange (start, 1 / span; 0: no fog),
//                   u_cameraPos, _Time (t / 20, t, 2t, 3t in game seconds);
//   helpers         HemisphereAmbient(n), LitSurface(albedo, n), SoftClip(c), ApplyFog(c),
//                   Dither(), FinishLit(lit, alpha) (soft clip, fog and dither);
//   material        _Color, _MainTex with _MainTex_ST (scale xy, offset zw); any other uniform
//                   named like a material property (float, vec3/vec4 colour or vector,
//                   sampler2D texture) receives it, 0 when the material lacks it;
//   varyings        v_worldPos, v_normal, v_uv (ST applied), v_color (vertex colour or white);
//   fragment output o_color.
#pragma once

#include <string>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace eng {

struct Shaders {
    enum class Stage { Vertex, Fragment };

    /// The full source of one stage for the context: es selects "#version 300 es"; without
    /// common the body declares everything itself (the overlay shader).
    static std::string Compose(Stage stage, const std::string& body, bool es, bool common = true);

    /// What kLitFragment computes for an untextured surface without fog, facing up or higher than
    /// half a metre, on the CPU (tools and tests): SoftClip(albedo * (ambient + light * wrap(n . toLight))),
    /// alpha kept; the ambient blends from groundAmbient (facing down) to skyAmbient (facing up).
    static Color LitShade(const Color& albedo, Vector3 normal, Vector3 toLight, const Color& lightColor,
                          const Color& skyAmbient, const Color& groundAmbient);
    /// The same with one ambient on every side.
    static Color LitShade(const Color& albedo, Vector3 normal, Vector3 toLight, const Color& lightColor,
                          const Color& ambient);
    /// The lit shaders' highlight roll-off: unchanged up to 0.8, then easing towards 1.
    static float SoftClip(float c);

    static const char* const kStandardVertex;  ///< Transforms, passes the varyings on.
    /// Directional light (wrapped Lambert) plus ambient; sides darken within half a metre of the
    /// floor (y = 0), a contact shade that LitShade leaves out.
    static const char* const kLitFragment;
    /// The lit shading over a world-space checker: "_TileColor" (alpha: strength) every
    /// "_TileSize" metres (0: plain).
    static const char* const kGroundFragment;
    static const char* const kUnlitFragment;  ///< Colour * texture * vertex colour.
    static const char* const kOverlayVertex;  ///< Pixel-space 2D (own inputs, not the common ones).
    static const char* const kOverlayFragment;
};

}  // namespace eng
