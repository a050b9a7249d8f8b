#include "collision/PL_CollUtil.h"

#include "collision/PL_CollisionModelBoxGeneric.h"
#include "collision/PL_CollisionModelCapsule.h"
#include "collision/PL_CollisionModelCylinderGeneric.h"
#include "collision/PL_CollisionModelSphere.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_CollisionTriangle.h"
#include "foundation/maths/ML_Matrix3x3.h"
#include "foundation/maths/ML_Vector3D.h"

#include <cmath>

namespace {

// The smallest squared length or quadratic coefficient treated as non-zero.
constexpr float kSmallest = 0.000001f;
// Extra push-out added to each correction; extra depth of a line hit.
constexpr float kPushOut = 0.01f;
// Extra push-out after the swept phase of the capsule and box array tests.
constexpr float kSweptPushOut = 0.02f;
// The time the array tests report when they found only a penetration, no swept contact.
constexpr float kPenetrationOnlyTime = 0.99f;
// Starting values of smallest-so-far and largest-so-far searches.
constexpr float kHuge = 3.4e37f;
// No contact from the box-triangle test; the starting time of internal line tests.
constexpr float kNoContact = 2.0f;
// Most push-out passes of the sphere, cylinder and capsule array tests.
constexpr int kResolvePasses = 10;
// Most push-out passes of the box array test's second resolve phase.
constexpr int kBoxResolvePasses = 20;
// Below this cosine a box axis counts as square to the triangle's normal (a face or edge lying flat on it).
constexpr float kSquareTolerance = 0.001f;
// Above this cosine a box or edge axis counts as the triangle's normal itself.
constexpr float kParallelCosine = 0.999f;
// How far the cylinder test's probe runs from an edge chord outward to find the push depth.
constexpr float kChordProbeLength = 10.0f;
// How far over a triangle's inner side of an edge a swept sphere's centre may meet that edge: rounding
// of a face point that lands on an edge, which the point-in-triangle test then puts outside both triangles
// that share the edge.
constexpr float kEdgeSide = 1e-4f;

const mlVector3D& Corner(const CollisionTriangle& triangle, int k) {
  return k == 0 ? triangle.corner0 : (k == 1 ? triangle.corner1 : triangle.corner2);
}

}  // namespace

bool plCollUtil_IsPointInTriangle(const mlVector3D& p, const CollisionTriangle& triangle) {
  const mlVector3D& n = triangle.normal;
  const mlVector3D& c0 = triangle.corner0;
  const mlVector3D& c1 = triangle.corner1;
  const mlVector3D& c2 = triangle.corner2;
  if (n * mlVectorCross(c1 - c0, p - c0) >= 0.0f) return false;
  if (n * mlVectorCross(c0 - c2, p - c0) >= 0.0f) return false;
  return n * mlVectorCross(c2 - c1, p - c1) < 0.0f;
}

bool plCollUtil_IsPointInTriangle(const mlVector3D& p, const CollisionTriangle& triangle, float margin) {
  const mlVector3D* edges[3][2] = {{&triangle.corner0, &triangle.corner1},
                                   {&triangle.corner2, &triangle.corner0},
                                   {&triangle.corner1, &triangle.corner2}};
  const float marginSquared = margin * margin;
  for (const auto& edge : edges) {
    const mlVector3D along = *edge[1] - *edge[0];
    const float s = triangle.normal * mlVectorCross(along, p - *edge[0]);
    // s is the distance from the edge's line times the edge length, negative on the inner side.
    if (!(s * std::fabs(s) < marginSquared * along.MagnitudeSquared())) return false;
  }
  return true;
}

mlVector3D ClosestPointOnLineSegmentToPoint(const mlVector3D& a, const mlVector3D& b, const mlVector3D& p) {
  const mlVector3D d = b - a;
  const float lengthSquared = d.MagnitudeSquared();
  if (lengthSquared < kSmallest) return a;
  const float u = ((p - a) * d) / lengthSquared;
  if (u <= 0.0f) return a;
  if (u >= 1.0f) return b;
  return a + d * u;
}

mlVector3D plCollUtil_GetClosestPointOnLineToLine(const mlVector3D& p, const mlVector3D& d, const mlVector3D& q,
                                                  const mlVector3D& e) {
  const mlVector3D y = mlVectorCross(d, e);
  const float ySquared = y.MagnitudeSquared();
  if (ySquared < kSmallest) return p;
  float s = -(y * mlVectorCross(p - q, e)) / ySquared;
  const float dSquared = d.MagnitudeSquared();
  const float u0 = ((q - p) * d) / dSquared;
  const float u1 = u0 + (e * d) / dSquared;
  const float low = u0 < u1 ? u0 : u1;
  const float high = u0 < u1 ? u1 : u0;
  if (s < low) s = low;
  if (s > high) s = high;
  if (s < 0.0f) return p;
  if (s > 1.0f) return p + d;
  return p + d * s;
}

