#include "engine/render/GlBackend.h"

#include <GL/glew.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shaders.h"
#include "engine/render/Texture.h"

namespace eng {
namespace {

constexpr int64_t kEvictAfterFrames = 300;  // GPU copies unused this long are freed

struct ContextAttempt {
    int profile;
    int major;
    int minor;
    const char* label;
};

void SetVertexLayout() {
    const auto stride = static_cast<GLsizei>(sizeof(RenderVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(RenderVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(RenderVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(RenderVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(RenderVertex, color)));
}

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

void UploadTexture(unsigned id, int width, int height, bool alphaOnly, const uint8_t* pixels, bool repeat,
                   bool nearest) {
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (alphaOnly) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, swizzle[0]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, swizzle[1]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, swizzle[2]);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, swizzle[3]);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    }
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
}

}  // namespace

std::unique_ptr<GlBackend> GlBackend::Create(const WindowSettings& settings, ShaderLookup shaders,
                                             std::string& error) {
    std::unique_ptr<GlBackend> backend(new GlBackend());
    backend->_shaderLookup = std::move(shaders);
    if (!backend->Init(settings, error)) return nullptr;
    return backend;
}

bool GlBackend::Init(const WindowSettings& settings, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("SDL video could not start: ") + SDL_GetError();
        return false;
    }
    const ContextAttempt core{SDL_GL_CONTEXT_PROFILE_CORE, 3, 3, "GL 3.3 core"};
    const ContextAttempt es{SDL_GL_CONTEXT_PROFILE_ES, 3, 0, "OpenGL ES 3.0"};
    const ContextAttempt attempts[] = {
        settings.preferEs ? es : core,
        settings.preferEs ? core : es,
        {0, 0, 0, "the driver's default"},
    };
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    std::string failures;
    for (const ContextAttempt& a : attempts) {
        SDL_GL_ResetAttributes();
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
        SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
        if (a.profile != 0) {
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, a.profile);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, a.major);
            SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, a.minor);
        }
        _window = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   std::max(settings.width, 1), std::max(settings.height, 1), flags);
        if (!_window) {
            failures += std::string(" ") + a.label + ": " + SDL_GetError() + ";";
            continue;
        }
        _context = SDL_GL_CreateContext(_window);
        if (_context) break;
        failures += std::string(" ") + a.label + ": " + SDL_GetError() + ";";
        SDL_DestroyWindow(_window);
        _window = nullptr;
    }
    if (!_context) {
        error = "No GL context could be created:" + failures;
        return false;
    }
    SDL_GL_MakeCurrent(_window, _context);
    SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);

    glewExperimental = GL_TRUE;
    const GLenum glewStatus = glewInit();
    // GLEW's own check fails on EGL-only displays although every entry point loaded.
    if (glewStatus != GLEW_OK && !glGenVertexArrays) {
        error = std::string("GL functions could not be loaded: ") +
                reinterpret_cast<const char*>(glewGetErrorString(glewStatus));
        return false;
    }
    while (glGetError() != GL_NO_ERROR) {
    }  // glewInit leaves an error behind on core contexts

    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    _es = version && std::strstr(version, "OpenGL ES") != nullptr;
    _description =
        std::string(_es ? "" : "OpenGL ") + (version ? version : "?") + " / " + (renderer ? renderer : "?");

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &_white);
    UploadTexture(_white, 1, 1, false, white, true, true);

    glGenVertexArrays(1, &_dynamicVao);
    glGenBuffers(1, &_dynamicVbo);
    glGenBuffers(1, &_dynamicIbo);
    glBindVertexArray(_dynamicVao);
    glBindBuffer(GL_ARRAY_BUFFER, _dynamicVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _dynamicIbo);
    SetVertexLayout();

    glGenVertexArrays(1, &_overlayVao);
    glGenBuffers(1, &_overlayVbo);
    glGenBuffers(1, &_overlayIbo);
    glBindVertexArray(_overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, _overlayVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _overlayIbo);
    const auto stride = static_cast<GLsizei>(sizeof(OverlayVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(OverlayVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(OverlayVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(OverlayVertex, color)));
    glBindVertexArray(0);

    _overlayProgram = Link("overlay", Shaders::kOverlayVertex, Shaders::kOverlayFragment, false);
    if (_overlayProgram.failed) {
        error = "the overlay shader did not build";
        return false;
    }
    Log::Info("Renderer: " + _description);
    return true;
}

GlBackend::~GlBackend() {
    if (_context) {
        SDL_GL_MakeCurrent(_window, _context);
        if (_offscreenFbo) glDeleteFramebuffers(1, &_offscreenFbo);
        if (_offscreenColor) glDeleteRenderbuffers(1, &_offscreenColor);
        if (_offscreenDepth) glDeleteRenderbuffers(1, &_offscreenDepth);
        for (auto& [name, program] : _programs) {
            if (program.id) glDeleteProgram(program.id);
        }
        if (_overlayProgram.id) glDeleteProgram(_overlayProgram.id);
        for (auto& [id, mesh] : _meshes) {
            glDeleteVertexArrays(1, &mesh.vao);
            glDeleteBuffers(1, &mesh.vbo);
            glDeleteBuffers(1, &mesh.ibo);
        }
        for (auto* cache : {&_textures, &_overlayTextures}) {
            for (auto& [id, texture] : *cache)
                glDeleteTextures(1, &texture.id);
        }
        glDeleteTextures(1, &_white);
        const unsigned vaos[] = {_dynamicVao, _overlayVao};
        const unsigned buffers[] = {_dynamicVbo, _dynamicIbo, _overlayVbo, _overlayIbo};
        glDeleteVertexArrays(2, vaos);
        glDeleteBuffers(4, buffers);
        SDL_GL_DeleteContext(_context);
    }
    if (_window) SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vector2Int GlBackend::DrawableSize() const {
    Vector2Int size{1, 1};
    if (_window) SDL_GL_GetDrawableSize(_window, &size.x, &size.y);
    return size;
}

Vector2Int GlBackend::WindowSize() const {
    Vector2Int size{1, 1};
    if (_window) SDL_GetWindowSize(_window, &size.x, &size.y);
    return size;
}

void GlBackend::InvalidateShader(const std::string& name) {
    auto it = _programs.find(name);
    if (it == _programs.end()) return;
    if (it->second.id) glDeleteProgram(it->second.id);
    _programs.erase(it);
}

GlBackend::Program GlBackend::Link(const std::string& name, const std::string& vertexBody,
                                   const std::string& fragmentBody, bool common) {
    Program program;
    std::string log;
    const unsigned vs = Compile(GL_VERTEX_SHADER,
                                Shaders::Compose(Shaders::Stage::Vertex, vertexBody, _es, common), name, log);
    const unsigned fs =
        vs ? Compile(GL_FRAGMENT_SHADER,
                     Shaders::Compose(Shaders::Stage::Fragment, fragmentBody, _es, common), name, log)
           : 0;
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
    program.model = glGetUniformLocation(program.id, "u_model");
    program.viewProj = glGetUniformLocation(program.id, "u_viewProj");
    program.normalMatrix = glGetUniformLocation(program.id, "u_normalMatrix");
    program.useVertexColor = glGetUniformLocation(program.id, "u_useVertexColor");
    program.lightDir = glGetUniformLocation(program.id, "u_lightDir");
    program.lightColor = glGetUniformLocation(program.id, "u_lightColor");
    program.ambient = glGetUniformLocation(program.id, "u_ambient");
    GLint count = 0;
    glGetProgramiv(program.id, GL_ACTIVE_UNIFORMS, &count);
    int unit = 0;
    glUseProgram(program.id);
    for (GLint i = 0; i < count; ++i) {
        char uniformName[128] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program.id, static_cast<GLuint>(i), sizeof uniformName, nullptr, &size, &type,
                           uniformName);
        if (uniformName[0] != '_' && std::strcmp(uniformName, "u_texture") != 0) continue;
        Uniform u{uniformName, glGetUniformLocation(program.id, uniformName), type, -1};
        if (type == GL_SAMPLER_2D) {
            u.textureUnit = unit++;
            glUniform1i(u.location, u.textureUnit);
        }
        program.properties.push_back(u);
    }
    return program;
}

GlBackend::Program* GlBackend::UseProgram(const std::string& name) {
    auto it = _programs.find(name);
    if (it == _programs.end()) {
        std::string vertex, fragment;
        Program program;
        if (_shaderLookup && _shaderLookup(name, vertex, fragment)) {
            program = Link(name, vertex, fragment, true);
        } else {
            Log::Error("Unknown shader \"" + name + "\" (material field shader); drawn unlit");
            program.failed = true;
        }
        it = _programs.emplace(name, std::move(program)).first;
    }
    if (it->second.failed) {
        if (name == "unlit") return nullptr;
        return UseProgram("unlit");
    }
    glUseProgram(it->second.id);
    return &it->second;
}

GlBackend::GpuMesh& GlBackend::Upload(const Mesh& mesh) {
    GpuMesh& gpu = _meshes[mesh.Id()];
    gpu.lastUsed = _frame;
    if (gpu.version == mesh.Version()) return gpu;
    if (!gpu.vao) {
        glGenVertexArrays(1, &gpu.vao);
        glGenBuffers(1, &gpu.vbo);
        glGenBuffers(1, &gpu.ibo);
        glBindVertexArray(gpu.vao);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ibo);
        SetVertexLayout();
    }
    std::vector<RenderVertex> vertices(static_cast<size_t>(mesh.VertexCount()));
    const bool colors = !mesh.Colors().empty();
    for (size_t i = 0; i < vertices.size(); ++i) {
        vertices[i].position = mesh.Positions()[i];
        vertices[i].normal = mesh.Normals()[i];
        vertices[i].uv = mesh.Uvs()[i];
        vertices[i].color = colors ? mesh.Colors()[i] : Color::White();
    }
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(RenderVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(uint32_t)),
                 mesh.Indices().data(), GL_STATIC_DRAW);
    gpu.version = mesh.Version();
    return gpu;
}

