// What every sergeant's body shares, on top of the soldiers' type data: his left hand (which holds the sword
// and fires the flare), his missile pack ("RBicep") and his gun node, and the trail pool his sword moves take
// their trails from (the effect instance pool manager's first pool, when the level has it).
#pragma once
#include "game/actors/actors/GM_ActorTypeStaticData.h"
#include "game/effects/GM_EffectInstancePool.h"
#include "game/effects/GM_MotionTrailParameters.h"

#include <cstdint>

class gmActorSargeStaticData : public gmActorTypeStaticData {
 public:
  using TrailPool = gmEffectInstancePool<gmMotionTrailParameters>;

  gmActorSargeStaticData(const char* typeName, const char* prototypeName, const char* sourceSetName,
                         const char* mixerSourceSet, const gmAnimData* animTable, int animCount)
      : gmActorTypeStaticData(typeName, prototypeName, sourceSetName, mixerSourceSet, animTable, animCount) {}

  std::int16_t m_leftHandNode = -1;
  std::int16_t m_missilePackNode = -1;
  std::int16_t m_gunNode = -1;
  TrailPool* m_trailPool = nullptr;
};
