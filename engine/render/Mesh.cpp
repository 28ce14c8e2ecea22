/*
 * Fills meshes from generators for basic shapes or from JSON part lists, and looks them up by key.
 * The generators collect into a Builder, whose last step turns the triangles to face their normals
 * and hands the lists to the mesh through its setters. Mesh::Find tries the built-in table, made
 * on first use, then the asset system, for which a loader registered here builds, colours, places
 * and merges the parts of a shape. Round built-ins and shape assets also link to coarser versions
 * made by the same code with lower counts.
 */
#include "engine/render/Mesh.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/assets/SceneSerializer.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/reflect/JsonError.h"

namespace engine {

void Mesh::SetVertices(std::vector<Vector3> v) {
  vertices_ = std::move(v);
  // The bounds follow the positions here, so callers need no separate call; normals are left as
  // they were.
  RecalculateBounds();
  Touch();
}
void Mesh::SetNormals(std::vector<Vector3> n) {
  normals_ = std::move(n);
  Touch();
}
void Mesh::SetUVs(std::vector<Vector2> uv) {
  uv_ = std::move(uv);
  Touch();
}
void Mesh::SetColors(std::vector<Color> c) {
  colors_ = std::move(c);
  Touch();
}
void Mesh::SetTriangles(std::vector<std::uint32_t> t) {
  triangles_ = std::move(t);
  Touch();
}
// Empties the geometry only: the link to a coarser mesh and its pixel threshold stay.
void Mesh::Clear() {
  vertices_.clear();
  normals_.clear();
  uv_.clear();
  colors_.clear();
  triangles_.clear();
  bounds_ = Bounds();
  Touch();
}

void Mesh::SetLowerDetail(Mesh* coarser, float belowPixels) {
  // The pointer is borrowed, so the coarser mesh must outlive this link. A mesh given as its own
  // coarser version becomes null, which keeps the link from leading back to itself.
  lowerDetail_ = coarser == this ? nullptr : coarser;
  lowerDetailPixels_ = belowPixels;
}

void Mesh::SetLowerDetail(std::unique_ptr<Mesh> coarser, float belowPixels) {
  // Ownership is taken first, then the other overload sets the link to the same object. Any
  // coarser mesh owned before is destroyed here, and the next line replaces the link.
  ownedLowerDetail_ = std::move(coarser);
  SetLowerDetail(ownedLowerDetail_.get(), belowPixels);
}

void Mesh::RecalculateBounds() {
  if (vertices_.empty()) {
    bounds_ = Bounds();
    return;
  }
  Vector3 mn = vertices_[0], mx = vertices_[0];
  for (const auto& v : vertices_) {
    mn = Vector3::Min(mn, v);
    mx = Vector3::Max(mx, v);
  }
  bounds_.SetMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
  normals_.assign(vertices_.size(), Vector3::zero);
  // The cross product's length is twice the triangle's area, so the sums are left unnormalized
  // until the end: a right triangle with legs of 2 adds a vector of length 4, one with legs of 1
  // adds length 1. Triangles with an index out of range are skipped.
  for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    auto a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
    if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
    // Area-weighted: big faces count more, as a modeller would expect.
    Vector3 n = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    normals_[a] += n;
    normals_[b] += n;
    normals_[c] += n;
  }
  // A vertex that no triangle uses, or whose sums cancel out, has no direction to normalize and
  // gets up instead.
  for (auto& n : normals_) n = n.sqrMagnitude() > 0 ? n.normalized() : Vector3::up;
  Touch();
}

namespace {

// Puts every triangle in clockwise order seen from the side its vertex normals point to, so
// that the generators need not get each winding right by hand.
void FixWinding(std::vector<Vector3>& v, std::vector<Vector3>& n, std::vector<std::uint32_t>& t) {
  // In a top cap of radius 0.5 and 4 segments, the first triangle's cross product is (0, -0.25, 0)
  // and its normals sum to (0, 3, 0). The dot product is -0.75, so two corners swap. The bottom
  // cap gives +0.75 and stays. A triangle without area gives 0 and is left alone.
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
    Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
    Vector3 avg = n[t[i]] + n[t[i + 1]] + n[t[i + 2]];
    if (Vector3::Dot(face, avg) < 0) std::swap(t[i + 1], t[i + 2]);
  }
}

