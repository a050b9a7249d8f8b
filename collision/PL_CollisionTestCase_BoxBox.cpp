// Two boxes: each box's corners in the other's unit space, then one push for the first box gathered from
// corners crossing faces, corners resting inside and edges resting inside.
#include "collision/PL_CollisionModelBoxGeneric.h"
#include "collision/PL_CollisionTestCase.h"
#include "foundation/maths/ML_Matrix3x4.h"

#include <cmath>
#include <initializer_list>

namespace {

// Corner outcodes when the caches are built (a coordinate at the limit counts as beyond it) ...
constexpr float kBuildLimit = 0.9999f;
// ... and when a push has moved them (strictly beyond).
constexpr float kRefreshLimit = 0.999f;
// Iterations of each phase.
constexpr int kPhaseIterations = 8;
// A corner push stops this far short of the corner's measured penetration.
constexpr float kCornerMargin = 0.01f;
// Pushes shorter than this (squared) end a phase.
constexpr float kSmallPush = 1e-4f;
// Edges shallower than this end the edge search.
constexpr float kShallowEdge = 0.001f;
// The exit distance before any axis has been tried.
constexpr float kFarExit = 3.4028235e37f;
// Axes across an edge of each box shorter than this (squared) are those of parallel edges: no axis.
constexpr float kParallelEdges = 1e-6f;
// An axis across an edge of each box takes the normalise direction from the face axes only when the boxes
// overlap less along it than this share of their least overlap along a face axis: a box lying on a face
// is pushed along that face's normal, not along an edge axis that happens to be about as short.
constexpr float kEdgeAxisPreference = 0.95f;
// How far outside the other box a corner may lie and still count as touching it (a corner on the other's
// face or edge, as where equal boxes are stacked).
constexpr float kTouching = 1e-3f;
// A corner that starts the step inside a face's band this deep (in the box's unit space) along another
// axis grazes that face: a box resting on another keeps such corners just inside its bottom. Crossing a
// side of the box as the boxes turn, it is met by the resting pushes, not as an entry through the side.
constexpr float kGrazing = 0.1f;

// Face index of each outcode bit, lowest bit first: +x, -x, +y, -y, +z, -z.
constexpr int kFaceOfBit[6] = {0, 3, 1, 4, 2, 5};
// Corner building order: corner, from corner, row, sign of twice the row.
constexpr int kCornerSteps[7][4] = {{1, 0, 0, -1}, {3, 1, 1, -1}, {2, 3, 0, 1}, {6, 2, 2, -1},
                                    {4, 6, 1, 1},  {5, 4, 0, -1}, {7, 5, 1, -1}};

int plCollisionTestCase_Outcode(const mlVector3D& p, float limit, bool atLimitCounts) {
  int code = 0;
  for (int axis = 0; axis < 3; ++axis) {
    const float c = p[axis];
    if (atLimitCounts ? c >= limit : c > limit) {
      code |= 1 << (2 * axis);
    } else if (atLimitCounts ? c <= -limit : c < -limit) {
      code |= 2 << (2 * axis);
    }
  }
  return code;
}

// The whole box's outcode from its axes and centre in the other box's unit space.
int plCollisionTestCase_BoxOutcode(const mlMatrix3x4& m) {
  int code = 0;
  for (int k = 0; k < 3; ++k) {
    const float extent = std::fabs(m.row0[k]) + std::fabs(m.row1[k]) + std::fabs(m.row2[k]) + 1.0f;
    const float centre = m.row3[k];
    if (centre - extent > 0.0f) {
      code |= 1 << (2 * k);
    } else if (centre + extent < 0.0f) {
      code |= 2 << (2 * k);
    }
  }
  return code;
}

void plCollisionTestCase_FillCache(plCollisionBoxCache& cache, const plCollisionModelBoxGeneric& space,
                                   const plCollisionModelBoxGeneric& box) {
  mlMatrix3x4 m;
  space.GetCacheMatrix(m, box);
  cache.axes[0] = m.row0;
  cache.axes[1] = m.row1;
  cache.axes[2] = m.row2;
  cache.centre = m.row3;
  cache.outcode = plCollisionTestCase_BoxOutcode(m);
}

void plCollisionTestCase_BuildCorners(plCollisionBoxCache& cache) {
  cache.points[0].position = cache.centre + cache.axes[0] + cache.axes[1] + cache.axes[2];
  for (const auto& step : kCornerSteps) {
    cache.points[step[0]].position = cache.points[step[1]].position + cache.axes[step[2]] * (2.0f * step[3]);
  }
  cache.outcode = kOutcodeAll;
  for (plCollisionBoxPointCache& p : cache.points) {
    p.outcode = plCollisionTestCase_Outcode(p.position, kBuildLimit, true);
    cache.outcode &= p.outcode;
  }
}

void plCollisionTestCase_ShiftCache(plCollisionBoxCache& cache, const mlVector3D& shift) {
  cache.centre += shift;
  cache.outcode = kOutcodeAll;
  for (plCollisionBoxPointCache& p : cache.points) {
    p.position += shift;
    p.outcode = plCollisionTestCase_Outcode(p.position, kRefreshLimit, false);
    cache.outcode &= p.outcode;
  }
}

// A world vector in the box's unit space.
mlVector3D plCollisionTestCase_UnitVector(const plCollisionModelBoxGeneric& box, const mlVector3D& v) {
  const mlVector3D& oo = box.GetooRadii();
  mlVector3D u;
  u.Set((v * box.GetAxisI()) * oo.x, (v * box.GetAxisJ()) * oo.y, (v * box.GetAxisK()) * oo.z);
  return u;
}

// A point of the box's unit space in the world.
mlVector3D plCollisionTestCase_WorldPoint(const plCollisionModelBoxGeneric& box, const mlVector3D& u) {
  const mlVector3D& R = box.GetRadii();
  mlVector3D local;
  local.Set(u.x * R.x, u.y * R.y, u.z * R.z);
  return box.GetCenter() + box.TransformVector(local);
}

// How far along d the unit-space point p goes before it leaves the cube, and through which face.
float plCollisionTestCase_ExitDistance(int& face, const mlVector3D& p, const mlVector3D& d) {
  float dist = kFarExit;
  face = -1;
  for (int axis = 0; axis < 3; ++axis) {
    const float c = p[axis];
    const float g = d[axis];
    if (g > 0.0f && dist * g > 1.0f - c) {
      dist = (1.0f - c) / g;
      face = axis;
    } else if (g < 0.0f && dist * -g > 1.0f + c) {
      dist = (1.0f + c) / -g;
      face = axis + 3;
    }
  }
  return dist;
}

// Clips the segment p -> q at the faces p lies beyond and q does not; the crossing fraction, or false.
bool plCollisionTestCase_ClipIn(float& t, const mlVector3D& p, const mlVector3D& q, int codeP, int codeQ) {
  const int entering = codeP & ~codeQ;
  int face = -1;
  t = 1.0f;
  for (int axis = 0; axis < 3; ++axis) {
    const int a = (axis + 1) % 3;
    const int b = (axis + 2) % 3;
    if (entering & (1 << (2 * axis))) {
      CheckIntersection(t, p[axis] - 1.0f, p[axis] - q[axis], p[a], q[a], p[b], q[b], face, axis);
    } else if (entering & (2 << (2 * axis))) {
      CheckIntersection(t, -(1.0f + p[axis]), q[axis] - p[axis], p[a], q[a], p[b], q[b], face, axis + 3);
    }
  }
  return face >= 0;
}

// The face plane of `box` and the push along its normal that brings `p` to 0.01 short of leaving it.
mlVector3D plCollisionTestCase_FacePush(const plCollisionModelBoxGeneric& box, int face, const mlVector3D& p) {
  const plCollisionPlane plane = box.GetPlane(face);
  return plane.normal * (kCornerMargin + plane.normal * p - plane.distance);
}

// How far the box reaches from its centre along the unit axis.
float plCollisionTestCase_Reach(const plCollisionModelBoxGeneric& box, const mlVector3D& axis) {
  const mlVector3D& R = box.GetRadii();
  return R.x * std::fabs(axis * box.GetAxisI()) + R.y * std::fabs(axis * box.GetAxisJ()) +
         R.z * std::fabs(axis * box.GetAxisK());
}

// Whether the world point lies in the box or within kTouching of it.
bool plCollisionTestCase_Touches(const plCollisionModelBoxGeneric& box, const mlVector3D& p) {
  const mlVector3D local = box.GetPointLocal(p);
  const mlVector3D& R = box.GetRadii();
  return std::fabs(local.x) <= R.x + kTouching && std::fabs(local.y) <= R.y + kTouching &&
         std::fabs(local.z) <= R.z + kTouching;
}

// Where the end boxes meet: the middle of the corners of each that lie in or on the other. False when no
// corner does (edges crossing).
bool plCollisionTestCase_ContactMiddle(mlVector3D& point, const plCollisionModelBoxGeneric& a,
                                       const plCollisionModelBoxGeneric& b) {
  mlVector3D sum = mlVector3DZero;
  int count = 0;
  for (int i = 0; i < plCollisionModelBoxGeneric::kPointCount; ++i) {
    const mlVector3D pa = a.GetPoint(i);
    if (plCollisionTestCase_Touches(b, pa)) {
      sum += pa;
      ++count;
    }
    const mlVector3D pb = b.GetPoint(i);
    if (plCollisionTestCase_Touches(a, pb)) {
      sum += pb;
      ++count;
    }
  }
  if (count == 0) return false;
  point = sum * (1.0f / static_cast<float>(count));
  return true;
}

}  // namespace

