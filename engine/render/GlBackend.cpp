// The GL backend's drawing: meshes and textures uploaded on first use, lighting and material
// uniforms, the scene's queues per camera, offscreen pictures for the UI, and the overlay pass.
//
// Index of this file:
// - Set-up: Create, Init, window and drawable sizes
// - GPU resources: Upload (meshes), TextureFor (textures, overlay textures)
// - Uniforms: ApplyLighting, ApplyMaterial
// - Scene pass: BeginFrame, BeginCamera, DrawQueue
// - Offscreen: RenderToPixels (a queue drawn into a framebuffer and read back)
// - Overlay pass: BeginOverlays, SetGeometry, DrawRange
// - Frame end: ReadPixels, Present, EndFrame
#include "engine/render/GlBackend.h"

#include <GL/glew.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/core/Failure.h"
#include "engine/core/Log.h"
#include "engine/geometry/Mesh.h"
#include "engine/render/Camera.h"
#include "engine/render/GlContext.h"
#include "engine/render/GlShaderLibrary.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shaders.h"
#include "engine/render/Texture.h"

namespace eng {
namespace {

// Counted in frames, not seconds. EndFrame compares with >, so an entry last used in frame 100
// goes in frame 401.
constexpr int64_t kEvictAfterFrames = 300;  // GPU copies unused this long are freed

// Describes RenderVertex to the vertex array and GL_ARRAY_BUFFER that are bound, so both must be
// bound before the call. The vertex array keeps the layout and the buffer's name, which lets later
// uploads replace the buffer's contents without repeating this.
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

// Per-instance inputs: the model matrix at locations 4..7, the normal matrix at 8..11 (one
// column each), read from the instance buffer at byte offset `first`.
constexpr unsigned kInstanceLocation = 4;
constexpr unsigned kInstanceColumns = 8;
// Two 4 x 4 matrices, so one slot takes 128 bytes. DrawQueue must append exactly this many floats
// per mesh item.
constexpr size_t kInstanceFloats = 32;

// Points locations 4 to 11 of the bound vertex array at one run's slots. Moving the start of the
// attributes does the work of a base instance: a run whose first slot is 3 passes 3 * 32 * 4 = 384
// bytes, and its instance 0 reads slot 3. DrawQueue repeats this for each mesh run it draws,
// because a mesh's vertex array still holds the offset of its last draw.
void SetInstanceLayout(unsigned buffer, size_t first) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    const auto stride = static_cast<GLsizei>(kInstanceFloats * sizeof(float));
    for (unsigned column = 0; column < kInstanceColumns; ++column) {
        const unsigned location = kInstanceLocation + column;
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(first + column * 4 * sizeof(float)));
        // Steps once per instance instead of once per vertex, so a whole copy of the mesh shares
        // one pair of matrices.
        glVertexAttribDivisor(location, 1);
    }
}

// What the instance inputs read where no instance buffer is bound (world-space dynamic geometry).
void SetIdentityInstance() {
    // Columns 0 to 3 and 4 to 7 each spell an identity matrix: column 5 has axis 1 and gives (0,
    // 1, 0, 0) at location 9. GL reads these constants only where the bound vertex array has the
    // attribute disabled, as _dynamicVao has for these locations.
    for (unsigned column = 0; column < kInstanceColumns; ++column) {
        const unsigned axis = column % 4;
        glVertexAttrib4f(kInstanceLocation + column, axis == 0, axis == 1, axis == 2, axis == 3);
    }
}

// Copies the 16 floats as they lie. SetInstanceLayout reads each four in a row as one column, so
// Data() must be column-major.
void AppendMatrix(std::vector<float>& out, const Matrix4x4& m) {
    out.insert(out.end(), m.Data(), m.Data() + 16);
}

