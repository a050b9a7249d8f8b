// How an actor's looping attack turns, aims and fires: filled in by the owning actor after constructing the
// command.
#pragma once

class gmActorWeapon;

struct gmAttackLoopingSetup {
  static constexpr int c_maxWeapons = 2;

  // The firing animation and its playback speed.
  int fireAnim = -1;
  float fireAnimSpeed = 1.0f;
  // Raises the weapon before firing; -1 none.
  int aimAnim = 36;
  // The turn animations: for an opponent on the actor's +Y side, and for one straight ahead or on the -Y side.
  int turnAnimPositive = -1;
  int turnAnimNegative = -1;
  // Held between volleys and while turning with the weapon raised.
  int aimHoldAnim = 5;
  // Played while turning with the weapon lowered, and for the recovery without a mixer.
  int idleAnim = 4;
  // Only ever stopped by the command.
  int extraAnim = 2;
  // A turn's duration without a turn animation.
  float turnTimeScale = 1.0f;
  // Seconds of continuous fire per volley; 0 or less: single shots.
  float fireDuration = -1.0f;
  // Seconds into the firing animation at which the volley leaves.
  float releaseTime = 0.0f;
  int weaponCount = 1;
  gmActorWeapon* weapons[c_maxWeapons] = {nullptr, nullptr};
  // Kept for the owner; the command does not read it.
  int ownerValue = 0;
};
