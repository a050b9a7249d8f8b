// Up to two sounds played at set times of one clip: the attack's and the move's sound records (ids, a time
// count and a time list per sound, owned) with one trigger per time on the clip, each sound played once at
// the actor as the clip passes its time. A sound of id 0 is none.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class anAnimationController;
class gmAnimationTimeTrigger;

class gmSpiderTankClipSounds {
 public:
  static constexpr int c_priority = 5;

  gmSpiderTankClipSounds() = default;
  ~gmSpiderTankClipSounds();
  gmSpiderTankClipSounds(const gmSpiderTankClipSounds&) = delete;
  gmSpiderTankClipSounds& operator=(const gmSpiderTankClipSounds&) = delete;

  // The triggers of each sound that is set and has none yet.
  void MakeTriggers(anAnimationController* clip);
  // Each trigger updated; a sound whose trigger fired plays at `at`.
  void Update(const mlVector3D& at);

  int sound1 = 0;
  int sound2 = 0;
  int soundTimeCount = 0;
  float* sound1Times = nullptr;
  float* sound2Times = nullptr;

 private:
  gmAnimationTimeTrigger** m_triggers[2] = {nullptr, nullptr};
};
