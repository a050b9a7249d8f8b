// What every shield-arm soldier's body shares, on top of the soldiers' type data: the nodes of its two laser
// forearms, "LForeArm" (also its fire node) and "RForeArm".
#pragma once
#include "game/actors/actors/GM_ActorTypeStaticData.h"

#include <cstdint>

class gmActorShieldArmStaticData : public gmActorTypeStaticData {
 public:
  using gmActorTypeStaticData::gmActorTypeStaticData;

  std::int16_t m_leftGunNode = -1;
  std::int16_t m_rightGunNode = -1;
};