plCollisionBoxCache plCollisionTestCase::s_boxBinSpaceAT0;
plCollisionBoxCache plCollisionTestCase::s_boxBinSpaceAT1;
plCollisionBoxCache plCollisionTestCase::s_boxAinSpaceBT0;
plCollisionBoxCache plCollisionTestCase::s_boxAinSpaceBT1;

void CheckIntersection(float& tBest, float num, float den, float a0, float a1, float b0, float b1, int& face,
                       int faceIndex) {
  if (!(num < tBest * den)) return;
  const float t = num / den;
  if (std::fabs(a0 + t * (a1 - a0)) < 1.0f && std::fabs(b0 + t * (b1 - b0)) < 1.0f) {
    face = faceIndex;
    tBest = t;
  }
}

bool GetFirstCollisionBoxPointPlane(float& t, int& face, int& corner, const plCollisionBoxPointCache* start,
                                    const plCollisionBoxPointCache* end) {
  bool found = false;
  for (int i = 0; i < 8; ++i) {
    const int s = start[i].outcode;
    const int e = end[i].outcode;
    if ((s & e) != 0 || (s & ~e) == 0) continue;
    const mlVector3D& p = start[i].position;
    const mlVector3D& q = end[i].position;
    int crossed = -1;
    for (int axis = 0; axis < 3; ++axis) {
      const int a = (axis + 1) % 3;
      const int b = (axis + 2) % 3;
      const auto grazes = [](float c) { return std::fabs(c) < 1.0f && std::fabs(c) > 1.0f - kGrazing; };
      if (grazes(p[a]) || grazes(p[b])) continue;
      if (s & ~e & (1 << (2 * axis))) {
        CheckIntersection(t, p[axis] - 1.0f, p[axis] - q[axis], p[a], q[a], p[b], q[b], crossed, axis);
      } else if (s & ~e & (2 << (2 * axis))) {
        CheckIntersection(t, -(1.0f + p[axis]), q[axis] - p[axis], p[a], q[a], p[b], q[b], crossed, axis + 3);
      }
    }
    if (crossed >= 0) {
      face = crossed;
      corner = i;
      found = true;
    }
  }
  return found;
}

