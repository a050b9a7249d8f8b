// How an actor throws its grenades: filled in by the owning actor after constructing the command.
#pragma once

class gmActorWeapon;

struct gmThrowGrenadeSetup {
  static constexpr int c_maxWeapons = 2;

  // The throwing animation.
  int fireAnim = -1;
  int turnAnimPositive = -1;
  int turnAnimNegative = -1;
  // Played during a turn that has no turn animation.
  int turnInPlaceAnim = -1;
  // Kept for the owner; the command does not read it.
  float unused = 1.0f;
  // A turn's duration without a turn animation.
  float turnTimeScale = 1.0f;
  // Seconds into the throwing animation at which the grenade leaves.
  float releaseTime = 0.0f;
  int weaponCount = 0;
  // Ballistic actor weapons.
  gmActorWeapon* weapons[c_maxWeapons] = {nullptr, nullptr};
};
