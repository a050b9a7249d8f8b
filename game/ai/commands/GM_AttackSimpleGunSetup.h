// How an actor's simple gun shoots: filled in by the owning actor after constructing the command.
#pragma once

class gmActorWeapon;

struct gmAttackSimpleGunSetup {
  static constexpr int c_maxWeapons = 2;

  // The firing animation; -1 none.
  int fireAnim = -1;
  float fireAnimSpeed = 1.0f;
  // Played after a hit reaction before shooting again; -1 none.
  int recoveryAnim = 5;
  // Kept for the owner; the command does not read them.
  int extraAnimA = 8;
  int extraAnimB = 7;
  // Volleys per start; 0 or less: none.
  int shotCount = -1;
  // Seconds into the firing animation at which the shot leaves.
  float releaseTime = 0.0f;
  // Entries of `weapons` in use.
  int weaponCount = 1;
  // Seconds of charging before the release; 0 or less: no charge.
  float chargeTime = 0.0f;
  gmActorWeapon* weapons[c_maxWeapons] = {nullptr, nullptr};
  int ownerValue = 0;
};