// Replaces the whole image and the sampling state of texture `id`. It binds on the active texture
// unit and leaves the texture bound there, so callers choose the unit first.
void UploadTexture(unsigned id, int width, int height, bool alphaOnly, const uint8_t* pixels, bool repeat,
                   bool nearest) {
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows are tightly packed. With GL's default alignment of 4, a one-byte format 5 pixels wide
    // would be read as 8 bytes per row and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (alphaOnly) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
        // A single-channel image is stored in red but sampled as white with that value as alpha: a
        // byte of 255 reads as (1, 1, 1, 1) and 0 as (1, 1, 1, 0). Shaders can then treat it like
        // an RGBA texture.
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
    // Only level 0 is uploaded, so the minifying filter must be one without mipmaps; GL's default
    // filter would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
}

}  // namespace

// ---- Set-up -------------------------------------------------------------------------------------

std::unique_ptr<GlBackend> GlBackend::Create(const WindowSettings& settings, ShaderLookup shaders,
                                             std::string& error) {
    // Owned from the start, so when Init fails the destructor releases whatever was already made.
    std::unique_ptr<GlBackend> backend(new GlBackend());
    if (!backend->Init(settings, std::move(shaders), error)) return nullptr;
    return backend;
}

// Brings up the context first, since the GL calls after it need one, then the objects that live as
// long as the backend. Returns false when there is no context or the overlay shader does not
// build.
bool GlBackend::Init(const WindowSettings& settings, ShaderLookup shaders, std::string& error) {
    _context = GlContext::Create(settings, error);
    if (!_context) return false;
    _shaders = std::make_unique<GlShaderLibrary>(std::move(shaders), _context->IsEs());

    const uint8_t white[4] = {255, 255, 255, 255};
    // Bound wherever a material or an overlay has no texture; multiplying by its white changes
    // nothing.
    glGenTextures(1, &_white);
    UploadTexture(_white, 1, 1, false, white, true, true);

    glGenBuffers(1, &_instanceVbo);
    SetIdentityInstance();

    glGenVertexArrays(1, &_dynamicVao);
    glGenBuffers(1, &_dynamicVbo);
    glGenBuffers(1, &_dynamicIbo);
    // The vertex array remembers the vertex layout and the index buffer bound along with it.
    // DrawQueue only refills these buffers, so this set-up is done once.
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
    // Unbound so that a later index buffer binding cannot change the overlay's vertex array.
    glBindVertexArray(0);

    _overlayProgram = _shaders->Link("overlay", Shaders::kOverlayVertex, Shaders::kOverlayFragment, false);
    // Without this program no overlay could be drawn, so its failure fails the whole set-up. A
    // scene shader that is unavailable only makes DrawQueue skip its items.
    if (_overlayProgram.failed) {
        error = "the overlay shader did not build";
        return false;
    }
    Log::Info("Renderer: " + _context->Description());
    return true;
}

// Also runs on a backend whose Init stopped halfway. Without a context there are no GL objects to
// free; with one, names that are still 0 are ignored by GL's delete calls. The context is made
// current first because deletes act on the current one.
GlBackend::~GlBackend() {
    if (!_context) return;
    _context->MakeCurrent();
    if (_offscreenFbo) glDeleteFramebuffers(1, &_offscreenFbo);
    if (_offscreenColor) glDeleteRenderbuffers(1, &_offscreenColor);
    if (_offscreenDepth) glDeleteRenderbuffers(1, &_offscreenDepth);
    // Released by hand while the context still exists, not left to the order in which members are
    // destroyed.
    _shaders.reset();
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
    const unsigned buffers[] = {_dynamicVbo, _dynamicIbo, _overlayVbo, _overlayIbo, _instanceVbo};
    glDeleteVertexArrays(2, vaos);
    glDeleteBuffers(5, buffers);
}

Vector2Int GlBackend::DrawableSize() const {
    return _context->DrawableSize();
}

Vector2Int GlBackend::WindowSize() const {
    return _context->WindowSize();
}

