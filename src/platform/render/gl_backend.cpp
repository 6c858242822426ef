// [SECTION] index
//   programs    compiling shaders for desktop GL 3.3 or GLES 3.0
//   resources   meshes, textures, render textures, the shadow map
//   drawing     executing a frame plan
//   read-back   pixels of the screen and of render textures
//
// The only file of the render module that includes GL headers.

#include <epoxy/gl.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/log.h"
#include "platform/render/render_backend.h"
#include "platform/render/shader_sources.h"

namespace gridlock {

namespace {

// Texture unit of the shadow map. drawBatches hands out units to material textures from 0 upwards,
// so a shader can have seven of them (units 0 to 6) before they reach this one.
constexpr int kShadowUnit = 7;

// A linked program with its uniform locations, looked up once per name. A name the shader does not
// use is remembered as -1, and GL ignores values set at location -1, so callers may set uniforms
// that only some shaders have. An id of 0 marks a shader that failed to compile.
struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> uniforms;
    GLint uniform(const std::string& name) {
        auto it = uniforms.find(name);
        if (it != uniforms.end()) return it->second;
        GLint loc = glGetUniformLocation(id, name.c_str());
        uniforms.emplace(name, loc);
        return loc;
    }
};

// Starts at 1 because 0 stands for no backend (see the destructor). Each successful context check
// in init takes a new number, so slots filled by an earlier backend can be told from current ones.
std::uint64_t g_nextGeneration = 1;

// Handed to GpuResource in init as the way to free a slot's GL objects. It works from the slot
// alone, without a GlBackend, which is why the kind has to be stored in the slot. A slot with
// neither kind deletes nothing and is just reset.
void releaseSlot(GpuResource::Slot& slot) {
    // ids[0..3] by kind: meshes (vao, vbo, ebo), textures (texture, fbo, depth buffer).
    // The kind is told apart by ids[3]: 1 mesh, 2 texture.
    if (slot.ids[3] == 1) {
        glDeleteVertexArrays(1, &slot.ids[0]);
        // Deletes ids[1] and ids[2] together: the vertex and index buffers lie next to each other,
        // as useMesh generates them.
        glDeleteBuffers(2, &slot.ids[1]);
    } else if (slot.ids[3] == 2) {
        glDeleteTextures(1, &slot.ids[0]);
        if (slot.ids[1]) glDeleteFramebuffers(1, &slot.ids[1]);
        if (slot.ids[2]) glDeleteRenderbuffers(1, &slot.ids[2]);
    }
    slot = {};
}

// Executes frame plans with GL. init checks the context, compiles the built-in shaders and sets up
// the stream vertex array; after that execute draws the shadow map, each camera and the screen
// list, in that order. Meshes and textures are uploaded when a draw first needs them and again
// when their revision changes. All calls expect the GL context to be current.
class GlBackend final : public RenderBackend {
  public:
    ~GlBackend() override;
    Result<void> init();

    bool execute(const FramePlan& plan) override;
    const std::string& error() const override { return error_; }
    std::vector<std::uint8_t> readScreen(int width, int height) override;
    std::vector<std::uint8_t> readTexture(RenderTexture& texture) override;
    std::string description() const override { return description_; }
    void finish() override { glFinish(); }

  private:
    Program* program(const Shader& shader);
    Result<GLuint> compile(const std::string& name, const std::string& vertex,
                           const std::string& fragment);
    std::string preamble() const;
    std::string expand(const std::string& body) const;

    // A slot's ids count only if this backend filled them; otherwise useMesh and useTexture build
    // new objects.
    bool mine(GpuResource& r) { return r.gpuSlot().generation == generation_; }
    void useMesh(Mesh& mesh);
    GLuint useTexture(Texture* texture);
    void bindTarget(const CameraPlan& camera, const ScreenViewport& screen);
    void setInstancePointers(int first);
    void drawBatches(const FramePlan& plan, const CameraPlan& camera,
                     const std::vector<MeshBatch>& batches, bool transparent);
    void drawShadows(const FramePlan& plan);
    // Clip rectangles of a screen list are screen points, placed in the window by `screen`.
    void drawStream(const DrawList& list, const glm::mat4& viewProj,
                    const ScreenViewport* screen = nullptr);
    void setBlend(BlendMode mode);

