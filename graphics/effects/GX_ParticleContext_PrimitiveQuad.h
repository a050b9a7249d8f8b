// The primitive stage that draws each particle as a camera-facing, spinning quad.
#pragma once
#include "graphics/effects/GX_ParticleContext_PrimitiveQuad_Common.h"

class gxxParticleContext_PrimitiveQuad : public gxxParticleContext_PrimitiveQuad_Common {};
