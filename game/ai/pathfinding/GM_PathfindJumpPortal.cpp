/*
 * Holds a jump as three two-point lines, one on each side and one at the apex, and answers where
 * it is, how wide it is and which line belongs to a sector. Serialise handles the lines in a fixed
 * order, followed by the flags and the sectors.
 */
#include "game/ai/pathfinding/GM_PathfindJumpPortal.h"

#include "files/PK_Serialiser.h"
#include "game/ai/pathfinding/GM_PathfindFileCheck.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"

#include <algorithm>

namespace {

void gmJumpPortal_Points(pkSerialiser& serialiser, const char* label, mlVector3D& a, mlVector3D& b) {
  serialiser.TextLabel(label).Serialise(a.x).Serialise(a.y).Serialise(a.z).Serialise(b.x).Serialise(b.y).Serialise(b.z);
}

}  // namespace

mlVector3D gmPathfindJumpPortal::GetPosition(int side) const {
  if (side == 1) return (m_apexA + m_apexB) * 0.5f;
  if (side == 2) return (m_sideTwoA + m_sideTwoB) * 0.5f;
  return (m_sideOneA + m_sideOneB) * 0.5f;
}

float gmPathfindJumpPortal::GetWidthSquared() const {
  // The narrowest line sets the width, and it stays squared: lengths 3, 4 and 5 give 9, so compare
  // it with a squared width.
  return std::min({(m_sideOneB - m_sideOneA).MagnitudeSquared(), (m_sideTwoB - m_sideTwoA).MagnitudeSquared(),
                   (m_apexB - m_apexA).MagnitudeSquared()});
}

bool gmPathfindJumpPortal::GetLineSegment(const gmPathfindSector* sector, mlVector3D& a, mlVector3D& b) const {
  a = m_apexA;
  b = m_apexB;
  if (sector == nullptr) return false;
  // Both ends must lie in the sector; a side with one end outside does not count.
  if (sector->Bounds(m_sideOneA) && sector->Bounds(m_sideOneB)) {
    a = m_sideOneA;
    b = m_sideOneB;
    return true;
  }
  if (sector->Bounds(m_sideTwoA) && sector->Bounds(m_sideTwoB)) {
    a = m_sideTwoA;
    b = m_sideTwoB;
    return true;
  }
  return false;
}

void gmPathfindJumpPortal::Serialise(pkSerialiser& serialiser) {
  serialiser.BeginBlock("JumpPortal", nullptr);
  gmJumpPortal_Points(serialiser, "SideOne", m_sideOneA, m_sideOneB);
  serialiser.TextNewLine();
  gmJumpPortal_Points(serialiser, "SideTwo", m_sideTwoA, m_sideTwoB);
  gmJumpPortal_Points(serialiser, "Apex", m_apexA, m_apexB);
  serialiser.TextNewLine();
  // Written as 0; on reading, the value is consumed to stay in step and then dropped.
  std::uint32_t flags = 0;
  serialiser.TextLabel("Flags").Serialise(flags);
  serialiser.TextNewLine();
  serialiser.TextLabel("Axis");
  gmPathfindFileCheck::CheckGood(serialiser, "a \"JumpPortal\" record");
  SerialiseSectors(serialiser);
  serialiser.EndBlock(pkSerialiser::c_defaultComment);
}
