// An effect's own context: the block that tells the microprogram where everything sits in VU1 memory
// (filled when the effect plans its memory) with the GS setup of both fields, and the effect's settings
// that effect data drives: particle counts, lifetime, birth period, loops, blend mode, palette.
#pragma once
#include "graphics/effects/GX_ParticleContext.h"

#include <cstdint>

class gxxParticleEffectContext : public gxxParticleContext {
 public:
  // Words of the block.
  enum : int {
    c_wordOne = 0,
    c_wordInputSize = 1,
    c_wordOutputBase = 2,
    c_wordOutputSize = 3,
    c_wordStageAddress = 4,  // 4..7
    c_wordBatchSize = 8,
    c_wordBatchOutput = 9,
    c_wordDoubleBatchOutput = 10,
    c_wordVertices = 11,
    c_wordGifTag = 12,  // 12..15
  };
  static constexpr int c_blockWords = 16;
  static constexpr int c_quadwords = 10;

  gxxParticleEffectContext();
  void DoRegisterMemberVariables() override;
  // The block, then three quadwords of GS setup for the first field and three for the second.
  void UploadContext(void* destination) override;

  std::uint32_t* Block() { return m_block; }
  const std::uint32_t* Block() const { return m_block; }

  int activeParticleCount;
  int minVisibleParticleCount;
  int texturePaletteIndex;
  float lodNear;
  float lodFar;
  float lifetime;
  float birthPeriod;
  float weatherManagerVelocity;
  int loopCount;
  bool autoRestart;
  bool forwards;
  int pixelBlendMode;

 private:
  alignas(16) std::uint32_t m_block[c_blockWords];
};
