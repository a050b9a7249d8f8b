// The tuning of one walking command: its animations (walk, aiming walk, two sidesteps, stop, hit reactions),
// playback rates, weapons fired while walking, footstep triggers, sounds, camera shake and pauses. The
// command makes it with these defaults, the actor's command set-up fills it in, and the command owns it with
// its four time arrays.
#pragma once
#include "foundation/maths/ML_Scalar.h"

class gmActorWeapon;

class gmMoveBipedStaticData {
 public:
  enum Anim : int {
    Anim_Walk = 0,
    Anim_AimWalk = 1,
    Anim_SidestepRight = 2,
    Anim_SidestepLeft = 3,
    Anim_Stop = 4,
    Anim_SnapStop = 5,
    Anim_HitFirst = 6,
    Anim_HitLast = 9,
    Anim_Count = 10
  };

  gmMoveBipedStaticData() {
    for (int& a : anims) a = -1;
    anims[Anim_SnapStop] = 44;
  }
  ~gmMoveBipedStaticData() {
    delete[] footstepTimesWalk;
    delete[] secondTimesWalk;
    delete[] footstepTimesAim;
    delete[] secondTimesAim;
  }
  gmMoveBipedStaticData(const gmMoveBipedStaticData&) = delete;
  gmMoveBipedStaticData& operator=(const gmMoveBipedStaticData&) = delete;

  int anims[Anim_Count];
  float animRateScale = 1.0f;
  float extraScale = 1.0f;
  float extraValue = 0.0f;
  int weaponCount = 1;
  gmActorWeapon* weapons[2] = {nullptr, nullptr};
  int footstepSound = 0;
  int secondSound = 0;
  int footstepCountWalk = -1;
  float* footstepTimesWalk = nullptr;
  // Not owned.
  const int* footNodes = nullptr;
  int secondCountWalk = 0;
  float* secondTimesWalk = nullptr;
  int footstepCountAim = 0;
  float* footstepTimesAim = nullptr;
  int secondCountAim = 0;
  float* secondTimesAim = nullptr;
  bool surfaceFootsteps = false;
  bool extraFlag = false;
  float fullTurn = mlTwoPi;
  float pauseStart1 = 0.0f;
  float pauseEnd1 = 0.0f;
  float pauseStart2 = 0.0f;
  float pauseEnd2 = 0.0f;
  float shakeAmplitude = 0.0f;
  float shakeRange = 0.0f;
  float minAnimRate = 0.0f;
  float sidestepMinAngle = 60.0f;
  float sidestepMaxAngle = 120.0f;
  float sidestepFireMinAngle = 70.0f;
  float sidestepFireMaxAngle = 110.0f;
  float aimAngle = 23.0f;
  float aimFireInterval = 1.0f;
  float sidestepFireInterval = 0.5f;
  bool holdStillWhenHit = false;
};
