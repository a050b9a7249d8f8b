/*
 * Answers collision queries against static triangles held as strips of 16-bit positions, which a
 * grid over x and y lists by cell. Each query first sets the clip transform, origin, cell
 * rectangle and a new stamp, then walks the cells, passes over strips already stamped or out of
 * height range, clips the others into triangles and tests those. Ray and cylinder queries test
 * strip by strip, while the rest gather triangles into batches. That query state lives in the
 * scene, its strips and one static array, so a query must finish before another starts.
 */
#include "collision/PL_CollisionSceneStrips.h"

#include "collision/PL_CollUtil.h"
#include "collision/PL_CollisionGridWalk.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionModelBoxGeneric.h"
#include "collision/PL_CollisionModelCapsule.h"
#include "collision/PL_CollisionModelCylinderGeneric.h"
#include "collision/PL_CollisionModelPath.h"
#include "collision/PL_CollisionModelSphere.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionScene.h"
#include "collision/PL_CollisionSnapshot.h"
#include "collision/PL_CollisionStrip.h"
#include "collision/PL_DataCheck.h"
#include "collision/PL_HeightMapResult.h"
#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Scalar.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace fmt = plCollisionStripFormat;

namespace {

// The scene type bit by which scene queries select this database.
constexpr int kSceneType = 0x01000000;
// The half width of the query box around a ray.
constexpr float kRayClipRadius = 0.01f;
// Extra depth of a ray hit.
constexpr float kRayDepthExtra = 0.01f;
// The height probe: from this far above the point to this far below it.
constexpr float kHeightProbeAbove = 2.0f;
constexpr float kHeightProbeBelow = 1000.0f;
// Ground steeper than this (normal z at or below it) is no ground.
constexpr float kGroundNormalZ = 0.707f;
// The height reported when there is no ground below the point, above the point's height.
constexpr float kNoGroundHeight = 300.0f;
// Bytes the memory count gives the scene itself, each strip record and each vertex.
constexpr int kSceneBytes = 4;
constexpr int kStripBytes = 48;
// Three 16-bit coordinates for one position.
constexpr int kVertexBytes = 6;
// Strip numbers are 16-bit in the cell lists.
constexpr int kMaximumStrips = 65535;

constexpr const char* kStripSceneOwner = "plCollisionSceneStrips";

}  // namespace

// At 0 the ray test still has a margin, because RayMargin takes the larger of this value and one
// fixed-point step.
float g_CollisionStrip_RayTestTriangleEmbiggen = 0.0f;

// Static, so all scenes of this class share it: a test working on these triangles must not start
// another query that clips into the same array.
CollisionTriangle plCollisionSceneStrips::s_triangleArray[fmt::kSceneTriangleArraySize];

// The cell rectangle starts with its last column and row below the first, so a walk over it before
// any query visits nothing.
plCollisionSceneStrips::plCollisionSceneStrips()
    : stripCount(0),
      strips(nullptr),
      positionPool(nullptr),
      queryStamp(0),
      queryTransform(mlMatrix3x4Identity),
      queryOrigin(mlVector3DZero),
      verticalHalfRange(0.0f),
      halfLength(0.0f),
      firstColumn(0),
      lastColumn(-1),
      firstRow(0),
      lastRow(-1) {
  // The material is looked up by class name first, so a second scene takes up the one already
  // there instead of making another.
  material = plCollisionScene::FindSceneMaterial(GetClassName());
  if (material == nullptr) material = plCollisionScene::CreateSceneMaterial(GetClassName());
  material->SetTypeAttributes(kSceneType);
}

plCollisionSceneStrips::~plCollisionSceneStrips() {
  Free();
}