    // Written into each slot this backend fills, and compared by mine().
    std::uint64_t generation_ = 0;
    bool gles_ = false;
    std::string description_;
    // Set when a shader fails to compile or link, and not cleared afterwards: from then on execute
    // answers false without drawing.
    std::string error_;
    // Keyed by the shader's address. Failed shaders keep an entry too, so they are not compiled
    // again each frame.
    std::unordered_map<const Shader*, Program> programs_;
    std::vector<std::shared_ptr<Shader>> pinned_;  // programs_ keys stay valid
    // Holds the instances of the whole frame; batches reach their part of it through byte offsets.
    GLuint instanceBuffer_ = 0;
    GLuint streamVao_ = 0, streamBuffer_ = 0;
    GLuint shadowTexture_ = 0, shadowFbo_ = 0;
    // Side of the current shadow map in texels; 0 until the first one is made.
    int shadowSize_ = 0;
    std::shared_ptr<Texture> white_;
};

// ---------------------------------------------------------------------------------------
// [SECTION] programs

std::string GlBackend::preamble() const {
    // The version line must come first in a GLSL source, so this text goes ahead of everything
    // else. ES fragment shaders have no default precision for floats, and sampler2DShadow has none
    // in either stage, so without these lines the ES build of a shader that uses them would not
    // compile.
    if (gles_)
        return "#version 300 es\nprecision highp float;\nprecision highp int;\n"
               "precision highp sampler2DShadow;\n";
    return "#version 330 core\n";
}

// Puts the version preamble in front and replaces the first lighting directive with the shared
// lighting code. GLSL has no include of its own, so a second directive in the same body would
// reach the compiler as it is. A body without the directive is only prefixed.
std::string GlBackend::expand(const std::string& body) const {
    std::string out = preamble();
    const std::string directive = "#include lighting";
    std::size_t at = body.find(directive);
    if (at == std::string::npos) return out + body;
    return out + body.substr(0, at) + shader_sources::kLighting +
           body.substr(at + directive.size());
}

// Compiles both stages and links them. Every failing path deletes the GL objects made so far and
// answers a message that names the shader, and for a compile error the stage.
Result<GLuint> GlBackend::compile(const std::string& name, const std::string& vertex,
                                  const std::string& fragment) {
    auto stage = [&](GLenum kind, const std::string& body) -> Result<GLuint> {
        std::string source = expand(body);
        const char* text = source.c_str();
        GLuint s = glCreateShader(kind);
        glShaderSource(s, 1, &text, nullptr);
        glCompileShader(s);
        GLint ok = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            GLint length = 0;
            glGetShaderiv(s, GL_INFO_LOG_LENGTH, &length);
            // The driver may report a log length of 0, so the buffer gets at least one character.
            // The length GL gives includes the closing null, which is trimmed below together with
            // trailing newlines.
            std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
            glGetShaderInfoLog(s, length, nullptr, log.data());
            glDeleteShader(s);
            while (!log.empty() && (log.back() == '\0' || log.back() == '\n'))
                log.pop_back();
            return Failure{"Shader \"" + name + "\" (" +
                           (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                           ") does not compile: " + log};
        }
        return s;
    };
    Result<GLuint> vs = stage(GL_VERTEX_SHADER, vertex);
    if (!vs) return Failure{vs.error()};
    Result<GLuint> fs = stage(GL_FRAGMENT_SHADER, fragment);
    if (!fs) {
        // The vertex stage has already compiled and nothing else owns it yet, so it is released
        // here.
        glDeleteShader(vs.value());
        return Failure{fs.error()};
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs.value());
    glAttachShader(p, fs.value());
    glLinkProgram(p);
    // Attached shaders are only marked for deletion and go away with the program, so this is right
    // whether or not the link succeeded.
    glDeleteShader(vs.value());
    glDeleteShader(fs.value());
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint length = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &length);
        std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
        glGetProgramInfoLog(p, length, nullptr, log.data());
        glDeleteProgram(p);
        return Failure{"Shader \"" + name + "\" does not link: " + log};
    }
    return p;
}