SDL_Window* GlBackend::Window() const {
    return _context->Window();
}

const std::string& GlBackend::Description() const {
    return _context->Description();
}

void GlBackend::InvalidateShader(const std::string& name) {
    _shaders->Invalidate(name);
}

// ---- GPU resources ------------------------------------------------------------------------------

GlBackend::GpuMesh& GlBackend::Upload(const Mesh& mesh) {
    // Finds or creates the cache entry by mesh id and stamps it with this frame, which keeps
    // EndFrame from freeing it. Vertex data is rebuilt only when the mesh's version differs from
    // the uploaded one, so a new entry must start with a version no real mesh has.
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
    // Positions, normals and uvs are read for every vertex, so each list must be as long as
    // VertexCount(). Only the colours may be missing, and then count as white.
    for (size_t i = 0; i < vertices.size(); ++i) {
        vertices[i].position = mesh.Positions()[i];
        vertices[i].normal = mesh.Normals()[i];
        vertices[i].uv = mesh.Uvs()[i];
        vertices[i].color = colors ? mesh.Colors()[i] : Color::White();
    }
    // Bound before the index upload: the GL_ELEMENT_ARRAY_BUFFER binding belongs to the vertex
    // array, so without this the indices could land in another mesh's buffer. GL_ARRAY_BUFFER is
    // not part of it, hence the separate bind.
    glBindVertexArray(gpu.vao);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(RenderVertex)),
                 vertices.data(), GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.Indices().size() * sizeof(uint32_t)),
                 mesh.Indices().data(), GL_STATIC_DRAW);
    gpu.version = mesh.Version();
    return gpu;
}

// Uploads when the texture's version differs from the cached one, then returns the GL name. An
// upload binds on the active unit, which is why ApplyMaterial selects the unit before calling.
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
    // An image without size or pixels falls back to white. Overlay textures have a cache of their
    // own, so an id here may equal a scene texture's id without a clash.
    if (texture.width < 1 || texture.height < 1 || !texture.pixels) return _white;
    GpuTexture& gpu = _overlayTextures[texture.id];
    gpu.lastUsed = _frame;
    // The id test makes a new entry upload even if its initial version happens to equal the
    // caller's.
    if (!gpu.id || gpu.version != texture.version) {
        if (!gpu.id) glGenTextures(1, &gpu.id);
        UploadTexture(gpu.id, texture.width, texture.height, texture.format == OverlayTextureFormat::A8,
                      texture.pixels, false, false);
        gpu.version = texture.version;
    }
    return gpu.id;
}

// ---- Uniforms -----------------------------------------------------------------------------------

void GlBackend::ApplyLighting(GlProgram& p, const RenderView& view, const SceneLighting& lighting) {
    // glUniform calls write to the program in use, so DrawQueue calls this right after Use(), once
    // per program switch. Optional inputs the shader lacks have a negative location and are
    // skipped.
    glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, view.viewProjection.Data());
    if (p.lightDir >= 0) glUniform3f(p.lightDir, lighting.toLight.x, lighting.toLight.y, lighting.toLight.z);
    if (p.lightColor >= 0)
        glUniform3f(p.lightColor, lighting.lightColor.r, lighting.lightColor.g, lighting.lightColor.b);
    if (p.ambient >= 0) glUniform3f(p.ambient, lighting.ambient.r, lighting.ambient.g, lighting.ambient.b);
    if (p.groundAmbient >= 0)
        glUniform3f(p.groundAmbient, lighting.groundAmbient.r, lighting.groundAmbient.g,
                    lighting.groundAmbient.b);
    if (p.fogColor >= 0)
        glUniform3f(p.fogColor, lighting.fogColor.r, lighting.fogColor.g, lighting.fogColor.b);
    if (p.fogRange >= 0) {
        // The shader fades by (d - start) * scale; a scale of 0 keeps fog off.
        const float span = lighting.fogEnd - lighting.fogStart;
        // Start 20 and end 70 give a scale of 0.02, so distance 45 is half fogged. An end at or
        // before the start gives 0, which also avoids dividing by zero.
        glUniform2f(p.fogRange, lighting.fogStart, span > 0 ? 1 / span : 0.f);
    }
    if (p.cameraPos >= 0) glUniform3f(p.cameraPos, view.position.x, view.position.y, view.position.z);
    for (const GlProgram::Uniform& u : p.properties) {
        if (u.name == "_Time") {
            // Time belongs to the scene, not to a material, so it is set here and skipped in
            // ApplyMaterial. At t = 10 the shader gets (0.5, 10, 20, 30).
            const float t = lighting.time;
            glUniform4f(u.location, t / 20, t, t * 2, t * 3);
        }
    }
}

