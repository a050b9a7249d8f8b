#include "game/ai/commands/GM_FlyFormation.h"

#include "foundation/maths/ML_Quaternion.h"

gmFlyFormation::gmFlyFormation(gmActorSimple* actor, const gmFlyFormationStaticData* formation,
                               const gmFlyingCommandStaticData* flight)
    : gmFlyToPosition(actor, flight), m_formation(formation) {}

bool gmFlyFormation::StartFormation(const mlVector3D& point, const mlQuaternion& facing) {
  const mlVector3D offset = m_formation != nullptr ? facing.TransformVector(m_formation->offset) : mlVector3DZero;
  return Start(point + offset);
}
