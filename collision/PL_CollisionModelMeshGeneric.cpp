/*
 * Runs line, sphere, swept-model and snapshot queries against a set of triangle strips. A query is
 * first mapped into the model's frame, where the strips are neither turned nor scaled but already
 * stand at the model's position; the strips are then clipped against it, and the surviving
 * triangles go to the exact tests. All but the line test turn those triangles back into world
 * space first. The clipper's setup and the output array are shared by all meshes, so one query
 * must be finished with its triangles before the next begins. Bounds follow from the vertices and
 * have to be rebuilt whenever the strips change.
 */
#include "collision/PL_CollisionModelMeshGeneric.h"

#include "collision/PL_CollUtil.h"
#include "collision/PL_CollisionModelBoxGeneric.h"
#include "collision/PL_CollisionModelCapsule.h"
#include "collision/PL_CollisionModelSphere.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionSnapshot.h"
#include "collision/PL_CollisionStrip.h"
#include "collision/PL_DataCheck.h"
#include "collision/PL_StripArray.h"
#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Matrix3x4.h"
#include "foundation/maths/ML_Transform.h"

#include <algorithm>
#include <cmath>

namespace {

// The data of the "CollModel" block after the base model's.
constexpr int kMeshDataVersion = 2;
constexpr int kMeshRetiredVersion = 1;
constexpr const char* kMeshVersionText = "Version\t";
constexpr const char* kMeshStripCountLabel = "stripCount: ";
constexpr const char* kMeshOwner = "plCollisionModelMeshGeneric";
// Starting values of the bounding-box search.
constexpr float kMeshBoundStart = 3.4028235e37f;
// The clipping radius around a line query.
constexpr float kMeshLineRadius = 0.01f;

}  // namespace

// Each query overwrites the contents, and a resize in ReserveOutput may move them, so a pointer
// into the array holds only until the next mesh query.
std::vector<CollisionTriangle> plCollisionModelMeshGeneric::s_outputTriangleArray;

// Starting with a reference to the shared empty set keeps m_stripArray from being null, so
// counting, replacing and dropping need no check.
plCollisionModelMeshGeneric::plCollisionModelMeshGeneric()
    : m_halfExtent(mlVector3DZero),
      m_position(mlVector3DZero),
      m_scale(1.0f),
      m_stripArray(plStripArrayNull.AddReference()) {}

plCollisionModelMeshGeneric::plCollisionModelMeshGeneric(const plCollisionModelMeshGeneric& other)
    : plCollisionModel(other),
      m_halfExtent(other.m_halfExtent),
      m_position(other.m_position),
      m_scale(other.m_scale),
      m_stripArray(other.m_stripArray->AddReference()) {}

plCollisionModelMeshGeneric::~plCollisionModelMeshGeneric() {
  m_stripArray->DropReference();
}

void plCollisionModelMeshGeneric::Initialise() {
  m_halfExtent = mlVector3DZero;
  m_position = mlVector3DZero;
  m_scale = 1.0f;
}

// The old reference goes first, so passing the set already held, without a further reference taken
// for it, could destroy it before it is stored again.
void plCollisionModelMeshGeneric::SetStripArray(plStripArray* strips) {
  m_stripArray->DropReference();
  m_stripArray = strips;
}

int plCollisionModelMeshGeneric::GetStripCount() const {
  return m_stripArray->GetStripCount();
}

int plCollisionModelMeshGeneric::GetStripLength(int strip) const {
  return m_stripArray->GetStrip(strip).GetStripLength();
}

// The clipper is given no capacity to check against, so the room for every triangle of the model
// must exist before ClipStrips runs. The size is raised and never lowered, as other meshes use the
// same array.
void plCollisionModelMeshGeneric::ReserveOutput() const {
  const std::size_t count = static_cast<std::size_t>(m_stripArray->GetTriangleCount());
  if (s_outputTriangleArray.size() < count) s_outputTriangleArray.resize(count);
}

void plCollisionModelMeshGeneric::TransformCoordinates(const mlTransform& transform) {
  const float scale = transform.GetScale();
  m_scale *= scale;
  m_radius *= scale;
  m_halfExtent *= scale;
}

