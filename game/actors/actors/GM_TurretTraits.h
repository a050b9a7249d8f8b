// A turret type's tuning, read from the first turret of the type that the level places: the shots of a burst
// ("ClipSize"), the delays between bullets and between bursts, the turn speed (given in degrees a second,
// kept in radians a second) and the attack range (a negative end means none). The turret body reads only the
// turn speed, which limits how fast it turns; the turret attack goal reads the rest.
#pragma once

class dbObject;

struct gmTurretTraits {
  static constexpr float c_radiansPerDegree = 0.017453292f;

  int clipSize = 0;
  float delayBetweenBullets = 0.0f;
  float delayBetweenClips = 0.0f;
  float turnSpeed = 0.0f;
  float attackRangeMin = 0.0f;
  float attackRangeMax = -1.0f;
  // Fires without needing to notice or see its target, and starts with a random pause.
  bool alwaysAware = false;

  // Reads the placement's keys while the burst size is still 0 (the type's first turret); the values held are
  // the defaults. Later turrets of the type leave the traits as they are.
  void Setup(const dbObject* data, bool aware);
};
