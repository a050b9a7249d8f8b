// What the two changes of form that start on the ground share (robot to vehicle, state 13, and back, state
// 12): they fall like the air states under a gravity of 40, hop first when the robot would touch down within
// 0.3 s, and scrub their animation so that it ends as the robot reaches the snap height above the ground
// (never slower than 10 % a second). No weapon may fire meanwhile.
#pragma once
#include "game/player/states/GM_MorphonStateFallBase.h"

// The height above the ground at which a change of form counts as landed.
extern float g_transformAltitudeSnap;

class gmMorphonStateTransformOnGround : public gmMorphonStateFallBase {
 public:
  static constexpr float c_hopGravity = -40.0f;
  // Ability ids 24 to 46: the enhancements but no weapon.
  static constexpr std::uint64_t c_transformAbilities = 0x00007FFFFF000000ull;
  static constexpr float c_landingHeight = 2.0f;

  // `animation` is the one the state scrubs; `toVehicle` picks the hop's height ("JumpHeightToVehicle" or
  // "JumpHeightToRobot").
  gmMorphonStateTransformOnGround(const char* name, const char* animation, bool toVehicle, gmMorphonData* data);

  // The hop: sqrt(80 × the height) up (or along the ground's normal), the robot's gravity 40 from now on.
  void DoJump(gmMorphonData& data, bool alongGroundNormal);
  float GetTimeInTransformation() const { return m_timeInTransformation; }
  float GetPercent() const { return m_percent; }
  const char* GetAnimation() const { return m_animation; }

 protected:
  // Hops when the robot would land within 0.3 s.
  void HopTest(gmMorphonData& data);
  // The falling base's air movement and aiming.
  void AirUpdate(gmMorphonData& data, float dt);
  // Scrubs the animation toward the predicted landing; then the time goes on and the movement data's frame
  // update runs once more.
  void Pace(gmMorphonData& data, float dt);
  // Whether the robot has come down to the snap height and is not rising.
  bool Landed(gmMorphonData& data) const;
  void StartAnimation(gmMorphonData& data, float fadeTime);

  const char* m_animation;
  bool m_toVehicle;
  float m_timeInTransformation = 0.0f;
  float m_percent = 0.0f;
};
