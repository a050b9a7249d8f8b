// Movement state 25: on the planetary level, lifts a robot fallen too deep back out to the surface: it waits
// half a second, rises at 100 a second and hands over to the powered glide beyond radius 12550.
#pragma once
#include "game/player/states/GM_MorphonState.h"

class gmMorphonStateFerronisRecover : public gmMorphonState {
 public:
  static constexpr const char* c_animation = "GlideIdle";
  static constexpr float c_wait = 0.5f;
  static constexpr float c_riseSpeed = 100.0f;
  // 12550 squared, as a single-precision value.
  static constexpr float c_handOverRadiusSquared = 157502496.0f;

  explicit gmMorphonStateFerronisRecover(gmMorphonData* data) : gmMorphonState("FerronisRecover", data) {
    m_allowedGizmites = 0;
  }
  float GetWaitTimer() const { return m_wait; }

 protected:
  void DoUpdate(gmMorphonData& data, float dt) override;
  void DoPostUpdate(gmMorphonData& data, float dt) override;
  void DoStart(gmMorphonData& data) override;
  void DoStop(gmMorphonData& data) override;

 private:
  float m_wait = 0.0f;
};
