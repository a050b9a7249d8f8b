// What every guerrilla's body shares, on top of the type data of a body of its own figure: the node indices
// of its two hands ("LHand_geo", "RHand_geo"), -1 when its figure lacks them.
#pragma once
#include "game/actors/actors/GM_ActorTypeStaticData.h"

#include <cstdint>

class gmActorGuerillaStaticData : public gmActorTypeStaticData {
 public:
  using gmActorTypeStaticData::gmActorTypeStaticData;

  std::int16_t m_leftHandNode = -1;
  std::int16_t m_rightHandNode = -1;
};
