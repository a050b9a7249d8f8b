// One particle of a CPU particle manager's ring: a fixed 32-byte record. Some managers keep another vector
// in the velocity's three floats (a streak's half width, a whole travel).
#pragma once
#include "foundation/maths/ML_Vector3D.h"

struct gmParticleBase {
  // Leaves every field unset: buffers of them are filled by CreateParticle.
  gmParticleBase() {}

  mlVector3D GetPosition() const { return mlVector3D(x, y, z); }
  mlVector3D GetVelocity() const { return mlVector3D(vx, vy, vz); }
  void SetPosition(const mlVector3D& p) {
    x = p.x;
    y = p.y;
    z = p.z;
  }
  void SetVelocity(const mlVector3D& v) {
    vx = v.x;
    vy = v.y;
    vz = v.z;
  }

  float x, y, z;
  // The fraction of the particle's life that has passed; dead at 1.0 or more.
  float age;
  float vx, vy, vz;
  // Packed 0xAARRGGBB.
  unsigned int colour;
};

static_assert(sizeof(gmParticleBase) == 32, "a particle is eight 32-bit words");
