/*
 * Keeps terrain as a table of heights and tests points, segments and swept spheres against the two
 * triangles of a patch. Serialise fills the table and the patch scale that the queries read, so it
 * has to run before them. Height lookups clamp a position to the grid and interpolate within one
 * triangle. The sweep tests turn world x and y into patch numbers, choose the patches to visit and
 * pass them one at a time to a per-patch test. Those tests share one result, so a contact found in
 * one patch limits what later patches may report.
 */
#include "collision/PL_CollisionSceneHeightGrid.h"

#include "collision/PL_CollUtil.h"
#include "collision/PL_CollisionGridWalk.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionScene.h"
#include "collision/PL_CollisionSceneFormat.h"
#include "collision/PL_CollisionTriangle.h"
#include "collision/PL_DataCheck.h"
#include "collision/PL_HeightMapResult.h"
#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Scalar.h"
#include "graphics/scene/GX_Serialise.h"

#include <algorithm>
#include <cstdint>

namespace {

namespace heightGridText = plCollisionSceneFormat::heightGrid;

constexpr const char* kHeightGridOwner = "plCollisionSceneHeightGrid";
// Lookups stay this far inside the last point, so that the last patch is the one used beyond the far edge.
constexpr float kEdgeMargin = 1.01f;
// More points than the console's whole memory could hold: the counts are damaged.
constexpr std::int64_t kMaximumPoints = 1 << 22;

// Reading and writing go through the same calls, so the order of label, x and y is the same both
// ways.
void plCollisionSceneHeightGrid_Pair(pkSerialiser& s, const char* label, mlVector2D& value) {
  s.TextLabel(label);
  s.Serialise(value.x).Serialise(value.y);
  s.TextNewLine();
}

}  // namespace

plCollisionSceneHeightGrid::plCollisionSceneHeightGrid()
    : m_pointCountX(0),
      m_pointCountY(0),
      m_heights(nullptr),
      m_minCorner(0.0f, 0.0f),
      m_maxCorner(0.0f, 0.0f),
      m_patchSize(1.0f, 1.0f),
      m_inversePatchSize(1.0f, 1.0f) {
  // A material already present under the class name is used as it stands; the type attributes are
  // set just on one made here.
  material = plCollisionScene::FindSceneMaterial(GetClassName());
  if (material == nullptr) {
    material = plCollisionScene::CreateSceneMaterial(GetClassName());
    material->SetTypeAttributes(plCollisionSceneFormat::kSceneTypeHeightGrid);
  }
}

// The grid owns its heights; an empty grid holds null, which delete[] accepts.
plCollisionSceneHeightGrid::~plCollisionSceneHeightGrid() {
  delete[] m_heights;
}

const char* plCollisionSceneHeightGrid::GetClassName() {
  return plCollisionSceneFormat::kHeightGridBlock;
}

mlVector3D plCollisionSceneHeightGrid::GetWorldPoint(int i, int j) const {
  return mlVector3D(m_minCorner.x + m_patchSize.x * static_cast<float>(i),
                    m_minCorner.y + m_patchSize.y * static_cast<float>(j), GetPoint(i, j));
}

float plCollisionSceneHeightGrid::GetHeightAndNormal(mlVector3D& normal, float x, float y) const {
  // With 5 points the upper limit is 3.99, so i is at most 3 and point i + 1 still exists. The
  // grid must have at least 2 points along both axes, or the upper limit falls below the lower
  // one.
  const float gx =
      std::clamp((x - m_minCorner.x) * m_inversePatchSize.x, 0.0f, static_cast<float>(m_pointCountX) - kEdgeMargin);
  const float gy =
      std::clamp((y - m_minCorner.y) * m_inversePatchSize.y, 0.0f, static_cast<float>(m_pointCountY) - kEdgeMargin);
  const int i = static_cast<int>(gx);
  const int j = static_cast<int>(gy);
  const float fx = gx - static_cast<float>(i);
  const float fy = gy - static_cast<float>(j);
  const mlVector3D p00 = GetWorldPoint(i, j), p10 = GetWorldPoint(i + 1, j);
  const mlVector3D p01 = GetWorldPoint(i, j + 1), p11 = GetWorldPoint(i + 1, j + 1);
  // The patch is split along the diagonal from p10 to p01, where fx + fy is 1. The three weights
  // add up to 1, and the cross product order makes the normal point up.
  if (fx + fy < 1.0f) {
    normal = mlVectorCross(p10 - p00, p01 - p00);
    normal.Normalise();
    return (1.0f - fx - fy) * p00.z + fx * p10.z + fy * p01.z;
  }
  // Beyond the diagonal the weights are measured from p11. For fx 0.75 and fy 0.5 they are 0.25
  // for p11, 0.25 for p01 and 0.5 for p10.
  normal = mlVectorCross(p11 - p10, p01 - p10);
  normal.Normalise();
  return (fx + fy - 1.0f) * p11.z + (1.0f - fx) * p01.z + (1.0f - fy) * p10.z;
}

