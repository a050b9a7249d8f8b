/*
 * Stores the listener's place and orientation and decides when the derived class's
 * CalculatePosition runs. The result goes through one cached vector, refreshed either by the read
 * or by a change of the reference position.
 */
#include "sound/library/AU_PositionBehaviour.h"

auPositionBehaviour::auPositionBehaviour()
    : m_referencePosition(mlVector3DZero),
      m_referenceForward(mlVector3DZero),
      m_referenceUp(mlVector3DZero),
      m_cachedPosition(mlVector3DZero),
      m_mode(CalculationMode_OnDemand) {}

void auPositionBehaviour::SetReferencePosition(const mlVector3D& position) {
  m_referencePosition = position;
  // The new position must be stored first, because CalculatePosition reads it back through
  // GetReferencePosition.
  if (m_mode == CalculationMode_OnReferenceChange) m_cachedPosition = CalculatePosition();
}

// Does not refresh the cache. In the on-reference-change mode, set the orientation before the
// position so that the calculation sees both.
void auPositionBehaviour::SetReferenceOrientation(const mlVector3D& forward, const mlVector3D& up) {
  m_referenceForward = forward;
  m_referenceUp = up;
}

// Returns a reference to the cache, whose contents the next calculation overwrites. After a switch
// to the on-reference-change mode the old cache stays until the reference position is next set.
const mlVector3D& auPositionBehaviour::GetPosition() const {
  if (m_mode == CalculationMode_OnDemand) m_cachedPosition = CalculatePosition();
  return m_cachedPosition;
}