mlVector3D plCollUtil_GetClosestPointOnLineToRay(const mlVector3D& p, const mlVector3D& d, const mlVector3D& q,
                                                 const mlVector3D& e) {
  const mlVector3D y = mlVectorCross(d, e);
  const float ySquared = y.MagnitudeSquared();
  if (ySquared < kSmallest) return p;
  const float s = -(y * mlVectorCross(p - q, e)) / ySquared;
  if (s < 0.0f) return p;
  if (s > 1.0f) return p + d;
  return p + d * s;
}

void plCollUtil_ProjectBox(const mlVector3D& axis, const mlVector3D& centre, const mlVector3D& halfExtents,
                           const mlMatrix3x3& axes, float& minimum, float& maximum) {
  const float middle = axis * centre;
  const float reach = halfExtents.x * std::fabs(axis * axes.row0) + halfExtents.y * std::fabs(axis * axes.row1) +
                      halfExtents.z * std::fabs(axis * axes.row2);
  minimum = middle - reach;
  maximum = middle + reach;
}

void plCollUtil_ProjectTriangle(const mlVector3D& axis, const CollisionTriangle& triangle, float& minimum,
                                float& maximum) {
  const float a = axis * triangle.corner0;
  const float b = axis * triangle.corner1;
  const float c = axis * triangle.corner2;
  minimum = std::fmin(a, std::fmin(b, c));
  maximum = std::fmax(a, std::fmax(b, c));
}

bool plCollUtil_NoIntersect(float speed, float fixedLow, float fixedHigh, float movingLow, float movingHigh,
                            float& first, float& last) {
  // The moving interval approaches the fixed one from below (it must move up) or from above.
  const auto fromBelow = [&](float inverse) {
    first = std::fmax(first, (fixedLow - movingHigh) * inverse);
    last = std::fmin(last, (fixedHigh - movingLow) * inverse);
  };
  const auto fromAbove = [&](float inverse) {
    first = std::fmax(first, (fixedHigh - movingLow) * inverse);
    last = std::fmin(last, (fixedLow - movingHigh) * inverse);
  };
  if (movingHigh < fixedLow) {
    if (speed <= 0.0f) return true;
    fromBelow(1.0f / speed);
  } else if (fixedHigh < movingLow) {
    if (speed >= 0.0f) return true;
    fromAbove(1.0f / speed);
  } else if (speed > 0.0f) {
    fromBelow(1.0f / speed);
  } else if (speed < 0.0f) {
    fromAbove(1.0f / speed);
  } else {
    return false;
  }
  return first > last;
}

bool plCollUtil_LineSphereRoots(float& t0, float& t1, const mlVector3D& a, const mlVector3D& d,
                                const mlVector3D& centre, float radius) {
  const mlVector3D f = a - centre;
  float qa = d * d;
  const float qb = 2.0f * (d * f);
  const float qc = f * f - radius * radius;
  const float discriminant = qb * qb - 4.0f * qa * qc;
  if (discriminant < 0.0f) return false;
  if (qa < kSmallest) qa = kSmallest;
  const float root = std::sqrt(discriminant);
  t0 = (-qb - root) / (2.0f * qa);
  t1 = (-qb + root) / (2.0f * qa);
  return true;
}

namespace {

// The fraction where segment a-b enters the sphere; false when it misses it, lies wholly behind a or enters
// beyond b.
bool LineSphereEntry(float& entry, const mlVector3D& a, const mlVector3D& b, const mlVector3D& centre, float radius) {
  float exit;
  if (!plCollUtil_LineSphereRoots(entry, exit, a, b - a, centre, radius)) return false;
  return !(exit < 0.0f) && !(entry > 1.0f);
}

}  // namespace

bool plCollUtil_LineSphereIntersection(const mlVector3D& a, const mlVector3D& b, mlVector3D centre, float radius) {
  float entry;
  return LineSphereEntry(entry, a, b, centre, radius);
}

bool plCollUtil_LineSphereIntersection(float& t, mlVector3D& normal, const mlVector3D& a, const mlVector3D& b,
                                       mlVector3D centre, float radius) {
  float entry;
  if (!LineSphereEntry(entry, a, b, centre, radius)) return false;
  t = entry;
  normal = (a + (b - a) * t) - centre;
  normal.NormaliseSafe();
  return true;
}