bool plCollisionSceneHeightGrid::GetHeightAboveGround(plHeightMapResult& result, const mlVector3D& point, void*) {
  // The height is negative for a point under the ground. Beyond the grid's edge the clamped lookup
  // supplies the ground.
  result.height = point.z - GetHeightAndNormal(result.normal, point.x, point.y);
  result.material = material;
  result.surfaceType = material->surfaceType;
  return true;
}

void plCollisionSceneHeightGrid::Serialise(pkSerialiser& s) {
  int version = heightGridText::kVersion;
  gxSerialise(s, version, heightGridText::kVersionLabel);
  gxSerialise(s, m_pointCountX, heightGridText::kPointCountXLabel);
  gxSerialise(s, m_pointCountY, heightGridText::kPointCountYLabel);
  plCollisionSceneHeightGrid_Pair(s, heightGridText::kMinCornerLabel, m_minCorner);
  plCollisionSceneHeightGrid_Pair(s, heightGridText::kMaxCornerLabel, m_maxCorner);
  plCollisionSceneHeightGrid_Pair(s, heightGridText::kPatchSizeLabel, m_patchSize);
  // The inverse is derived here and is not part of the data, so it must be renewed whenever the
  // patch size changes.
  m_inversePatchSize.Set(1.0f / m_patchSize.x, 1.0f / m_patchSize.y);
  // Multiplying in 64 bits keeps two large damaged counts from overflowing before the limit is
  // checked.
  const std::int64_t count = static_cast<std::int64_t>(m_pointCountX) * m_pointCountY;
  if (s.Input()) {
    plDataCheck(s, s.Good(), kHeightGridOwner, "height grid header unreadable");
    plDataCheck(s, m_pointCountX >= 2 && m_pointCountY >= 2, kHeightGridOwner, "height grid point count below 2");
    plDataCheck(s, count <= kMaximumPoints, kHeightGridOwner, "height grid point count beyond any level");
    plDataCheck(s, m_patchSize.x > 0.0f && m_patchSize.y > 0.0f, kHeightGridOwner, "patch size not above 0");
    // The inverse is checked too, because a tiny patch size above 0 can still have an infinite
    // inverse.
    plDataCheck(s,
                mlIsValid(m_minCorner.x) && mlIsValid(m_minCorner.y) && mlIsValid(m_maxCorner.x) &&
                    mlIsValid(m_maxCorner.y) && mlIsValid(m_patchSize.x) && mlIsValid(m_patchSize.y) &&
                    mlIsValid(m_inversePatchSize.x) && mlIsValid(m_inversePatchSize.y),
                kHeightGridOwner, "height grid corner or patch size not finite");
    // The old heights are released first, so a grid can be read again. The count limit above also
    // keeps the byte size, at most 16777216, within an int.
    delete[] m_heights;
    m_heights = new float[static_cast<std::size_t>(count)]();
  }
  s.SerialiseData(m_heights, static_cast<int>(count * static_cast<std::int64_t>(sizeof(float))));
  if (!s.Input()) return;
  plDataCheck(s, s.Good(), kHeightGridOwner, "heights beyond the data");
  for (std::int64_t i = 0; i < count; ++i)
    plDataCheck(s, mlIsValid(m_heights[i]), kHeightGridOwner, "height not finite");
}

