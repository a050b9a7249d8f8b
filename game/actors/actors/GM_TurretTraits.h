// A turret's tuning, read by its creature from the placement: the clip ("Turret_ClipSize"), the delays
// between bullets and between clips, the turn speed in radians a second and the attack range. The turret body
// reads only the turn speed, which limits how fast it turns.
#pragma once

struct gmTurretTraits {
  int clipSize = 1;
  float delayBetweenBullets = 0.0f;
  float delayBetweenClips = 0.0f;
  float turnSpeed = 0.0f;
  float attackRangeMin = 0.0f;
  float attackRangeMax = 0.0f;
};