// Add keeps v, n and uv the same length, so the index it returns is valid in all three.
struct Builder {
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<std::uint32_t> t;
  std::uint32_t Add(Vector3 p, Vector3 normal, Vector2 tex) {
    v.push_back(p);
    n.push_back(normal);
    uv.push_back(tex);
    return static_cast<std::uint32_t>(v.size() - 1);
  }
  // The corners must go round the edge in order, in either direction; the split runs from a to c.
  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    t.insert(t.end(), {a, b, c, a, c, d});
  }
  // The winding is fixed while the lists are still here, since the setters then move them out and
  // leave the builder spent. Clear also drops old vertex colours, which no setter below would
  // replace.
  void Finish(Mesh& m) {
    FixWinding(v, n, t);
    m.Clear();
    m.SetVertices(std::move(v));
    m.SetNormals(std::move(n));
    m.SetUVs(std::move(uv));
    m.SetTriangles(std::move(t));
  }
};

// A ring of vertices around Y at height y with radius r, normals given per vertex.
void Ring(Builder& b, int segments, float y, float r, float ny, float nr, float vTex) {
  // The loop includes j == segments, so the first position appears twice, once with u = 0 and once
  // with u = 1; otherwise the texture would run backwards across the last segment. A ring of 24
  // segments has 25 vertices, and Strip counts on that.
  for (int j = 0; j <= segments; ++j) {
    float a = 2.0f * Mathf::PI * j / segments;
    float c = std::cos(a), s = std::sin(a);
    Vector3 normal = Vector3(c * nr, ny, s * nr);
    b.Add({c * r, y, s * r}, normal.sqrMagnitude() > 0 ? normal.normalized() : Vector3::up,
          {static_cast<float>(j) / segments, vTex});
  }
}

void Strip(Builder& b, std::uint32_t ringA, std::uint32_t ringB, int segments) {
  for (int j = 0; j < segments; ++j) b.Quad(ringA + j, ringA + j + 1, ringB + j + 1, ringB + j);
}

void Cap(Builder& b, int segments, float y, float r, float ny) {
  // The cap has its own rim vertices instead of sharing the side's ring, because their normals
  // point along Y. That keeps the edge sharp.
  std::uint32_t center = b.Add({0, y, 0}, {0, ny, 0}, {0.5f, 0.5f});
  std::uint32_t first = static_cast<std::uint32_t>(b.v.size());
  for (int j = 0; j <= segments; ++j) {
    float a = 2.0f * Mathf::PI * j / segments;
    b.Add({std::cos(a) * r, y, std::sin(a) * r}, {0, ny, 0}, {0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f});
  }
  for (int j = 0; j < segments; ++j) b.t.insert(b.t.end(), {center, first + j, first + j + 1});
}

}  // namespace

void Mesh::BuildCube(Mesh& m) {
  Builder b;
  const Vector3 dirs[6] = {Vector3::right, Vector3::left, Vector3::up, Vector3::down, Vector3::forward, Vector3::back};
  for (const Vector3& d : dirs) {
    // Two axes across the face.
    Vector3 u = std::abs(d.y) > 0.5f ? Vector3::right : Vector3::up;
    // For the top and bottom faces u has to be right: with up it would be parallel to d, the cross
    // product would be zero and the face would shrink to a line.
    Vector3 w = Vector3::Cross(d, u);
    Vector3 c = d * 0.5f;
    std::uint32_t i0 = b.Add(c - u * 0.5f - w * 0.5f, d, {0, 0});
    std::uint32_t i1 = b.Add(c + u * 0.5f - w * 0.5f, d, {1, 0});
    std::uint32_t i2 = b.Add(c + u * 0.5f + w * 0.5f, d, {1, 1});
    std::uint32_t i3 = b.Add(c - u * 0.5f + w * 0.5f, d, {0, 1});
    b.Quad(i0, i1, i2, i3);
  }
  b.Finish(m);
}