// Walks the properties the shader has and fills them from the material, then sets blending, depth
// writes and culling. This state stays for the draws that follow, so DrawQueue calls it again
// whenever the program, the material or the kind of geometry changes.
void GlBackend::ApplyMaterial(GlProgram& p, Material& m, bool dynamic) {
    // Dynamic geometry carries its tint in the vertices, as BlobShadow does with its opacity, so
    // its colours count whatever the material says.
    if (p.useVertexColor >= 0) glUniform1f(p.useVertexColor, dynamic || m.VertexColors() ? 1.f : 0.f);
    for (const GlProgram::Uniform& u : p.properties) {
        if (u.name == "_Time") continue;
        switch (u.type) {
            case GL_FLOAT:
                glUniform1f(u.location, m.GetFloat(u.name));
                break;
            case GL_FLOAT_VEC4:
            case GL_FLOAT_VEC3: {
                // Stays zero for a property the material does not have.
                float v[4] = {0, 0, 0, 0};
                if (u.name.size() > 3 && u.name.compare(u.name.size() - 3, 3, "_ST") == 0) {
                    // Tiling and offset of the texture named before the suffix: for "_MainTex_ST",
                    // scale (2, 2) and offset (0.5, 0) give (2, 2, 0.5, 0).
                    const std::string texture = u.name.substr(0, u.name.size() - 3);
                    const Vector2 scale = m.GetTextureScale(texture), offset = m.GetTextureOffset(texture);
                    v[0] = scale.x, v[1] = scale.y, v[2] = offset.x, v[3] = offset.y;
                } else if (u.name == "_Color" || m.HasProperty(u.name)) {
                    // Vectors and colours share the same uniform types, so the material's list of
                    // vectors decides which getter to use. A vector leaves the fourth component 0.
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
    // Back to unit 0, so that later binds do not replace the texture on the last sampler's unit.
    glActiveTexture(GL_TEXTURE0);

    switch (m.Blend()) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            glDepthMask(GL_TRUE);
            break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Alpha has its own factors so that the target collects coverage: 0.5 drawn over an
            // alpha of 0 leaves 0.5, where GL_SRC_ALPHA would leave 0.25. This matters to
            // RenderToPixels, which hands the alpha on.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            // Blended surfaces are still depth-tested but write no depth, so they do not hide
            // blended ones drawn after them.
            glDepthMask(GL_FALSE);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // Adds to the colour and leaves the target's alpha as it was.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            glDepthMask(GL_FALSE);
            break;
    }
    // Dynamic geometry shows from both sides, so the winding of its quads does not matter.
    if (dynamic || m.Cull() == CullMode::Off) {
        glDisable(GL_CULL_FACE);
    } else {
        glEnable(GL_CULL_FACE);
    }
}

// ---- Scene pass ---------------------------------------------------------------------------------

void GlBackend::BeginFrame() {
    // This number stamps cache entries in Upload and TextureFor, so it advances before anything is
    // drawn.
    ++_frame;
    _drawCalls = 0;
    _triangles = 0;
    _context->MakeCurrent();
    const Vector2Int size = DrawableSize();
    glViewport(0, 0, size.x, size.y);
    // The overlay pass leaves the scissor test on and depth writes off. glClear obeys both, so
    // they are reset before clearing.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlBackend::BeginCamera(const Rect& r, CameraClear clear, const Color& background) {
    const auto x = static_cast<GLint>(r.x), y = static_cast<GLint>(r.y);
    // A rect thinner than one pixel still gets one, so the viewport and the scissor box are not
    // empty.
    const auto w = static_cast<GLsizei>(std::max(r.width, 1.f)),
               h = static_cast<GLsizei>(std::max(r.height, 1.f));
    glViewport(x, y, w, h);
    // The viewport does not confine glClear but the scissor box does, so one camera's clear leaves
    // the rest of the screen alone.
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

// Draws the items in the order given, so the queue must already be sorted. Dynamic vertices and
// all instance matrices go up before the loop; then each run sets shader, material, geometry and
// matrices, in that order. Each call replaces the contents of the shared stream buffers, while GL
// keeps the old data for draws already issued.
void GlBackend::DrawQueue(const RenderQueue& queue, const RenderView& view, const SceneLighting& lighting) {
    if (!queue.Vertices().empty()) {
        // The index buffer binding is part of the vertex array, so _dynamicVao must be bound for
        // the indices to land in _dynamicIbo.
        glBindVertexArray(_dynamicVao);
        glBindBuffer(GL_ARRAY_BUFFER, _dynamicVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(queue.Vertices().size() * sizeof(RenderVertex)),
                     queue.Vertices().data(), GL_STREAM_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(queue.Indices().size() * sizeof(uint32_t)),
                     queue.Indices().data(), GL_STREAM_DRAW);
    }
    // Every mesh item's matrices go up in one buffer; a run of items with the same material and
    // mesh is then one instanced draw. Instances draw in order, so blended runs keep theirs.
    const std::vector<DrawItem>& items = queue.Items();
    _instanceData.clear();
    for (const DrawItem& item : items) {
        if (!item.mesh) continue;
        AppendMatrix(_instanceData, item.model);
        // The inverse transpose keeps normals at right angles to their surface under uneven scale:
        // a scale of (2, 1, 1) halves a normal's x.
        AppendMatrix(_instanceData, item.model.Inverse().Transpose());
    }
    if (!_instanceData.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, _instanceVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_instanceData.size() * sizeof(float)),
                     _instanceData.data(), GL_STREAM_DRAW);
    }
    const std::string* currentShader = nullptr;
    GlProgram* program = nullptr;
    const Material* currentMaterial = nullptr;
    bool currentDynamic = false;
    size_t instance = 0;  // the next mesh item's slot in the instance buffer
    for (size_t i = 0; i < items.size();) {
        const DrawItem& item = items[i];
        Material& material = *item.material;
        const bool dynamic = item.mesh == nullptr;
        size_t run = 1;
        if (!dynamic) {
            // Only neighbours are merged. Mesh items A, A, then a dynamic item, then A make runs
            // of 2, 1 and 1, since joining the last A to the first two would change the drawing
            // order.
            while (i + run < items.size() && items[i + run].material == item.material &&
                   items[i + run].mesh == item.mesh && items[i + run].subMesh == item.subMesh)
                ++run;
        }
        const size_t first = instance;
        // Advanced before the `continue` statements below, so a skipped run still uses up its
        // slots and later runs read their own matrices. Dynamic items have no slot: in A, A,
        // dynamic, A the last A reads slot 2.
        if (!dynamic) instance += run;
        i += run;
        // Compared by text, so neighbouring materials with the same shader share one program
        // switch.
        if (!currentShader || *currentShader != material.Shader()) {
            program = _shaders->Use(material.Shader());
            currentShader = &material.Shader();
            currentMaterial = nullptr;
            if (program) ApplyLighting(*program, view, lighting);
        }
        if (!program) continue;
        // A material used by both mesh and dynamic items is applied again when the kind changes,
        // since vertex colours and culling depend on it.
        if (currentMaterial != &material || currentDynamic != dynamic) {
            ApplyMaterial(*program, material, dynamic);
            currentMaterial = &material;
            currentDynamic = dynamic;
        }
        uint32_t firstIndex = item.firstIndex, count = item.indexCount;
        if (dynamic) {
            glBindVertexArray(_dynamicVao);
        } else {
            // Upload can bind a vertex array and buffers itself, but not when the mesh is up to
            // date, so the array is bound here in either case. SetInstanceLayout follows because
            // it writes into the bound array.
            GpuMesh& gpu = Upload(*item.mesh);
            glBindVertexArray(gpu.vao);
            SetInstanceLayout(_instanceVbo, first * kInstanceFloats * sizeof(float));
            const SubMesh& sub = item.mesh->SubMeshes()[static_cast<size_t>(item.subMesh)];
            firstIndex = sub.firstIndex;
            count = sub.indexCount;
        }
        if (count == 0) continue;
        // With an index buffer bound, GL takes this pointer as a byte offset into it: first index
        // 6 becomes 24.
        const auto* offset = reinterpret_cast<void*>(static_cast<uintptr_t>(firstIndex) * sizeof(uint32_t));
        if (dynamic) {
            SetIdentityInstance();  // the constants are not promised to outlive an instanced draw
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT, offset);
        } else {
            glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT, offset,
                                    static_cast<GLsizei>(run));
        }
        ++_drawCalls;
        // 36 indices drawn for 5 instances count as 60 triangles but as one draw call.
        _triangles += static_cast<int>(count / 3 * (dynamic ? 1 : run));
    }
    glBindVertexArray(0);
    // Blended materials turn depth writes off, and a later depth clear would then have no effect.
    glDepthMask(GL_TRUE);
}

