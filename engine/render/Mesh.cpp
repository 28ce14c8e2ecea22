#include "engine/render/Mesh.h"

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/math/Mathf.h"

namespace engine {

void Mesh::SetVertices(std::vector<Vector3> v) {
  vertices_ = std::move(v);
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
  lowerDetail_ = coarser == this ? nullptr : coarser;
  lowerDetailPixels_ = belowPixels;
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
  for (std::size_t i = 0; i + 2 < triangles_.size(); i += 3) {
    auto a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
    if (a >= vertices_.size() || b >= vertices_.size() || c >= vertices_.size()) continue;
    // Area-weighted: big faces count more, as a modeller would expect.
    Vector3 n = Vector3::Cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    normals_[a] += n;
    normals_[b] += n;
    normals_[c] += n;
  }
  for (auto& n : normals_) n = n.sqrMagnitude() > 0 ? n.normalized() : Vector3::up;
  Touch();
}

namespace {

// Puts every triangle in clockwise order seen from the side its vertex normals point to, so
// that the generators need not get each winding right by hand.
void FixWinding(std::vector<Vector3>& v, std::vector<Vector3>& n, std::vector<std::uint32_t>& t) {
  for (std::size_t i = 0; i + 2 < t.size(); i += 3) {
    Vector3 face = Vector3::Cross(v[t[i + 1]] - v[t[i]], v[t[i + 2]] - v[t[i]]);
    Vector3 avg = n[t[i]] + n[t[i + 1]] + n[t[i + 2]];
    if (Vector3::Dot(face, avg) < 0) std::swap(t[i + 1], t[i + 2]);
  }
}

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
  void Quad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    t.insert(t.end(), {a, b, c, a, c, d});
  }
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
  for (int i = 0; i <= latitude; ++i) {
    float theta = Mathf::PI * i / latitude;
    float y = std::cos(theta), r = std::sin(theta);
    for (int j = 0; j <= longitude; ++j) {
      float phi = 2.0f * Mathf::PI * j / longitude;
      Vector3 n(r * std::cos(phi), y, r * std::sin(phi));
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

namespace {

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
      coarse.push_back(std::make_unique<Mesh>(fine.name() + " (coarse)"));
      build(*coarse.back());
      fine.SetLowerDetail(coarse.back().get(), belowPixels);
    };
    add("Cube", &Mesh::BuildCube);
    // Round shapes get a coarse version for when they are small on screen, where their
    // facets cannot be seen: software GL and phones alike pay per vertex.
    Mesh& sphere = add("Sphere", [](Mesh& m) { Mesh::BuildSphere(m, 24, 16); });
    coarser(sphere, [](Mesh& m) { Mesh::BuildSphere(m, 12, 9); }, 80.0f);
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
  static const char* keys[] = {"Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad"};
  return Builtin(keys[static_cast<int>(type)]);
}

Mesh* Mesh::Find(std::string_view key) {
  if (Mesh* m = Builtin(key)) return m;
  return Assets::Load<Mesh>(key);
}

}  // namespace engine
