// The robot on a hover board (state 24): the rides' hover model without thrust, guns, sound or a collision
// of its own, turned by the stick; jump (47) steps off. Entered by number only (cut scenes).
#pragma once
#include "foundation/maths/UT_Spring.h"
#include "game/player/GM_MorphonRideModel.h"
#include "game/player/states/GM_MorphonState.h"

#include <memory>

class plPhysicsDynamicBody;

class gmMorphonStateHoverBoard : public gmMorphonState {
 public:
  static constexpr const char* c_name = "Hoverboard";
  static constexpr const char* c_pose = gmMorphonRideModel::c_pose;
  static constexpr int c_camera = gmMorphonRideModel::c_camera;
  static constexpr int c_stateJump = 3;

  explicit gmMorphonStateHoverBoard(gmMorphonData* data);
  ~gmMorphonStateHoverBoard() override;
  float GetThrottle() const { return m_throttle.m_value; }
  plPhysicsDynamicBody& GetBody() { return *m_body; }

 protected:
  void DoUpdate(gmMorphonData& data, float dt) override;
  void DoPostUpdate(gmMorphonData& data, float dt) override;
  void DoStart(gmMorphonData& data) override;
  void DoStop(gmMorphonData& data) override;
  bool DoPulseGizmite(gmMorphonData&, std::uint64_t, std::uint32_t) override { return true; }

 private:
  std::unique_ptr<plPhysicsDynamicBody> m_body;
  utSpring m_throttle{0.0f, 20.0f, 9.0f};
};
