// The data every drop ship shares: the actor base's names, nodes and template, the indices of the explode and
// door controllers and of the eight door leaves and the body node on the ship's animation actor (-1 until
// found), and the explosion set-up its death plays.
#pragma once
#include "game/actors/actors/GM_ActorSimpleStaticData.h"

#include <cstdint>

class gmDismemberSetup;

class gmActorDropShipStaticData : public gmActorSimpleStaticData {
 public:
  static constexpr int c_doorCount = 4;
  static constexpr const char* c_prototypeName = "AnimProto_Dropship";
  static constexpr const char* c_sourceSetName = "AnimSourceSet_Dropship";
  static constexpr const char* c_centreNode = "Cargo_Hull";
  static constexpr const char* c_centerOfMassNode = "Dropship";
  static constexpr const char* c_explodeController = "EXPLODE";
  static constexpr const char* c_doorController = "Opendoor";
  static constexpr const char* c_lowerDoorNames[c_doorCount] = {"Door01_Bottom", "Door02_Bottom", "Door03_Bottom",
                                                               "Door04_Bottom"};
  static constexpr const char* c_upperDoorNames[c_doorCount] = {"Door01_Top", "Door02_Top", "Door03_Top",
                                                               "Door04_Top"};
  static constexpr const char* c_explosionSetupName = "Dropship";
  static constexpr const char* c_explosionEffect = "BadBot Explosion";
  static constexpr const char* c_limbEffect = "BadBot Limb Detach";

  gmActorDropShipStaticData();

  std::int16_t m_explodeController = -1;
  std::int16_t m_doorController = -1;
  std::int16_t m_lowerDoorNodes[c_doorCount] = {-1, -1, -1, -1};
  std::int16_t m_upperDoorNodes[c_doorCount] = {-1, -1, -1, -1};
  std::int16_t m_bodyNode = -1;
  // The level's explosion manager's; null while the level has none.
  gmDismemberSetup* m_explosionSetup = nullptr;
};