void Mesh::BuildSphere(Mesh& m, int longitude, int latitude) {
  Builder b;
  // Rows run from the top pole down, each with a doubled seam vertex. With 24 by 16 that makes 25
  // * 17 = 425 vertices, and 2 * 24 * 16 - 48 = 720 triangles once each pole row has lost half of
  // its own.
  for (int i = 0; i <= latitude; ++i) {
    float theta = Mathf::PI * i / latitude;
    float y = std::cos(theta), r = std::sin(theta);
    for (int j = 0; j <= longitude; ++j) {
      float phi = 2.0f * Mathf::PI * j / longitude;
      Vector3 n(r * std::cos(phi), y, r * std::sin(phi));
      // The unit direction serves as the normal, and half of it as the position, for a radius of
      // 0.5.
      b.Add(n * 0.5f, n, {static_cast<float>(j) / longitude, 1.0f - static_cast<float>(i) / latitude});
    }
  }
  const std::uint32_t row = static_cast<std::uint32_t>(longitude + 1);
  for (int i = 0; i < latitude; ++i)
    for (int j = 0; j < longitude; ++j) {
      std::uint32_t a = i * row + j, c = (i + 1) * row + j;
      // The pole rows would make degenerate halves; keep one triangle there.
      if (i != 0) b.t.insert(b.t.end(), {a, a + 1, c + 1});
      if (i != latitude - 1) b.t.insert(b.t.end(), {a, c + 1, c});
    }
  b.Finish(m);
}

void Mesh::BuildCylinder(Mesh& m, int segments) {
  Builder b;
  // Each start index is read before its ring is added, because Strip needs the ring's first
  // vertex.
  std::uint32_t bottom = static_cast<std::uint32_t>(b.v.size());
  Ring(b, segments, -1.0f, 0.5f, 0, 1, 0);
  std::uint32_t top = static_cast<std::uint32_t>(b.v.size());
  Ring(b, segments, 1.0f, 0.5f, 0, 1, 1);
  Strip(b, bottom, top, segments);
  Cap(b, segments, 1.0f, 0.5f, 1.0f);
  Cap(b, segments, -1.0f, 0.5f, -1.0f);
  b.Finish(m);
}

void Mesh::BuildCapsule(Mesh& m, int segments, int capRings) {
  Builder b;
  std::vector<std::uint32_t> rings;
  // Bottom pole to top pole: hemisphere rings around y = -0.5, then around y = +0.5.
  for (int i = 0; i <= capRings; ++i) {
    float a = -Mathf::PI * 0.5f + (Mathf::PI * 0.5f) * i / capRings;
    rings.push_back(static_cast<std::uint32_t>(b.v.size()));
    Ring(b, segments, -0.5f + std::sin(a) * 0.5f, std::cos(a) * 0.5f, std::sin(a), std::cos(a), 0.25f * i / capRings);
  }
  for (int i = 0; i <= capRings; ++i) {
    float a = (Mathf::PI * 0.5f) * i / capRings;
    rings.push_back(static_cast<std::uint32_t>(b.v.size()));
    Ring(b, segments, 0.5f + std::sin(a) * 0.5f, std::cos(a) * 0.5f, std::sin(a), std::cos(a), 0.75f + 0.25f * i / capRings);
  }
  // The last bottom ring and the first top ring both have the full radius, at y = -0.5 and +0.5,
  // so the strip between them is the straight body. With capRings = 3 there are 8 rings and 7
  // strips, the fourth being the body.
  for (std::size_t r = 0; r + 1 < rings.size(); ++r) Strip(b, rings[r], rings[r + 1], segments);
  b.Finish(m);
  // The pole rings have zero radius: their triangles are degenerate but harmless.
}

void Mesh::BuildPlane(Mesh& m, int cells) {
  Builder b;
  const std::uint32_t row = static_cast<std::uint32_t>(cells + 1);
  for (int i = 0; i <= cells; ++i)
    for (int j = 0; j <= cells; ++j) {
      float u = static_cast<float>(j) / cells, v = static_cast<float>(i) / cells;
      // The plane is 10 units wide whatever the cell count. UVs run against x and z: the corner at
      // (-5, 0, -5) gets (1, 1).
      b.Add({(u - 0.5f) * 10.0f, 0, (v - 0.5f) * 10.0f}, Vector3::up, {1.0f - u, 1.0f - v});
    }
  for (int i = 0; i < cells; ++i)
    for (int j = 0; j < cells; ++j) b.Quad(i * row + j, i * row + j + 1, (i + 1) * row + j + 1, (i + 1) * row + j);
  b.Finish(m);
}

void Mesh::BuildQuad(Mesh& m) {
  Builder b;
  std::uint32_t a = b.Add({-0.5f, -0.5f, 0}, Vector3::back, {0, 0});
  std::uint32_t c = b.Add({0.5f, -0.5f, 0}, Vector3::back, {1, 0});
  std::uint32_t d = b.Add({0.5f, 0.5f, 0}, Vector3::back, {1, 1});
  std::uint32_t e = b.Add({-0.5f, 0.5f, 0}, Vector3::back, {0, 1});
  b.Quad(a, c, d, e);
  b.Finish(m);
}