// Answers the compiled program for a shader, compiling it on first use, or null if it failed now
// or earlier. The pointer stays good while other programs are added, because an unordered_map does
// not move its elements when it grows.
Program* GlBackend::program(const Shader& shader) {
    auto it = programs_.find(&shader);
    if (it != programs_.end()) return it->second.id ? &it->second : nullptr;
    Result<GLuint> id = compile(shader.name(), shader.vertexSource(), shader.fragmentSource());
    // The entry is made before the result is checked: on failure it stays with id 0, which is what
    // the lookup above recognises as a known failure.
    Program& p = programs_[&shader];
    if (!id) {
        error_ = id.error();
        return nullptr;
    }
    p.id = id.value();
    return &p;
}

// ---------------------------------------------------------------------------------------
// [SECTION] resources

Result<void> GlBackend::init() {
    // Without a current context GL answers null here.
    if (!glGetString(GL_VERSION)) return Failure{"No current OpenGL context"};
    // The two API families number their versions separately, so the minimum depends on which one
    // is current. epoxy gives major times ten plus minor: 33 is 3.3 and passes on desktop, 32 is
    // refused there, and 30 is enough on ES.
    gles_ = !epoxy_is_desktop_gl();
    int version = epoxy_gl_version();
    if (gles_ ? version < 30 : version < 33)
        return Failure{"OpenGL " + std::string(gles_ ? "ES " : "") + std::to_string(version / 10) +
                       "." + std::to_string(version % 10) + " is too old (need 3.3 or ES 3.0)"};
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* versionText = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    description_ = std::string("OpenGL ") + (versionText ? versionText : "?") + " on " +
                   (renderer ? renderer : "?");

    // Registered only after the version check has passed, so a context that is too old leaves the
    // earlier registration as it was.
    generation_ = g_nextGeneration++;
    GpuResource::setBackend(&releaseSlot, generation_);

    // Every built-in shader is compiled now: one that does not compile stops the start.
    for (const char* name : {"Lit", "Pattern", "Unlit", "Particle", "UI", "ShadowCaster"}) {
        std::shared_ptr<Shader> s = Shader::find(name);
        if (!s) return Failure{std::string("Built-in shader missing: ") + name};
        // drawShadows takes its shader as pinned_.back(), so "ShadowCaster" must stay the last
        // name in this list.
        pinned_.push_back(s);
        if (!program(*s)) return Failure{error_};
    }

    glGenBuffers(1, &instanceBuffer_);
    glGenVertexArrays(1, &streamVao_);
    glGenBuffers(1, &streamBuffer_);
    // The vertex array records the attribute layout and, with each pointer call, the buffer bound
    // at that moment. That is why the stream buffer is bound before the pointers are set, and why
    // drawStream can refill the buffer without describing it again. Locations 0, 1 and 2 are
    // position, uv and color.
    glBindVertexArray(streamVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamBuffer_);
    auto stride = static_cast<GLsizei>(sizeof(StreamVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(StreamVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(StreamVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(StreamVertex, color)));
    glBindVertexArray(0);
    // Stands in wherever a material or stream has no texture, so shaders can sample without a
    // special case.
    white_ = Texture::white();
    return {};
}

GlBackend::~GlBackend() {
    // Unregisters only if this backend is still the registered one. If a newer one was made before
    // this one is destroyed, its registration has to survive.
    if (GpuResource::backendGeneration() == generation_) GpuResource::setBackend(nullptr, 0);
    // The window (and its context) outlives the renderer.
    for (auto& [shader, p] : programs_)
        if (p.id) glDeleteProgram(p.id);
    glDeleteBuffers(1, &instanceBuffer_);
    glDeleteBuffers(1, &streamBuffer_);
    glDeleteVertexArrays(1, &streamVao_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
}

// Leaves the mesh's vertex array bound with its current data uploaded. The instance attributes are
// switched on here but get their pointers from setInstancePointers, so each draw needs both calls,
// this one first.
void GlBackend::useMesh(Mesh& mesh) {
    GpuResource::Slot& slot = mesh.gpuSlot();
    if (!mine(mesh)) {
        // Ids from another backend are dropped without deleting them: in the current context the
        // same numbers could belong to other objects.
        slot = {};
        glGenVertexArrays(1, &slot.ids[0]);
        glGenBuffers(2, &slot.ids[1]);
        slot.ids[3] = 1;
        slot.generation = generation_;
        glBindVertexArray(slot.ids[0]);
        glBindBuffer(GL_ARRAY_BUFFER, slot.ids[1]);
        // The element buffer binding is part of the vertex array's state, unlike the array buffer
        // binding, so it has to be made while this vertex array is bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot.ids[2]);
        auto stride = static_cast<GLsizei>(sizeof(Vertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, uv)));
        // Locations 3 to 6 take the four columns of the model matrix and 7 to 9 the three property
        // slots. Divisor 1 makes them advance once per instance instead of once per vertex.
        for (GLuint a = 3; a <= 9; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribDivisor(a, 1);
        }
    } else {
        glBindVertexArray(slot.ids[0]);
    }
    if (slot.uploadedRevision != mesh.revision()) {
        // Bound again because another mesh or the instance buffer may have taken this binding
        // since. The index buffer needs no such call: it came back with the vertex array.
        glBindBuffer(GL_ARRAY_BUFFER, slot.ids[1]);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.vertices().size() * sizeof(Vertex)),
                     mesh.vertices().data(), GL_STATIC_DRAW);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
                     mesh.indices().data(), GL_STATIC_DRAW);
        slot.uploadedRevision = mesh.revision();
    }
}