bool GetIntersectionBoxPointPlane(float& depth, int& corner, int& face, const plCollisionBoxCache& cache) {
  bool found = false;
  for (int i = 0; i < 8; ++i) {
    if (cache.points[i].outcode != 0) continue;
    int exitFace;
    const float s = plCollisionTestCase_ExitDistance(exitFace, cache.points[i].position, cache.direction);
    if (s > depth) {
      depth = s;
      corner = i;
      face = exitFace;
      found = true;
    }
  }
  return found;
}

bool GetMidPoint(float& mid, const plCollisionBoxPointCache& p, const plCollisionBoxPointCache& q) {
  if ((p.outcode & q.outcode) != 0 || p.outcode == q.outcode) return false;
  float entry = 0.0f;
  if (p.outcode != 0 && !plCollisionTestCase_ClipIn(entry, p.position, q.position, p.outcode, q.outcode)) return false;
  float exit = 1.0f;
  if (q.outcode != 0) {
    float back;
    if (!plCollisionTestCase_ClipIn(back, q.position, p.position, q.outcode, p.outcode)) return false;
    exit = 1.0f - back;
  }
  mid = 0.5f * (entry + exit);
  return true;
}

bool FindDeepesetEdgeIntersection(float& depth, mlVector3D& point, int& face, const plCollisionBoxCache& cache) {
  bool found = false;
  for (int k = 0; k < plCollisionModelBoxGeneric::kEdgeCount; ++k) {
    const plCollisionBoxPointCache& a = cache.points[plCollisionModelBoxGeneric::s_edgePointIndexArrayA[k]];
    const plCollisionBoxPointCache& b = cache.points[plCollisionModelBoxGeneric::s_edgePointIndexArrayB[k]];
    float mid;
    if (!GetMidPoint(mid, a, b)) continue;
    const mlVector3D m = mlInterpolate(mid, a.position, b.position);
    int exitFace;
    const float dist = plCollisionTestCase_ExitDistance(exitFace, m, cache.direction);
    if (depth < dist) {
      depth = dist;
      point = m;
      face = exitFace;
      found = true;
    }
  }
  return found;
}