// ---- Offscreen ----------------------------------------------------------------------------------

bool GlBackend::RenderToPixels(int width, int height, const Color& clear, const RenderQueue& queue,
                               const RenderView& view, const SceneLighting& lighting,
                               std::vector<uint8_t>& rgba) {
    // Draws into the lower left corner of a reusable target, reads that part back as RGBA bytes
    // with the bottom row first, then returns to the window's framebuffer and viewport. The
    // scissor box, culling and program stay as this draw left them, so a pass that follows must
    // set its own.
    if (width < 1 || height < 1) return false;
    if (!_offscreenFbo || width > _offscreenWidth || height > _offscreenHeight) {
        if (_offscreenFbo) glDeleteFramebuffers(1, &_offscreenFbo);
        if (_offscreenColor) glDeleteRenderbuffers(1, &_offscreenColor);
        if (_offscreenDepth) glDeleteRenderbuffers(1, &_offscreenDepth);
        // Grown in steps so a few differently sized views share one target.
        _offscreenWidth = std::max({width, _offscreenWidth, 256});
        // A 256 x 256 target asked for 300 x 100 becomes 300 x 256: neither side shrinks when the
        // target is remade.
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
            // Zeroed so that the next call tries again from scratch and the destructor leaves
            // these names alone.
            _offscreenFbo = _offscreenColor = _offscreenDepth = 0;
            _offscreenWidth = _offscreenHeight = 0;
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _offscreenFbo);
    glViewport(0, 0, width, height);
    // The target may be larger than the picture; the scissor box limits the clear to the part in
    // use.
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
    // Four bytes per pixel, multiplied as size_t so that the product is not computed in int.
    rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    const bool ok = glGetError() == GL_NO_ERROR;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    const Vector2Int size = DrawableSize();
    glViewport(0, 0, size.x, size.y);
    return ok;
}

