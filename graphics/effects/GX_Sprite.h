// A sprite: one textured, coloured quad at the effect's position turned towards the camera. The plain
// sprite is a square billboard of half-size equal to the radius; the cylinder and ellipse sprites derive.
#pragma once
#include "foundation/support/QOR_String.h"
#include "graphics/effects/GX_EffectBase.h"

struct gxPrimitiveVertex;

class gxxSprite : public gxxEffectBase {
 public:
  // Fills the texture coordinates of the quad's four vertices.
  using TextureUVFunction = void (gxxSprite::*)(gxPrimitiveVertex* vertices);
  static constexpr int kTextureUVFunctionCount = 3;

  gxxSprite();
  ~gxxSprite() override;

  const qorString& GetEffectType() const override;
  void CloneData(gxxEffectBase& target) const override;
  // After the base part: the sprite's version, depth bias, UV function index and the two UV data pairs.
  // An index outside the table keeps the current function.
  void SerialiseData(pkSerialiser& s) override;
  void Render(const mlMatrix3x4& camera) override;
  gxBoundingVolume GetBoundingVolume() const override;

  // The quad centre - a - b, centre + a - b, centre - a + b, centre + a + b in the effect's colour, its
  // centre moved the depth bias towards the camera; nothing when the bias is set and the camera is at the
  // centre.
  void RenderQuad(const mlMatrix3x4& camera, const mlVector3D& a, const mlVector3D& b);

  // (1,1), (0,1), (1,0), (0,0).
  void TextureUVFunction_Default(gxPrimitiveVertex* vertices);
  // The square turned by UV data A, a vector from the texture's centre.
  void TextureUVFunction_Spinning(gxPrimitiveVertex* vertices);
  // The rectangle from UV data A (the corner of vertex 3) to UV data B (the corner of vertex 0).
  void TextureUVFunction_Framed(gxPrimitiveVertex* vertices);

  // The table index of the current UV function; 0 when it is none of them.
  int GetTextureUVFunctionIndex() const;
  // An index outside the table keeps the current function.
  void SetTextureUVFunction(int index);
  float GetDepthBias() const { return m_depthBias; }
  void SetDepthBias(float bias) { m_depthBias = bias; }
  void SetUVDataA(float u, float v) {
    m_uvDataA[0] = u;
    m_uvDataA[1] = v;
  }
  void SetUVDataB(float u, float v) {
    m_uvDataB[0] = u;
    m_uvDataB[1] = v;
  }
  const float* GetUVDataA() const { return m_uvDataA; }
  const float* GetUVDataB() const { return m_uvDataB; }

  static const TextureUVFunction s_textureUVFunctions[kTextureUVFunctionCount];
  static const qorString typeName;
  // Links the factories of the three sprite types into programs that start the effect manager.
  static void LinkMe();

 protected:
  // The sprite level of the block; false when nothing more is to be read.
  bool SerialiseSpriteData(pkSerialiser& s);
  void CloneSpriteData(gxxSprite& target) const;
  // `text`, `count` floats, ")" and a line end.
  static void SerialiseFloats(pkSerialiser& s, const char* text, float* values, int count);

 private:
  // Distance the quad moves towards the camera.
  float m_depthBias = 0.0f;
  TextureUVFunction m_textureUVFunction;
  float m_uvDataA[2] = {0.0f, 0.0f};
  float m_uvDataB[2] = {0.0f, 0.0f};
};
