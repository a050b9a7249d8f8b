// The robot skidding: a run that turned sharply or went too fast brakes to a stop at the run's top speed per
// "FillToZeroSkidTime"; on ground too steep to walk it slides down, faster on steeper ground (at most 25 a
// second), until the ground is flatter than the recovery angle. A jump launches along the ground's normal.
#pragma once
#include "game/player/states/GM_MorphonStateMoveOnGround.h"

class gmMorphonStateSkid : public gmMorphonStateMoveOnGround {
 public:
  static constexpr const char* c_name = "Skid";
  static constexpr const char* c_animation = "Skid";
  static constexpr float c_maxSlideSpeed = 25.0f;
  // Ability ids 26 to 45: no weapon, glide, jet pack or boost jump while skidding.
  static constexpr std::uint64_t c_allowedGizmites = 0x00003FFFFC000000ull;

  explicit gmMorphonStateSkid(gmMorphonData* data);

  bool RechargeGizmite(gmMorphonData& data, std::uint64_t id) override;
  void HandleMoveOnGround(gmMorphonData& data, float dt);
  bool IsOnSlope() const { return m_onSlope; }

 protected:
  void DoStart(gmMorphonData& data) override;
  void DoStop(gmMorphonData& data) override;
  void DoUpdate(gmMorphonData& data, float dt) override;
  void DoPostUpdate(gmMorphonData& data, float dt) override;
  bool DoPulseGizmite(gmMorphonData& data, std::uint64_t id, std::uint32_t flags) override;

 private:
  bool m_onSlope = false;
};
