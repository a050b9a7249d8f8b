// The actor of the boss Devourax. Least form: the grunt's body, its own shared data, and what its tractor
// beam shows the player's robot: the frame of the beam (its scene node), its world orientation and the speed
// it carries the robot along the beam at (signed: pulling in or pushing back).
#pragma once
#include "foundation/maths/ML_Quaternion.h"
#include "game/actors/actors/GM_ActorGruntForm.h"

class gmActorBossDevourax : public gmActorGruntForm {
 public:
  gmActorBossDevourax() : gmActorGruntForm(s_staticData) {}

  // Builds the type's shared data and prototype animation actor; shutdown frees them.
  static void StaticStartup();
  static void StaticShutdown();
  static const gmActorTypeStaticData* GetStaticDataOfType() { return s_staticData; }

  // The beam's frame: the boss's scene node (null without a body).
  virtual gxSceneNode* GetBeamFrame() const { return GetNode(); }
  // The frame's world orientation (the identity without one).
  mlQuaternion GetDevouraxOrientation() const;
  float GetBeamSpeed() const { return m_beamSpeed; }
  void SetBeamSpeed(float speed) { m_beamSpeed = speed; }

 private:
  static gmActorTypeStaticData* s_staticData;
  float m_beamSpeed = 0.0f;
};