bool plCollisionTestCase::CheckLastOutcodeBoxBox() {
  const int code = *m_lastOutcode;
  if (code == 0) return false;
  const auto& A0 = static_cast<const plCollisionModelBoxGeneric&>(*m_modelA0);
  const auto& A1 = static_cast<const plCollisionModelBoxGeneric&>(*m_modelA1);
  const auto& B0 = static_cast<const plCollisionModelBoxGeneric&>(*m_modelB0);
  const auto& B1 = static_cast<const plCollisionModelBoxGeneric&>(*m_modelB1);
  const bool ofA = (code & kOutcodeAll) != 0;
  const int bits = ofA ? code & kOutcodeAll : (code >> 8) & kOutcodeAll;
  if (bits == 0) return false;
  int bit = 0;
  while (!(bits & (1 << bit))) ++bit;
  const plCollisionPlane plane = (ofA ? A1 : B1).GetPlane(kFaceOfBit[bit]);
  return ofA ? B0.IsAbovePlane(plane) && B1.IsAbovePlane(plane) : A0.IsAbovePlane(plane) && A1.IsAbovePlane(plane);
}

bool plCollisionTestCase::BuildCacheMatricesBoxBox() {
  const auto& A0 = static_cast<const plCollisionModelBoxGeneric&>(*m_modelA0);
  const auto& A1 = static_cast<const plCollisionModelBoxGeneric&>(*m_modelA1);
  const auto& B0 = static_cast<const plCollisionModelBoxGeneric&>(*m_modelB0);
  const auto& B1 = static_cast<const plCollisionModelBoxGeneric&>(*m_modelB1);
  plCollisionTestCase_FillCache(s_boxBinSpaceAT0, A0, B0);
  plCollisionTestCase_FillCache(s_boxBinSpaceAT1, A1, B1);
  if (const int common = s_boxBinSpaceAT0.outcode & s_boxBinSpaceAT1.outcode) {
    *m_lastOutcode = common;
    return true;
  }
  plCollisionTestCase_FillCache(s_boxAinSpaceBT0, B0, A0);
  plCollisionTestCase_FillCache(s_boxAinSpaceBT1, B1, A1);
  if (const int common = s_boxAinSpaceBT0.outcode & s_boxAinSpaceBT1.outcode) {
    *m_lastOutcode = common << 8;
    return true;
  }
  *m_lastOutcode = 0;
  for (plCollisionBoxCache* cache : {&s_boxBinSpaceAT0, &s_boxBinSpaceAT1, &s_boxAinSpaceBT0, &s_boxAinSpaceBT1}) {
    plCollisionTestCase_BuildCorners(*cache);
  }
  return false;
}

