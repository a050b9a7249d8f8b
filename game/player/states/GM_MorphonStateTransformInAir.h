// The changes of form another part of the game starts by number (cut scenes): state 15,
// "TransformVehicleInAir", plays "TransformToVehicleInAir" forwards and hands over to the car when it ends;
// state 14, "TransformRobotInAir", plays it backwards from its end and hands over to the ground states once
// past 0.6 (at once, since it starts at 1). Both fall under the character's gravity meanwhile; only stealth
// may be used.
#pragma once
#include "game/player/states/GM_MorphonState.h"

class gmMorphonStateTransformInAir : public gmMorphonState {
 public:
  static constexpr const char* c_animation = "TransformToVehicleInAir";
  static constexpr std::uint64_t c_inAirAbilities = 0x0000020000000000ull;

  // `toVehicle`: state 15, else 14.
  gmMorphonStateTransformInAir(bool toVehicle, gmMorphonData* data);

 protected:
  void DoStart(gmMorphonData& data) override;
  void DoStop(gmMorphonData& data) override;
  void DoUpdate(gmMorphonData& data, float dt) override;
  void DoPostUpdate(gmMorphonData& data, float dt) override;

 private:
  // The movement data's post-update on the robot's body.
  static void MovementPostUpdate(gmMorphonData& data, float dt);

  bool m_toVehicle;
};