bool plCollUtil_TestTriangleLine(const CollisionTriangle& triangle, const mlVector3D& start,
                                 const mlVector3D& direction, float& t) {
  const float den = direction * triangle.normal;
  if (!(den < 0.0f)) return false;
  const float u = ((triangle.corner0 - start) * triangle.normal) / den;
  if (u < 0.0f || u > 1.0f || u > t) return false;
  if (!plCollUtil_IsPointInTriangle(start + direction * u, triangle)) return false;
  t = u;
  return true;
}

bool plCollUtil_TestTriangleLine(plCollisionResult& result, const CollisionTriangle& triangle, const mlVector3D& start,
                                 const mlVector3D& direction) {
  const float den = -(direction * triangle.normal);
  if (den <= 0.0f) return false;
  const float num = (start - triangle.corner0) * triangle.normal;
  if (num < 0.0f || num > den || num > den * result.time) return false;
  const float u = num / den;
  const mlVector3D p = start + direction * u;
  if (!plCollUtil_IsPointInTriangle(p, triangle)) return false;
  result.time = u;
  result.depth = direction.Magnitude() * (1.0f - u) + kPushOut;
  result.point = p;
  result.normal = triangle.normal;
  result.material = triangle.material;
  result.userData = triangle.userData;
  return true;
}

bool plCollUtil_SphereTriangleIntersection(const mlVector3D& centre, float radius, const CollisionTriangle& triangle) {
  if (std::fabs((centre - triangle.corner0) * triangle.normal) > radius) return false;
  if (plCollUtil_IsPointInTriangle(centre, triangle)) return true;
  const float radiusSquared = radius * radius;
  for (int k = 0; k < 3; ++k) {
    const mlVector3D q = ClosestPointOnLineSegmentToPoint(Corner(triangle, k), Corner(triangle, (k + 1) % 3), centre);
    if ((centre - q).MagnitudeSquared() < radiusSquared) return true;
  }
  return false;
}

bool plCollUtil_SphereTrianglePenetration(float& depth, mlVector3D& position, mlVector3D& normal,
                                          const mlVector3D& centre, float radius, const CollisionTriangle& triangle) {
  const float h = (centre - triangle.corner0) * triangle.normal;
  const float penetration = radius - h;
  if (penetration <= 0.0f || penetration > depth) return false;
  if (plCollUtil_IsPointInTriangle(centre, triangle)) {
    depth = penetration;
    normal = triangle.normal;
    position = centre - triangle.normal * h;
    return true;
  }
  float bestSquared = kHuge;
  mlVector3D nearest = mlVector3DZero;
  for (int k = 0; k < 3; ++k) {
    const mlVector3D q = ClosestPointOnLineSegmentToPoint(Corner(triangle, k), Corner(triangle, (k + 1) % 3), centre);
    const float distanceSquared = (centre - q).MagnitudeSquared();
    if (distanceSquared < bestSquared) {
      bestSquared = distanceSquared;
      nearest = q;
    }
  }
  if (!(bestSquared < radius * radius)) return false;
  const float distance = std::sqrt(bestSquared);
  const float edgePenetration = radius - distance;
  // A centre exactly on the edge has no direction to push along.
  if (edgePenetration >= depth || distance == 0.0f) return false;
  depth = edgePenetration;
  normal = (centre - nearest) * (1.0f / distance);
  position = nearest;
  return true;
}

