#include "engine/render/detail/GpuDevice.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/render/Font.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Texture2D.h"

namespace engine::detail {

namespace {

// Meshes: position, normal, uv, colour per vertex; model matrix and colour per instance.
const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iModel0;
layout(location = 5) in vec4 iModel1;
layout(location = 6) in vec4 iModel2;
layout(location = 7) in vec4 iModel3;
layout(location = 8) in vec4 iColor;
uniform mat4 uViewProj;
uniform vec4 uST;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUV;
out vec4 vColor;
void main() {
  mat4 m = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 world = m * vec4(aPos, 1.0);
  // Inverse-transpose of a rotation-and-scale matrix without its inverse: M * S^-2.
  vec3 s2 = vec3(dot(m[0].xyz, m[0].xyz), dot(m[1].xyz, m[1].xyz), dot(m[2].xyz, m[2].xyz));
  vNormal = mat3(m) * (aNormal / max(s2, vec3(1e-8)));
  vWorld = world.xyz;
  vUV = aUV * uST.xy + uST.zw;
  vColor = aColor * iColor;
  gl_Position = uViewProj * world;
}
)";

// Soft forward lighting for a bright, toy-like look: wrapped diffuse so shadowed sides never go
// black, a sky-to-ground ambient gradient, a gentle specular and a faint rim.
const char* kLitFragment = R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uBaseMap;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbEquator;
uniform vec3 uAmbGround;
uniform vec3 uCameraPos;
uniform vec3 uEmission;
uniform float uSmoothness;
uniform float uCutoff;
uniform float uPremultiply;
out vec4 fragColor;
void main() {
#ifdef BASE_MAP
  vec4 base = texture(uBaseMap, vUV) * vColor;
#else
  vec4 base = vColor;
#endif
#ifdef ALPHA_TEST
  if (base.a < uCutoff) discard;
#endif
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 L = -uLightDir;
  vec3 V = normalize(uCameraPos - vWorld);
  float ndl = dot(n, L);
  const float wrap = 0.45;
  float diffuse = clamp((ndl + wrap) / (1.0 + wrap), 0.0, 1.0);
  diffuse = diffuse * diffuse * (3.0 - 2.0 * diffuse) * 0.35 + diffuse * 0.65;
  float up = n.y;
  vec3 ambient = up >= 0.0 ? mix(uAmbEquator, uAmbSky, up) : mix(uAmbEquator, uAmbGround, -up);
  vec3 H = normalize(L + V);
  float shininess = mix(8.0, 96.0, uSmoothness);
  float specular = pow(max(dot(n, H), 0.0), shininess) * uSmoothness * 0.45 * step(0.0, ndl);
  // A cube by hand: pow is a logarithm and an exponential on every pixel of a software rasterizer.
  float rim = 1.0 - max(dot(n, V), 0.0);
  rim = rim * rim * rim * 0.18;
  vec3 color = base.rgb * (ambient + uLightColor * diffuse) + uLightColor * specular + ambient * rim + uEmission;
  if (uPremultiply > 0.5) color *= base.a;
  fragColor = vec4(color, base.a);
}
)";

const char* kUnlitFragment = R"(#version 300 es
precision mediump float;
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uBaseMap;
uniform float uCutoff;
uniform float uPremultiply;
out vec4 fragColor;
void main() {
#ifdef BASE_MAP
  vec4 c = texture(uBaseMap, vUV) * vColor;
#else
  vec4 c = vColor;
#endif
#ifdef ALPHA_TEST
  if (c.a < uCutoff) discard;
#endif
  if (uPremultiply > 0.5) c.rgb *= c.a;
  fragColor = c;
}
)";