void plCollisionTestCase::RefreshEndCachesBoxBox(const mlVector3D& push) {
  const auto& A1 = static_cast<const plCollisionModelBoxGeneric&>(*m_modelA1);
  const auto& B1 = static_cast<const plCollisionModelBoxGeneric&>(*m_modelB1);
  plCollisionTestCase_ShiftCache(s_boxBinSpaceAT1, plCollisionTestCase_UnitVector(A1, push * -1.0f));
  plCollisionTestCase_ShiftCache(s_boxAinSpaceBT1, plCollisionTestCase_UnitVector(B1, push));
}

bool plCollisionTestCase::GetIntersectionBoxEdgeEdge(mlVector3D& point, mlVector3D& push) {
  const auto& A1 = static_cast<const plCollisionModelBoxGeneric&>(*m_modelA1);
  const auto& B1 = static_cast<const plCollisionModelBoxGeneric&>(*m_modelB1);
  float depth = 0.0f;
  mlVector3D m;
  int face;
  if (FindDeepesetEdgeIntersection(depth, m, face, s_boxBinSpaceAT1)) {
    point = plCollisionTestCase_WorldPoint(A1, m);
  }
  if (FindDeepesetEdgeIntersection(depth, m, face, s_boxAinSpaceBT1)) {
    point = plCollisionTestCase_WorldPoint(B1, m);
  }
  if (depth <= kShallowEdge) return false;
  push = m_normaliseDirection * depth;
  return true;
}

float plCollisionTestCase::CalculateNormaliseDirBoxBox(const mlVector3D& shift) {
  const auto& A1 = static_cast<const plCollisionModelBoxGeneric&>(*m_modelA1);
  const auto& B1 = static_cast<const plCollisionModelBoxGeneric&>(*m_modelB1);
  // The centre line decides the sign along an axis across which the centres do not differ.
  CalculateNormaliseDir();
  const mlVector3D centreLine = m_normaliseDirection;
  const mlVector3D between = A1.GetCenter() + shift - B1.GetCenter();
  const mlVector3D axesA[3] = {A1.GetAxisI(), A1.GetAxisJ(), A1.GetAxisK()};
  const mlVector3D axesB[3] = {B1.GetAxisI(), B1.GetAxisJ(), B1.GetAxisK()};
  float best = kFarExit;
  mlVector3D bestAxis = centreLine;
  const auto consider = [&](mlVector3D axis, float preference) {
    if (axis.MagnitudeSquared() < kParallelEdges || !axis.NormaliseSafe()) return;
    const float along = between * axis;
    const float overlap = plCollisionTestCase_Reach(A1, axis) + plCollisionTestCase_Reach(B1, axis) - std::fabs(along);
    if (!(overlap < best * preference)) return;
    best = overlap;
    const bool reverse = along < 0.0f || (along == 0.0f && axis * centreLine < 0.0f);
    bestAxis = reverse ? mlVector3DZero - axis : axis;
  };
  for (const mlVector3D& axis : axesA) consider(axis, 1.0f);
  for (const mlVector3D& axis : axesB) consider(axis, 1.0f);
  for (const mlVector3D& a : axesA) {
    for (const mlVector3D& b : axesB) consider(mlVectorCross(a, b), kEdgeAxisPreference);
  }
  m_normaliseDirection = bestAxis;
  return best;
}

