/*
 * Gives the listener's reference to the base, then to the inner behaviour, which must be non-null
 * and outlive this object.
 */
#include "sound/library/AU_ChainedPositionBehaviour.h"

void auChainedPositionBehaviour::SetReferencePosition(const mlVector3D& position) {
  auPositionBehaviour::SetReferencePosition(position);
  m_inner->SetReferencePosition(position);
}

void auChainedPositionBehaviour::SetReferenceOrientation(const mlVector3D& forward, const mlVector3D& up) {
  auPositionBehaviour::SetReferenceOrientation(forward, up);
  m_inner->SetReferenceOrientation(forward, up);
}
