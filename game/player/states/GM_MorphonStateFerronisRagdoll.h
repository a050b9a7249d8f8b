// Movement state 11: the ragdoll on the home world, with a far stronger gravity and its own camera; it flings
// the robot off the planet and hands it to the powered glide on the way back.
#pragma once
#include "game/player/states/GM_MorphonStateRagdoll.h"

class gmMorphonStateFerronisRagdoll : public gmMorphonStateRagdoll {
 public:
  static constexpr int c_cameraScript = 19;
  static constexpr float c_gravity = 5000.0f;

  explicit gmMorphonStateFerronisRagdoll(gmMorphonData* data) : gmMorphonStateRagdoll(data) {
    m_cameraScriptType = c_cameraScript;
    m_ragdollGravity = c_gravity;
  }
};