// Strips that were loaded point into the shared pool, so their pointers are cleared before the
// strips are deleted; otherwise a strip that owns its positions would release memory inside the
// pool. Without a pool, as after TakeStrips, the pointers are left for the strips to deal with.
// Calling it on an empty scene does nothing harmful to the members, which end up null and zero
// again.
void plCollisionSceneStrips::Free() {
  if (positionPool != nullptr) {
    for (int i = 0; i < stripCount; ++i) strips[i].positions = nullptr;
    delete[] positionPool;
    positionPool = nullptr;
  }
  delete[] strips;
  strips = nullptr;
  stripCount = 0;
  grid.Free();
}

// Free also empties the grid, so the grid has to be filled after this call, not before. The array
// must not be the one the scene already holds, since that one is deleted first. The pool stays
// null, which marks the positions as the strips' own.
void plCollisionSceneStrips::TakeStrips(plCollisionStrip* builtStrips, int count) {
  Free();
  strips = builtStrips;
  stripCount = count;
}

const plCollisionStrip& plCollisionSceneStrips::GetStrip(int i) const {
  return strips[i];
}

// One path serves reading and writing: the locals start with the scene's present values, which are
// written out, or are replaced by what is read. Only a read frees the old content, checks the
// values and builds the pool.
void plCollisionSceneStrips::Serialise(pkSerialiser& s) {
  const bool reading = s.Input();
  if (reading) Free();
  int version = fmt::kVersion;
  float radius = plCollisionStrip::s_fixedPointRadius;
  int count = stripCount;
  s.TextLabel(fmt::kVersionLabel);
  s.Serialise(version);
  s.TextNewLine();
  s.TextLabel(fmt::kFixedPointRadiusLabel);
  s.Serialise(radius);
  s.TextNewLine();
  s.TextLabel(fmt::kStripCountLabel);
  s.Serialise(count);
  s.TextNewLine();
  if (reading) {
    plDataCheck(s, s.Good(), kStripSceneOwner, "block header unreadable");
    plDataCheck(s, mlIsValid(radius) && radius > 0.0f, kStripSceneOwner, "fixedPointRadius not above 0");
    // The radius is one static value for all strips, and the stored codes only have meaning
    // relative to it. Changing it while other strips are loaded would move their corners, so a
    // different radius is accepted only when none are.
    plDataCheck(s, radius == plCollisionStrip::s_fixedPointRadius || plCollisionStrip::GetLoadedCount() == 0,
                kStripSceneOwner, "fixedPointRadius differs from that of the strips loaded");
    plDataCheck(s, count >= 0 && count <= kMaximumStrips, kStripSceneOwner, "strip count negative or beyond 65535");
    plCollisionStrip::s_fixedPointRadius = radius;
    stripCount = count;
    strips = new plCollisionStrip[static_cast<std::size_t>(count)];
  }

  s.BeginBlock(pkSerialiser::c_emptyString, nullptr);
  // Counts 16-bit values, three for each position, to size the pool. Strips of 4 and 5 positions
  // give 12 + 15 = 27 values, and the second strip then starts at value 12.
  std::size_t values = 0;
  for (int i = 0; i < stripCount; ++i) {
    strips[i].Serialise(s);
    if (!reading) continue;
    // VisitCell gives the clipper no capacity, so this limit is what bounds the output of one
    // strip: 202 positions yield at most 200 triangles.
    plDataCheck(s, strips[i].GetStripLength() <= fmt::kMaximumScenePositions, kStripSceneOwner,
                "strip holds more than 202 positions");
    values += 3 * static_cast<std::size_t>(strips[i].GetStripLength());
  }
  s.EndBlock(pkSerialiser::c_emptyString);

  if (reading) {
    plDataCheck(s, s.Good(), kStripSceneOwner, "strip block damaged");
    // Each strip was read into an array of its own; the positions now move into one block. The
    // copy must come before the delete, and the strip is pointed at its part of the pool
    // afterwards.
    positionPool = new std::uint16_t[values];
    std::size_t at = 0;
    for (int i = 0; i < stripCount; ++i) {
      plCollisionStrip& strip = strips[i];
      const std::size_t n = 3 * static_cast<std::size_t>(strip.GetStripLength());
      std::copy(strip.positions, strip.positions + n, positionPool + at);
      delete[] strip.positions;
      strip.positions = positionPool + at;
      at += n;
    }
  }

  grid.Serialise(s);
  // Cell lists hold strip numbers plus one, as 0 ends a list. With 3 strips the valid entries are
  // 1 to 3, so an entry equal to the count is still good.
  if (reading)
    plDataCheck(s, grid.GetLargestIndex() <= stripCount, kStripSceneOwner, "cell list names a strip beyond the count");
}

