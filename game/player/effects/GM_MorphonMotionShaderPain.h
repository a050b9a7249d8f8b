// Motion shader 2: the flinch when the robot is hurt. Each hit plays one of two short flinches, drawn from
// the shared random generator, over the robot's animation; the movement data's flinch flag is 1 while one
// plays (the frame it ends included).
#pragma once
#include "game/player/states/GM_MorphonState.h"

class gmMorphonMotionShaderPain : public gmMorphonState {
 public:
  static constexpr const char* c_flinchNames[2] = {"ImpactOne", "ImpactTwo"};

  explicit gmMorphonMotionShaderPain(gmMorphonData* data);

  // A new flinch (the one playing fades out first); nothing while the shader is not running.
  void TriggerPain();

  int GetCurrent() const { return m_current; }
  bool IsPlaying() const { return m_playing; }

 protected:
  void DoUpdate(gmMorphonData& data, float dt) override;
  void DoStart(gmMorphonData& data) override;
  void DoStop(gmMorphonData& data) override;

 private:
  gmMorphonData* m_data;
  int m_current = 0;
  bool m_playing = false;
};
