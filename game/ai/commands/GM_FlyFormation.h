// Flying in formation: straight to its place beside the one it flies with (the point it is given plus its
// record's offset, turned with that one's facing) at the speed of its flight record, on its record's
// animation.
#pragma once
#include "game/ai/commands/GM_FlyToPosition.h"

class gmFlyFormation : public gmFlyToPosition {
 public:
  gmFlyFormation(gmActorSimple* actor, const gmFlyFormationStaticData* formation, const gmFlyingCommandStaticData* flight);

  // Flies to `point` plus the offset turned by `facing`.
  bool StartFormation(const mlVector3D& point, const mlQuaternion& facing);

  const gmFlyFormationStaticData* GetFormation() const { return m_formation; }

 private:
  const gmFlyFormationStaticData* m_formation;
};
