// Geometry routines of the collision library that work on triangles, segments, spheres and boxes: point in
// triangle, closest points, line and sphere tests against triangles, a moving box against a triangle, and the
// four array tests that resolve a moving shape against a list of triangles. They keep no state.
#pragma once

class mlVector3D;
class mlMatrix3x3;
class CollisionTriangle;
class plCollisionResult;
class plCollisionModelSphere;
class plCollisionModelCylinderGeneric;
class plCollisionModelCapsule;
class plCollisionModelBoxGeneric;

// Inside the infinite prism over the triangle; a point on an edge is outside.
bool plCollUtil_IsPointInTriangle(const mlVector3D& p, const CollisionTriangle& triangle);
// The same test with every edge moved outward by `margin` (a point on the inner side of all three edges
// always passes, one outside an edge while it lies nearer than the margin to the edge's line).
bool plCollUtil_IsPointInTriangle(const mlVector3D& p, const CollisionTriangle& triangle, float margin);
// The point of segment a-b nearest p (a for a segment shorter than 0.001).
mlVector3D ClosestPointOnLineSegmentToPoint(const mlVector3D& a, const mlVector3D& b, const mlVector3D& p);
// The point p + s d of segment [p, p + d] nearest to segment [q, q + e]: s is clamped between the
// projections of the second segment's ends, then to [0, 1]; p when the segments are (nearly) parallel.
mlVector3D plCollUtil_GetClosestPointOnLineToLine(const mlVector3D& p, const mlVector3D& d, const mlVector3D& q,
                                                  const mlVector3D& e);
// The point of segment [p, p + d] nearest the infinite line through q along e; p when they are parallel.
mlVector3D plCollUtil_GetClosestPointOnLineToRay(const mlVector3D& p, const mlVector3D& d, const mlVector3D& q,
                                                 const mlVector3D& e);
// The interval a box covers on an axis.
void plCollUtil_ProjectBox(const mlVector3D& axis, const mlVector3D& centre, const mlVector3D& halfExtents,
                           const mlMatrix3x3& axes, float& minimum, float& maximum);
// The interval a triangle covers on an axis.
void plCollUtil_ProjectTriangle(const mlVector3D& axis, const CollisionTriangle& triangle, float& minimum,
                                float& maximum);
// One axis of a separating-axis test over time: [fixedLow, fixedHigh] stays, [movingLow, movingHigh] moves
// at `speed`; narrows the running contact interval [first, last]. True when the two never meet on the axis.
bool plCollUtil_NoIntersect(float speed, float fixedLow, float fixedHigh, float movingLow, float movingHigh,
                            float& first, float& last);

// The fractions t0 <= t1 where the line a + t d meets the sphere (d's squared length taken as at least
// 0.000001); false, both untouched, when it passes by.
bool plCollUtil_LineSphereRoots(float& t0, float& t1, const mlVector3D& a, const mlVector3D& d,
                                const mlVector3D& centre, float radius);
// Whether segment a-b enters the sphere no later than b.
bool plCollUtil_LineSphereIntersection(const mlVector3D& a, const mlVector3D& b, mlVector3D centre, float radius);
// Segment a-b against a sphere: true when it enters the sphere no later than b, with t the entry fraction
// (negative when a lies inside) and the unit normal at the entry point.
bool plCollUtil_LineSphereIntersection(float& t, mlVector3D& normal, const mlVector3D& a, const mlVector3D& b,
                                       mlVector3D centre, float radius);
// The line start + u d, 0 <= u <= 1, against the triangle's front: a hit no later than t sets t = u.
bool plCollUtil_TestTriangleLine(const CollisionTriangle& triangle, const mlVector3D& start,
                                 const mlVector3D& direction, float& t);
// The same, bounded by the result's time, filling the result (depth: what is left of the line, plus 0.01).
bool plCollUtil_TestTriangleLine(plCollisionResult& result, const CollisionTriangle& triangle, const mlVector3D& start,
                                 const mlVector3D& direction);

// True when the sphere touches the triangle: within the radius of its plane, and over the triangle or
// nearer than the radius to one of its edges.
bool plCollUtil_SphereTriangleIntersection(const mlVector3D& centre, float radius, const CollisionTriangle& triangle);
// How far the sphere reaches through the triangle's front, when above 0 and no deeper than `depth` (which
// then receives it), with the contact point and the direction that pushes the sphere out.
bool plCollUtil_SphereTrianglePenetration(float& depth, mlVector3D& position, mlVector3D& normal,
                                          const mlVector3D& centre, float radius, const CollisionTriangle& triangle);
// The first touch of a sphere moving by `move` on the triangle (its face, an edge or a corner, met from the
// front), when not later than t (which then receives it), with the contact point and normal.
bool plCollUtil_SphereTriangleCollision(float& t, mlVector3D& position, mlVector3D& normal, const mlVector3D& centre,
                                        float radius, const mlVector3D& move, const CollisionTriangle& triangle);
// A cheap, generous test of whether a sphere moving by `move` may touch the triangle.
bool plCollUtil_SweptSphereTriangleIntersection(const mlVector3D& centre, float radius, const mlVector3D& move,
                                                const CollisionTriangle& triangle);

// The first contact, in (0, 1), of a box moving by `move` with the triangle, with the contact point and the
// normal toward the box; 2.0 when they never meet or already touch at the start.
float plCollUtil_BoxTriangleCollision(const mlVector3D& centre, const mlVector3D& halfExtents, const mlMatrix3x3& axes,
                                      const mlVector3D& move, const CollisionTriangle& triangle, mlVector3D& contact,
                                      mlVector3D& normal);

// A shape moving from its start model to its end model through a list of triangles: the result receives
// the contact time, the total push that clears the end position (depth and normal), the last contact point
// and the deciding triangle's material; that triangle's index is returned. -1, the result untouched, when
// nothing needs a push.
int plCollUtil_SphereTriangleArrayCollision(plCollisionResult& result, const plCollisionModelSphere& start,
                                            const plCollisionModelSphere& end, const CollisionTriangle* triangles,
                                            int count);
int plCollUtil_CylinderTriangleArrayCollision(plCollisionResult& result, const plCollisionModelCylinderGeneric& start,
                                              const plCollisionModelCylinderGeneric& end,
                                              const CollisionTriangle* triangles, int count);
int plCollUtil_CapsuleTriangleArrayCollision(plCollisionResult& result, const plCollisionModelCapsule& start,
                                             const plCollisionModelCapsule& end, const CollisionTriangle* triangles,
                                             int count);
int plCollUtil_BoxTriangleArrayCollision(plCollisionResult& result, const plCollisionModelBoxGeneric& start,
                                         const plCollisionModelBoxGeneric& end, const CollisionTriangle* triangles,
                                         int count);
