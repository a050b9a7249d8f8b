// The last stage of a particle pipeline: what the microprogram draws for each particle (sprite, camera-facing
// quad, line, line strip or streak), the GIF tag it sends with and how many quadwords and vertices each
// particle gives, plus the small block of screen scale, size variation, spin and texture animation.
#pragma once
#include "graphics/effects/GX_ParticleContext.h"

#include <cstdint>

class gxxParticleContext_Primitive : public gxxParticleContext {
 public:
  // PACKED (FLG 0) or REGLIST (FLG 1); the first argument is not used.
  void SetGifTag(int unused, int prim, int nreg, unsigned long regs, bool packed);
  const std::uint64_t* GetGifTag() const { return m_gifTag; }
  int GetOutputQuadwordsPerParticle() const { return m_outputQuadwords; }
  int GetVerticesPerParticle() const { return m_vertices; }

 protected:
  // Builds the tag from the GS primitive code and switches, and sets the two counts.
  void Setup(int primitiveType, bool textured, bool blended, bool gouraud, int outputQuadwords, int vertices);

  alignas(16) std::uint64_t m_gifTag[2] = {0, 0};
  int m_outputQuadwords = 0;
  int m_vertices = 0;
};

// The camera 1 view-to-screen scales (elements [0][0] and [1][1]) the primitive blocks use.
float gxxGetScreenScaleX();
float gxxGetScreenScaleY();
