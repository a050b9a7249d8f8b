// The data every spider tank shares: the actor base's names, nodes and template, and the indices of the
// twelve leg nodes (thigh, shin, foot of each leg: left front, right front, left back, right back), of the
// turret and of the two gun nodes on the tank's animation actor (-1 until found).
#pragma once
#include "game/actors/actors/GM_ActorSimpleStaticData.h"

#include <cstdint>

class gmDismemberSetup;

class gmActorSpiderTankStaticData : public gmActorSimpleStaticData {
 public:
  static constexpr int c_legCount = 4;
  static constexpr const char* c_prototypeName = "AnimProto_SpiderTank";
  static constexpr const char* c_sourceSetName = "AnimSourceSet_SpiderTank";
  static constexpr const char* c_fulcrumNodeName = "Fulcrum";
  static constexpr const char* c_turretNodeName = "Turret_Null";
  static constexpr const char* c_weaponNodeLeftName = "LGun_geo";
  static constexpr const char* c_weaponNodeRightName = "RGun_geo";
  static constexpr const char* c_thighNodeNames[c_legCount] = {"LThigh_F", "RThigh_F", "LThigh_B", "RThigh_B"};
  static constexpr const char* c_shinNodeNames[c_legCount] = {"LShin_F", "RShin_F", "LShin_B", "RShin_B"};
  static constexpr const char* c_footNodeNames[c_legCount] = {"LFoot_F", "RFoot_F", "LFoot_B", "RFoot_B"};
  static constexpr float c_shadowSpotSize = 4.0f;
  // The dismemberment set-up the death's explosion plays.
  static constexpr const char* c_explosionSetupName = "SPIDERTANK";
  static constexpr const char* c_explosionEffect = "SpiderTank Explosion";
  static constexpr const char* c_limbEffect = "SpiderTank Limb Detach";

  gmActorSpiderTankStaticData();

  std::int16_t m_thighNodes[c_legCount];
  std::int16_t m_shinNodes[c_legCount];
  std::int16_t m_footNodes[c_legCount];
  std::int16_t m_turretNode = -1;
  std::int16_t m_leftGunNode = -1;
  std::int16_t m_rightGunNode = -1;
  // The level's explosion manager's; null while the level has none.
  gmDismemberSetup* m_explosionSetup = nullptr;
};
