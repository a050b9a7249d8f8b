// The robot arriving through a warp gate: collision off, full energy, it walks at 75 a second along its aim,
// turning its feet and motion to it, until the cut scene that started it sets another state.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/player/states/GM_MorphonState.h"

class gmMorphonStateWarpIn : public gmMorphonState {
 public:
  static constexpr const char* c_name = "WarpIn";
  static constexpr const char* c_animation = "Dash";
  static constexpr float c_walkSpeed = 75.0f;
  static constexpr float c_turnRate = 25.132742f;

  explicit gmMorphonStateWarpIn(gmMorphonData* data);

  const mlVector3D& GetWalkDirection() const { return m_direction; }

 protected:
  void DoStart(gmMorphonData& data) override;
  void DoStop(gmMorphonData& data) override;
  void DoUpdate(gmMorphonData& data, float dt) override;
  void DoPostUpdate(gmMorphonData& data, float dt) override;

 private:
  mlVector3D m_direction = mlVector3D(1.0f, 0.0f, 0.0f);
  float m_heading = 0.0f;
};
