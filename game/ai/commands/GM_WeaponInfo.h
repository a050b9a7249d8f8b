// One barrel of a mortar or a missile command: its actor weapon, the firing animation (for the mortar: its
// own; without a mixer, the controller that plays it), the release instant and the trigger at that instant,
// which the command owns.
#pragma once

class anAnimationController;
class gmActorWeapon;
class gmAnimationTimeTrigger;

struct WeaponInfo {
  gmActorWeapon* weapon = nullptr;
  anAnimationController* controller = nullptr;
  int anim = -1;
  float releaseTime = 0.0f;
  gmAnimationTimeTrigger* releaseTrigger = nullptr;
};
