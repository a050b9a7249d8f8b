// The emitter stage of a ribbon pipeline: the ribbon stage makes its own points, so this uploads nothing.
#pragma once
#include "graphics/effects/GX_ParticleContext_Emitter.h"

class gxxParticleContext_RibbonEmitter : public gxxParticleContext_Emitter {
 public:
  void UploadContext(void*) override {}
};