bool plCollUtil_SphereTriangleCollision(float& t, mlVector3D& position, mlVector3D& normal, const mlVector3D& centre,
                                        float radius, const mlVector3D& move, const CollisionTriangle& triangle) {
  const mlVector3D& n = triangle.normal;
  const float h = (centre - triangle.corner0) * n;
  if (h <= 0.0f) return false;
  const float vn = move * n;
  if (vn > 0.0f) return false;
  if (h + vn > radius) return false;
  if (h >= radius) {
    // Clear of the plane at the start: vn < 0 here, since h + vn <= r <= h.
    const float ti = (radius - h) / vn;
    if (ti >= t) return false;
    const mlVector3D p = centre - n * radius + move * ti;
    if (plCollUtil_IsPointInTriangle(p, triangle)) {
      t = ti;
      normal = n;
      position = p;
      return true;
    }
  }
  // Then the boundary, where the sphere meets the triangle first when its face point lies outside it or
  // exactly on an edge (a point on an edge shared by two triangles is inside neither): the earliest touch
  // of an edge within its length, met from beside the triangle or straight over the edge, or of a corner.
  bool hit = false;
  for (int k = 0; k < 3; ++k) {
    const mlVector3D& ck = Corner(triangle, k);
    mlVector3D e = Corner(triangle, (k + 1) % 3) - ck;
    const float length = e.Magnitude();
    if (!e.NormaliseSafe()) continue;
    // Points from the edge into the triangle.
    const mlVector3D w = mlVectorCross(e, n);
    const float x0 = (centre - ck) * w;
    const float vx = move * w;
    const float qa = vn * vn + vx * vx;
    if (qa < kSmallest) continue;
    const float qb = 2.0f * (h * vn + x0 * vx);
    const float qc = h * h + x0 * x0 - radius * radius;
    const float discriminant = qb * qb - 4.0f * qa * qc;
    if (discriminant < 0.0f) continue;
    const float s = (-qb - std::sqrt(discriminant)) / (2.0f * qa);
    if (s < 0.0f || s > t) continue;
    const float x = x0 + s * vx;
    const float height = h + s * vn;
    // Over the triangle's inner side the face answers; behind its plane nothing does.
    if (x > kEdgeSide || height < 0.0f) continue;
    const float along = (centre + move * s - ck) * e;
    if (along < 0.0f || along > length) continue;
    mlVector3D contactNormal = w * x + n * height;
    if (!contactNormal.NormaliseSafe()) continue;
    t = s;
    normal = contactNormal;
    position = ck + e * along;
    hit = true;
  }
  const float qa = move * move;
  if (qa < kSmallest) return hit;
  for (int k = 0; k < 3; ++k) {
    const mlVector3D& ck = Corner(triangle, k);
    const mlVector3D f = centre - ck;
    const float qb = 2.0f * (f * move);
    const float qc = f * f - radius * radius;
    const float discriminant = qb * qb - 4.0f * qa * qc;
    if (discriminant < 0.0f) continue;
    const float s = (-qb - std::sqrt(discriminant)) / (2.0f * qa);
    if (s < 0.0f || s > t || h + s * vn < 0.0f) continue;
    mlVector3D contactNormal = f + move * s;
    if (!contactNormal.NormaliseSafe()) continue;
    t = s;
    normal = contactNormal;
    position = ck;
    hit = true;
  }
  return hit;
}

bool plCollUtil_SweptSphereTriangleIntersection(const mlVector3D& centre, float radius, const mlVector3D& move,
                                                const CollisionTriangle& triangle) {
  const mlVector3D& n = triangle.normal;
  const float h0 = (centre - triangle.corner0) * n;
  const float vn = move * n;
  const float h1 = h0 + vn;
  if (std::fmax(h0, h1) <= -radius || std::fmin(h0, h1) >= radius) return false;
  float t = kNoContact;
  const bool hit = vn < 0.0f ? plCollUtil_TestTriangleLine(triangle, centre + n * radius, move - n * (2.0f * radius), t)
                             : plCollUtil_TestTriangleLine(triangle, centre + move - n * radius,
                                                           mlVector3DZero - move - n * (2.0f * radius), t);
  if (hit) return true;
  for (int k = 0; k < 3; ++k) {
    const mlVector3D& ck = Corner(triangle, k);
    const mlVector3D edge = Corner(triangle, (k + 1) % 3) - ck;
    const mlVector3D p1 = plCollUtil_GetClosestPointOnLineToLine(ck, edge, centre, move);
    const mlVector3D p2 = plCollUtil_GetClosestPointOnLineToLine(centre, move, ck, edge);
    if ((p1 - p2).Magnitude() < radius) return true;
  }
  return false;
}

