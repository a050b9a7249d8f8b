// One mist sprite: its place inside the mist's box and its own alpha (0 to 1) while it fades in or out.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

struct gmMistParticle {
  mlVector3D position;
  float alpha;
};
