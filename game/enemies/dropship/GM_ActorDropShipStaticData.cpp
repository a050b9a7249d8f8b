/*
 * Fills in the actor base's names, target offset and shadow size for drop ships.
 */
#include "game/enemies/dropship/GM_ActorDropShipStaticData.h"

gmActorDropShipStaticData::gmActorDropShipStaticData() {
  m_prototypeName = c_prototypeName;
  m_sourceSetName = c_sourceSetName;
  m_targetOffset = mlVector3D(0.0f, 0.0f, 1.0f);
  m_shadowSpotSize = 0.0f;
}
