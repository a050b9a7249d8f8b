// What every jet sniper's body shares, on top of the soldiers' type data: its aim node ("Chest") and its
// fire node ("RFIRE").
#pragma once
#include "game/actors/actors/GM_ActorTypeStaticData.h"

#include <cstdint>

class gmActorJetSniperStaticData : public gmActorTypeStaticData {
 public:
  using gmActorTypeStaticData::gmActorTypeStaticData;

  std::int16_t m_aimNode = -1;
  std::int16_t m_fireNodeIndex = -1;
};