// With a lower corner at -10 and patches 2 wide, x = -3 gives 3.5: halfway across patch 3.
std::array<float, 2> plCollisionSceneHeightGrid::PatchCoordinates(const mlVector3D& p) const {
  return {(p.x - m_minCorner.x) * m_inversePatchSize.x, (p.y - m_minCorner.y) * m_inversePatchSize.y};
}

int plCollisionSceneHeightGrid::Patch(float v, int axis) const {
  const float lowest = axis == 0 ? m_minCorner.x : m_minCorner.y;
  const float inverse = axis == 0 ? m_inversePatchSize.x : m_inversePatchSize.y;
  const int count = axis == 0 ? m_pointCountX : m_pointCountY;
  // The inner max keeps the upper limit from dropping below 0 when there are fewer than 2 points,
  // since clamp needs its limits in order.
  return plCollisionGridWalk::Truncate(
      std::clamp((v - lowest) * inverse, 0.0f, std::max(static_cast<float>(count) - kEdgeMargin, 0.0f)));
}

void plCollisionSceneHeightGrid::Ray_CheckPatch(int i, int j, plCollisionResult& result, const mlVector3D& start,
                                                const mlVector3D& d) {
  // TestRay passes patch numbers that may lie off the grid. A patch also reads points i + 1 and j
  // + 1, so the last valid number is the point count minus 2.
  if (i < 0 || j < 0 || i >= m_pointCountX - 1 || j >= m_pointCountY - 1) return;
  const mlVector3D p00 = GetWorldPoint(i, j), p10 = GetWorldPoint(i + 1, j);
  const mlVector3D p01 = GetWorldPoint(i, j + 1), p11 = GetWorldPoint(i + 1, j + 1);
  CollisionTriangle triangle;
  // Both triangles list their corners clockwise seen from above. Keep the two orders alike, since
  // the winding decides which side is the front.
  if (triangle.Set(p00, p01, p10) && plCollUtil_TestTriangleLine(result, triangle, start, d))
    result.material = material;
  if (triangle.Set(p10, p01, p11) && plCollUtil_TestTriangleLine(result, triangle, start, d))
    result.material = material;
}

void plCollisionSceneHeightGrid::TestRay(plCollisionResult& result, const mlVector3D& a, const mlVector3D& b) {
  const mlVector3D d = b - a;
  if (d.MagnitudeSquared() == 0.0f || m_heights == nullptr) return;
  const std::array<float, 2> from = PatchCoordinates(a);
  const std::array<float, 2> to = PatchCoordinates(b);
  const int ia = plCollisionGridWalk::Truncate(from[0]), ja = plCollisionGridWalk::Truncate(from[1]);
  const int ib = plCollisionGridWalk::Truncate(to[0]), jb = plCollisionGridWalk::Truncate(to[1]);
  // A vertical segment ends up here: it has no extent in x or y to walk along.
  if (ia == ib && ja == jb) {
    Ray_CheckPatch(ia, ja, result, a, d);
    return;
  }
  // Along the main axis only the patches of the grid are walked: a segment reaching far beyond it costs
  // no more than one across it.
  const int u = plCollisionGridWalk::MainAxis(from, to);
  const int limit = (u == 0 ? m_pointCountX : m_pointCountY) - 2;
  // The ends are sorted because the segment may run towards lower patch numbers. With 5 points, a
  // segment from patch -40 to patch 900 is cut to 0 through 3.
  const int lowEnd = std::min(u == 0 ? ia : ja, u == 0 ? ib : jb);
  const int highEnd = std::max(u == 0 ? ia : ja, u == 0 ? ib : jb);
  int first[2] = {0, 0};
  int last[2] = {0, 0};
  first[u] = std::max(lowEnd, 0);
  last[u] = std::min(highEnd, limit);
  plCollisionGridWalk::Line(from, to, first, last, [&](int i, int j) { Ray_CheckPatch(i, j, result, a, d); });
}

