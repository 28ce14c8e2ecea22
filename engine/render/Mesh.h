#pragma once
// Triangle meshes: the built-in primitives (Cube, Sphere, Cylinder, Capsule, Plane, Quad, with
// the usual engine's sizes), meshes built in code, and shape assets ("*.mesh.json": parts made
// of lathes, tori, spheres and extruded outlines, each with its colour, merged into one mesh so
// that a model of several colours is still one instanced draw). Pure CPU data; the renderer
// uploads a mesh when it first draws it and again whenever its version changes.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class PrimitiveType { Sphere = 0, Capsule = 1, Cylinder = 2, Cube = 3, Plane = 4, Quad = 5 };

class Mesh : public Object {
 public:
  Mesh() = default;
  explicit Mesh(std::string name) : Object(std::move(name)) {}

  const std::vector<Vector3>& vertices() const { return vertices_; }
  const std::vector<Vector3>& normals() const { return normals_; }
  const std::vector<Vector2>& uv() const { return uv_; }
  const std::vector<Color>& colors() const { return colors_; }
  const std::vector<std::uint32_t>& triangles() const { return triangles_; }
  int vertexCount() const { return static_cast<int>(vertices_.size()); }

  void SetVertices(std::vector<Vector3> v);
  void SetNormals(std::vector<Vector3> n);
  void SetUVs(std::vector<Vector2> uv);
  void SetColors(std::vector<Color> c);
  // Indices into the vertices, three per triangle, clockwise seen from the front.
  void SetTriangles(std::vector<std::uint32_t> t);
  void Clear();
  void RecalculateNormals();
  void RecalculateBounds();

  const Bounds& bounds() const { return bounds_; }

  // A coarser mesh drawn instead of this one where it covers fewer than `belowPixels` pixels
  // across on screen (the swarm's minions are a few dozen pixels; the hero is hundreds).
  void SetLowerDetail(Mesh* coarser, float belowPixels);
  // The same, with a coarser mesh this one keeps (shape assets make their own).
  void SetLowerDetail(std::unique_ptr<Mesh> coarser, float belowPixels);
  Mesh* lowerDetail() const { return lowerDetail_; }
  float lowerDetailBelowPixels() const { return lowerDetailPixels_; }
  // Bumped on every change; the renderer re-uploads when it differs from what it has.
  std::uint64_t version() const { return version_; }

  // The shared built-in meshes, by primitive or by their asset key ("Cube", "Sphere", ...);
  // null for any other key.
  static Mesh* Builtin(PrimitiveType type);
  static Mesh* Builtin(std::string_view key);
  // A built-in key or an asset key.
  static Mesh* Find(std::string_view key);

  static void BuildCube(Mesh& m);
  static void BuildSphere(Mesh& m, int longitude = 16, int latitude = 12);
  static void BuildCylinder(Mesh& m, int segments = 20);
  static void BuildCapsule(Mesh& m, int segments = 16, int capRings = 5);
  static void BuildPlane(Mesh& m, int cells = 10);
  static void BuildQuad(Mesh& m);
  // A profile of (radius, height) points, bottom to top, turned around Y. A point given twice
  // makes a sharp edge there; a profile that starts and ends at radius 0 is closed.
  static void BuildLathe(Mesh& m, const std::vector<Vector2>& profile, int segments = 24);
  // A ring around Y in the XZ plane: `radius` to the tube's centre, `tube` the tube's radius.
  static void BuildTorus(Mesh& m, float radius, float tube, int segments = 32, int sides = 12);
  // A closed outline in the XY plane pushed `depth` along Z, centred on z = 0. The outline must
  // be seen whole from the origin (a star or a heart is; a crescent is not).
  static void BuildExtrude(Mesh& m, const std::vector<Vector2>& outline, float depth);
  // Gives every triangle its own corners with the face's normal: the flat facets of a cut
  // stone or a mirror ball.
  void MakeFacets();

 private:
  void Touch() { ++version_; }
  std::vector<Vector3> vertices_;
  std::vector<Vector3> normals_;
  std::vector<Vector2> uv_;
  std::vector<Color> colors_;
  std::vector<std::uint32_t> triangles_;
  Bounds bounds_;
  std::uint64_t version_ = 1;
  Mesh* lowerDetail_ = nullptr;  // owned by the built-ins, or by ownedLowerDetail_
  std::unique_ptr<Mesh> ownedLowerDetail_;
  float lowerDetailPixels_ = 0.0f;
};

}  // namespace engine