// Binds the texture to the active unit, uploading it first if needed, and answers its GL name;
// null binds the white texture. The caller selects the unit beforehand. Uploading a render texture
// also leaves framebuffer 0 bound.
GLuint GlBackend::useTexture(Texture* texture) {
    if (!texture) texture = white_.get();
    GpuResource::Slot& slot = texture->gpuSlot();
    if (!mine(*texture)) {
        slot = {};
        glGenTextures(1, &slot.ids[0]);
        slot.ids[3] = 2;
        slot.generation = generation_;
    }
    glBindTexture(GL_TEXTURE_2D, slot.ids[0]);
    if (slot.uploadedRevision != texture->revision()) {
        // Filter and wrap are set only along with an upload, so a change to them shows once the
        // revision has changed too. The minifying filter must be set in any case: GL's default
        // expects mipmaps, and without them the texture would be incomplete.
        GLint filter = texture->filter() == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST;
        GLint wrap = texture->wrap() == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        if (texture->isRenderTexture()) {
            // Storage only: the camera draws the content.
            auto& rt = static_cast<RenderTexture&>(*texture);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rt.Texture::width(), rt.Texture::height(), 0,
                         GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
            // The framebuffer and the depth buffer below are kept when the same render texture is
            // uploaded again, for example at a new size; only their storage and attachments are
            // renewed.
            if (!slot.ids[1]) glGenFramebuffers(1, &slot.ids[1]);
            glBindFramebuffer(GL_FRAMEBUFFER, slot.ids[1]);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, slot.ids[0],
                                   0);
            // Without depth bits the framebuffer gets no depth attachment, and depth tests on it
            // pass. Otherwise 16 or fewer bits give a 16-bit buffer and more, such as 32, a 24-bit
            // one.
            if (rt.depthBits() > 0) {
                if (!slot.ids[2]) glGenRenderbuffers(1, &slot.ids[2]);
                glBindRenderbuffer(GL_RENDERBUFFER, slot.ids[2]);
                glRenderbufferStorage(
                    GL_RENDERBUFFER,
                    rt.depthBits() > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16,
                    rt.Texture::width(), rt.Texture::height());
                glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                                          slot.ids[2]);
            }
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
        } else {
            // Rows are tightly packed. With GL's default alignment of 4, a one-byte texture 5
            // pixels wide would be read as if each row took 8 bytes, which skews the picture.
            glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
            bool single = texture->format() == TextureFormat::R8;
            glTexImage2D(GL_TEXTURE_2D, 0, single ? GL_R8 : GL_RGBA8, texture->width(),
                         texture->height(), 0, single ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE,
                         texture->pixels().data());
        }
        slot.uploadedRevision = texture->revision();
    }
    return slot.ids[0];
}

