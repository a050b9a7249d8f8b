// The tuning of one shuffle command: four shuffle cycles (forwards, backwards, left, right) and a stop,
// which of them play a shared animation in reverse, speeds, rates, the weapons fired while shuffling and the
// footstep times. The command makes it with these defaults, the actor's set-up fills it in, and the command
// owns it with its two time arrays.
#pragma once

class gmActorWeapon;

class gmShuffleBipedStaticData {
 public:
  // One weapon fired while shuffling; an empty slot has no weapon.
  class WeaponData {
   public:
    WeaponData() = default;
    gmActorWeapon* weapon = nullptr;
    float cooldown = 0.0f;
    float initialDelay = 0.0f;
  };

  enum Anim : int { Anim_Forwards = 0, Anim_Backwards = 1, Anim_Left = 2, Anim_Right = 3, Anim_Stop = 4, Anim_Count = 6 };

  gmShuffleBipedStaticData() {
    for (int& a : anims) a = -1;
  }
  ~gmShuffleBipedStaticData() {
    delete[] footstepTimes;
    delete[] secondTimes;
  }
  gmShuffleBipedStaticData(const gmShuffleBipedStaticData&) = delete;
  gmShuffleBipedStaticData& operator=(const gmShuffleBipedStaticData&) = delete;

  int anims[Anim_Count];
  bool sharedForwardBackward = false;
  bool forwardPlaysForwards = true;
  bool sharedLeftRight = false;
  bool rightPlaysForwards = true;
  float forwardBackwardSpeed = 3.4028235e37f;
  float sidewaysSpeed = 3.4028235e37f;
  float animRateScale = 1.0f;
  float extraScale = 1.0f;
  float extraValue = 0.0f;
  float turnRateScale = 1.0f;
  WeaponData weaponData[2];
  int footstepSound = 0;
  int secondSound = 0;
  int footstepCount = -1;
  float* footstepTimes = nullptr;
  int secondCount = 0;
  float* secondTimes = nullptr;
  unsigned int extraWords[4] = {0, 0, 0, 0};
  bool extraFlag = false;
  unsigned int moreWords[2] = {0, 0};
};