// An estimate from fixed sizes, not a measurement: a strip of 10 positions counts as 48 + 60 = 108
// bytes.
int plCollisionSceneStrips::GetMemorySize() {
  int size = grid.GetMemorySize() + kSceneBytes;
  for (int i = 0; i < stripCount; ++i) size += kStripBytes + kVertexBytes * strips[i].GetStripLength();
  return size;
}

plCollisionSceneStrips::CellPoint plCollisionSceneStrips::CellCoordinates(const mlVector3D& p) const {
  return {(p.x - grid.minCorner.x) * grid.inverseGridSize.x, (p.y - grid.minCorner.y) * grid.inverseGridSize.y};
}

int plCollisionSceneStrips::Cell(float v, int axis) const {
  const float cell = (v - grid.minCorner[axis]) * grid.inverseGridSize[axis];
  const int limit = axis == 0 ? grid.cellCountX : grid.cellCountY;
  // Points outside the grid fall into its border cells. The inner max keeps the upper bound at 0
  // for a grid without cells, as std::clamp needs bounds in order.
  return std::clamp(plCollisionGridWalk::Truncate(cell), 0, std::max(limit - 1, 0));
}

// clipRadius widens the clip box, while radius widens the height range and the bounding sphere;
// rays pass 0 for the latter. The sphere about the segment's middle encloses the whole sweep: a
// segment 6 long with radius 1 gives halfLength 4. For heights 10 and 4 with radius 1, the range
// is 7 plus or minus 4.
void plCollisionSceneStrips::SetQuery(const mlVector3D& a, const mlVector3D& b, float clipRadius, float radius) {
  const mlVector3D d = b - a;
  plCollisionStrip::BuildModelToClip(queryTransform, d, clipRadius);
  queryOrigin = (a + b) * 0.5f;
  halfLength = d.Magnitude() * 0.5f + radius;
  verticalHalfRange = std::fabs(a.z - b.z) * 0.5f + radius;
  // The cells the query box reaches: a segment on a seam between cells reaches both sides.
  const float reach = std::max(clipRadius, radius);
  firstColumn = Cell(std::min(a.x, b.x) - reach, 0);
  lastColumn = Cell(std::max(a.x, b.x) + reach, 0);
  firstRow = Cell(std::min(a.y, b.y) - reach, 1);
  lastRow = Cell(std::max(a.y, b.y) + reach, 1);
  // Incrementing past INT_MAX would overflow. After the restart the first stamp is 1, so strips
  // cleared to 0 count as unseen.
  if (queryStamp == INT_MAX) {
    // The stamps start again; no strip may keep a stamp the new sequence will reach.
    for (int i = 0; i < stripCount; ++i) strips[i].visitStamp = 0;
    queryStamp = 0;
  }
  ++queryStamp;
  RefreshClipperState();
}

void plCollisionSceneStrips::GenerateTraversalData(const mlVector3D& a, const mlVector3D& b) {
  // The query box must hold what the ray test's margin lets in, or the clipper drops it first.
  SetQuery(a, b, std::max(kRayClipRadius, RayMargin()), 0.0f);
}

void plCollisionSceneStrips::GenerateTraversalData(const mlVector3D& a, const mlVector3D& b, float radius) {
  SetQuery(a, b, radius, radius);
}

float plCollisionSceneStrips::RayMargin() {
  // Strip corners are stored in fixed point, truncated: where two strips meet on a seam their stored edges
  // may stand up to one step apart, and a ray through the seam must meet one of them. A point on an edge
  // counts as inside.
  return std::max(g_CollisionStrip_RayTestTriangleEmbiggen,
                  plCollisionStrip::s_fixedPointRadius / fmt::kCodeMiddle);
}

