// The last stage of a particle pipeline: what the microprogram draws for each particle (sprite, camera-facing
// quad, line, line strip or streak), the GIF tag it sends with and how many quadwords and vertices each
// particle gives, plus the small block of screen scale, size variation, spin and texture animation.
#pragma once
#include "foundation/maths/ML_Vector2D.h"
#include "graphics/effects/GX_ParticleContext.h"
#include "graphics/effects/GX_ParticleGraphControl.h"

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

// Texture animation: the four variables and the reciprocals the microprogram divides by.
struct gxxParticleTextureAnimation {
  float rate = 1.0f;
  int rows = 8;
  int columns = 8;
  int frames = 64;
  // A count below 1 (frames may be set to 0; rows or columns by effect data) counts as one frame.
  static float Count(int n) { return n < 1 ? 1.0f : static_cast<float>(n); }
};

class gxxParticleContext_PrimitiveSprite : public gxxParticleContext_Primitive {
 public:
  gxxParticleContext_PrimitiveSprite();
  void DoRegisterMemberVariables() override;
  void UploadContext(void* destination) override;

 protected:
  mlVector2D m_screenScale;
  float m_sizeRandomMin;
  float m_textureWidth;
  float m_textureHeight;
};

class gxxParticleContext_PrimitiveSpriteTextureAnimation : public gxxParticleContext_PrimitiveSprite {
 public:
  gxxParticleContext_PrimitiveSpriteTextureAnimation();
  void DoRegisterMemberVariables() override;
  void UploadContext(void* destination) override;

 private:
  gxxParticleTextureAnimation m_animation;
};

class gxxParticleContext_PrimitiveSpriteMotionBlur : public gxxParticleContext_PrimitiveSprite {
 public:
  gxxParticleContext_PrimitiveSpriteMotionBlur();
};

class gxxParticleContext_PrimitiveQuad_Common : public gxxParticleContext_Primitive {
 public:
  gxxParticleContext_PrimitiveQuad_Common();
  void DoRegisterMemberVariables() override;
  void UploadContext(void* destination) override;

 protected:
  float m_spinRandom;
  float m_spinTotal;
  mlVector2D m_screenScale;
  float m_sizeRandomMin;
  gxxParticle_SimpleSquaredTMaxGraphControl m_spinCurve;
};

class gxxParticleContext_PrimitiveQuad : public gxxParticleContext_PrimitiveQuad_Common {};

class gxxParticleContext_PrimitiveQuadTextureAnimation : public gxxParticleContext_PrimitiveQuad_Common {
 public:
  gxxParticleContext_PrimitiveQuadTextureAnimation();
  void DoRegisterMemberVariables() override;
  void UploadContext(void* destination) override;

 private:
  gxxParticleTextureAnimation m_animation;
};

class gxxParticleContext_PrimitiveQuadBlur : public gxxParticleContext_Primitive {
 public:
  gxxParticleContext_PrimitiveQuadBlur();
  void DoRegisterMemberVariables() override;
  void UploadContext(void* destination) override;

 protected:
  mlVector2D m_screenScale;
  float m_streakScale;
};

class gxxParticleContext_PrimitiveStripBlur : public gxxParticleContext_PrimitiveQuadBlur {
 public:
  gxxParticleContext_PrimitiveStripBlur();
};

// Lines register nothing and upload nothing; the pipeline's program tells the two textured lines apart.
class gxxParticleContext_PrimitiveLine_Common : public gxxParticleContext_Primitive {
 public:
  void UploadContext(void*) override {}
};

class gxxParticleContext_PrimitiveLine : public gxxParticleContext_PrimitiveLine_Common {
 public:
  gxxParticleContext_PrimitiveLine();
};

class gxxParticleContext_PrimitiveLineTexture : public gxxParticleContext_PrimitiveLine_Common {
 public:
  gxxParticleContext_PrimitiveLineTexture();
};

class gxxParticleContext_PrimitiveLineAnimation : public gxxParticleContext_PrimitiveLine_Common {
 public:
  gxxParticleContext_PrimitiveLineAnimation();
};

class gxxParticleContext_PrimitiveLineStrip : public gxxParticleContext_PrimitiveLine_Common {
 public:
  gxxParticleContext_PrimitiveLineStrip();
};

// The camera 1 view-to-screen scales (elements [0][0] and [1][1]) the primitive blocks use.
float gxxGetScreenScaleX();
float gxxGetScreenScaleY();
