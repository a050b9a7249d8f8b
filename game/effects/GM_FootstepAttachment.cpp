/*
 * Stores each mark in a bounded list and passes the same values on as a decal.
 */
#include "game/effects/GM_FootstepAttachment.h"

void gmFootstepAttachment::AddFootstep(const mlVector3D& position, const mlVector3D& direction,
                                       const mlVector3D& normal, float width, std::uint32_t colour) {
  // Dropping first keeps the list within its limit.
  if (m_marks.size() == c_keptMarks) m_marks.pop_front();
  m_marks.push_back(Mark{position, direction, normal, width, colour});
  AddDecal(position, direction, normal, width, colour);
}