const char* kSkyVertex = R"(#version 300 es
uniform mat4 uInvRotProj;
out vec3 vDir;
void main() {
  // One triangle that covers the viewport. The view direction, unnormalised, is affine in
  // screen space, so it is worked out per corner and interpolated: the far plane's point
  // under the inverse of the projection and the view's rotation (the camera at the origin).
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  vDir = (uInvRotProj * vec4(p, 1.0, 1.0)).xyz;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Layers are painted back to front, gradient, stars, sun, then clouds, so changing the order
// changes what covers what. uSun.xyz must have unit length, because its dot product with the view
// direction is compared with cosines; the disc is solid out to 0.8 of the radius and fades to
// nothing at the full radius. A cloud cover of 0.4 starts to show where the noise passes 0.6 and
// is full at 0.82.
const char* kSkyFragment = R"(#version 300 es
precision highp float;
in vec3 vDir;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
uniform float uExponent;
uniform vec4 uSun;       // xyz: direction to the sun (or moon), w: its angular radius in radians (0: none)
uniform vec3 uSunColor;
uniform float uStars;    // share of the sky's cells that hold a star (0: none)
uniform vec4 uCloud;     // rgb: cloud colour, a: cover (0: clear)
out vec4 fragColor;

float Hash(vec2 p) { return fract(sin(dot(p, vec2(127.1, 311.7))) * 43758.5453); }
float Hash3(vec3 p) { return fract(sin(dot(p, vec3(12.9898, 78.233, 37.719))) * 43758.5453); }
float ValueNoise(vec2 p) {
  vec2 i = floor(p), f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), f.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), f.x), f.y);
}

void main() {
  vec3 d = normalize(vDir);
  float y = d.y;
  vec3 c = y >= 0.0 ? mix(uHorizon, uTop, pow(y, uExponent)) : mix(uHorizon, uBottom, pow(-y, uExponent));
  if (uStars > 0.0 && y > 0.0) {
    // One possible star per cell of a grid on the direction; round, and fading into the haze.
    vec3 g = d * 160.0;
    vec3 cell = floor(g);
    float h = Hash3(cell);
    float r = length(fract(g) - 0.5);
    float star = step(1.0 - uStars, h) * smoothstep(0.45, 0.05, r) * (0.5 + 0.5 * fract(h * 97.0));
    c += star * smoothstep(0.02, 0.35, y);
  }
  if (uSun.w > 0.0) {
    float cosA = dot(d, uSun.xyz);
    float disc = smoothstep(cos(uSun.w), cos(uSun.w * 0.8), cosA);
    float glow = pow(max(cosA, 0.0), 48.0) * 0.35 + pow(max(cosA, 0.0), 6.0) * 0.08;
    c = mix(c, uSunColor, disc) + uSunColor * glow;
  }
  if (uCloud.a > 0.0 && y > 0.0) {
    // Clouds on a plane above the camera: a few octaves of value noise, thinned toward the horizon.
    vec2 uv = d.xz / (y + 0.12) * 1.2;
    float n = 0.5 * ValueNoise(uv) + 0.25 * ValueNoise(uv * 2.03 + 7.1) + 0.125 * ValueNoise(uv * 4.01 + 3.3);
    n /= 0.875;
    float cover = smoothstep(1.0 - uCloud.a, 1.0 - uCloud.a + 0.22, n) * smoothstep(0.0, 0.2, y);
    vec3 cloud = uCloud.rgb * (0.88 + 0.12 * n);
    c = mix(c, cloud, cover * 0.92);
  }
  // A little noise keeps the soft gradient from banding on 8-bit screens.
  float noise = fract(52.9829189 * fract(dot(gl_FragCoord.xy, vec2(0.06711056, 0.00583715))));
  fragColor = vec4(c + (noise - 0.5) / 255.0, 1.0);
}
)";

// The kept sky put back: the same triangle at the far plane, each pixel its own texel of the
// kept picture, so that only what shows of the sky between the geometry costs anything.
const char* kKeptSkyVertex = R"(#version 300 es
void main() {
  vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* kKeptSkyFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uSky;
uniform ivec2 uOrigin;  // the viewport's corner in the frame
out vec4 fragColor;
void main() {
  fragColor = texelFetch(uSky, ivec2(gl_FragCoord.xy) - uOrigin, 0);
}
)";

// Sprites, UI, particles and text: one vertex layout, a program for sprites and one for text
// (mode 1 and up reads the font atlas as a distance field).
const char* kQuadVertex = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUV;
layout(location = 3) in float aMode;
uniform mat4 uMVP;
out vec4 vColor;
out vec2 vUV;
out float vMode;
void main() {
  vColor = aColor;
  vUV = aUV;
  vMode = aMode;
  gl_Position = uMVP * vec4(aPos, 1.0);
}
)";