// Has a side effect: the strip is stamped even when the height test then rejects it, so a strip
// listed in several cells is considered once per query. A caller that gets false must deal with
// the strip at once, because the next call for it returns true.
bool plCollisionSceneStrips::PreClipReject(plCollisionStrip& strip) {
  if (strip.visitStamp == queryStamp) return true;
  strip.visitStamp = queryStamp;
  // Two height ranges miss each other when their centres lie further apart than their half heights
  // together: centres 3 apart with halves 1 and 1.5 are rejected, as 3 > 2.5.
  return std::fabs(strip.centre.z - queryOrigin.z) > strip.halfExtent.z + verticalHalfRange;
}

// One shared bit is enough to reject: mask 6 drops surface type 4 but keeps type 1. A zero mask or
// a strip without material rejects nothing.
bool plCollisionSceneStrips::PostClipReject(plCollisionStrip& strip) {
  const int mask = plCollisionScene::s_geometryIgnoreMask;
  if (mask == 0 || strip.material == nullptr) return false;
  return (mask & strip.material->surfaceType) != 0;
}

// Called again after triangle tests and compaction, before the next strip is clipped, so that no
// clip depends on clipper state left by other work.
void plCollisionSceneStrips::RefreshClipperState() {
  plCollisionStrip::SetupClipperVU(queryTransform, queryOrigin);
}

// The scratch array is refilled from its start for each strip, so `test` must use a triangle
// during the call and not keep its address. List entries are one above the strip's index and 0
// ends the list: entry 3 means strips[2].
template <typename Test>
void plCollisionSceneStrips::VisitCell(int x, int y, Test&& test) {
  for (const std::uint16_t* place = grid.GetIndexList(x, y); *place != 0; ++place) {
    plCollisionStrip& strip = strips[*place - 1];
    if (PreClipReject(strip)) continue;
    const CollisionTriangle* end = strip.FindIntersectionVU(s_triangleArray);
    if (end == s_triangleArray || PostClipReject(strip)) continue;
    for (const CollisionTriangle* triangle = s_triangleArray; triangle != end; ++triangle) test(*triangle, strip);
    RefreshClipperState();
  }
}

// Solves for the plane crossing by distances: dn is how far the segment travels against the
// normal, h how far the start lies in front of the plane, and h / dn the hit time. Starting 2
// above a floor and going 10 straight down gives dn 10, h 2 and time 0.2, with a depth of 8 plus
// the extra.
void plCollisionSceneStrips::RayVisitCell(int x, int y, plCollisionResult& result, const mlVector3D& a,
                                          const mlVector3D& d) {
  VisitCell(x, y, [&](const CollisionTriangle& triangle, const plCollisionStrip& strip) {
    const float dn = -(d * triangle.normal);
    // Zero or less means the segment runs along the plane or out through its back; returning here
    // also keeps the division below from dividing by zero.
    if (dn <= 0.0f) return;
    const float h = triangle.GetPlaneDistance(a);
    // Drops a start behind the plane, a crossing past the segment's end and one later than the
    // best so far, all before dividing. The test against dn alone is needed because the result's
    // time may come in above 1.
    if (h < 0.0f || h > dn || h > dn * result.time) return;
    const float t = h / dn;
    const mlVector3D p = a + d * t;
    const bool inside = plCollUtil_IsPointInTriangle(p, triangle, RayMargin());
    if (!inside) return;
    result.time = t;
    result.depth = (d * (1.0f - t)).Magnitude() + kRayDepthExtra;
    result.point = p;
    result.normal = triangle.normal;
    result.material = strip.material;
    result.userData = nullptr;
  });
}