void Mesh::BuildLathe(Mesh& m, const std::vector<Vector2>& profile, int segments) {
  Builder b;
  // Fewer than three segments would enclose no volume.
  segments = std::max(segments, 3);
  const std::size_t n = profile.size();
  std::vector<std::uint32_t> rings;
  for (std::size_t i = 0; i < n; ++i) {
    // The normal is across the profile's direction here; at a doubled point each copy takes
    // only its own side, which keeps the edge sharp.
    const bool twinBefore = i > 0 && profile[i - 1] == profile[i];
    // For the profile (0, 0), (0.5, 0), (0.5, 0), (0.5, 1), the first copy of the doubled point
    // looks back only, d = (0.5, 0), and its normal points down. The second looks ahead only, d =
    // (0, 1), and its normal points sideways.
    const bool twinAfter = i + 1 < n && profile[i + 1] == profile[i];
    Vector2 prev = i > 0 && !twinBefore ? profile[i - 1] : profile[i];
    Vector2 next = i + 1 < n && !twinAfter ? profile[i + 1] : profile[i];
    Vector2 d = next - prev;
    // A point with no differing neighbour to use, such as the only point of a profile, would have
    // no direction; this makes its normal point straight out.
    if (d.sqrMagnitude() == 0) d = Vector2(0, 1);
    // Outward: (dy, -dx) for a profile climbing upward.
    Vector2 outward = Vector2(d.y, -d.x).normalized();
    rings.push_back(static_cast<std::uint32_t>(b.v.size()));
    Ring(b, segments, profile[i].y, profile[i].x, outward.y, outward.x, n > 1 ? static_cast<float>(i) / (n - 1) : 0);
  }
  for (std::size_t i = 0; i + 1 < n; ++i)
    if (!(profile[i] == profile[i + 1])) Strip(b, rings[i], rings[i + 1], segments);
  b.Finish(m);
}

void Mesh::BuildTorus(Mesh& m, float radius, float tube, int segments, int sides) {
  Builder b;
  segments = std::max(segments, 3);
  sides = std::max(sides, 3);
  // radius reaches from the centre to the middle of the tube, and tube is the tube's own radius:
  // 0.35 and 0.15 give an outer radius of 0.5 and a hole of 0.2. Both loops include their last
  // step to double the seams.
  for (int i = 0; i <= segments; ++i) {
    float a = 2.0f * Mathf::PI * i / segments;
    Vector3 dir(std::cos(a), 0, std::sin(a));
    for (int j = 0; j <= sides; ++j) {
      float t = 2.0f * Mathf::PI * j / sides;
      Vector3 normal = dir * std::cos(t) + Vector3::up * std::sin(t);
      b.Add(dir * radius + normal * tube, normal, {static_cast<float>(i) / segments, static_cast<float>(j) / sides});
    }
  }
  const std::uint32_t row = static_cast<std::uint32_t>(sides + 1);
  for (int i = 0; i < segments; ++i)
    for (int j = 0; j < sides; ++j) b.Quad(i * row + j, i * row + j + 1, (i + 1) * row + j + 1, (i + 1) * row + j);
  b.Finish(m);
}