void plCollisionSceneHeightGrid::TestCylinder(plCollisionResult& result, const mlVector3D& a, const mlVector3D& b,
                                              float radius) {
  if (m_heights == nullptr) return;
  // The box around the whole sweep, widened by the radius, is limited to the grid here because
  // Cylinder_CheckPatch does not check its patch numbers.
  const int first[2] = {Patch(std::min(a.x, b.x) - radius, 0), Patch(std::min(a.y, b.y) - radius, 1)};
  const int last[2] = {Patch(std::max(a.x, b.x) + radius, 0), Patch(std::max(a.y, b.y) + radius, 1)};
  const mlVector3D d = b - a;
  // When the box is at most two patches wide along either axis, its patches are tested one by one
  // without the band walk.
  if (last[0] - first[0] < 2 || last[1] - first[1] < 2) {
    for (int i = first[0]; i <= last[0]; ++i) {
      for (int j = first[1]; j <= last[1]; ++j) Cylinder_CheckPatch(i, j, result, a, d, radius);
    }
    return;
  }
  const float reach[2] = {radius * m_inversePatchSize.x, radius * m_inversePatchSize.y};
  plCollisionGridWalk::Band(PatchCoordinates(a), PatchCoordinates(b), first, last, reach,
                            [&](int i, int j) { Cylinder_CheckPatch(i, j, result, a, d, radius); });
}

void plCollisionSceneHeightGrid::Cylinder_CheckPatch(int i, int j, plCollisionResult& result, const mlVector3D& a,
                                                     const mlVector3D& d, float radius) {
  const float pX = m_patchSize.x;
  const float pY = m_patchSize.y;
  const float originX = m_minCorner.x + pX * static_cast<float>(i);
  const float originY = m_minCorner.y + pY * static_cast<float>(j);
  // Only x and y are moved to the patch corner; z stays in world space, as do the heights.
  const mlVector3D L(a.x - originX, a.y - originY, a.z);
  const float h00 = GetPoint(i, j), h10 = GetPoint(i + 1, j);
  const float h01 = GetPoint(i, j + 1), h11 = GetPoint(i + 1, j + 1);
  // One face: the plane through `corner` with normal n, its contact region told by `inside`.
  const auto face = [&](mlVector3D n, const mlVector3D& corner, auto inside) {
    n.Normalise();
    // s is the distance of the starting centre from the plane, and v is how much the whole sweep
    // changes it.
    const float s = n * (L - corner);
    const float v = d * n;
    if (!(s > 0.0f && v <= 0.0f && s + v <= radius)) return;
    // Solves s + v * t = radius: with s = 3, v = -4 and radius 1, t is 0.5. A sphere that already
    // overlaps the plane gets a negative t and is rejected. The negated comparisons also reject
    // the NaN that arises when v is 0 and s equals the radius.
    const float t = (radius - s) / v;
    if (!(t >= 0.0f && t <= result.time)) return;
    const mlVector3D c = L - n * radius + d * t;
    if (!inside(c)) return;
    result.time = t;
    result.depth = 0.0f;
    result.normal = n;
    result.point = mlVector3D(c.x + originX, c.y + originY, c.z);
    result.material = material;
    result.userData = nullptr;
  };
  // The normal is the cross product of the patch's two edges at p00. Its z is pX * pY, above 0 for
  // valid patch sizes, so it can be normalised on flat and steep ground alike.
  face(mlVector3D(pY * (h00 - h10), pX * (h00 - h01), pX * pY), mlVector3D(0.0f, 0.0f, h00),
       [&](const mlVector3D& c) { return c.x >= 0.0f && c.y >= 0.0f && c.x / pX + c.y / pY <= 1.0f; });
  // Both region tests include the diagonal, so a contact exactly on it is not lost between the two
  // faces.
  face(mlVector3D(pY * (h01 - h11), pX * (h10 - h11), pX * pY), mlVector3D(pX, 0.0f, h10),
       [&](const mlVector3D& c) { return c.x <= pX && c.y <= pY && c.x / pX + c.y / pY >= 1.0f; });
}
