// Small geometry shared by the navigation map's sectors and portals: the faces of a box as axis-aligned
// quads, clamping a point into a box and the clipping parameter of a coordinate against a bound.
#pragma once
#include "foundation/maths/ML_Axis.h"
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector3D.h"

// The six faces of an axis-aligned box.
enum gmDirection : int {
  gmDirection_PosX = 0,
  gmDirection_NegX = 1,
  gmDirection_PosY = 2,
  gmDirection_NegY = 3,
  gmDirection_PosZ = 4,
  gmDirection_NegZ = 5,
};

// A rectangle at right angles to an axis: its corners in the two remaining coordinates, taken in increasing
// axis order ((y, z) on X, (x, z) on Y, (x, y) on Z), and its coordinate along the axis.
class utAxisAlignedQuad {
 public:
  mlVector2D min = mlVector2D(0.0f, 0.0f);
  mlVector2D max = mlVector2D(0.0f, 0.0f);
  mlAxis axis = mlAxis::Z;
  float value = 0.0f;

  // Corner 0 (min.u, min.v), 1 (min.u, max.v), 2 (max.u, min.v), any other (max.u, max.v), in 3-D.
  mlVector3D GetVertex(int i) const;
};

namespace gmPathfindUtils {

// The file's axis numbers and the axes are the same: 0 X, 1 Y, 2 Z.
inline constexpr mlAxis c_intToAxis[3] = {mlAxis::X, mlAxis::Y, mlAxis::Z};
inline constexpr int c_axisToInt[3] = {0, 1, 2};

utAxisAlignedQuad gmFaceFromBoundingVolume(gmDirection direction, const mlVector3D& min, const mlVector3D& max);
utAxisAlignedQuad gmFaceFromVolumeAndAxis(mlAxis axis, float value, const mlVector3D& min, const mlVector3D& max);
// X for 0, Y for 1, Z for anything else.
float AxisValue(const mlVector3D& v, mlAxis axis);
// value - low (tMin untouched) when the range is 0.01 or narrower; else the fraction of the range, which
// also lowers tMin.
float ClipT(float& tMin, float value, float low, float high);

// Horizontal helpers of the pathfinder.
float DistanceSquaredXY(const mlVector3D& a, const mlVector3D& b);
// The point of segment a-b closest to p; a for a segment of no length.
mlVector3D ClosestPointOnSegment(const mlVector3D& a, const mlVector3D& b, const mlVector3D& p);
// Each coordinate differs by less than the tolerance.
bool NearlyEqual(const mlVector3D& a, const mlVector3D& b, float tolerance);

}  // namespace gmPathfindUtils
