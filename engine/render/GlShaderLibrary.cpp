/*
 * Builds GL programs from vertex and fragment bodies and keeps them by name. Use searches the map
 * first; on a miss it asks the lookup for source and passes it to Link, which compiles both
 * stages, links them and records uniform locations. Failed builds are stored as well, so a broken
 * shader is not rebuilt on later calls until Invalidate drops its entry.
 */
#include "engine/render/GlShaderLibrary.h"

#include <GL/glew.h>

#include <cstring>
#include <utility>

#include "engine/core/Failure.h"
#include "engine/core/Log.h"
#include "engine/render/Shaders.h"

namespace eng {
namespace {

// Returns 0 on failure with the message in log. GL never gives a created shader the id 0, so
// callers can test the id alone. On success the caller must delete the shader.
unsigned Compile(GLenum stage, const std::string& source, const std::string& name, std::string& log) {
    const unsigned shader = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buffer[2048] = {};
        glGetShaderInfoLog(shader, sizeof buffer, nullptr, buffer);
        log = "Shader \"" + name + "\" (" + (stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
              ") failed to compile: " + buffer;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlShaderLibrary::GlShaderLibrary(ShaderLookup lookup, bool es) : _lookup(std::move(lookup)), _es(es) {}

GlShaderLibrary::~GlShaderLibrary() {
    for (auto& [name, program] : _programs) {
        if (program.id) glDeleteProgram(program.id);
    }
}

GlProgram GlShaderLibrary::Link(const std::string& name, const std::string& vertexBody,
                                const std::string& fragmentBody, bool common) const {
    GlProgram program;
    std::string log;
    const unsigned vs = Compile(GL_VERTEX_SHADER,
                                Shaders::Compose(Shaders::Stage::Vertex, vertexBody, _es, common), name, log);
    // The fragment stage is compiled only once the vertex stage has succeeded, so log holds a
    // single stage's message.
    const unsigned fs =
        vs ? Compile(GL_FRAGMENT_SHADER,
                     Shaders::Compose(Shaders::Stage::Fragment, fragmentBody, _es, common), name, log)
           : 0;
    // Compile has already deleted a stage that failed, so at most the vertex shader is left to
    // free.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        Log::Error(log);
        program.failed = true;
        return program;
    }
    program.id = glCreateProgram();
    glAttachShader(program.id, vs);
    glAttachShader(program.id, fs);
    glLinkProgram(program.id);
    // GL only marks an attached shader for deletion and frees it along with the program, so this
    // is right whether or not the link worked.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program.id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buffer[2048] = {};
        glGetProgramInfoLog(program.id, sizeof buffer, nullptr, buffer);
        Log::Error("Shader \"" + name + "\" failed to link: " + buffer);
        glDeleteProgram(program.id);
        program.id = 0;
        program.failed = true;
        return program;
    }
    // A uniform the shader does not declare or use gives -1, which glUniform calls ignore, so a
    // shader may leave any of these out.
    program.viewProj = glGetUniformLocation(program.id, "u_viewProj");
    program.useVertexColor = glGetUniformLocation(program.id, "u_useVertexColor");
    program.lightDir = glGetUniformLocation(program.id, "u_lightDir");
    program.lightColor = glGetUniformLocation(program.id, "u_lightColor");
    program.ambient = glGetUniformLocation(program.id, "u_ambient");
    program.groundAmbient = glGetUniformLocation(program.id, "u_groundAmbient");
    program.fogColor = glGetUniformLocation(program.id, "u_fogColor");
    program.fogRange = glGetUniformLocation(program.id, "u_fogRange");
    program.cameraPos = glGetUniformLocation(program.id, "u_cameraPos");
    GLint count = 0;
    glGetProgramiv(program.id, GL_ACTIVE_UNIFORMS, &count);
    int unit = 0;
    // glUniform1i writes to the program in use, so the program must be bound before the loop sets
    // its samplers. It stays bound afterwards.
    glUseProgram(program.id);
    for (GLint i = 0; i < count; ++i) {
        char uniformName[128] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program.id, static_cast<GLuint>(i), sizeof uniformName, nullptr, &size, &type,
                           uniformName);
        if (uniformName[0] != '_' && std::strcmp(uniformName, "u_texture") != 0) continue;
        GlProgram::Uniform u{uniformName, glGetUniformLocation(program.id, uniformName), type, -1};
        if (type == GL_SAMPLER_2D) {
            // Only 2D samplers take a unit: a sampler, a float and another sampler get units 0,
            // none and 1. The program remembers the assignment, so it is made once here.
            u.textureUnit = unit++;
            glUniform1i(u.location, u.textureUnit);
        }
        program.properties.push_back(u);
    }
    return program;
}

GlProgram* GlShaderLibrary::Use(const std::string& name) {
    auto it = _programs.find(name);
    if (it == _programs.end()) {
        std::string vertex, fragment;
        GlProgram program;
        if (_lookup && _lookup(name, vertex, fragment)) {
            program = Link(name, vertex, fragment, true);
        } else {
            Fail("Renderer", "unknown shader \"" + name + "\" (material field shader)", "drawn unlit");
            program.failed = true;
        }
        // Map nodes do not move, so the pointer Use returns survives later insertions.
        it = _programs.emplace(name, std::move(program)).first;
    }
    if (it->second.failed) {
        // Ends the recursion: a failed "unlit" has nothing to fall back on.
        if (name == "unlit") return nullptr;
        return Use("unlit");
    }
    glUseProgram(it->second.id);
    return &it->second;
}

// The pointer Use returned for this entry dangles afterwards. Dropping a failed entry lets the
// next Use try again.
void GlShaderLibrary::Invalidate(const std::string& name) {
    auto it = _programs.find(name);
    if (it == _programs.end()) return;
    if (it->second.id) glDeleteProgram(it->second.id);
    _programs.erase(it);
}

}  // namespace eng