const char* kQuadFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec2 vUV;
uniform sampler2D uTex;
out vec4 fragColor;
void main() {
  fragColor = texture(uTex, vUV) * vColor;
}
)";

const char* kTextFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
in vec2 vUV;
in float vMode;
uniform sampler2D uFont;
out vec4 fragColor;
void main() {
  float d = texture(uFont, vUV).r;
  float w = max(fwidth(d) * 0.7, 1.0 / 255.0);
  // Bold text runs a little fatter than its font's outline (mode 1 + weight).
  float edge = 0.5 - (vMode - 1.0);
  float a = smoothstep(edge - w, edge + w, d);
  fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// Returns 0 after logging when the source does not compile; otherwise the caller owns the shader.
GLuint Compile(GLenum type, const char* src) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Log::Error(std::string("shader compile failed: ") + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

bool Link(GLuint& program, const char* vs, const char* fs) {
  GLuint v = Compile(GL_VERTEX_SHADER, vs), f = Compile(GL_FRAGMENT_SHADER, fs);
  if (!v || !f) return false;
  program = glCreateProgram();
  glAttachShader(program, v);
  glAttachShader(program, f);
  glLinkProgram(program);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    Log::Error(std::string("shader link failed: ") + log);
    return false;
  }
  return true;
}

GLenum GlBlend(BlendMode m) {
  switch (m) {
    case BlendMode::Zero: return GL_ZERO;
    case BlendMode::One: return GL_ONE;
    case BlendMode::DstColor: return GL_DST_COLOR;
    case BlendMode::SrcColor: return GL_SRC_COLOR;
    case BlendMode::OneMinusDstColor: return GL_ONE_MINUS_DST_COLOR;
    case BlendMode::SrcAlpha: return GL_SRC_ALPHA;
    case BlendMode::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case BlendMode::DstAlpha: return GL_DST_ALPHA;
    case BlendMode::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case BlendMode::SrcAlphaSaturate: return GL_SRC_ALPHA_SATURATE;
    case BlendMode::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
  }
  return GL_ONE;
}

}  // namespace

GLint GpuDevice::Program::U(const char* name) {
  auto it = uniforms.find(name);
  if (it != uniforms.end()) return it->second;
  GLint loc = glGetUniformLocation(id, name);
  uniforms.emplace(name, loc);
  return loc;
}

bool GpuDevice::ContextHoldsObjects() const { return glIsProgram(sky_.id) == GL_TRUE; }

void GpuDevice::Finish() { glFinish(); }

void GpuDevice::SetBlend(BlendMode src, BlendMode dst) {
  if (src == BlendMode::One && dst == BlendMode::Zero) {
    glDisable(GL_BLEND);
    return;
  }
  glEnable(GL_BLEND);
  // Alpha accumulates as coverage so that the frame's alpha stays meaningful.
  glBlendFuncSeparate(GlBlend(src), GlBlend(dst), GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

GpuDevice::GpuDevice(int msaaSamples, bool keepLastFrame) : samples_(msaaSamples), keepLastFrame_(keepLastFrame) {
  ok_ = BuildPrograms();
  glGenBuffers(1, &instanceBuffer_);
  glGenBuffers(1, &quadVbo_);
  glGenBuffers(1, &quadIbo_);
  glGenVertexArrays(1, &quadVao_);
  glGenVertexArrays(1, &skyVao_);
  // The quad layout: position (3 floats), colour (4 bytes), uv (2 floats), mode (1 float).
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo_);
  const GLsizei stride = 28;
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(12));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(16));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
  glBindVertexArray(0);
  glFrontFace(GL_CW);
}