unsigned GlBackend::TextureFor(Texture* texture) {
    if (!texture) return _white;
    GpuTexture& gpu = _textures[texture->Id()];
    gpu.lastUsed = _frame;
    if (gpu.version != texture->Version()) {
        if (!gpu.id) glGenTextures(1, &gpu.id);
        UploadTexture(gpu.id, texture->Width(), texture->Height(), texture->Format() == TextureFormat::A8,
                      texture->Pixels().data(), texture->Wrap() == TextureWrap::Repeat,
                      texture->Filter() == TextureFilter::Nearest);
        gpu.version = texture->Version();
    }
    return gpu.id;
}

unsigned GlBackend::TextureFor(const OverlayTexture& texture) {
    if (texture.width < 1 || texture.height < 1 || !texture.pixels) return _white;
    GpuTexture& gpu = _overlayTextures[texture.id];
    gpu.lastUsed = _frame;
    if (!gpu.id || gpu.version != texture.version) {
        if (!gpu.id) glGenTextures(1, &gpu.id);
        UploadTexture(gpu.id, texture.width, texture.height, texture.format == OverlayTextureFormat::A8,
                      texture.pixels, false, false);
        gpu.version = texture.version;
    }
    return gpu.id;
}

void GlBackend::ApplyLighting(Program& p, const RenderView& view, const SceneLighting& lighting) {
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, view.viewProjection.Data());
    if (p.lightDir >= 0) glUniform3f(p.lightDir, lighting.toLight.x, lighting.toLight.y, lighting.toLight.z);
    if (p.lightColor >= 0)
        glUniform3f(p.lightColor, lighting.lightColor.r, lighting.lightColor.g, lighting.lightColor.b);
    if (p.ambient >= 0) glUniform3f(p.ambient, lighting.ambient.r, lighting.ambient.g, lighting.ambient.b);
    for (const Uniform& u : p.properties) {
        if (u.name == "_Time") {
            const float t = lighting.time;
            glUniform4f(u.location, t / 20, t, t * 2, t * 3);
        }
    }
}

