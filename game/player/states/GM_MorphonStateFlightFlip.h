// The glider's tumble off a surface that repels gliders (state 20): through the "StartGlide" animation the
// robot turns from where it struck to the orientation the flight left for it, its aim following the turn, and
// glides on once the animation is done.
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "game/player/states/GM_MorphonState.h"

class gmMorphonStateFlightFlip : public gmMorphonState {
 public:
  static constexpr const char* c_name = "FlightFlip";
  static constexpr const char* c_animation = "StartGlide";
  static constexpr float c_fadeIn = 0.1f;
  static constexpr float c_maxAimPitch = 1.134464f;
  static constexpr int c_stateGlide = 17;

  explicit gmMorphonStateFlightFlip(gmMorphonData* data);

  const mlQuaternion& GetStartOrientation() const { return m_start; }

 protected:
  void DoUpdate(gmMorphonData& data, float dt) override;
  void DoPostUpdate(gmMorphonData& data, float dt) override;
  void DoStart(gmMorphonData& data) override;
  void DoStop(gmMorphonData& data) override;

 private:
  mlQuaternion m_start = mlQuaternionIdentity;
};