GpuDevice::~GpuDevice() {
  if (RenderDevice::Current() == this) RenderDevice::SetCurrent(nullptr);
  if (abandoned_) return;
  for (Program& p : meshPrograms_)
    if (p.id) glDeleteProgram(p.id);
  for (auto& [k, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [k, t] : textures_) glDeleteTextures(1, &t.id);
  for (Program* p : {&sky_, &quads_, &text_, &keptSky_})
    if (p->id) glDeleteProgram(p->id);
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteBuffers(1, &quadVbo_);
  glDeleteBuffers(1, &quadIbo_);
  glDeleteVertexArrays(1, &quadVao_);
  glDeleteVertexArrays(1, &skyVao_);
  DestroyTargets();
}

bool GpuDevice::LinkMeshProgram(unsigned features) {
  // The features as definitions after the version line.
  std::string fs(features & kMeshLit ? kLitFragment : kUnlitFragment);
  const std::size_t afterVersion = fs.find('\n') + 1;
  if (features & kMeshBaseMap) fs.insert(afterVersion, "#define BASE_MAP 1\n");
  if (features & kMeshAlphaTest) fs.insert(afterVersion, "#define ALPHA_TEST 1\n");
  Program& p = meshPrograms_[features];
  if (!Link(p.id, kMeshVertex, fs.c_str())) return false;
  glUseProgram(p.id);
  glUniform1i(p.U("uBaseMap"), 0);
  return true;
}

GpuDevice::Program& GpuDevice::MeshProgram(unsigned features) {
  features &= kMeshFeatures - 1;
  Program& p = meshPrograms_[features];
  if (p.id || meshProgramFailed_[features]) return p.id ? p : meshPrograms_[features | kMeshBaseMap];
  if (!LinkMeshProgram(features)) {
    // Built from the same source as the program with a texture, which did build: that one,
    // with the white texture, draws the same.
    meshProgramFailed_[features] = true;
    return meshPrograms_[features | kMeshBaseMap];
  }
  return p;
}

bool GpuDevice::BuildPrograms() {
  // The programs with a texture are built now: whether they build tells whether this GL can
  // draw at all. The others, which leave out what a draw does not use, follow on first use.
  for (unsigned f = 0; f < kMeshFeatures; ++f)
    if ((f & kMeshBaseMap) && !LinkMeshProgram(f)) return false;
  if (!Link(sky_.id, kSkyVertex, kSkyFragment) || !Link(quads_.id, kQuadVertex, kQuadFragment) ||
      !Link(text_.id, kQuadVertex, kTextFragment) || !Link(keptSky_.id, kKeptSkyVertex, kKeptSkyFragment))
    return false;
  glUseProgram(keptSky_.id);
  glUniform1i(keptSky_.U("uSky"), 0);
  glUseProgram(quads_.id);
  glUniform1i(quads_.U("uTex"), 0);
  glUseProgram(text_.id);
  glUniform1i(text_.U("uFont"), 1);
  glUseProgram(0);
  return true;
}

void GpuDevice::DestroyTargets() {
  GLuint fbos[] = {msaaFbo_, resolveFbo_, skyCache_.fbo};
  GLuint rbs[] = {msaaColor_, msaaDepth_, resolveColor_, resolveDepth_};
  glDeleteFramebuffers(3, fbos);
  glDeleteRenderbuffers(4, rbs);
  glDeleteTextures(1, &skyCache_.texture);
  msaaFbo_ = resolveFbo_ = msaaColor_ = msaaDepth_ = resolveColor_ = resolveDepth_ = 0;
  skyCache_ = SkyCache();
  targetsMade_ = false;
}

void GpuDevice::BindFrameTarget() { glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo_ ? msaaFbo_ : resolveFbo_); }