void plCollisionModelMeshGeneric::Translate(const mlVector3D& offset) {
  m_centre += offset;
  m_position += offset;
}

void plCollisionModelMeshGeneric::GetExtents(float& xMin, float& xMax, float& yMin, float& yMax) const {
  xMin = m_centre.x - m_halfExtent.x;
  xMax = m_centre.x + m_halfExtent.x;
  yMin = m_centre.y - m_halfExtent.y;
  yMax = m_centre.y + m_halfExtent.y;
}

bool plCollisionModelMeshGeneric::IsPointInModel(const mlVector3D&) const {
  return false;
}

mlVector3D plCollisionModelMeshGeneric::Rotate(const mlVector3D& v) const {
  return v;
}

mlVector3D plCollisionModelMeshGeneric::RotateBack(const mlVector3D& v) const {
  return v;
}

// The frame includes the model's position, so a mesh that is only moved needs no mapping; with a
// scale of exactly 1 the frame and world space coincide.
bool plCollisionModelMeshGeneric::MapsQueries() const {
  return m_scale != 1.0f;
}

bool plCollisionModelMeshGeneric::CullsWhenSnapshotFull() const {
  return false;
}

mlVector3D plCollisionModelMeshGeneric::GetVertex(int strip, int i) const {
  return Rotate(m_stripArray->GetStrip(strip).GetPosition(i) * m_scale) + m_position;
}

// Undoes the turn and scale about the position, not about the origin. With the position at x = 10
// and a scale of 2, world x = 14 becomes 10 + 4 * 0.5 = 12, which is where a strip vertex at x = 2
// stands in the frame; GetVertex puts that same vertex at 2 * 2 + 10 = 14.
mlVector3D plCollisionModelMeshGeneric::PointToFrame(const mlVector3D& w) const {
  if (!MapsQueries()) return w;
  return m_position + RotateBack(w - m_position) * (1.0f / m_scale);
}

// A difference of two points does not depend on the position, so only the turn and the scale are
// undone.
mlVector3D plCollisionModelMeshGeneric::VectorToFrame(const mlVector3D& v) const {
  if (!MapsQueries()) return v;
  return RotateBack(v) * (1.0f / m_scale);
}

float plCollisionModelMeshGeneric::RadiusToFrame(float r) const {
  return MapsQueries() ? r / m_scale : r;
}

// The inverse of PointToFrame, applied in place to each corner. Normals are only turned, since a
// uniform scale would change their length but not their direction.
void plCollisionModelMeshGeneric::TrianglesToWorld(CollisionTriangle* triangles, int count) const {
  if (!MapsQueries()) return;
  for (int i = 0; i < count; ++i) {
    CollisionTriangle& t = triangles[i];
    t.corner0 = m_position + Rotate((t.corner0 - m_position) * m_scale);
    t.corner1 = m_position + Rotate((t.corner1 - m_position) * m_scale);
    t.corner2 = m_position + Rotate((t.corner2 - m_position) * m_scale);
    t.normal = Rotate(t.normal);
  }
}

// The clipper must be loaded before the first strip, as FindIntersectionOffset receives neither
// the matrix nor the origin. Each strip writes from where the last one ended, so the survivors lie
// in one unbroken run and the count is the distance between the pointers.
int plCollisionModelMeshGeneric::ClipStrips(CollisionTriangle* out, const mlVector3D& direction,
                                            const mlVector3D& origin, float radius) const {
  mlMatrix3x4 modelToClip;
  plCollisionStrip::BuildModelToClip(modelToClip, direction, radius);
  plCollisionStrip::SetupClipperVU(modelToClip, origin);
  CollisionTriangle* end = out;
  for (int i = 0; i < m_stripArray->GetStripCount(); ++i)
    end = m_stripArray->GetStrip(i).FindIntersectionOffset(end, m_position);
  return static_cast<int>(end - out);
}