// ---------------------------------------------------------------------------------------
// [SECTION] drawing

void GlBackend::setBlend(BlendMode mode) {
    switch (mode) {
        case BlendMode::Opaque:
            glDisable(GL_BLEND);
            break;
        case BlendMode::Alpha:
            glEnable(GL_BLEND);
            // Alpha has its own factors so that the target collects coverage: a source alpha of
            // 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75. With the color factors it would come to
            // 0.25 + 0.25 = 0.5, and drawing onto an opaque target would make it see-through.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            break;
        case BlendMode::Additive:
            glEnable(GL_BLEND);
            // Adds light to the color and leaves the target's alpha as it was.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            break;
    }
}

// A render texture is drawn whole; the screen is its viewport of the window, and the clear
// that follows stays inside it too (scissored: clears ignore the viewport).
void GlBackend::bindTarget(const CameraPlan& camera, const ScreenViewport& screen) {
    if (camera.target) {
        // Comes before the bind because it creates the framebuffer on first use, and because an
        // upload ends with framebuffer 0 bound.
        useTexture(camera.target.get());
        glBindFramebuffer(GL_FRAMEBUFFER, camera.target->gpuSlot().ids[1]);
        glViewport(0, 0, camera.width, camera.height);
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(screen.x, screen.y, screen.width, screen.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(screen.x, screen.y, screen.width, screen.height);
}

// Points attributes 3 to 9 of the bound vertex array at the batch's first instance. GL 3.3 and ES
// 3.0 have no draw call with a base instance, so the offset goes into the pointers instead. An
// InstanceData is 64 + 48 = 112 bytes: for first = 10 the matrix starts at byte 1120 and the slots
// at 1184.
void GlBackend::setInstancePointers(int first) {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    auto stride = static_cast<GLsizei>(sizeof(InstanceData));
    std::size_t base = static_cast<std::size_t>(first) * sizeof(InstanceData);
    for (GLuint i = 0; i < 4; ++i)
        glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + i * sizeof(glm::vec4)));
    for (GLuint i = 0; i < 3; ++i)
        glVertexAttribPointer(7 + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offsetof(InstanceData, slots) +
                                                            i * sizeof(glm::vec4)));
}