void Mesh::BuildExtrude(Mesh& m, const std::vector<Vector2>& outline, float depth) {
  Builder b;
  const std::size_t n = outline.size();
  if (n < 3) {
    m.Clear();
    return;
  }
  const float hz = depth * 0.5f;
  for (float side : {-1.0f, 1.0f}) {
    // Each face a fan from the origin, which sees the whole outline.
    std::uint32_t center = b.Add({0, 0, side * hz}, {0, 0, side}, {0.5f, 0.5f});
    std::uint32_t first = static_cast<std::uint32_t>(b.v.size());
    for (const Vector2& p : outline) b.Add({p.x, p.y, side * hz}, {0, 0, side}, {p.x + 0.5f, p.y + 0.5f});
    // The modulo closes the fan: with 5 points the last triangle joins point 4 to point 0.
    for (std::uint32_t i = 0; i < n; ++i) b.t.insert(b.t.end(), {center, first + i, first + (i + 1) % static_cast<std::uint32_t>(n)});
  }
  for (std::size_t i = 0; i < n; ++i) {
    Vector2 p = outline[i], q = outline[(i + 1) % n];
    Vector2 e = q - p;
    Vector2 out(e.y, -e.x);
    // Outward is away from the origin, whichever way the outline runs.
    if (Vector2::Dot(out, p + q) < 0) out = out * -1.0f;
    Vector3 normal = Vector3(out.x, out.y, 0).normalized();
    // Four new vertices per edge, so that neighbouring sides do not share normals and each is
    // shaded flat.
    std::uint32_t a = b.Add({p.x, p.y, -hz}, normal, {0, 0});
    std::uint32_t c = b.Add({q.x, q.y, -hz}, normal, {1, 0});
    std::uint32_t d = b.Add({q.x, q.y, hz}, normal, {1, 1});
    std::uint32_t e2 = b.Add({p.x, p.y, hz}, normal, {0, 1});
    b.Quad(a, c, d, e2);
  }
  b.Finish(m);
}

// Gives each triangle three vertices of its own carrying the face normal, so the vertex and index
// counts end up equal; BuildPart tests for that before it applies a palette. The result is built
// in local lists because the loop still reads the old ones.
void Mesh::MakeFacets() {
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<Color> c;
  std::vector<std::uint32_t> t;
  for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    const std::uint32_t k[3] = {triangles_[i], triangles_[i + 1], triangles_[i + 2]};
    if (k[0] >= vertices_.size() || k[1] >= vertices_.size() || k[2] >= vertices_.size()) continue;
    Vector3 face = Vector3::Cross(vertices_[k[1]] - vertices_[k[0]], vertices_[k[2]] - vertices_[k[0]]);
    if (face.sqrMagnitude() == 0) continue;  // the poles' slivers would only flicker
    // Generated meshes are wound so that this cross product points out of the front.
    face = face.normalized();
    for (std::uint32_t j : k) {
      t.push_back(static_cast<std::uint32_t>(v.size()));
      v.push_back(vertices_[j]);
      n.push_back(face);
      uv.push_back(j < uv_.size() ? uv_[j] : Vector2());
      // A mesh without colours stays without them; if it has some, vertices past the end of the
      // list become white.
      if (!colors_.empty()) c.push_back(j < colors_.size() ? colors_[j] : Color::white);
    }
  }
  Clear();
  SetVertices(std::move(v));
  SetNormals(std::move(n));
  SetUVs(std::move(uv));
  SetColors(std::move(c));
  SetTriangles(std::move(t));
}

namespace {

// Owns the built-in meshes and their coarse versions. The transparent comparator lets Builtin
// search with a string_view without making a string.
struct BuiltinMeshes {
  std::map<std::string, std::unique_ptr<Mesh>, std::less<>> byKey;
  std::vector<std::unique_ptr<Mesh>> coarse;
  BuiltinMeshes() {
    auto add = [&](const char* key, void (*build)(Mesh&)) -> Mesh& {
      auto mesh = std::make_unique<Mesh>(key);
      build(*mesh);
      Mesh& ref = *mesh;
      byKey.emplace(key, std::move(mesh));
      return ref;
    };
    auto coarser = [&](Mesh& fine, void (*build)(Mesh&), float belowPixels) {
      // fine may itself be the last entry of coarse, as in the sphere's second step. The reference
      // survives a growing vector because the vector holds pointers and the mesh stays where it
      // is.
      coarse.push_back(std::make_unique<Mesh>(fine.name() + " (coarse)"));
      build(*coarse.back());
      fine.SetLowerDetail(coarse.back().get(), belowPixels);
    };
    add("Cube", &Mesh::BuildCube);
    // Round shapes get a coarse version for when they are small on screen, where their
    // facets cannot be seen: software GL and phones alike pay per vertex.
    Mesh& sphere = add("Sphere", [](Mesh& m) { Mesh::BuildSphere(m, 24, 16); });
    coarser(sphere, [](Mesh& m) { Mesh::BuildSphere(m, 12, 9); }, 80.0f);
    // Links the 12 by 9 sphere to an 8 by 6 one, making a chain of three levels with thresholds 80
    // and 36.
    coarser(*coarse.back(), [](Mesh& m) { Mesh::BuildSphere(m, 8, 6); }, 36.0f);
    Mesh& cylinder = add("Cylinder", [](Mesh& m) { Mesh::BuildCylinder(m); });
    coarser(cylinder, [](Mesh& m) { Mesh::BuildCylinder(m, 10); }, 64.0f);
    Mesh& capsule = add("Capsule", [](Mesh& m) { Mesh::BuildCapsule(m); });
    coarser(capsule, [](Mesh& m) { Mesh::BuildCapsule(m, 10, 3); }, 64.0f);
    add("Plane", [](Mesh& m) { Mesh::BuildPlane(m); });
    add("Quad", &Mesh::BuildQuad);
  }
};

BuiltinMeshes& Builtins() {
  // Built on the first call, so code that runs during static initialization can already ask for a
  // mesh. The pointers handed out stay owned by this table.
  static BuiltinMeshes b;
  return b;
}

}  // namespace