float plCollUtil_BoxTriangleCollision(const mlVector3D& centre, const mlVector3D& halfExtents, const mlMatrix3x3& axes,
                                      const mlVector3D& move, const CollisionTriangle& triangle, mlVector3D& contact,
                                      mlVector3D& normal) {
  const mlVector3D* boxAxes[3] = {&axes.row0, &axes.row1, &axes.row2};
  const mlVector3D& n = triangle.normal;
  float first = -kHuge;
  float last = kHuge;
  float boxLow;
  float boxHigh;
  mlVector3D bestContact = mlVector3DZero;
  mlVector3D bestNormal = mlVector3DZero;

  // The point of the box, at time `first`, that reaches furthest against `direction`. With `middleOfFlat`,
  // an axis square to the direction takes the middle of its range: a box meeting the plane with a whole
  // face or edge touches at that face's or edge's middle, not at one of its corners.
  const auto deepestCorner = [&](const mlVector3D& direction, int skipAxis, bool middleOfFlat) {
    mlVector3D p = centre + move * first;
    for (int k = 0; k < 3; ++k) {
      if (k == skipAxis) continue;
      const float along = *boxAxes[k] * direction;
      if (middleOfFlat && std::fabs(along) < kSquareTolerance) continue;
      const mlVector3D arm = *boxAxes[k] * halfExtents[k];
      p += (along <= 0.0f) ? arm : mlVector3DZero - arm;
    }
    return p;
  };

  // The triangle's own plane.
  const float plane = n * triangle.corner0;
  plCollUtil_ProjectBox(n, centre, halfExtents, axes, boxLow, boxHigh);
  if (plCollUtil_NoIntersect(n * move, plane, plane, boxLow, boxHigh, first, last)) return kNoContact;
  bestContact = deepestCorner(n, -1, true);
  bestNormal = n;

  // The box's face axes: a triangle corner meets a box face.
  for (int k = 0; k < 3; ++k) {
    const mlVector3D& axis = *boxAxes[k];
    float triangleLow;
    float triangleHigh;
    plCollUtil_ProjectTriangle(axis, triangle, triangleLow, triangleHigh);
    const float middle = axis * centre;
    const float speed = axis * move;
    const float before = first;
    if (plCollUtil_NoIntersect(speed, triangleLow, triangleHigh, middle - halfExtents[k], middle + halfExtents[k],
                               first, last)) {
      return kNoContact;
    }
    // A face axis along the triangle's normal is the plane's own axis again: it decides nothing new.
    if (first > before && std::fabs(axis * n) < kParallelCosine) {
      int nearest = 0;
      float nearestDistance = kHuge;
      for (int j = 0; j < 3; ++j) {
        const float distance = std::fabs(axis * (Corner(triangle, j) - centre));
        if (distance < nearestDistance) {
          nearestDistance = distance;
          nearest = j;
        }
      }
      bestContact = Corner(triangle, nearest);
      // The face that leads the move meets the triangle: the normal points back against the move.
      bestNormal = speed > 0.0f ? mlVector3DZero - axis : axis;
    }
  }

  // Triangle edge by box axis: an edge of each meets.
  const mlVector3D edges[3] = {triangle.corner1 - triangle.corner0, triangle.corner2 - triangle.corner0,
                               triangle.corner2 - triangle.corner1};
  for (int j = 0; j < 3; ++j) {
    for (int k = 0; k < 3; ++k) {
      const mlVector3D axis = mlVectorCross(edges[j], *boxAxes[k]);
      float triangleLow;
      float triangleHigh;
      plCollUtil_ProjectTriangle(axis, triangle, triangleLow, triangleHigh);
      plCollUtil_ProjectBox(axis, centre, halfExtents, axes, boxLow, boxHigh);
      const float before = first;
      if (plCollUtil_NoIntersect(axis * move, triangleLow, triangleHigh, boxLow, boxHigh, first, last)) {
        return kNoContact;
      }
      mlVector3D axisNormal = axis;
      // Nor does an edge axis that is (nearly) the triangle's normal, or none at all for parallel edges.
      if (first > before && axisNormal.NormaliseSafe() && std::fabs(axisNormal * n) < kParallelCosine) {
        if (axisNormal * n < 0.0f) axisNormal = mlVector3DZero - axisNormal;
        const mlVector3D arm = *boxAxes[k] * halfExtents[k];
        const mlVector3D edgeStart = deepestCorner(axisNormal, k, false) - arm;
        const mlVector3D& through = j == 2 ? triangle.corner2 : triangle.corner0;
        bestContact = plCollUtil_GetClosestPointOnLineToRay(edgeStart, arm * 2.0f, through, edges[j]);
        bestNormal = axisNormal;
      }
    }
  }

  if (first <= 0.0f || first >= 1.0f) return kNoContact;
  contact = bestContact;
  normal = bestNormal;
  return first;
}

namespace {

// What an array test has found so far: the total push of the end position, the swept contact's time, the
// last contact point and the last triangle that decided a push.
struct ArrayOutcome {
  mlVector3D total = mlVector3DZero;
  float time = kPenetrationOnlyTime;
  mlVector3D position = mlVector3DZero;
  int deciding = -1;

