// Geometric helpers of gameplay code: sides of 2-D lines, rotated basis vectors, closest points between
// points, segments and planes, the plane through three points and the upright frame of a flying object.
// A plane held in an mlVector4D is (unit normal, d) with n.p = d.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/maths/ML_Vector4D.h"

// True when p lies strictly to the left of the line from a to b (x and y only).
bool utSideOfLineSegment2D(const mlVector3D& p, const mlVector3D& a, const mlVector3D& b);
bool utSideOfLineSegment2D(const mlVector2D& p, const mlVector2D& a, const mlVector2D& b);

// u*cos(angle) + v*sin(angle), from the fast sine and cosine of the wrapped angle.
mlVector3D utRotatedVectorOnBasisAxes(float angle, const mlVector3D& u, const mlVector3D& v);

mlVector3D utClosestPointOnPlaneToPoint(const mlVector4D& plane, const mlVector3D& p);
// The crossing point of the segment with the plane, or the projection of the nearer end when it does not
// cross; the midpoint when the segment lies parallel to the plane.
mlVector3D utClosestPointOnPlaneToLineSegment(const mlVector4D& plane, const mlVector3D& a, const mlVector3D& b);
// a must differ from b.
mlVector3D utClosestPointOnLineSegmentToPoint(const mlVector3D& a, const mlVector3D& b, const mlVector3D& p);
// a when the segment is shorter than 1e-3.
mlVector3D mlClosestPointOnLineSegmentToPoint(const mlVector3D& a, const mlVector3D& b, const mlVector3D& p);
// The closest points of segments p1-p2 and p3-p4, each parameter clamped to its segment on its own. False
// (outputs untouched) for (near) parallel or degenerate segments.
bool utClosestPointsOnLineSegments(const mlVector3D& p1, const mlVector3D& p2, const mlVector3D& p3,
                                   const mlVector3D& p4, mlVector3D& onFirst, mlVector3D& onSecond);
// (n, n.p0) with n the unit normal of (p1 - p2) x (p0 - p2); all zero for (near) collinear points.
mlVector4D utPlaneIntersectingPoints(const mlVector3D& p0, const mlVector3D& p1, const mlVector3D& p2);

// The rotation of an upright frame looking along `forward` (+X), the given up only tilting it from +Z.
mlQuaternion ComputeOrientation(const mlVector3D& forward, const mlVector3D& up);