// Takes two passes, because the radius is measured from the box's centre, which is known only
// after the first. Vertices come through GetVertex, so the current turn, scale and position are
// included. With vertices at x = -1 and x = 3 only, the centre is 1 and both half extent and
// radius are 2.
void plCollisionModelMeshGeneric::RecalculateBoundingData() {
  mlVector3D lower(kMeshBoundStart, kMeshBoundStart, kMeshBoundStart);
  mlVector3D upper(-kMeshBoundStart, -kMeshBoundStart, -kMeshBoundStart);
  int vertexCount = 0;
  for (int s = 0; s < GetStripCount(); ++s) {
    for (int i = 0; i < GetStripLength(s); ++i, ++vertexCount) {
      const mlVector3D v = GetVertex(s, i);
      for (int j = 0; j < 3; ++j) {
        lower[j] = std::min(lower[j], v[j]);
        upper[j] = std::max(upper[j], v[j]);
      }
    }
  }
  // Without a vertex the box is empty rather than inside out.
  if (vertexCount == 0) lower = upper = mlVector3DZero;
  m_centre = (lower + upper) * 0.5f;
  m_halfExtent = (upper - lower) * 0.5f;
  float farthest = 0.0f;
  for (int s = 0; s < GetStripCount(); ++s) {
    for (int i = 0; i < GetStripLength(s); ++i)
      farthest = std::max(farthest, (GetVertex(s, i) - m_centre).MagnitudeSquared());
  }
  m_radius = std::sqrt(farthest);
}

bool plCollisionModelMeshGeneric::TestLine(float& t, mlVector3D& normal, const mlVector3D& p0,
                                           const mlVector3D& p1) const {
  // A cheap rejection in world space, before any strip is clipped; it relies on centre and radius
  // being up to date.
  if (!plCollUtil_LineSphereIntersection(p0, p1, m_centre, m_radius)) return false;
  // Both ends go through the same mapping, so the fraction t along the segment is the same in the
  // frame and in the world. Only the normal has to be turned back.
  if (!GetLineIntersectionInternal(t, normal, PointToFrame(p0), PointToFrame(p1))) return false;
  normal = Rotate(normal);
  return true;
}

bool plCollisionModelMeshGeneric::GetLineIntersectionInternal(float& t, mlVector3D& normal, const mlVector3D& a,
                                                              const mlVector3D& b) const {
  ReserveOutput();
  // The start value has to lie above 1, so that a segment without a hit fails the final
  // comparison. The normal is written only on a hit and keeps the caller's value otherwise.
  t = plCollisionResult::kNoContact;
  const mlVector3D d = b - a;
  CollisionTriangle* triangles = s_outputTriangleArray.data();
  const int count = ClipStrips(triangles, d, (a + b) * 0.5f, kMeshLineRadius);
  for (int i = 0; i < count; ++i) {
    if (plCollUtil_TestTriangleLine(triangles[i], a, d, t)) normal = triangles[i].normal;
  }
  return t <= 1.0f;
}

void plCollisionModelMeshGeneric::GetIntersectionPoints(plCollisionResult* results, int& count, int maximum,
                                                        const mlVector3D& centre, float radius) const {
  ReserveOutput();
  CollisionTriangle* triangles = s_outputTriangleArray.data();
  // A sphere at rest has no sweep, hence the zero direction. The clipping uses frame units, while
  // the penetration test below takes the caller's centre and radius, so the triangles must be
  // mapped back in between.
  const int triangleCount = ClipStrips(triangles, mlVector3DZero, PointToFrame(centre), RadiusToFrame(radius));
  TrianglesToWorld(triangles, triangleCount);
  GetIntersectionPointsInternal(results, count, maximum, centre, radius, triangles, triangleCount);
}