  // The result of the whole test, or -1 and the result untouched when nothing was pushed.
  int Finish(plCollisionResult& result, const CollisionTriangle* triangles) const {
    if (total.x == 0.0f && total.y == 0.0f && total.z == 0.0f) return -1;
    if (deciding < 0) return -1;
    mlVector3D direction = total;
    const float length = total.Magnitude();
    direction.NormaliseSafe();
    result.time = time;
    result.depth = length;
    result.normal = direction;
    result.point = position;
    result.material = triangles[deciding].material;
    result.userData = triangles[deciding].userData;
    return deciding;
  }
};

// The shallowest penetration of a sphere into the list, no deeper than `bound`: its index, or -1.
int ShallowestSpherePenetration(float& depth, mlVector3D& position, mlVector3D& normal, const mlVector3D& centre,
                                float radius, float bound, const CollisionTriangle* triangles, int count) {
  int best = -1;
  depth = bound;
  for (int i = 0; i < count; ++i) {
    if (plCollUtil_SphereTrianglePenetration(depth, position, normal, centre, radius, triangles[i])) best = i;
  }
  return best;
}

// A box probe: the box placed `reach` in front of the triangle and moved back onto it; the penetration is
// how much of that run it could not make, plus the push-out. That push-out is the one the sweep leaves, so
// a box resting on a face sits as far clear of it whichever phase last pushed it, and does not hop
// between two heights.
bool BoxProbe(float& penetration, mlVector3D& contact, mlVector3D& normal, const mlVector3D& centre,
              const mlVector3D& halfExtents, const mlMatrix3x3& axes, float reach, const CollisionTriangle& triangle,
              float clearance) {
  const mlVector3D& n = triangle.normal;
  if (triangle.GetPlaneDistance(centre) < 0.0f) return false;
  const float time =
      plCollUtil_BoxTriangleCollision(centre + n * reach, halfExtents, axes, n * -reach, triangle, contact, normal);
  if (time > 1.0f) return false;
  penetration = (1.0f - time) * reach + clearance;
  return true;
}

}  // namespace

int plCollUtil_SphereTriangleArrayCollision(plCollisionResult& result, const plCollisionModelSphere& start,
                                            const plCollisionModelSphere& end, const CollisionTriangle* triangles,
                                            int count) {
  const float radius = start.GetRadius();
  ArrayOutcome outcome;
  float depth;
  mlVector3D position = mlVector3DZero;
  mlVector3D normal = mlVector3DZero;

  // Out of the walls the start already touches; this moves the start only.
  mlVector3D from = start.GetCenter();
  for (int pass = 0; pass < kResolvePasses; ++pass) {
    const int chosen = ShallowestSpherePenetration(depth, position, normal, from, radius, radius, triangles, count);
    if (chosen < 0) break;
    from += normal * (depth + kPushOut);
  }

  mlVector3D to = end.GetCenter();
  mlVector3D move = to - from;
  if (move.MagnitudeSquared() > 0.0f) {
    float t = 1.0f;
    int chosen = -1;
    mlVector3D contact = mlVector3DZero;
    mlVector3D contactNormal = mlVector3DZero;
    for (int i = 0; i < count; ++i) {
      if (plCollUtil_SphereTriangleCollision(t, contact, contactNormal, from, radius, move, triangles[i])) chosen = i;
    }
    if (chosen >= 0) {
      const mlVector3D push = contactNormal * (radius + (contact - to) * contactNormal + kPushOut);
      move += push;
      to += push;
      outcome.total += push;
      outcome.time = t;
      outcome.position = contact;
      outcome.deciding = chosen;
    }
  }

  for (int pass = 0; pass < kResolvePasses; ++pass) {
    const int chosen = ShallowestSpherePenetration(depth, position, normal, to, radius, radius, triangles, count);
    if (chosen < 0) break;
    const mlVector3D push = normal * (depth + kPushOut);
    to += push;
    outcome.total += push;
    outcome.position = position;
    outcome.deciding = chosen;
  }
  return outcome.Finish(result, triangles);
}

