// What the sergeant's body gives each of his sword moves: the move's animations (the first one opens the
// move), the node the blade is held by, the move's timing points in seconds into it, the blade from its hilt
// point to its tip in that node's frame, whether the blade strikes, the trail pool the move's trail is taken
// from, and the move's melee type and damage scale. A flank also says which side it goes round.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "game/effects/GM_EffectInstancePool.h"
#include "game/effects/GM_MotionTrailParameters.h"

#include <cstdint>
#include <initializer_list>

struct gmMeleeSwordPublicData {
  static constexpr int c_animCount = 3;
  static constexpr int c_timingCount = 11;

  void SetAnims(std::initializer_list<int> list) {
    int i = 0;
    for (int a : list)
      if (i < c_animCount) anims[i++] = a;
  }
  void SetTimings(std::initializer_list<float> list) {
    timingCount = 0;
    for (float t : list)
      if (timingCount < c_timingCount) timings[timingCount++] = t;
  }

  int anims[c_animCount] = {-1, -1, -1};
  std::int16_t hitNode = -1;
  float timings[c_timingCount] = {};
  int timingCount = 0;
  mlVector3D bladeStart = mlVector3DZero;
  mlVector3D bladeEnd = mlVector3DZero;
  bool strikes = true;
  gmEffectInstancePool<gmMotionTrailParameters>* trailPool = nullptr;
  int meleeType = 5;
  float damageScale = 1.0f;
};

struct gmMeleeSwordChargePublicData : gmMeleeSwordPublicData {};
struct gmMeleeSwordLungePublicData : gmMeleeSwordPublicData {};
struct gmMeleeSwordJumpPublicData : gmMeleeSwordPublicData {};
struct gmMeleeFlankPublicData : gmMeleeSwordPublicData {
  bool leftSide = true;
};
struct gmMeleeBarragePublicData : gmMeleeSwordPublicData {};