// Appends behind the results already counted on entry, so several calls can fill one array. The
// contact gets time 0 and the triangle's own normal; the normal reported by the penetration test
// is not used.
void plCollisionModelMeshGeneric::GetIntersectionPointsInternal(plCollisionResult* results, int& count, int maximum,
                                                                const mlVector3D& centre, float radius,
                                                                const CollisionTriangle* triangles, int triangleCount) {
  for (int i = 0; i < triangleCount; ++i) {
    float depth = radius;
    mlVector3D position, normal;
    if (!plCollUtil_SphereTrianglePenetration(depth, position, normal, centre, radius, triangles[i])) continue;
    plCollisionResult* slot = nullptr;
    if (count < maximum) {
      slot = &results[count++];
    } else {
      // Full: the stored result farthest from the centre gives way (the first of equals).
      float farthest = -1.0f;
      // Starting below 0 lets even a result lying exactly on the centre be chosen. With a maximum
      // of 2 and stored squared distances of 1 and 4, a third contact overwrites the one at 4.
      for (int k = 0; k < count; ++k) {
        const float distance = (results[k].point - centre).MagnitudeSquared();
        if (distance > farthest) {
          farthest = distance;
          slot = &results[k];
        }
      }
    }
    // With no room at all (a maximum of 0) nothing is recorded.
    if (slot == nullptr) continue;
    slot->SetContact(0.0f, depth, position, triangles[i].normal);
  }
}

// Clips with the path of the centres and the bounding radius of `end`, whatever the shape, and
// leaves the shape itself to TestModelInternal. That method reads the shared output array, so no
// other mesh query may run between the clipping and the call.
bool plCollisionModelMeshGeneric::TestModel(plCollisionResult& result, const plCollisionModel& start,
                                            const plCollisionModel& end) const {
  result.Reset();
  ReserveOutput();
  const mlVector3D direction = end.GetCenter() - start.GetCenter();
  const mlVector3D origin = (end.GetCenter() + start.GetCenter()) * 0.5f;
  CollisionTriangle* triangles = s_outputTriangleArray.data();
  const int count =
      ClipStrips(triangles, VectorToFrame(direction), PointToFrame(origin), RadiusToFrame(end.GetRadius()));
  if (count == 0) return false;
  TrianglesToWorld(triangles, count);
  return TestModelInternal(result, start, end, count);
}

bool plCollisionModelMeshGeneric::TestModelInternal(plCollisionResult& result, const plCollisionModel& start,
                                                    const plCollisionModel& end, int triangleCount) {
  const CollisionTriangle* triangles = s_outputTriangleArray.data();
  // Only the type of `end` is looked at, yet both models are cast to it, so `start` must be of the
  // same type. A type without a case, such as another mesh, reports no contact.
  switch (end.GetType()) {
    case kTypeSphere:
      plCollUtil_SphereTriangleArrayCollision(result, static_cast<const plCollisionModelSphere&>(start),
                                              static_cast<const plCollisionModelSphere&>(end), triangles,
                                              triangleCount);
      break;
    case kTypeBox:
      plCollUtil_BoxTriangleArrayCollision(result, static_cast<const plCollisionModelBoxGeneric&>(start),
                                           static_cast<const plCollisionModelBoxGeneric&>(end), triangles,
                                           triangleCount);
      break;
    case kTypeCylinder:
      plCollUtil_CylinderTriangleArrayCollision(result, static_cast<const plCollisionModelCylinderGeneric&>(start),
                                                static_cast<const plCollisionModelCylinderGeneric&>(end), triangles,
                                                triangleCount);
      break;
    case kTypeCapsule:
      plCollUtil_CapsuleTriangleArrayCollision(result, static_cast<const plCollisionModelCapsule&>(start),
                                               static_cast<const plCollisionModelCapsule&>(end), triangles,
                                               triangleCount);
      break;
    default:
      return false;
  }
  // Written as a negation so that a time that is not a number also counts as no contact.
  if (!(result.time <= 1.0f)) return false;
  result.normal *= -1.0f;
  return true;
}

