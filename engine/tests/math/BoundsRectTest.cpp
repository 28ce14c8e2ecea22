/*
 * Fixes the geometry rules of the 3D Bounds and the 2D Rect. They differ at their edges: Bounds
 * counts its faces as inside and touching boxes as intersecting, while Rect excludes its max edges
 * and touching rectangles do not overlap.
 */
#include <gtest/gtest.h>

#include "MathTestUtil.h"
#include "engine/math/Bounds.h"
#include "engine/math/Rect.h"

using engine::Bounds;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

TEST(Bounds, CenterExtentsMinMax) {
  // The second argument is the full size, so the extents are half of it and min is centre minus
  // extents.
  Bounds b(Vector3(1, 2, 3), Vector3(2, 4, 6));
  EXPECT_EQ(b.center, Vector3(1, 2, 3));
  EXPECT_EQ(b.extents, Vector3(1, 2, 3));
  EXPECT_EQ(b.size(), Vector3(2, 4, 6));
  EXPECT_EQ(b.min(), Vector3(0, 0, 0));
  EXPECT_EQ(b.max(), Vector3(2, 4, 6));
  b.SetMinMax(Vector3(-1, -1, -1), Vector3(3, 1, 1));
  EXPECT_EQ(b.center, Vector3(1, 0, 0));
  EXPECT_EQ(b.extents, Vector3(2, 1, 1));
}

TEST(Bounds, EncapsulateAndContains) {
  // An empty box still holds its own centre, and growing it keeps that point: the origin stays
  // inside after both calls below.
  Bounds b(Vector3::zero, Vector3::zero);
  EXPECT_TRUE(b.Contains(Vector3::zero));
  EXPECT_FALSE(b.Contains(Vector3(0.1f, 0, 0)));
  b.Encapsulate(Vector3(2, 0, 0));
  b.Encapsulate(Vector3(0, -1, 3));
  EXPECT_EQ(b.min(), Vector3(0, -1, 0));
  EXPECT_EQ(b.max(), Vector3(2, 0, 3));
  EXPECT_TRUE(b.Contains(Vector3(1, -0.5f, 1.5f)));
  EXPECT_TRUE(b.Contains(Vector3(2, 0, 3)));  // faces included
  EXPECT_FALSE(b.Contains(Vector3(2.01f, 0, 3)));
  EXPECT_FALSE(b.Contains(Vector3(1, 1, 1)));
  b.Encapsulate(Bounds(Vector3(10, 10, 10), Vector3(2, 2, 2)));
  EXPECT_EQ(b.min(), Vector3(0, -1, 0));
  EXPECT_EQ(b.max(), Vector3(11, 11, 11));
  // Spans 4.5 to 5.5 on each axis, already within b, so the copy must not change.
  Bounds inner(Vector3(5, 5, 5), Vector3::one);
  Bounds copy = b;
  copy.Encapsulate(inner);
  EXPECT_EQ(copy, b);
}

TEST(Bounds, ExpandIntersectsClosestPoint) {
  Bounds b(Vector3::zero, Vector3(2, 2, 2));
  // The amount is added to the full size, not to each side: 2 + 2 = 4.
  b.Expand(2.0f);
  EXPECT_EQ(b.size(), Vector3(4, 4, 4));
  b.Expand(Vector3(2, 0, 0));
  EXPECT_EQ(b.size(), Vector3(6, 4, 4));
  Bounds a(Vector3::zero, Vector3(2, 2, 2));
  // This box begins at 1.5 - 0.5 = 1, exactly where a ends, so it too counts through a shared
  // face.
  EXPECT_TRUE(a.Intersects(Bounds(Vector3(1.5f, 0, 0), Vector3::one)));
  EXPECT_TRUE(a.Intersects(Bounds(Vector3(2, 0, 0), Vector3(2, 2, 2))));  // touching
  EXPECT_FALSE(a.Intersects(Bounds(Vector3(3.1f, 0, 0), Vector3(2, 2, 2))));
  EXPECT_FALSE(a.Intersects(Bounds(Vector3(0, 0, -5), Vector3::one)));
  // Each axis is clamped by itself: 5 to 1, 0.5 kept, -3 to -1.
  EXPECT_EQ(a.ClosestPoint(Vector3(5, 0.5f, -3)), Vector3(1, 0.5f, -1));
  EXPECT_EQ(a.ClosestPoint(Vector3(0.2f, 0.3f, 0.4f)), Vector3(0.2f, 0.3f, 0.4f));
  // The closest point is (1, 1, 1), which leaves differences of 3, 4 and 0.
  EXPECT_FLOAT_EQ(a.SqrDistance(Vector3(4, 5, 1)), 9.0f + 16.0f);
  EXPECT_EQ(a.SqrDistance(Vector3(0.5f, 0.5f, 0.5f)), 0.0f);
}

TEST(Rect, Basics) {
  Rect r(1, 2, 4, 6);
  EXPECT_EQ(r.xMin(), 1.0f);
  EXPECT_EQ(r.xMax(), 5.0f);
  EXPECT_EQ(r.yMin(), 2.0f);
  EXPECT_EQ(r.yMax(), 8.0f);
  EXPECT_EQ(r.center(), Vector2(3, 5));
  EXPECT_EQ(r.size(), Vector2(4, 6));
  EXPECT_EQ(r.position(), Vector2(1, 2));
  EXPECT_TRUE(r.Contains(Vector2(1, 2)));   // min edges inclusive
  EXPECT_FALSE(r.Contains(Vector2(5, 3)));  // max edges exclusive
  EXPECT_TRUE(r.Contains(Vector2(4.99f, 7.99f)));
  EXPECT_FALSE(r.Contains(Vector2(0, 3)));
  EXPECT_EQ(Rect::MinMaxRect(1, 2, 5, 8), r);
  EXPECT_TRUE(r.Overlaps(Rect(4, 7, 10, 10)));
  EXPECT_FALSE(r.Overlaps(Rect(5, 2, 1, 1)));  // touching edges do not overlap
  EXPECT_FALSE(r.Overlaps(Rect(-3, -3, 1, 1)));
  Rect s = r;
  // Moving the left edge keeps the right one, so the width grows from 4 to 5.
  s.SetXMin(0);
  EXPECT_EQ(s.xMax(), 5.0f);
  EXPECT_EQ(s.width, 5.0f);
  s.SetCenter(Vector2::zero);
  EXPECT_EQ(s.center(), Vector2::zero);
}