void GpuDevice::KeepSky(const SkyLook& look) {
  SkyCache& c = skyCache_;
  c.valid = false;
  if (msaaFbo_) return;
  const int x = look.x, y = look.y, width = look.width, height = look.height;
  if (c.width != width || c.height != height) {
    if (!c.texture) glGenTextures(1, &c.texture);
    glBindTexture(GL_TEXTURE_2D, c.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    if (!c.fbo) glGenFramebuffers(1, &c.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, c.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, c.texture, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    BindFrameTarget();
    if (!complete) {
      c.width = c.height = 0;
      return;
    }
    c.width = width;
    c.height = height;
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, c.fbo);
  glBlitFramebuffer(x, y, x + width, y + height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  BindFrameTarget();
  c.look = look;
  c.valid = true;
}

void GpuDevice::SetViewport(int x, int y, int width, int height) { glViewport(x, y, width, height); }

void GpuDevice::ClearRect(int x, int y, int width, int height, const Color* color, bool depth) {
  if (!color && !depth) return;
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, width, height);
  glDepthMask(GL_TRUE);
  if (color) glClearColor(color->r, color->g, color->b, 1.0f);
  glClear((color ? GL_COLOR_BUFFER_BIT : 0) | (depth ? GL_DEPTH_BUFFER_BIT : 0));
  glDisable(GL_SCISSOR_TEST);
}

void GpuDevice::DrawSky(const SkyLook& look, bool behindGeometry) {
  Program& p = sky_;
  glUseProgram(p.id);
  glUniformMatrix4fv(p.U("uInvRotProj"), 1, GL_FALSE, look.invRotProj);
  glUniform3fv(p.U("uTop"), 1, look.top);
  glUniform3fv(p.U("uHorizon"), 1, look.horizon);
  glUniform3fv(p.U("uBottom"), 1, look.bottom);
  glUniform1f(p.U("uExponent"), look.exponent);
  glUniform4fv(p.U("uSun"), 1, look.sun);
  glUniform3fv(p.U("uSunColor"), 1, look.sunColor);
  glUniform1f(p.U("uStars"), look.stars);
  glUniform4fv(p.U("uCloud"), 1, look.cloud);
  // Before the geometry, over all of the viewport; after it, at the far plane behind it.
  if (behindGeometry) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

void GpuDevice::SetCamera(const CameraLighting& camera) {
  camera_ = camera;
  ++cameraSerial_;
}

void GpuDevice::UseMeshProgram(Program& p) {
  glUseProgram(p.id);
  meshProgram_ = &p;
  if (p.cameraSerial == cameraSerial_) return;
  p.cameraSerial = cameraSerial_;
  const CameraLighting& c = camera_;
  glUniformMatrix4fv(p.U("uViewProj"), 1, GL_FALSE, c.viewProj.data());
  if (p.U("uLightDir") < 0) return;  // an unlit program
  glUniform3f(p.U("uLightDir"), c.lightDir.x, c.lightDir.y, c.lightDir.z);
  glUniform3f(p.U("uLightColor"), c.lightColor.r, c.lightColor.g, c.lightColor.b);
  glUniform3f(p.U("uAmbSky"), c.ambientSky.r, c.ambientSky.g, c.ambientSky.b);
  glUniform3f(p.U("uAmbEquator"), c.ambientEquator.r, c.ambientEquator.g, c.ambientEquator.b);
  glUniform3f(p.U("uAmbGround"), c.ambientGround.r, c.ambientGround.g, c.ambientGround.b);
  glUniform3f(p.U("uCameraPos"), c.position.x, c.position.y, c.position.z);
}

void GpuDevice::SetMaterial(const MeshMaterial& m) {
  const unsigned features = (m.lit ? kMeshLit : 0u) | (m.cutout ? kMeshAlphaTest : 0u) | (m.texture ? kMeshBaseMap : 0u);
  Program& prog = MeshProgram(features);
  UseMeshProgram(prog);
  SetBlend(m.src, m.dst);
  glDepthMask(m.zWrite ? GL_TRUE : GL_FALSE);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  switch (m.cull) {
    case CullMode::Off: glDisable(GL_CULL_FACE); break;
    case CullMode::Front: glEnable(GL_CULL_FACE); glCullFace(GL_FRONT); break;
    case CullMode::Back: glEnable(GL_CULL_FACE); glCullFace(GL_BACK); break;
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, Texture(m.texture));
  glUniform4f(prog.U("uST"), m.textureScale.x, m.textureScale.y, m.textureOffset.x, m.textureOffset.y);
  glUniform1f(prog.U("uCutoff"), m.cutout ? m.cutoff : -1.0f);
  glUniform1f(prog.U("uPremultiply"), m.premultiply ? 1.0f : 0.0f);
  if (m.lit) {
    glUniform3f(prog.U("uEmission"), m.emission.r, m.emission.g, m.emission.b);
    glUniform1f(prog.U("uSmoothness"), Mathf::Clamp01(m.smoothness));
  }
}

void GpuDevice::SetInstances(const float* data, std::size_t instances) {
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances * 20 * sizeof(float)), data, GL_STREAM_DRAW);
}

int GpuDevice::DrawMesh(const Mesh& mesh, std::size_t firstInstance, std::size_t instances) {
  GpuMesh* gm = Upload(mesh);
  glBindVertexArray(gm->vao);
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const GLsizei stride = 20 * sizeof(float);
  const std::size_t base = firstInstance * 20 * sizeof(float);
  for (int k = 0; k < 5; ++k) {
    glEnableVertexAttribArray(4 + k);
    glVertexAttribPointer(4 + k, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(base + k * 4 * sizeof(float)));
    if (!gm->instanceAttribs) glVertexAttribDivisor(4 + k, 1);
  }
  gm->instanceAttribs = true;
  glDrawElementsInstanced(GL_TRIANGLES, gm->indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(instances));
  glBindVertexArray(0);
  return gm->indexCount / 3 * static_cast<int>(instances);
}

void GpuDevice::BeginQuads(const QuadBatch& batch, const Matrix4x4& mvp, bool depthTest, BlendMode src, BlendMode dst) {
  glBindVertexArray(quadVao_);
  glBindBuffer(GL_ARRAY_BUFFER, quadVbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.vertices.size() * sizeof(QuadVertex)),
               batch.vertices.data(), GL_STREAM_DRAW);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.indices.size() * sizeof(std::uint32_t)),
               batch.indices.data(), GL_STREAM_DRAW);
  for (Program* p : {&quads_, &text_}) {
    if (p == &text_ && !batch.hasText) continue;
    glUseProgram(p->id);
    glUniformMatrix4fv(p->U("uMVP"), 1, GL_FALSE, mvp.data());
  }
  textInUse_ = batch.hasText;  // the program used last above
  SetBlend(src, dst);
  if (depthTest) glEnable(GL_DEPTH_TEST);
  else glDisable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  if (batch.hasText) {
    // Only text needs the font; binding it otherwise would load the fonts for nothing.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, Texture(&Font::atlas()));
  }
  glActiveTexture(GL_TEXTURE0);
}