// Draws batches in the order given. Values common to the frame and camera are set when the shader
// changes, and material properties for each batch, so neighbouring batches with one shader save
// the larger part of the calls.
void GlBackend::drawBatches(const FramePlan& plan, const CameraPlan& camera,
                            const std::vector<MeshBatch>& batches, bool transparent) {
    glm::mat4 viewProj = camera.projection * camera.view;
    // Takes clip space to texture space: each axis goes from -1..1 to 0..1, so -1 becomes 0 and 0
    // becomes 0.5. glm stores columns, so the last four numbers are the translation.
    glm::mat4 bias = glm::mat4(0.5f, 0, 0, 0, 0, 0.5f, 0, 0, 0, 0, 0.5f, 0, 0.5f, 0.5f, 0.5f, 1);
    glm::mat4 shadowMatrix = bias * plan.shadow.viewProjection;
    const Shader* current = nullptr;
    Program* prog = nullptr;
    for (const MeshBatch& b : batches) {
        const Shader& shader = *b.material->shader();
        if (&shader != current) {
            prog = program(shader);
            // program() has set error_ by now, so execute gives up on the frame after this.
            if (!prog) return;
            current = &shader;
            glUseProgram(prog->id);
            glUniformMatrix4fv(prog->uniform("u_viewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
            glUniformMatrix4fv(prog->uniform("u_shadowMatrix"), 1, GL_FALSE,
                               glm::value_ptr(shadowMatrix));
            glUniform3fv(prog->uniform("u_lightDir"), 1, glm::value_ptr(plan.light.direction));
            glUniform3fv(prog->uniform("u_lightColor"), 1, glm::value_ptr(plan.light.color));
            glUniform3fv(prog->uniform("u_ambient"), 1, glm::value_ptr(plan.light.ambient));
            glUniform3fv(prog->uniform("u_cameraPos"), 1, glm::value_ptr(camera.position));
            glUniform1i(prog->uniform("u_shadowsOn"), plan.shadow.enabled ? 1 : 0);
            glUniform1f(prog->uniform("u_shadowStrength"), plan.light.shadowStrength);
            // Size of one shadow texel in texture coordinates, such as 1/1024 for the default
            // size; the max keeps a size of 0 from dividing by zero.
            float texel = 1.f / static_cast<float>(std::max(1, plan.shadow.size));
            glUniform2f(prog->uniform("u_shadowTexel"), texel, texel);
            glUniform1i(prog->uniform("u_shadowMap"), kShadowUnit);
            setBlend(shader.blend());
            // Transparent surfaces are still tested against the depth of opaque ones but write
            // none, so they do not cut out what is drawn behind them later.
            glDepthMask(transparent ? GL_FALSE : GL_TRUE);
        }
        // Uniform properties: the block's overrides, else the material's values.
        const PropertyValues* overrides =
            b.overrides >= 0 ? &plan.overrideStore[static_cast<std::size_t>(b.overrides)] : nullptr;
        int unit = 0;
        for (const ShaderProperty& p : shader.properties()) {
            // Properties with an instance slot travel in InstanceData, so one draw can hold
            // instances that differ in them.
            if (p.instanceSlot >= 0) continue;
            // Looked up one property at a time, so a block may override some and leave the rest to
            // the material.
            const PropertyValues::Entry* e = overrides ? overrides->find(p.id) : nullptr;
            GLint loc = prog->uniform(p.name);
            if (p.type == PropertyType::Texture) {
                std::shared_ptr<Texture> t = e ? e->texture : b.material->getTexture(p.id);
                // The unit is selected first because useTexture binds to whichever one is active.
                glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
                useTexture(t.get());
                glUniform1i(loc, unit);
                ++unit;
                continue;
            }
            glm::vec4 v = e ? e->value : b.material->value(p.id);
            if (p.type == PropertyType::Float)
                glUniform1f(loc, v.x);
            else
                glUniform4fv(loc, 1, glm::value_ptr(v));
        }
        glActiveTexture(GL_TEXTURE0 + kShadowUnit);
        glBindTexture(GL_TEXTURE_2D, plan.shadow.enabled ? shadowTexture_ : 0);
        glActiveTexture(GL_TEXTURE0);
        useMesh(*b.mesh);
        setInstancePointers(b.first);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(b.mesh->indices().size()),
                                GL_UNSIGNED_INT, nullptr, b.count);
    }
}

// Renders the casters' depth as the light sees them. It runs before the cameras, since their
// shaders sample the result, and it leaves its own framebuffer and viewport set, which execute
// replaces right after.
void GlBackend::drawShadows(const FramePlan& plan) {
    // Also true on the first call, when shadowSize_ is 0. The framebuffer is kept when the size
    // changes and only gets a new texture attached.
    if (shadowSize_ != plan.shadow.size) {
        if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
        if (!shadowFbo_) glGenFramebuffers(1, &shadowFbo_);
        glGenTextures(1, &shadowTexture_);
        glBindTexture(GL_TEXTURE_2D, shadowTexture_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, plan.shadow.size, plan.shadow.size, 0,
                     GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Turns sampling into a depth test: the shader gets 1 where its reference depth is not
        // farther than the stored one, and 0 in shadow.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_,
                               0);
        // The framebuffer has depth only. With a color buffer still selected for drawing or
        // reading, desktop GL 3.3 would treat it as incomplete.
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
        shadowSize_ = plan.shadow.size;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    // Clearing depth obeys the depth mask, so it has to be on before the clear.
    glDepthMask(GL_TRUE);
    glClear(GL_DEPTH_BUFFER_BIT);
    Program* prog = program(*pinned_.back());
    if (!prog) return;
    glUseProgram(prog->id);
    glUniformMatrix4fv(prog->uniform("u_viewProj"), 1, GL_FALSE,
                       glm::value_ptr(plan.shadow.viewProjection));
    // Pushes the stored depth slightly away from the light, more on steep surfaces, so that lit
    // faces do not shadow themselves in stripes.
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 2.f);
    for (const MeshBatch& b : plan.shadow.batches) {
        useMesh(*b.mesh);
        setInstancePointers(b.first);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(b.mesh->indices().size()),
                                GL_UNSIGNED_INT, nullptr, b.count);
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

// Uploads the whole list once, then draws each batch as a range of it. With `screen` set the depth
// test is off and each batch is scissored to the screen; without it the list is depth-tested and
// clip rectangles are not applied. Culling stays off afterwards, so execute turns it on again for
// each camera.
void GlBackend::drawStream(const DrawList& list, const glm::mat4& viewProj,
                           const ScreenViewport* screen) {
    if (list.empty()) return;
    glBindVertexArray(streamVao_);
    glBindBuffer(GL_ARRAY_BUFFER, streamBuffer_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(list.vertices().size() * sizeof(StreamVertex)),
                 list.vertices().data(), GL_STREAM_DRAW);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    if (screen)
        glDisable(GL_DEPTH_TEST);
    else
        glEnable(GL_DEPTH_TEST);
    // Indexed by StreamShader, so the order must match the enum: Image, Text, Particle. The shared
    // pointers also keep these shaders alive as keys of programs_.
    static const std::shared_ptr<Shader> shaders[3] = {Shader::find("UI"), Shader::find("UI"),
                                                       Shader::find("Particle")};
    const Shader* current = nullptr;
    Program* prog = nullptr;
    for (const StreamBatch& b : list.batches()) {
        const Shader* s = shaders[static_cast<int>(b.shader)].get();
        if (s != current) {
            prog = program(*s);
            if (!prog) return;
            current = s;
            glUseProgram(prog->id);
            glUniformMatrix4fv(prog->uniform("u_viewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
            glUniform1i(prog->uniform("u_texture"), 0);
            glUniform1i(prog->uniform("u_font"), 1);
        }
        setBlend(b.blend);
        if (screen) {
            // Nothing of the screen lists reaches the bars beside it.
            Rect clip = b.clipped ? b.clip
                                  : Rect{0.f, 0.f, static_cast<float>(screen->width),
                                         static_cast<float>(screen->height)};
            // Rounds outwards to whole pixels, then cuts to the screen: a clip from 10.3 to 50.2
            // covers 10 to 51. The right and top edges cannot fall below the left and bottom ones,
            // so a rectangle beyond an 800 wide screen becomes 800 to 800, an empty scissor,
            // instead of a negative size that GL rejects.
            int x0 = std::clamp(static_cast<int>(std::floor(clip.x)), 0, screen->width);
            int y0 = std::clamp(static_cast<int>(std::floor(clip.y)), 0, screen->height);
            int x1 = std::clamp(static_cast<int>(std::ceil(clip.xMax())), x0, screen->width);
            int y1 = std::clamp(static_cast<int>(std::ceil(clip.yMax())), y0, screen->height);
            glEnable(GL_SCISSOR_TEST);
            glScissor(screen->x + x0, screen->y + y0, x1 - x0, y1 - y0);
        }
        // Units 1 and 0 match u_font and u_texture above. The font goes first so that unit 0 is
        // the active one afterwards.
        glActiveTexture(GL_TEXTURE1);
        useTexture(b.font.get());
        glActiveTexture(GL_TEXTURE0);
        useTexture(b.texture.get());
        glBindVertexArray(streamVao_);
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
    }
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
}

// Draws one frame and answers false once a shader has failed. It sets the state it depends on
// itself, because the previous frame and the stream drawing leave theirs behind.
bool GlBackend::execute(const FramePlan& plan) {
    if (!error_.empty()) return false;
    if (!plan.instances.empty()) {
        // Uploaded once, before the shadow pass, because shadow and camera batches index the same
        // list.
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        glBufferData(GL_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(plan.instances.size() * sizeof(InstanceData)),
                     plan.instances.data(), GL_STREAM_DRAW);
    }
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The world is left-handed (x right, y up, z away from the viewer), so outward faces
    // whose corners run counter-clockwise about their normal appear clockwise on screen.
    glFrontFace(GL_CW);
    if (plan.shadow.enabled) drawShadows(plan);

    // The whole window first: the bars beside the screen, and the screen itself when no
    // camera draws to it.
    const ScreenViewport& screen = plan.viewport;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, screen.windowWidth, screen.windowHeight);
    glDepthMask(GL_TRUE);
    glClearColor(0.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    for (int i = 0; i < plan.cameraCount; ++i) {
        const CameraPlan& c = plan.cameras[static_cast<std::size_t>(i)];
        bindTarget(c, screen);
        // An earlier camera's transparent batches may have turned depth writing off, and
        // drawStream, which turns it on again, returns early for an empty list. The depth clear
        // below would then do nothing.
        glDepthMask(GL_TRUE);
        glClearColor(c.background.r, c.background.g, c.background.b, c.background.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        // The scissor was needed only for the clear; from here on the viewport bounds the drawing.
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        drawBatches(plan, c, c.opaque, false);
        drawBatches(plan, c, c.transparent, true);
        drawStream(c.world, c.projection * c.view);
        if (!error_.empty()) return false;
    }
    // The last camera may have drawn to a render texture, so the window is bound again for the
    // screen list.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(screen.x, screen.y, screen.width, screen.height);
    // One unit is one pixel, with (0, 0) at the lower-left corner. The wide depth range keeps
    // vertices with a z of their own from being clipped, which happens even with the depth test
    // off.
    glm::mat4 pixels = glm::ortho(0.f, static_cast<float>(screen.width), 0.f,
                                  static_cast<float>(screen.height), -100000.f, 100000.f);
    drawStream(plan.screen, pixels, &screen);
    glBindVertexArray(0);
    return error_.empty();
}

// ---------------------------------------------------------------------------------------
// [SECTION] read-back

std::vector<std::uint8_t> GlBackend::readScreen(int width, int height) {
    // Four bytes per pixel, so 800 by 600 gives 1,920,000 bytes. GL returns the bottom row first.
    // The pixels come from the window's back buffer, whose content is undefined after a swap, so
    // the read belongs between execute and the swap.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) *
                                     static_cast<std::size_t>(height) * 4u);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

std::vector<std::uint8_t> GlBackend::readTexture(RenderTexture& texture) {
    // Empty when this backend has not yet set up the texture as a target, as there is nothing to
    // read.
    if (!mine(texture) || !texture.gpuSlot().ids[1]) return {};
    int w = texture.Texture::width(), h = texture.Texture::height();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) *
                                     4u);
    glBindFramebuffer(GL_FRAMEBUFFER, texture.gpuSlot().ids[1]);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return pixels;
}

}  // namespace

// Needs a current GL context. A backend is handed out only after init has succeeded; otherwise the
// caller gets init's message.
Result<std::unique_ptr<RenderBackend>> makeGlBackend() {
    auto backend = std::make_unique<GlBackend>();
    Result<void> ok = backend->init();
    if (!ok) return Failure{ok.error()};
    return std::unique_ptr<RenderBackend>(std::move(backend));
}

}  // namespace gridlock