void plCollisionModelMeshGeneric::GetCollisionSnapshotSweptSphere(plCollisionSnapshot& snapshot, const mlVector3D& p0,
                                                                  const mlVector3D& p1, float radius) const {
  const mlVector3D direction = VectorToFrame(p1 - p0);
  const mlVector3D origin = PointToFrame((p0 + p1) * 0.5f);
  const float frameRadius = RadiusToFrame(radius);
  mlMatrix3x4 modelToClip;
  plCollisionStrip::BuildModelToClip(modelToClip, direction, frameRadius);
  plCollisionStrip::SetupClipperVU(modelToClip, origin);
  // The sphere around the middle of the sweep that holds both end spheres: a sweep of length 6
  // with radius 1 gives 1 + 3 = 4.
  const float cullRadius = frameRadius + direction.Magnitude() * 0.5f;
  const int first = snapshot.triangleCount;
  // Drops the triangles from `from` on that miss the culling sphere, the last one moving into each gap.
  const auto cull = [&](int from) {
    // The index stays put after a removal, because the triangle moved into the gap has not been
    // tested yet. The order of the triangles is not kept.
    int i = from;
    while (i < snapshot.triangleCount) {
      if (plCollUtil_SphereTriangleIntersection(origin, cullRadius, snapshot.triangles[i])) {
        ++i;
        continue;
      }
      --snapshot.triangleCount;
      if (i != snapshot.triangleCount) snapshot.triangles[i] = snapshot.triangles[snapshot.triangleCount];
    }
  };
  // Triangles before this index are either from earlier callers or have already passed the
  // culling, so no triangle is tested twice.
  int culled = first;
  for (int s = 0; s < GetStripCount(); ++s) {
    const plCollisionStrip& strip = m_stripArray->GetStrip(s);
    // A strip yields fewer triangles than it has vertices, so its length is a cautious bound. With
    // 95 triangles stored and a capacity of 100, a strip of 5 vertices already counts as not
    // fitting.
    if (snapshot.triangleCount + strip.GetStripLength() >= snapshot.triangleCapacity) {
      // Passing the strip by, not ending the loop, still gives shorter strips further on a chance
      // to fit.
      if (!CullsWhenSnapshotFull()) continue;
      cull(culled);
      culled = snapshot.triangleCount;
      plCollisionStrip::SetupClipperVU(modelToClip, origin);
      if (snapshot.triangleCount + strip.GetStripLength() >= snapshot.triangleCapacity) break;
      continue;
    }
    CollisionTriangle* out = snapshot.triangles + snapshot.triangleCount;
    snapshot.triangleCount = static_cast<int>(strip.FindIntersectionOffset(out, m_position) - snapshot.triangles);
  }
  cull(culled);
  // Mapped last, because the culling sphere is in frame units, and only from `first` on, as
  // earlier triangles are in world space already.
  TrianglesToWorld(snapshot.triangles + first, snapshot.triangleCount - first);
}

// Handles reading and writing with one sequence of calls, so the order of the fields here is the
// format itself.
void plCollisionModelMeshGeneric::SerialiseData(pkSerialiser& s) {
  plCollisionModel::SerialiseData(s);
  int version = kMeshDataVersion;
  s.TextFormatting(kMeshVersionText);
  s.Serialise(version);
  if (s.Input()) {
    plDataCheck(s, version != kMeshRetiredVersion, kMeshOwner, "mesh data of version 1");
    if (version != kMeshDataVersion || !s.Good()) {
      // From inside the version's line, so that a text block ending after it is not passed.
      s.SeekBlockEnd();
      // The kept strips are measured again so that centre, radius and half extent agree with them.
      RecalculateBoundingData();
      ReserveOutput();
      return;
    }
    // Strips are read into a fresh set because the current one may be shared with copies, or be
    // the common empty set; adding to it would change those models too.
    SetStripArray(new plStripArray);
    m_position = mlVector3DZero;
  }
  s.TextNewLine();
  int count = GetStripCount();
  s.TextLabel(kMeshStripCountLabel);
  s.Serialise(count);
  s.TextNewLine();
  if (s.Input()) {
    plDataCheck(s, s.Good() && count >= 0, kMeshOwner, "strip count unreadable or negative");
    for (int i = 0; i < count; ++i) {
      // Checked before every strip, so a count of 1000 in a block that holds 3 strips stops at the
      // fourth instead of reading on into other data.
      plDataCheck(s, s.Good() && !s.BlockEnded(), kMeshOwner, "mesh strips beyond the block");
      m_stripArray->AddStrip().Serialise(s);
    }
  } else {
    for (int i = 0; i < count; ++i) m_stripArray->strips[static_cast<std::size_t>(i)]->Serialise(s);
  }
  RecalculateBoundingData();
  ReserveOutput();
}