// ---- Overlay pass -------------------------------------------------------------------------------

void GlBackend::BeginOverlays() {
    // Sets the state that the following SetGeometry and DrawRange calls rely on: no depth test or
    // culling, so later ranges cover earlier ones, and one program for them all. The shader gets
    // the drawable size in pixels. Scene drawing changes this state, so it has to be finished
    // first.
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
    // With a count of 0, DrawRange draws nothing until SetGeometry has supplied indices for this
    // pass.
    _overlayIndexCount = 0;
}

void GlBackend::SetGeometry(std::span<const OverlayVertex> vertices, std::span<const uint32_t> indices) {
    // Replaces the geometry that DrawRange reads until the next SetGeometry. As with the dynamic
    // buffers, the vertex array must be bound before the indices are uploaded.
    glBindVertexArray(_overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, _overlayVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size_bytes()), vertices.data(),
                 GL_STREAM_DRAW);
    // Indices past the vertices would read garbage; such a list is dropped whole.
    const bool valid =
        std::all_of(indices.begin(), indices.end(), [&](uint32_t i) { return i < vertices.size(); });
    // With 4 vertices, an index of 4 is already out of range. The flag is shared with DrawRange,
    // so only the first problem of either kind is reported, not one per frame.
    if (!valid && !_overlayRangeWarned) {
        _overlayRangeWarned = true;
        Fail("Overlay geometry", "indices past its " + std::to_string(vertices.size()) + " vertices",
             "not drawn");
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(valid ? indices.size_bytes() : 0),
                 indices.data(), GL_STREAM_DRAW);
    _overlayIndexCount = valid ? indices.size() : 0;
}

