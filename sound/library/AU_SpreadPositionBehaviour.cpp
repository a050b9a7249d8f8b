/*
 * Shifts the inner behaviour's position sideways, using the listener's stored orientation and the
 * channel.
 */
#include "sound/library/AU_SpreadPositionBehaviour.h"

mlVector3D auSpreadPositionBehaviour::CalculatePosition() const {
  const mlVector3D centre = GetInner().GetPosition();
  // Up cross forward points to the listener's left.
  const mlVector3D side = mlVectorCross(GetReferenceUp(), GetReferenceForward()) * m_width;
  // With unit up and forward at right angles and width 2, left and right lie 2 units either side
  // of the centre, 4 apart. While the orientation is still zero, both fall on the centre.
  if (m_channel == auSpreadChannel_Left) return centre + side;
  if (m_channel == auSpreadChannel_Right) return centre - side;
  return centre;
}