// The result is not reset here: its time is the limit a hit has to meet, so the caller sets it
// beforehand and can carry one result through several scenes. A segment of no length has no
// direction and reports nothing.
void plCollisionSceneStrips::TestRay(plCollisionResult& result, const mlVector3D& a, const mlVector3D& b) {
  const mlVector3D d = b - a;
  if (stripCount == 0 || d.MagnitudeSquared() == 0.0f) return;
  GenerateTraversalData(a, b);
  if (firstColumn == lastColumn && firstRow == lastRow) {
    RayVisitCell(firstColumn, firstRow, result, a, d);
    return;
  }
  // The cells the segment crosses and those across a seam within the margin, where the neighbour's triangle
  // may hold the point the segment's own cell has a hair short of it.
  const int first[2] = {firstColumn, firstRow};
  const int last[2] = {lastColumn, lastRow};
  const float reach[2] = {RayMargin() * grid.inverseGridSize.x, RayMargin() * grid.inverseGridSize.y};
  plCollisionGridWalk::Band(CellCoordinates(a), CellCoordinates(b), first, last, reach,
                            [&](int column, int row) { RayVisitCell(column, row, result, a, d); });
}

void plCollisionSceneStrips::Cylinder_CheckPatch(int x, int y, plCollisionResult& result, const mlVector3D& a,
                                                 const mlVector3D& d, float radius) {
  VisitCell(x, y, [&](const CollisionTriangle& triangle, const plCollisionStrip& strip) {
    // The limit is capped at 1 because the result may hold a later time, and contacts beyond the
    // end of the sweep do not count. The result is then overwritten without a further comparison,
    // so keeping the earliest contact rests on this limit.
    float t = std::min(result.time, 1.0f);
    mlVector3D position;
    mlVector3D normal;
    if (!plCollUtil_SphereTriangleCollision(t, position, normal, a, radius, d, triangle)) return;
    result.time = t;
    result.depth = 0.0f;
    result.point = position;
    result.normal = normal;
    result.material = strip.material;
    result.userData = nullptr;
  });
}

void plCollisionSceneStrips::TestCylinder(plCollisionResult& result, const mlVector3D& a, const mlVector3D& b,
                                          float radius) {
  if (stripCount == 0) return;
  GenerateTraversalData(a, b, radius);
  const mlVector3D d = b - a;
  // With at most two columns or two rows the whole rectangle is walked: columns 4 to 5 and rows 0
  // to 7 make 16 cells. Only larger rectangles go through the band walk, which leaves out cells
  // far from the path.
  if (lastColumn - firstColumn < 2 || lastRow - firstRow < 2) {
    for (int column = firstColumn; column <= lastColumn; ++column) {
      for (int row = firstRow; row <= lastRow; ++row) Cylinder_CheckPatch(column, row, result, a, d, radius);
    }
    return;
  }
  // A band of cells around the swept centre, the radius wide on each side.
  const int first[2] = {firstColumn, firstRow};
  const int last[2] = {lastColumn, lastRow};
  // Converted from world units to cells: radius 2 on cells 8 wide reaches 0.25 of a cell.
  const float reach[2] = {radius / grid.gridSize.x, radius / grid.gridSize.y};
  plCollisionGridWalk::Band(CellCoordinates(a), CellCoordinates(b), first, last, reach,
                            [&](int column, int row) { Cylinder_CheckPatch(column, row, result, a, d, radius); });
}

// Casts a ray down through the point and judges the nearest hit alone, so a steep face above level
// ground gives no ground. Example: for a point at z 10 over ground at 7, the probe starts at 12
// and is 1002 long, the hit time is 5 / 1002, and the height is 5 - 2 = 3. Ground up to 2 above
// the point gives a negative height.
bool plCollisionSceneStrips::GetHeightAboveGround(plHeightMapResult& height, const mlVector3D& p, void*) {
  plCollisionResult result;
  result.Reset();
  TestRay(result, p + mlVector3D(0, 0, kHeightProbeAbove), p - mlVector3D(0, 0, kHeightProbeBelow));
  if (result.time < 1.0f && result.normal.z > kGroundNormalZ) {
    // The probe's length times the hit time is the drop from its top; the height is from the point.
    height.height = (kHeightProbeAbove + kHeightProbeBelow) * result.time - kHeightProbeAbove;
    height.normal = result.normal;
    // Strip materials are the scene's own, which the height result hands on for changing.
    height.material = const_cast<plCollisionMaterial*>(result.material);
    height.surfaceType = result.material != nullptr ? result.material->surfaceType : 0;
    return true;
  }
  // The result is filled even without ground, so the return value is what tells the two cases
  // apart.
  height.height = p.z + kNoGroundHeight;
  height.normal = mlVectorZ;
  height.material = material;
  height.surfaceType = 0;
  return false;
}

