/*
 * Turns the particles of the system on the same object into textured quads for the canvas's batch.
 * Enabling marks the system as drawn by the canvas and disabling clears the mark; in between,
 * Populate reads the particles' current state and changes nothing in it.
 */
#include "engine/ui/UIParticleRenderer.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderPipeline.h"

namespace engine {

ParticleSystem* UIParticleRenderer::system() const { return GetComponent<ParticleSystem>(); }

void UIParticleRenderer::OnEnable() {
  if (ParticleSystem* ps = system()) ps->SetDrawnByCanvas(true);
}

void UIParticleRenderer::OnDisable() {
  if (ParticleSystem* ps = system()) ps->SetDrawnByCanvas(false);
}

void UIParticleRenderer::Populate(QuadBatch& batch) {
  ParticleSystem* ps = system();
  if (!ps || !ps->enabled() || ps->particles().empty()) return;
  Sprite* s = ps->particleSprite();
  const Texture2D* tex = s ? s->texture() : nullptr;
  const Rect uv = s ? s->uvRect() : Rect(0, 0, 1, 1);
  // World-space particles already have final positions, so they skip the element's matrix and its
  // scale.
  const bool world = ps->simulationSpace == ParticleSystemSimulationSpace::World;
  const glm::mat4& m = transform().localToWorldMatrix();
  const Color tint = drawColor();
  auto at = [&](const Vector3& p) {
    // On screen only x and y count: an emitter turned out of the canvas plane throws flat.
    glm::vec4 w = world ? glm::vec4(p.x, p.y, p.z, 1.0f) : m * glm::vec4(p.x, p.y, p.z, 1.0f);
    return Vector3(w.x, w.y, 0.0f);
  };
  // The element's scale on screen, so that sizes are canvas units like positions.
  const float scale = world ? 1.0f : glm::length(glm::vec3(m[0]));
  for (const auto& p : ps->particles()) {
    const float life = Mathf::Clamp01(p.age / p.lifetime);
    // Half the quad's side: size 10, shrinking from 1 to 0, at half its life and scale 2 gives 10
    // * 0.5 * 0.5 * 2 = 5.
    const float half = p.size * Mathf::Lerp(ps->sizeOverLifetimeStart, ps->sizeOverLifetimeEnd, life) * 0.5f * scale;
    const Color32 c(p.color * Color::Lerp(ps->colorOverLifetimeStart, ps->colorOverLifetimeEnd, life) * tint);
    const float a = p.rotation * Mathf::Deg2Rad;
    // The quad's half axes, turned by the particle's own angle only: at 0 degrees r points right
    // and u up, at 90 degrees r points up and u left. The corners are o plus or minus each.
    const Vector3 r(std::cos(a) * half, std::sin(a) * half, 0), u(-std::sin(a) * half, std::cos(a) * half, 0);
    const Vector3 o = at(p.position);
    batch.AddQuad(tex, {o - r - u, c, {uv.xMin(), uv.yMin()}, 0}, {o - r + u, c, {uv.xMin(), uv.yMax()}, 0},
                  {o + r + u, c, {uv.xMax(), uv.yMax()}, 0}, {o + r - u, c, {uv.xMax(), uv.yMin()}, 0});
  }
}

}  // namespace engine

ENGINE_REGISTER_TYPE(engine::UIParticleRenderer)