void GpuDevice::DrawQuads(const QuadBatch& batch, std::size_t command) {
  const QuadBatch::Command& cmd = batch.commands[command];
  if (cmd.text != textInUse_) {
    glUseProgram(cmd.text ? text_.id : quads_.id);
    textInUse_ = cmd.text;
  }
  if (!cmd.text) glBindTexture(GL_TEXTURE_2D, Texture(cmd.texture));
  // The quad vertex array stays bound from BeginQuads to the batch's last command.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                 reinterpret_cast<void*>(static_cast<std::size_t>(cmd.firstIndex) * sizeof(std::uint32_t)));
}

void GpuDevice::DrawKeptSky() {
  const SkyCache& c = skyCache_;
  glUseProgram(keptSky_.id);
  glUniform2i(keptSky_.U("uOrigin"), c.look.x, c.look.y);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, c.texture);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

void GpuDevice::EnsureTargets(int width, int height) {
  if (width == width_ && height == height_ && targetsMade_) return;
  DestroyTargets();
  width_ = width;
  height_ = height;
  haveFrame_ = false;
  auto make = [&](GLuint& fbo, GLuint& color, GLuint& depth, int samples) {
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glGenRenderbuffers(1, &color);
    glBindRenderbuffer(GL_RENDERBUFFER, color);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH24_STENCIL8, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Log::Error("render target incomplete");
  };
  if (samples_ > 1) make(msaaFbo_, msaaColor_, msaaDepth_, samples_);
  if (keepLastFrame_) make(resolveFbo_, resolveColor_, resolveDepth_, 0);
  targetsMade_ = true;
}