// A dropped triangle is replaced by the last one, so order is not kept, and the index stays put
// because the moved triangle is still untested. With 5 held, dropping number 2 moves number 4 into
// its place and leaves 4.
void plCollisionSceneStrips::Compact(CollisionTriangle* triangles, int& count, int from) const {
  int i = from;
  while (i < count) {
    if (plCollUtil_SphereTriangleIntersection(queryOrigin, halfLength, triangles[i])) {
      ++i;
    } else {
      triangles[i] = triangles[--count];
    }
  }
}

template <typename Full>
bool plCollisionSceneStrips::Gather(CollisionTriangle* triangles, int& count, int capacity, Full&& full) {
  // Everything before this index has passed the sphere test or was there when the walk began, and
  // is not tested again.
  int compactedFrom = count;
  for (int column = firstColumn; column <= lastColumn; ++column) {
    for (int row = firstRow; row <= lastRow; ++row) {
      for (const std::uint16_t* place = grid.GetIndexList(column, row); *place != 0; ++place) {
        plCollisionStrip& strip = strips[*place - 1];
        if (PreClipReject(strip)) continue;
        // The clipper writes at most one triangle per position after the first two.
        const int need = std::max(strip.GetStripLength() - 2, 0);
        // Such a strip would not fit even into an empty array, so waiting for room would never
        // end.
        if (need > capacity) continue;
        // Room is made in two stages: first compaction of the new triangles, then the caller's
        // `full`. When `full` returns true it must have lowered the count, or this loop would not
        // end.
        while (count + need > capacity) {
          Compact(triangles, count, compactedFrom);
          compactedFrom = count;
          RefreshClipperState();
          if (count + need <= capacity) break;
          // The strip that does not fit is clipped once the room is made, not passed by for its stamp.
          if (!full(count)) return false;
          compactedFrom = count;
          RefreshClipperState();
        }
        CollisionTriangle* out = triangles + count;
        const int written = static_cast<int>(strip.FindIntersectionVU(out) - out);
        // Triangles of a rejected strip stay beyond the count, where the next strip overwrites
        // them.
        if (written > 0 && !PostClipReject(strip)) count += written;
      }
    }
  }
  Compact(triangles, count, compactedFrom);
  return true;
}

void plCollisionSceneStrips::GetCollisionSnapshotSweptSphere(plCollisionSnapshot& snapshot, const mlVector3D& a,
                                                             const mlVector3D& b, float radius) {
  if (snapshot.triangles == nullptr || snapshot.triangleCount >= snapshot.triangleCapacity) return;
  if (stripCount == 0) return;
  GenerateTraversalData(a, b, radius);
  int count = snapshot.triangleCount;
  // When space runs out, the bounding sphere test is followed by the closer swept sphere test. The
  // walk goes on only if that removed something; otherwise it ends and the snapshot keeps what it
  // has.
  Gather(snapshot.triangles, count, snapshot.triangleCapacity, [&](int& held) {
    snapshot.triangleCount = held;
    snapshot.RemoveTrianglesOutsideSweptSphere(a, b, radius);
    const bool removed = snapshot.triangleCount < held;
    held = snapshot.triangleCount;
    return removed;
  });
  snapshot.triangleCount = count;
}