int plCollUtil_CylinderTriangleArrayCollision(plCollisionResult& result, const plCollisionModelCylinderGeneric& start,
                                              const plCollisionModelCylinderGeneric& end,
                                              const CollisionTriangle* triangles, int count) {
  const float reach = end.GetRadius();
  const mlVector3D move = end.GetCenter() - start.GetCenter();
  ArrayOutcome outcome;

  if (move.MagnitudeSquared() > 0.0f) {
    float earliest = kPenetrationOnlyTime;
    for (int i = 0; i < count; ++i) {
      const CollisionTriangle& triangle = triangles[i];
      if (triangle.GetPlaneDistance(start.GetCenter()) < -reach) continue;
      const mlVector3D lowest = end.GetLowestPoint(triangle.normal);
      const float height = triangle.GetPlaneDistance(lowest);
      if (height > 0.0f) continue;
      float t = kNoContact;
      if (!plCollUtil_TestTriangleLine(triangle, lowest - move, move, t) || !(t < earliest)) continue;
      earliest = t;
      outcome.time = t;
      outcome.position = lowest + move * (t - 1.0f);
      outcome.total = triangle.normal * -height;
      outcome.deciding = i;
    }
  }

  for (int pass = 0; pass < kResolvePasses; ++pass) {
    const mlVector3D shift = move + outcome.total;
    const mlVector3D centre = start.GetCenter() + shift;
    float best = reach;
    int chosen = -1;
    mlVector3D pushNormal = mlVector3DZero;
    mlVector3D contact = mlVector3DZero;
    for (int i = 0; i < count; ++i) {
      const CollisionTriangle& triangle = triangles[i];
      if (std::fabs(triangle.GetPlaneDistance(centre)) > reach) continue;
      const mlVector3D lowest = start.GetLowestPoint(triangle.normal) + shift;
      const float penetration = -triangle.GetPlaneDistance(lowest);
      if (penetration < 0.0f || penetration > best) continue;
      if (plCollUtil_IsPointInTriangle(lowest, triangle)) {
        best = penetration;
        chosen = i;
        pushNormal = triangle.normal;
        contact = lowest + triangle.normal * penetration;
        continue;
      }
      for (int k = 0; k < 3; ++k) {
        const mlVector3D p0 = Corner(triangle, k) - shift;
        const mlVector3D p1 = Corner(triangle, (k + 1) % 3) - shift;
        float tIn;
        float tOut;
        if (!start.TestLine(tIn, tOut, p0, p1)) continue;
        const float chordMiddle = (std::fmax(tIn, 0.0f) + std::fmin(tOut, 1.0f)) * 0.5f;
        const mlVector3D middle = p0 + (p1 - p0) * chordMiddle;
        mlVector3D toAxis = start.GetCenter() - middle;
        toAxis -= start.GetAxis() * (toAxis * start.GetAxis());
        if (!toAxis.NormaliseSafe()) continue;
        float exitIn;
        float exitOut;
        if (!start.TestLine(exitIn, exitOut, middle, middle - toAxis * kChordProbeLength)) continue;
        const float edgeDepth = kChordProbeLength * exitOut;
        if (!(edgeDepth < best)) continue;
        best = edgeDepth;
        chosen = i;
        pushNormal = toAxis;
        contact = middle;
      }
    }
    if (chosen < 0) break;
    outcome.total += pushNormal * (best + kPushOut);
    outcome.position = contact;
    outcome.deciding = chosen;
  }
  return outcome.Finish(result, triangles);
}

int plCollUtil_CapsuleTriangleArrayCollision(plCollisionResult& result, const plCollisionModelCapsule& start,
                                             const plCollisionModelCapsule& end, const CollisionTriangle* triangles,
                                             int count) {
  const float radius = end.GetCylinderRadius();
  const mlVector3D startEnds[2] = {start.GetTop(), start.GetBottom()};
  const mlVector3D endEnds[2] = {end.GetTop(), end.GetBottom()};
  ArrayOutcome outcome;

  const mlVector3D move = end.GetCenter() - start.GetCenter();
  if (move.MagnitudeSquared() > 0.0f) {
    float t = kPenetrationOnlyTime;
    int chosen = -1;
    mlVector3D contact = mlVector3DZero;
    mlVector3D normal = mlVector3DZero;
    for (int i = 0; i < count; ++i) {
      for (int s = 0; s < 2; ++s) {
        const mlVector3D sphereMove = endEnds[s] - startEnds[s];
        if (plCollUtil_SphereTriangleCollision(t, contact, normal, startEnds[s], radius, sphereMove, triangles[i])) {
          chosen = i;
          outcome.position = contact;
          outcome.total = normal * ((t - 1.0f) * (sphereMove * normal) + kSweptPushOut);
        }
      }
    }
    if (chosen >= 0) {
      outcome.time = t;
      outcome.deciding = chosen;
    }
  }

  const mlVector3D& axis = end.GetAxis();
  const float halfLength = end.GetHalfLength();
  for (int pass = 0; pass < kResolvePasses; ++pass) {
    const mlVector3D ends[2] = {endEnds[0] + outcome.total, endEnds[1] + outcome.total};
    const mlVector3D centre = end.GetCenter() + outcome.total;
    float best = radius;
    int chosen = -1;
    mlVector3D pushNormal = mlVector3DZero;
    mlVector3D contact = mlVector3DZero;
    bool contactMoves = false;
    for (int i = 0; i < count; ++i) {
      const CollisionTriangle& triangle = triangles[i];
      for (const mlVector3D& sphere : ends) {
        float depth = best;
        mlVector3D position = mlVector3DZero;
        mlVector3D normal = mlVector3DZero;
        if (!plCollUtil_SphereTrianglePenetration(depth, position, normal, sphere, radius, triangle)) continue;
        best = depth;
        chosen = i;
        pushNormal = normal;
        contact = position;
        contactMoves = true;
      }
      for (int k = 0; k < 3; ++k) {
        const mlVector3D& ck = Corner(triangle, k);
        const mlVector3D edgePoint =
            plCollUtil_GetClosestPointOnLineToRay(ck, Corner(triangle, (k + 1) % 3) - ck, centre, axis);
        const mlVector3D offset = edgePoint - centre;
        const float along = offset * axis;
        if (std::fabs(along) > halfLength) continue;
        mlVector3D toAxis = axis * along - offset;
        const float distance = toAxis.Magnitude();
        if (distance > radius) continue;
        const float penetration = radius - distance;
        if (!(penetration < best)) continue;
        if (!toAxis.NormaliseSafe()) continue;
        best = penetration;
        chosen = i;
        pushNormal = toAxis;
        contactMoves = false;
      }
    }
    if (chosen < 0) break;
    outcome.total += pushNormal * best;
    if (contactMoves) outcome.position = contact;
    outcome.deciding = chosen;
  }
  return outcome.Finish(result, triangles);
}

