// The base of the line stages, which draw each particle as a line or a point of a line strip.
#pragma once
#include "graphics/effects/GX_ParticleContext_Primitive.h"

// Lines register nothing and upload nothing; the pipeline's program tells the two textured lines apart.
class gxxParticleContext_PrimitiveLine_Common : public gxxParticleContext_Primitive {
 public:
  void UploadContext(void*) override {}
};
