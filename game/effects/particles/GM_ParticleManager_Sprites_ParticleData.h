// The drawing values of the sprite manager's current particle, which its context leaves before each one
// is drawn: three consecutive parameter slots of the sprite component.
#pragma once

struct gmParticleManager_Sprites_ParticleData {
  // 0 to 1.
  float opacity;
  // World units.
  float size;
  // Packed; only red, green and blue are used.
  unsigned int colour;
};
