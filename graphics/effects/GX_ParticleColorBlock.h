// Writing a colour into a stage's upload block; shared because both the simple-graph and the lit colour
// stages upload their colours this way.
#pragma once
#include "graphics/device/GX_Color.h"
#include "graphics/effects/GX_ParticleContext.h"

namespace gxxParticleColor {

inline void WriteColour(void* destination, int qw, const gxColor& c) {
  gxxSetBlockQuadword(destination, qw, c.r, c.g, c.b, c.a);
}

}  // namespace gxxParticleColor