void GlBackend::DrawRange(uint32_t firstIndex, uint32_t indexCount, const OverlayTexture* texture,
                          const Rect& clip) {
    // Also covers an empty or rejected index list, whose count is 0.
    if (firstIndex >= _overlayIndexCount) return;
    // Widened before adding, so that with a 64-bit size_t the sum cannot wrap. With 12 indices,
    // first 6 and count 9 are cut to 6.
    if (static_cast<size_t>(firstIndex) + indexCount > _overlayIndexCount) {
        if (!_overlayRangeWarned) {
            _overlayRangeWarned = true;
            Fail("Overlay draw range", "past the end of its indices", "clamped");
        }
        indexCount = static_cast<uint32_t>(_overlayIndexCount - firstIndex);
    }
    // Drops a partial triangle at the end: 8 indices become 6.
    indexCount -= indexCount % 3;
    if (indexCount == 0) return;
    // Rounded outwards so that pixels partly inside the clip stay visible: 10.4 to 20.2 gives x 10
    // and width 11. The values go to glScissor as they are, so the clip must be in pixels from the
    // bottom-left corner.
    const int x = static_cast<int>(std::floor(clip.XMin())), y = static_cast<int>(std::floor(clip.YMin()));
    const int w = static_cast<int>(std::ceil(clip.XMax())) - x,
              h = static_cast<int>(std::ceil(clip.YMax())) - y;
    if (w <= 0 || h <= 0) return;
    glScissor(x, y, w, h);
    // TextureFor may upload here, which is possible between draws because it only touches the
    // texture unit that is about to be bound anyway.
    glBindTexture(GL_TEXTURE_2D, texture ? TextureFor(*texture) : _white);
    glBindVertexArray(_overlayVao);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<uintptr_t>(firstIndex) * sizeof(uint32_t)));
    ++_drawCalls;
    _triangles += static_cast<int>(indexCount / 3);
}

// ---- Frame end ----------------------------------------------------------------------------------

bool GlBackend::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const {
    return _context->ReadPixels(rgba, width, height);
}

void GlBackend::Present() {
    glBindVertexArray(0);
    _context->Present();
}

void GlBackend::EndFrame() {
    // Frees GPU copies that no draw has asked for lately. Upload or TextureFor makes them again
    // from the source data when they are next needed. erase returns the following entry, so the
    // loop steps forward itself only when nothing was removed.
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
