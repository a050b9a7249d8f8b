/*
 * Treats the portal as a horizontal segment in a plane across its axis. Path positions are found
 * by taking a point on that plane and then holding it to the segment, so they stay within the
 * portal's width. Both file forms end in the same position, axis and width; the older one derives
 * them from a box.
 */
#include "game/ai/pathfinding/GM_PathfindPortalAxisAligned.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/UT_Geometry.h"
#include "game/ai/pathfinding/GM_PathfindFileCheck.h"
#include "game/ai/pathfinding/GM_PathfindUtils.h"

namespace {

// The fourth value is the plane's coordinate along the axis, not its negative: an x portal at (5,
// 2, 0) gives (1, 0, 0, 5).
mlVector4D gmPortalAxisAligned_Plane(mlAxis axis, const mlVector3D& position) {
  const float d = gmPathfindUtils::AxisValue(position, axis);
  if (axis == mlAxis::X) return mlVector4D(1.0f, 0.0f, 0.0f, d);
  if (axis == mlAxis::Y) return mlVector4D(0.0f, 1.0f, 0.0f, d);
  return mlVector4D(0.0f, 0.0f, 1.0f, d);
}

}  // namespace

// The segment runs along the other horizontal axis, half the width to each side. An x portal at
// (5, 2, 0) of width 4 runs from (5, 0, 0) to (5, 4, 0). The sector is not used, which is why
// ClosestPointTo can pass null.
bool gmPathfindPortal_AxisAligned::GetLineSegment(const gmPathfindSector*, mlVector3D& a, mlVector3D& b) const {
  const mlVector3D d = m_axis == mlAxis::Y ? mlVector3D(1.0f, 0.0f, 0.0f) : mlVector3D(0.0f, 1.0f, 0.0f);
  a = m_position - d * (m_width * 0.5f);
  b = m_position + d * (m_width * 0.5f);
  return true;
}

mlVector3D gmPathfindPortal_AxisAligned::ClosestPointTo(const mlVector3D& p) const {
  mlVector3D a, b;
  GetLineSegment(nullptr, a, b);
  return gmPathfindUtils::ClosestPointOnSegment(a, b, p);
}

mlVector3D gmPathfindPortal_AxisAligned::GetProcessedPathPosition(const mlVector3D& from) {
  return ClosestPointTo(utClosestPointOnPlaneToPoint(gmPortalAxisAligned_Plane(m_axis, m_position), from));
}

// Takes the whole step into account: the plane point is chosen for the segment between from and
// to, then held to the portal's ends.
mlVector3D gmPathfindPortal_AxisAligned::GetProcessedPathPosition(const mlVector3D& from, const mlVector3D& to) {
  return ClosestPointTo(utClosestPointOnPlaneToLineSegment(gmPortalAxisAligned_Plane(m_axis, m_position), from, to));
}

void gmPathfindPortal_AxisAligned::Serialise(pkSerialiser& serialiser) {
  serialiser.BeginBlock("Portal", nullptr);
  serialiser.TextLabel("Position").Serialise(m_position.x).Serialise(m_position.y).Serialise(m_position.z);
  serialiser.TextNewLine();
  serialiser.TextLabel("Width").Serialise(m_width);
  serialiser.TextNewLine();
  // The axis is stored as a number from the conversion table; on reading, this starting value is
  // replaced and mapped back below.
  std::uint32_t axis = static_cast<std::uint32_t>(gmPathfindUtils::c_axisToInt[static_cast<int>(m_axis)]);
  serialiser.TextLabel("Axis").Serialise(axis);
  serialiser.TextNewLine();
  gmPathfindFileCheck::CheckGood(serialiser, "a \"Portal\" record");
  // Any number past 2 is taken as the z axis: such a portal is discarded with the others across z.
  if (serialiser.Input()) m_axis = gmPathfindUtils::c_intToAxis[axis > 2 ? 2 : axis];
  SerialiseSectors(serialiser);
  serialiser.EndBlock(pkSerialiser::c_defaultComment);
}

void gmPathfindPortal_AxisAligned::Serialise_V2(pkSerialiser& serialiser) {
  mlVector3D min = mlVector3DZero;
  mlVector3D max = mlVector3DZero;
  serialiser.BeginBlock("Portal", nullptr);
  serialiser.TextLabel("Min").Serialise(min.x).Serialise(min.y).Serialise(min.z);
  serialiser.TextNewLine();
  serialiser.TextLabel("Max").Serialise(max.x).Serialise(max.y).Serialise(max.z);
  serialiser.TextNewLine();
  std::uint32_t axis = static_cast<std::uint32_t>(gmPathfindUtils::c_axisToInt[static_cast<int>(m_axis)]);
  serialiser.TextLabel("Axis").Serialise(axis);
  serialiser.TextNewLine();
  gmPathfindFileCheck::CheckGood(serialiser, "a \"Portal\" record");
  if (serialiser.Input()) {
    m_axis = gmPathfindUtils::c_intToAxis[axis > 2 ? 2 : axis];
    // The centre of the box becomes the position, and its extent along the segment the width. An x
    // portal from (5, 0, 0) to (5, 4, 2) gets position (5, 2, 1) and width 4. Across z the width
    // is left alone, as AddPortal refuses such a portal.
    m_position = (min + max) * 0.5f;
    if (m_axis == mlAxis::Y) m_width = max.x - min.x;
    if (m_axis == mlAxis::X) m_width = max.y - min.y;
  }
  SerialiseSectors(serialiser);
  serialiser.EndBlock(pkSerialiser::c_defaultComment);
}