void GpuDevice::BeginFrame(int width, int height, bool clear) {
  EnsureTargets(std::max(1, width), std::max(1, height));
  BindFrameTarget();
  glViewport(0, 0, width_, height_);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClearDepthf(1.0f);
  if (clear) glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GpuDevice::EndFrame() {
  if (msaaFbo_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolveFbo_);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  if (resolveFbo_) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  haveFrame_ = true;
}

bool GpuDevice::ReadFrame(std::vector<std::uint8_t>& rgba, int& width, int& height) {
  if (!haveFrame_ || !targetsMade_) return false;
  width = width_;
  height = height_;
  rgba.resize(static_cast<std::size_t>(width) * height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolveFbo_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL gives the bottom row first; images want the top row first.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> tmp(row);
  for (int y = 0; y < height / 2; ++y) {
    std::uint8_t* a = &rgba[y * row];
    std::uint8_t* b = &rgba[(height - 1 - y) * row];
    std::copy(a, a + row, tmp.begin());
    std::copy(b, b + row, a);
    std::copy(tmp.begin(), tmp.end(), b);
  }
  for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
  return true;
}

GpuDevice::GpuMesh* GpuDevice::Upload(const Mesh& mesh) {
  ObjectHandle h = mesh.handle();
  GpuMesh& g = meshes_[h.index];
  if (g.vao && g.generation == h.generation && g.version == mesh.version()) return &g;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
    g.instanceAttribs = false;
  }
  g.generation = h.generation;
  g.version = mesh.version();
  const auto& v = mesh.vertices();
  const auto& n = mesh.normals();
  const auto& uv = mesh.uv();
  const auto& c = mesh.colors();
  std::vector<float> data;
  data.reserve(v.size() * 12);
  for (std::size_t i = 0; i < v.size(); ++i) {
    Vector3 nn = i < n.size() ? n[i] : Vector3::up;
    Vector2 t = i < uv.size() ? uv[i] : Vector2::zero;
    Color col = i < c.size() ? c[i] : Color::white;
    data.insert(data.end(), {v[i].x, v[i].y, v[i].z, nn.x, nn.y, nn.z, t.x, t.y, col.r, col.g, col.b, col.a});
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  const GLsizei stride = 12 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
  // Indices that point past the vertices would read out of bounds on the GPU: drop them.
  std::vector<std::uint32_t> idx;
  idx.reserve(mesh.triangles().size());
  const auto& tris = mesh.triangles();
  for (std::size_t i = 0; i + 2 < tris.size(); i += 3)
    if (tris[i] < v.size() && tris[i + 1] < v.size() && tris[i + 2] < v.size())
      idx.insert(idx.end(), {tris[i], tris[i + 1], tris[i + 2]});
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(idx.size() * sizeof(std::uint32_t)), idx.data(),
               GL_STATIC_DRAW);
  g.indexCount = static_cast<GLsizei>(idx.size());
  glBindVertexArray(0);
  return &g;
}

// A null texture stands for plain white. An upload leaves the texture bound to the active unit but
// a cache hit binds nothing, so callers must bind the returned name themselves. Filter and wrap
// changes also raise the version, and so send the pixels again.
GLuint GpuDevice::Texture(const Texture2D* texture) {
  if (!texture) texture = Texture2D::whiteTexture();
  ObjectHandle h = texture->handle();
  GpuTexture& g = textures_[h.index];
  if (g.id && g.generation == h.generation && g.version == texture->version()) return g.id;
  if (!g.id) glGenTextures(1, &g.id);
  g.generation = h.generation;
  g.version = texture->version();
  glBindTexture(GL_TEXTURE_2D, g.id);
  // Alpha8 rows are packed without padding. Under GL's default alignment of 4, a row 5 pixels wide
  // would be read as 8 bytes and the image would shear.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // One-byte textures land in the red channel, which is where kQuadFragment reads the distance.
  const bool alpha = texture->format() == TextureFormat::Alpha8;
  if (texture->width() > 0 && texture->height() > 0)
    glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_R8 : GL_RGBA8, texture->width(), texture->height(), 0,
                 alpha ? GL_RED : GL_RGBA, GL_UNSIGNED_BYTE, texture->rawData().data());
  // Mipmaps are built from level 0, so this has to follow the upload above.
  const bool mips = texture->mipChain() && texture->filterMode() != FilterMode::Point;
  if (mips) glGenerateMipmap(GL_TEXTURE_2D);
  GLint mag = texture->filterMode() == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  // A mipmap filter on a texture without mipmaps would make it incomplete, so the minifying filter
  // then falls back to mag. Bilinear with mipmaps gives GL_LINEAR_MIPMAP_NEAREST, and without them
  // GL_LINEAR.
  GLint min = mips ? (texture->filterMode() == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST) : mag;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  GLint wrap = texture->wrapMode() == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  return g.id;
}

}  // namespace engine::detail