void GlBackend::ApplyMaterial(Program& p, Material& m, bool dynamic) {
    if (p.useVertexColor >= 0) glUniform1f(p.useVertexColor, dynamic || m.VertexColors() ? 1.f : 0.f);
    for (const Uniform& u : p.properties) {
        if (u.name == "_Time") continue;
        switch (u.type) {
            case GL_FLOAT:
                glUniform1f(u.location, m.GetFloat(u.name));
                break;
            case GL_FLOAT_VEC4:
            case GL_FLOAT_VEC3: {
                float v[4] = {0, 0, 0, 0};
                if (u.name.size() > 3 && u.name.compare(u.name.size() - 3, 3, "_ST") == 0) {
                    const std::string texture = u.name.substr(0, u.name.size() - 3);
                    const Vector2 scale = m.GetTextureScale(texture), offset = m.GetTextureOffset(texture);
                    v[0] = scale.x, v[1] = scale.y, v[2] = offset.x, v[3] = offset.y;
                } else if (u.name == "_Color" || m.HasProperty(u.name)) {
                    bool isVector = false;
                    for (const MaterialVector& mv : m.Vectors())
                        isVector = isVector || mv.name == u.name;
                    if (isVector) {
                        const Vector3 vec = m.GetVector(u.name);
                        v[0] = vec.x, v[1] = vec.y, v[2] = vec.z;
                    } else {
                        const Color c = m.GetColor(u.name);
                        v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = c.a;
                    }
                }
                if (u.type == GL_FLOAT_VEC4) {
                    glUniform4fv(u.location, 1, v);
                } else {
                    glUniform3fv(u.location, 1, v);
                }
                break;
            }
            case GL_SAMPLER_2D: {
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(u.textureUnit));
                glBindTexture(GL_TEXTURE_2D, TextureFor(m.GetTexture(u.name).get()));
                break;
            }
            default:
                break;
        }
    }
    glActiveTexture(GL_TEXTURE0);

    switch (m.Blend()) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            glDepthMask(GL_FALSE);
            break;
    }
    if (dynamic || m.Cull() == CullMode::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
    }
}

