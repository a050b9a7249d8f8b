// Geometry routines of the collision library that work on triangles, segments and spheres: point in
// triangle, closest points, line against sphere and sphere against triangle. They keep no state.
#pragma once

class mlVector3D;
class CollisionTriangle;

// Inside the infinite prism over the triangle; a point on an edge is outside.
bool plCollUtil_IsPointInTriangle(const mlVector3D& p, const CollisionTriangle& triangle);
// The point of segment a-b nearest p (a for a segment shorter than 0.001).
mlVector3D ClosestPointOnLineSegmentToPoint(const mlVector3D& a, const mlVector3D& b, const mlVector3D& p);
// Segment a-b against a sphere: true when it enters the sphere no later than b, with t the entry fraction
// (negative when a lies inside) and the unit normal at the entry point.
bool plCollUtil_LineSphereIntersection(float& t, mlVector3D& normal, const mlVector3D& a, const mlVector3D& b,
                                       mlVector3D centre, float radius);
// True when the sphere touches the triangle: within the radius of its plane, and over the triangle or
// nearer than the radius to one of its edges.
bool plCollUtil_SphereTriangleIntersection(const mlVector3D& centre, float radius, const CollisionTriangle& triangle);
