// The signal flare's tuning, filled by the actor that makes the command right after making it.
#pragma once

class gmActorWeapon;

struct gmSignalFlareData {
  // The firing clip (a mixer animation index); -1 makes the command do nothing.
  int animation = -1;
  // Played where the actor is as the flare leaves; 0: none.
  int fireSound = 0;
  // Fires the flare; not owned.
  gmActorWeapon* weapon = nullptr;
  // Seconds into the clip; negative: as the clip ends.
  float fireTime = 0.0f;
};