int plCollUtil_BoxTriangleArrayCollision(plCollisionResult& result, const plCollisionModelBoxGeneric& start,
                                         const plCollisionModelBoxGeneric& end, const CollisionTriangle* triangles,
                                         int count) {
  const mlVector3D& halfExtents = end.GetRadii();
  const mlMatrix3x3& axes = end.GetAxes();
  const float reach = end.GetRadius();
  ArrayOutcome outcome;
  mlVector3D contact = mlVector3DZero;
  mlVector3D normal = mlVector3DZero;

  // How far the start copy stood clear of a triangle's plane (0 when it reached through).
  const auto startClearance = [&](const CollisionTriangle& triangle) {
    float lowest = kHuge;
    for (int k = 0; k < plCollisionModelBoxGeneric::kPointCount; ++k) {
      lowest = std::fmin(lowest, triangle.GetPlaneDistance(start.GetPoint(k)));
    }
    return std::fmax(lowest, 0.0f);
  };
  // The shallowest probe penetration at `centre`: its index, or -1. The start copy is pushed out the whole
  // clearance; the end copy no further clear than the start stood, so that the push-out lifts no body
  // above where it began the tick.
  const auto shallowest = [&](float& best, mlVector3D& bestContact, mlVector3D& bestNormal, const mlVector3D& centre,
                              bool atEnd) {
    int chosen = -1;
    best = kHuge;
    for (int i = 0; i < count; ++i) {
      float penetration;
      const float clearance = atEnd ? std::fmin(kSweptPushOut, startClearance(triangles[i])) : kSweptPushOut;
      if (!BoxProbe(penetration, contact, normal, centre, halfExtents, axes, reach, triangles[i], clearance)) continue;
      if (!(penetration < best)) continue;
      best = penetration;
      bestContact = contact;
      bestNormal = normal;
      chosen = i;
    }
    return chosen;
  };

  // Out of the walls the start already touches; this moves the start only.
  mlVector3D from = start.GetCenter();
  for (int pass = 0; pass < kResolvePasses; ++pass) {
    float best;
    mlVector3D bestContact = mlVector3DZero;
    mlVector3D bestNormal = mlVector3DZero;
    if (shallowest(best, bestContact, bestNormal, from, false) < 0) break;
    from += bestNormal * best;
  }

  const mlVector3D move = end.GetCenter() - from;
  if (move.MagnitudeSquared() > 0.0f) {
    float earliest = kPenetrationOnlyTime;
    int chosen = -1;
    mlVector3D chosenContact = mlVector3DZero;
    mlVector3D chosenNormal = mlVector3DZero;
    for (int i = 0; i < count; ++i) {
      if (move * triangles[i].normal > 0.0f) continue;
      const float time = plCollUtil_BoxTriangleCollision(from, halfExtents, axes, move, triangles[i], contact, normal);
      if (!(time < earliest)) continue;
      earliest = time;
      chosen = i;
      chosenContact = contact;
      chosenNormal = normal;
    }
    if (chosen >= 0) {
      // No further clear of the surface than the start stood, so that the push-out lifts no body above
      // where it began the tick.
      const float clearance = std::fmin(kSweptPushOut, startClearance(triangles[chosen]));
      outcome.total = chosenNormal * ((earliest - 1.0f) * (move * chosenNormal) + clearance);
      outcome.time = earliest;
      outcome.position = chosenContact;
      outcome.deciding = chosen;
    }
  }

  for (int pass = 0; pass < kBoxResolvePasses; ++pass) {
    float best;
    mlVector3D bestContact = mlVector3DZero;
    mlVector3D bestNormal = mlVector3DZero;
    const int chosen = shallowest(best, bestContact, bestNormal, end.GetCenter() + outcome.total, true);
    if (chosen < 0) break;
    outcome.total += triangles[chosen].normal * best;
    outcome.position = bestContact;
    outcome.deciding = chosen;
  }
  return outcome.Finish(result, triangles);
}
