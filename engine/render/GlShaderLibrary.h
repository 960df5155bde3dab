// Internal to engine/render: builds GL programs from the shader sources a lookup hands it
// (composed for desktop GL or ES), finds their uniforms, and keeps them by name. A shader that
// fails to build is logged once and drawn as "unlit".
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace eng {

/// A linked program and the uniforms the renderer sets.
struct GlProgram {
    struct Uniform {
        std::string name;
        int location;
        unsigned type;
        int textureUnit;  ///< Samplers only.
    };
    unsigned id = 0;
    bool failed = false;
    int viewProj = -1, useVertexColor = -1;
    int lightDir = -1, lightColor = -1, ambient = -1;
    int groundAmbient = -1, fogColor = -1, fogRange = -1, cameraPos = -1;
    std::vector<Uniform> properties;  ///< Uniforms named like material properties ("_...").
};

class GlShaderLibrary {
public:
    using ShaderLookup =
        std::function<bool(const std::string& name, std::string& vertex, std::string& fragment)>;

    /// Needs the GL context current for every call and at destruction.
    GlShaderLibrary(ShaderLookup lookup, bool es);
    ~GlShaderLibrary();
    GlShaderLibrary(const GlShaderLibrary&) = delete;
    GlShaderLibrary& operator=(const GlShaderLibrary&) = delete;

    /// Compiles and links two stage bodies (common: with the shared lighting and vertex inputs).
    /// A failed program has failed set and id 0; the caller owns the program it gets.
    GlProgram Link(const std::string& name, const std::string& vertex, const std::string& fragment,
                   bool common) const;
    /// Binds the named program, building it on first use; "unlit" stands in for a failed one.
    /// nullptr when even "unlit" does not build.
    GlProgram* Use(const std::string& name);
    /// Forgets a compiled program so its new source is used next time.
    void Invalidate(const std::string& name);

private:
    ShaderLookup _lookup;
    bool _es;
    std::map<std::string, GlProgram, std::less<>> _programs;
};

}  // namespace eng
