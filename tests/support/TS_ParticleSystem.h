// The particle system started for the length of a test: the context manager, a VU1 micro manager of the
// test's own when the device has none, and the particle manager with the game's nineteen pipelines
// registered. Header-only.
#pragma once
#include "graphics/device/GX_MicroManager.h"
#include "graphics/effects/GX_ContextManager.h"
#include "graphics/effects/GX_ParticleManager.h"

#include <memory>

namespace ts {

// The pipelines the game registers, in its order.
inline constexpr const char* kParticlePipelines[] = {
    "gxxPPP_BufferColorTableQuad",
    "gxxPPP_CubeEmitterColorSimpleQuadAnimation",
    "gxxPPP_CubeEmitterColorTableQuadAnimation",
    "gxxPPP_CubeEmitterColorTableSpriteAnimation",
    "gxxPPP_PointEmitterColorBlackBodySprite",
    "gxxPPP_PointEmitterColorSimpleGraphMotionQuadAnimation",
    "gxxPPP_PointEmitterColorSimpleGraphMotionSprite",
    "gxxPPP_PointEmitterColorSimpleGraphQuadAnimation",
    "gxxPPP_PointEmitterColorSimpleGraphSprite",
    "gxxPPP_PointEmitterColorTableQuad",
    "gxxPPP_PointEmitterColorTableQuadAnimation",
    "gxxPPP_PointEmitterColorTableSprite",
    "gxxPPP_PointTailEmitterColorSimpleGraphLineAnimation",
    "gxxPPP_PointTailEmitterColorSimpleGraphLineTx",
    "gxxPPP_Ribbon",
    "gxxPPP_RibbonTrail",
    "gxxPPP_SpiralColorGraphQuad",
    "gxxPPP_SpiralColorGraphQuadAnimation",
    "gxxPPP_SplinePointEmitterColorSimpleGraphSprite",
};

class ParticleSystem {
 public:
  explicit ParticleSystem(bool registerPipelines = true) {
    if (vu1MicroManager == nullptr) {
      m_ownMicroManager = std::make_unique<gxMicroManager>();
      vu1MicroManager = m_ownMicroManager.get();
    }
    contexts = std::make_unique<gxxContextManager>();
    particles = std::make_unique<gxxParticleManager>();
    if (registerPipelines) {
      for (const char* name : kParticlePipelines) particles->RegisterPipeline(name);
    }
  }
  ~ParticleSystem() {
    // The game's shutdown order: the context manager first, then the particle manager.
    contexts.reset();
    particles.reset();
    if (m_ownMicroManager) {
      vu1MicroManager = nullptr;
      m_ownMicroManager.reset();
    }
  }
  ParticleSystem(const ParticleSystem&) = delete;
  ParticleSystem& operator=(const ParticleSystem&) = delete;

  std::unique_ptr<gxxContextManager> contexts;
  std::unique_ptr<gxxParticleManager> particles;

 private:
  std::unique_ptr<gxMicroManager> m_ownMicroManager;
};

}  // namespace ts