bool plCollisionTestCase::BoxBoxTest() {
  m_result.Reset();
  if (SphereEarlyOut()) return false;
  if (CheckLastOutcodeBoxBox()) return false;
  if (BuildCacheMatricesBoxBox()) return false;
  const auto& A1 = static_cast<const plCollisionModelBoxGeneric&>(*m_modelA1);
  const auto& B1 = static_cast<const plCollisionModelBoxGeneric&>(*m_modelB1);
  mlVector3D S = mlVector3DZero;
  mlVector3D P = mlVector3DZero;
  const auto separated = [] { return (s_boxBinSpaceAT1.outcode | s_boxAinSpaceBT1.outcode) != 0; };
  // The contact is the middle of where the end boxes meet, when corners of either lie in or on the other:
  // a box lying on another is held under its face's middle, not at the one corner that crossed first.
  const auto answer = [&](mlVector3D point, const mlVector3D& push) {
    plCollisionTestCase_ContactMiddle(point, A1, B1);
    return BuildResult(m_result, point, push);
  };

  // Phase 1: corners crossing a face during the step, the earliest first.
  for (int i = 0; i < kPhaseIterations; ++i) {
    float t = 1.0f;
    int face, corner;
    mlVector3D push = mlVector3DZero;
    if (GetFirstCollisionBoxPointPlane(t, face, corner, s_boxBinSpaceAT0.points, s_boxBinSpaceAT1.points)) {
      P = B1.GetPoint(corner) - S;
      push = plCollisionTestCase_FacePush(A1, face, P);
    }
    if (GetFirstCollisionBoxPointPlane(t, face, corner, s_boxAinSpaceBT0.points, s_boxAinSpaceBT1.points)) {
      P = A1.GetPoint(corner) + S;
      push = plCollisionTestCase_FacePush(B1, face, P) * -1.0f;
    }
    if (!(t < 1.0f) || push.MagnitudeSquared() < kSmallPush) break;
    S += push;
    RefreshEndCachesBoxBox(push);
  }
  if (separated()) return answer(P, S);

  // Phase 2: the deepest corner resting inside, pushed out along the normalise direction's exit face.
  const float overlap = CalculateNormaliseDirBoxBox(S);
  s_boxBinSpaceAT1.direction = plCollisionTestCase_UnitVector(A1, m_normaliseDirection * -1.0f);
  s_boxAinSpaceBT1.direction = plCollisionTestCase_UnitVector(B1, m_normaliseDirection);
  for (int i = 0; i < kPhaseIterations; ++i) {
    float depth = 0.0f;
    int face, corner;
    mlVector3D push = mlVector3DZero;
    if (GetIntersectionBoxPointPlane(depth, corner, face, s_boxBinSpaceAT1)) {
      P = B1.GetPoint(corner) - S;
      push = plCollisionTestCase_FacePush(A1, face, P);
    }
    if (GetIntersectionBoxPointPlane(depth, corner, face, s_boxAinSpaceBT1)) {
      P = A1.GetPoint(corner) + S;
      push = plCollisionTestCase_FacePush(B1, face, P) * -1.0f;
    }
    if (depth <= 0.0f || push.MagnitudeSquared() < kSmallPush) break;
    S += push;
    RefreshEndCachesBoxBox(push);
    if (separated()) return answer(P, S);
  }

  // Phase 3: the deepest edge inside, pushed along the normalise direction.
  for (int i = 0; i < kPhaseIterations; ++i) {
    mlVector3D push;
    if (!GetIntersectionBoxEdgeEdge(P, push)) break;
    S += push;
    RefreshEndCachesBoxBox(push);
    if (separated()) break;
  }
  // No corner or edge lies inside the other box, yet the boxes overlap: faces lying on each other with
  // their corners on the other's edges, as equal boxes stacked square. Out along the normalise direction.
  if (S.MagnitudeSquared() == 0.0f && overlap > kShallowEdge) S = m_normaliseDirection * overlap;
  return answer(P, S);
}
