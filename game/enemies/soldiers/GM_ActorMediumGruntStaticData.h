// What every medium soldier's body shares, on top of the soldiers' type data: the nodes of its right forearm
// (which carries the riot shield and throws the grenade) and right hand, a copy of the gun node (the punch's
// and the first combo strike's hit node), and whether this level's medium soldiers are the shield variant
// (the level's animation data needs "gmActorGrenadeGrunt").
#pragma once
#include "game/actors/actors/GM_ActorTypeStaticData.h"

#include <cstdint>

class gmActorMediumGruntStaticData : public gmActorTypeStaticData {
 public:
  gmActorMediumGruntStaticData(const char* typeName, const char* prototypeName, const char* sourceSetName,
                               const char* mixerSourceSet, const gmAnimData* animTable, int animCount)
      : gmActorTypeStaticData(typeName, prototypeName, sourceSetName, mixerSourceSet, animTable, animCount) {}

  std::int16_t m_shieldNode = -1;
  std::int16_t m_rightHandNode = -1;
  std::int16_t m_gunNodeCopy = -1;
  bool m_shieldVariant = false;
};