void GlBackend::BeginFrame() {
    ++_frame;
    _drawCalls = 0;
    _triangles = 0;
    SDL_GL_MakeCurrent(_window, _context);
    const Vector2Int size = DrawableSize();
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlBackend::BeginCamera(const Rect& r, CameraClear clear, const Color& background) {
    const auto x = static_cast<GLint>(r.x), y = static_cast<GLint>(r.y);
    const auto w = static_cast<GLsizei>(std::max(r.width, 1.f)),
               h = static_cast<GLsizei>(std::max(r.height, 1.f));
    glViewport(x, y, w, h);
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    glDepthMask(GL_TRUE);
    if (clear == CameraClear::SolidColor) {
        glClearColor(background.r, background.g, background.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    } else if (clear == CameraClear::DepthOnly) {
        glClear(GL_DEPTH_BUFFER_BIT);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Our world is left-handed and the projection keeps the handedness, so a triangle that is
    // clockwise from outside stays clockwise on screen.
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
}

void GlBackend::DrawQueue(const RenderQueue& queue, const RenderView& view, const SceneLighting& lighting) {
    if (!queue.Vertices().empty()) {
        glBindVertexArray(_dynamicVao);
        glBindBuffer(GL_ARRAY_BUFFER, _dynamicVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(queue.Vertices().size() * sizeof(RenderVertex)),
                     queue.Vertices().data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(queue.Indices().size() * sizeof(uint32_t)),
                     queue.Indices().data(), GL_STREAM_DRAW);
    }
    const std::string* currentShader = nullptr;
    Program* program = nullptr;
    const Material* currentMaterial = nullptr;
    bool currentDynamic = false;
    const Matrix4x4 identity = Matrix4x4::Identity();
    for (const DrawItem& item : queue.Items()) {
        Material& material = *item.material;
        const bool dynamic = item.mesh == nullptr;
        if (!currentShader || *currentShader != material.Shader()) {
            program = UseProgram(material.Shader());
            currentShader = &material.Shader();
            currentMaterial = nullptr;
            if (program) ApplyLighting(*program, view, lighting);
        }
        if (!program) continue;
        if (currentMaterial != &material || currentDynamic != dynamic) {
            ApplyMaterial(*program, material, dynamic);
            currentMaterial = &material;
            currentDynamic = dynamic;
        }
        const Matrix4x4& model = dynamic ? identity : item.model;
        glUniformMatrix4fv(program->model, 1, GL_FALSE, model.Data());
        if (program->normalMatrix >= 0) {
            const Matrix4x4 normal = model.Inverse().Transpose();
            glUniformMatrix4fv(program->normalMatrix, 1, GL_FALSE, normal.Data());
        }
        uint32_t first = item.firstIndex, count = item.indexCount;
        if (dynamic) {
            glBindVertexArray(_dynamicVao);
        } else {
            GpuMesh& gpu = Upload(*item.mesh);
            glBindVertexArray(gpu.vao);
            const SubMesh& sub = item.mesh->SubMeshes()[static_cast<size_t>(item.subMesh)];
            first = sub.firstIndex;
            count = sub.indexCount;
        }
        if (count == 0) continue;
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
        ++_drawCalls;
        _triangles += static_cast<int>(count / 3);
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
}

bool GlBackend::RenderToPixels(int width, int height, const Color& clear, const RenderQueue& queue,
                               const RenderView& view, const SceneLighting& lighting,
                               std::vector<uint8_t>& rgba) {
    if (width < 1 || height < 1) return false;
    if (!_offscreenFbo || width > _offscreenWidth || height > _offscreenHeight) {
        if (_offscreenFbo) glDeleteFramebuffers(1, &_offscreenFbo);
        if (_offscreenColor) glDeleteRenderbuffers(1, &_offscreenColor);
        if (_offscreenDepth) glDeleteRenderbuffers(1, &_offscreenDepth);
        // Grown in steps so a few differently sized views share one target.
        _offscreenWidth = std::max({width, _offscreenWidth, 256});
        _offscreenHeight = std::max({height, _offscreenHeight, 256});
        glGenFramebuffers(1, &_offscreenFbo);
        glGenRenderbuffers(1, &_offscreenColor);
        glGenRenderbuffers(1, &_offscreenDepth);
        glBindFramebuffer(GL_FRAMEBUFFER, _offscreenFbo);
        glBindRenderbuffer(GL_RENDERBUFFER, _offscreenColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, _offscreenWidth, _offscreenHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, _offscreenColor);
        glBindRenderbuffer(GL_RENDERBUFFER, _offscreenDepth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, _offscreenWidth, _offscreenHeight);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, _offscreenDepth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
            Log::Error("Renderer: the offscreen target could not be made; UI model views stay empty");
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glDeleteFramebuffers(1, &_offscreenFbo);
            glDeleteRenderbuffers(1, &_offscreenColor);
            glDeleteRenderbuffers(1, &_offscreenDepth);
            _offscreenFbo = _offscreenColor = _offscreenDepth = 0;
            _offscreenWidth = _offscreenHeight = 0;
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _offscreenFbo);
    glViewport(0, 0, width, height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, width, height);
    glDepthMask(GL_TRUE);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    DrawQueue(queue, view, lighting);
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    const bool ok = glGetError() == GL_NO_ERROR;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const Vector2Int size = DrawableSize();
    glViewport(0, 0, size.x, size.y);
    return ok;
}

void GlBackend::BeginOverlays() {
    const Vector2Int size = DrawableSize();
    glViewport(0, 0, size.x, size.y);
    glEnable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(_overlayProgram.id);
    glUniform2f(glGetUniformLocation(_overlayProgram.id, "u_screen"), static_cast<float>(size.x),
                static_cast<float>(size.y));
    glActiveTexture(GL_TEXTURE0);
    _overlayIndexCount = 0;
}

void GlBackend::SetGeometry(std::span<const OverlayVertex> vertices, std::span<const uint32_t> indices) {
    glBindVertexArray(_overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, _overlayVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(),
                 GL_STREAM_DRAW);
    // Indices past the vertices would read garbage; such a list is dropped whole.
    const bool valid =
        std::all_of(indices.begin(), indices.end(), [&](uint32_t i) { return i < vertices.size(); });
    if (!valid && !_overlayRangeWarned) {
        _overlayRangeWarned = true;
        Log::Error("Overlay geometry has indices past its " + std::to_string(vertices.size()) +
                   " vertices; not drawn");
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(valid ? indices.size_bytes() : 0),
                 indices.data(), GL_STREAM_DRAW);
    _overlayIndexCount = valid ? indices.size() : 0;
}

void GlBackend::DrawRange(uint32_t firstIndex, uint32_t indexCount, const OverlayTexture* texture,
                          const Rect& clip) {
    if (firstIndex >= _overlayIndexCount) return;
    if (static_cast<size_t>(firstIndex) + indexCount > _overlayIndexCount) {
        if (!_overlayRangeWarned) {
            _overlayRangeWarned = true;
            Log::Error("Overlay draw range past the end of its indices; clamped");
        }
        indexCount = static_cast<uint32_t>(_overlayIndexCount - firstIndex);
    }
    indexCount -= indexCount % 3;
    if (indexCount == 0) return;
    const int x = static_cast<int>(std::floor(clip.XMin())), y = static_cast<int>(std::floor(clip.YMin()));
    const int w = static_cast<int>(std::ceil(clip.XMax())) - x,
              h = static_cast<int>(std::ceil(clip.YMax())) - y;
    if (w <= 0 || h <= 0) return;
    glScissor(x, y, w, h);
    glBindTexture(GL_TEXTURE_2D, texture ? TextureFor(*texture) : _white);
    glBindVertexArray(_overlayVao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(firstIndex) * sizeof(uint32_t)));
    ++_drawCalls;
    _triangles += static_cast<int>(indexCount / 3);
}

bool GlBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    const Vector2Int size = DrawableSize();
    width = size.x;
    height = size.y;
    std::vector<uint8_t> raw(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
    if (glGetError() != GL_NO_ERROR) return false;
    // GL's first row is the bottom one; image files start at the top.
    rgba.resize(raw.size());
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::memcpy(&rgba[static_cast<size_t>(y) * row], &raw[static_cast<size_t>(height - 1 - y) * row],
                    row);
    }
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255;
    return true;
}

void GlBackend::Present() {
    glBindVertexArray(0);
    SDL_GL_SwapWindow(_window);
}

void GlBackend::EndFrame() {
    for (auto it = _meshes.begin(); it != _meshes.end();) {
        if (_frame - it->second.lastUsed > kEvictAfterFrames) {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = _meshes.erase(it);
        } else {
            ++it;
        }
    }
    for (auto* cache : {&_textures, &_overlayTextures}) {
        for (auto it = cache->begin(); it != cache->end();) {
            if (_frame - it->second.lastUsed > kEvictAfterFrames) {
                glDeleteTextures(1, &it->second.id);
                it = cache->erase(it);
            } else {
                ++it;
            }
        }
    }
}

}  // namespace eng