// The source model's type picks the array test, and both end poses are cast to that type
// unchecked, so they must be of the same type as the source.
void plCollisionSceneStrips::GetFirstCollision(plCollisionResult& result, const plCollisionModelPath& path) {
  if (stripCount == 0) return;
  const plCollisionModel* start = path.GetModelT0();
  const plCollisionModel* end = path.GetModelT1();
  const plCollisionModel* source = path.GetSourceModel();
  if (start == nullptr || end == nullptr || source == nullptr) return;
  GenerateTraversalData(start->GetCenter(), end->GetCenter(), end->GetRadius());
  const auto test = [&](int count) {
    if (count == 0) return;
    switch (source->GetType()) {
      case plCollisionModel::kTypeSphere:
        plCollUtil_SphereTriangleArrayCollision(result, static_cast<const plCollisionModelSphere&>(*start),
                                                static_cast<const plCollisionModelSphere&>(*end), s_triangleArray,
                                                count);
        break;
      case plCollisionModel::kTypeBox:
      case plCollisionModel::kTypeBoxAA:
        plCollUtil_BoxTriangleArrayCollision(result, static_cast<const plCollisionModelBoxGeneric&>(*start),
                                             static_cast<const plCollisionModelBoxGeneric&>(*end), s_triangleArray,
                                             count);
        break;
      case plCollisionModel::kTypeCylinder:
      case 5:
        plCollUtil_CylinderTriangleArrayCollision(result, static_cast<const plCollisionModelCylinderGeneric&>(*start),
                                                  static_cast<const plCollisionModelCylinderGeneric&>(*end),
                                                  s_triangleArray, count);
        break;
      case plCollisionModel::kTypeCapsule:
        plCollUtil_CapsuleTriangleArrayCollision(result, static_cast<const plCollisionModelCapsule&>(*start),
                                                 static_cast<const plCollisionModelCapsule&>(*end), s_triangleArray,
                                                 count);
        break;
      default:
        break;
    }
  };
  int count = 0;
  // A full scratch array is tested and emptied, then the walk continues; the result carries the
  // earliest contact from one batch to the next. The final, partly filled batch is tested after
  // the walk.
  Gather(s_triangleArray, count, fmt::kSceneTriangleArraySize, [&](int& held) {
    test(held);
    held = 0;
    return true;
  });
  test(count);
}

// The count is both input and output: entries already in the array are kept while there is room,
// and take part in the choice of the farthest once it is full.
void plCollisionSceneStrips::GetIntersectionPoints(plCollisionResult* results, int& count, int maximum,
                                                   const mlVector3D& centre, float radius) {
  if (stripCount == 0 || maximum <= 0) return;
  GenerateTraversalData(centre, centre, radius);
  const auto test = [&](int batch) {
    for (int i = 0; i < batch; ++i) {
      const CollisionTriangle& triangle = s_triangleArray[i];
      float depth = radius;
      mlVector3D position;
      mlVector3D normal;
      if (!plCollUtil_SphereTrianglePenetration(depth, position, normal, centre, radius, triangle)) continue;
      int slot = count;
      if (count < maximum) {
        ++count;
      } else {
        slot = 0;
        // Starts below any squared distance, so the first entry is taken even when it lies exactly
        // at the centre.
        float farthest = -1.0f;
        for (int k = 0; k < std::min(count, maximum); ++k) {
          const float distance = (results[k].point - centre).MagnitudeSquared();
          if (distance > farthest) {
            farthest = distance;
            slot = k;
          }
        }
      }
      plCollisionResult& r = results[slot];
      r.time = 0.0f;
      r.depth = depth;
      r.point = position;
      r.normal = triangle.normal;
      // Taken from the triangle, as a batch mixes triangles of many strips.
      r.material = triangle.material;
      r.userData = nullptr;
    }
  };
  int held = 0;
  Gather(s_triangleArray, held, fmt::kSceneTriangleArraySize, [&](int& batch) {
    test(batch);
    batch = 0;
    return true;
  });
  test(held);
}