Mesh* Mesh::Builtin(std::string_view key) {
  auto& b = Builtins().byKey;
  auto it = b.find(key);
  return it == b.end() ? nullptr : it->second.get();
}

Mesh* Mesh::Builtin(PrimitiveType type) {
  // Indexed by the enumerator's number, so the order must match PrimitiveType, and a new primitive
  // needs its key here.
  static const char* keys[] = {"Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad"};
  return Builtin(keys[static_cast<int>(type)]);
}

namespace {

Vector3 ReadVector3(const nlohmann::json& j, Vector3 fallback) {
  // A single number means the same value on all axes: 2 becomes (2, 2, 2). Null, which BuildPart
  // passes for an absent key, or an array of another length gives the fallback.
  if (j.is_number()) {
    float f = j.get<float>();
    return {f, f, f};
  }
  if (!j.is_array() || j.size() != 3) return fallback;
  return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

std::vector<Vector2> ReadPoints(const nlohmann::json& j) {
  std::vector<Vector2> out;
  // A point with fewer than two numbers throws, which ends the loading of the whole asset.
  for (const auto& p : j) out.emplace_back(p.at(0).get<float>(), p.at(1).get<float>());
  return out;
}

Color ReadColor(const nlohmann::json& j) {
  Color c = Color::white;
  // Only a string is parsed, and an unknown one throws; any other JSON type leaves white.
  if (j.is_string() && !ColorUtility::TryParseHtmlString(j.get<std::string>(), c))
    throw JsonError("\"" + j.get<std::string>() + "\" is not a colour");
  return c;
}

// One part of a shape asset, built, coloured and placed.
std::unique_ptr<Mesh> BuildPart(const nlohmann::json& part, float detail) {
  auto owned = std::make_unique<Mesh>();
  Mesh& m = *owned;
  const std::string kind = part.at("kind").get<std::string>();
  // Round counts scaled for the coarse version; the builders keep at least a triangle's worth.
  auto count = [&](const char* key, int fallback, int least) {
    // At detail 0.4, 24 segments become 9.6 and round to 10, while 12 become 5 and are raised to a
    // least value of 6.
    return std::max(least, static_cast<int>(std::lround(part.value(key, fallback) * detail)));
  };
  if (kind == "lathe") {
    Mesh::BuildLathe(m, ReadPoints(part.at("profile")), count("segments", 24, 6));
  } else if (kind == "torus") {
    Mesh::BuildTorus(m, part.value("radius", 0.35f), part.value("tube", 0.15f), count("segments", 32, 8),
                     count("sides", 12, 5));
  } else if (kind == "sphere") {
    Mesh::BuildSphere(m, count("segments", 24, 6), count("rings", 16, 4));
  } else if (kind == "extrude") {
    Mesh::BuildExtrude(m, ReadPoints(part.at("outline")), part.value("depth", 0.2f));
  } else {
    throw JsonError("unknown part kind \"" + kind + "\"");
  }
  // This has to come before the colours, since it changes the number of vertices they are sized
  // by.
  if (part.value("facets", false)) m.MakeFacets();

  std::vector<Color> colors(m.vertices().size(), ReadColor(part.value("color", nlohmann::json("#FFFFFF"))));
  if (part.contains("palette") && !part["palette"].empty() && m.vertices().size() == m.triangles().size()) {
    // Faceted: each face one colour of the palette, scattered so neighbours differ.
    const auto& palette = part["palette"];
    for (std::size_t f = 0; f * 3 < colors.size(); ++f) {
      // The f / 5 term moves the pattern on by one every five faces: with 3 colours, faces 0 to 5
      // take 0, 1, 2, 0, 1, 0, where f * 7 alone would give 2 for the last.
      Color c = ReadColor(palette[(f * 7 + f / 5) % palette.size()]);
      for (std::size_t k = 0; k < 3; ++k) colors[f * 3 + k] = c;
    }
  }
  const Vector3 position = ReadVector3(part.value("position", nlohmann::json()), Vector3::zero);
  const Vector3 scale = ReadVector3(part.value("scale", nlohmann::json()), Vector3::one);
  const Quaternion rotation = Quaternion::Euler(ReadVector3(part.value("rotation", nlohmann::json()), Vector3::zero));
  std::vector<Vector3> v = m.vertices(), n = m.normals();
  // Scale, then rotation, then position, so a part is stretched along its own axes and turned
  // about its own origin.
  for (auto& p : v) p = position + rotation * Vector3::Scale(p, scale);
  for (auto& d : n) {
    // Normals are divided by the scale to stay at right angles to a stretched surface. With scale
    // (2, 1, 1), the slope direction (1, -1, 0) becomes (2, -1, 0), and the normal (0.707, 0.707,
    // 0) becomes (0.447, 0.894, 0), still perpendicular. A zero scale counts as 1 to avoid
    // dividing by zero.
    Vector3 inv(d.x / (scale.x == 0 ? 1 : scale.x), d.y / (scale.y == 0 ? 1 : scale.y), d.z / (scale.z == 0 ? 1 : scale.z));
    d = (rotation * inv).normalized();
  }
  m.SetVertices(std::move(v));
  m.SetNormals(std::move(n));
  m.SetColors(std::move(colors));
  return owned;
}

std::unique_ptr<Mesh> MergeParts(const nlohmann::json& parts, float detail) {
  std::vector<Vector3> v, n;
  std::vector<Vector2> uv;
  std::vector<Color> c;
  std::vector<std::uint32_t> t;
  for (const auto& part : parts) {
    std::unique_ptr<Mesh> built = BuildPart(part, detail);
    const Mesh& m = *built;
    // Indices count from the part's own first vertex, so they are shifted by the vertices already
    // merged: after a part of 24, index 0 becomes 24. Each part has one normal, UV and colour per
    // vertex, which keeps the merged lists aligned.
    const auto base = static_cast<std::uint32_t>(v.size());
    v.insert(v.end(), m.vertices().begin(), m.vertices().end());
    n.insert(n.end(), m.normals().begin(), m.normals().end());
    uv.insert(uv.end(), m.uv().begin(), m.uv().end());
    c.insert(c.end(), m.colors().begin(), m.colors().end());
    for (std::uint32_t i : m.triangles()) t.push_back(base + i);
  }
  auto mesh = std::make_unique<Mesh>();
  mesh->SetVertices(std::move(v));
  mesh->SetNormals(std::move(n));
  mesh->SetUVs(std::move(uv));
  mesh->SetColors(std::move(c));
  mesh->SetTriangles(std::move(t));
  return mesh;
}

// Shape assets: {"parts": [{"kind": "lathe", "profile": [[0, 0], [0.5, 0.2], [0, 0.4]],
// "color": "#FFFFFF"}, {"kind": "torus", ...}]}. A file that cannot be read loads as nothing.
const bool shapeLoaderRegistered = [] {
  // The enclosing lambda runs to initialize the bool, so the loader is registered during static
  // initialization without a call from elsewhere.
  Assets::RegisterLoader(".mesh.json", [](const std::string& path) -> std::unique_ptr<Object> {
    try {
      const nlohmann::json doc = SceneSerializer::ReadFile(path);
      std::unique_ptr<Mesh> mesh = MergeParts(doc.at("parts"), 1.0f);
      // A coarser twin for the swarm's small copies, as the built-in round meshes have.
      mesh->SetLowerDetail(MergeParts(doc.at("parts"), 0.4f), 80.0f);
      return mesh;
    } catch (const std::exception& e) {
      Log::Error(path + ": " + e.what());
      return nullptr;
    }
  });
  return true;
}();

}  // namespace

Mesh* Mesh::Find(std::string_view key) {
  // Built-in keys win, so an asset with the key "Cube" would not be reached through here.
  if (Mesh* m = Builtin(key)) return m;
  return Assets::Load<Mesh>(key);
}

}  // namespace engine
