// What the forest's query calls for each tree in the shadow disc: one additive sprite of the tree-shadow
// texture, brightest at the camera and gone at twice the disc's radius, sized by the tree and its type.
#pragma once
#include "game/environment/eco/ECO_Visitor.h"

#include <cstdint>

class gxMicrocodePrimitive;
class gxTexture;
class mlxSphere;

class gmEcoSpriteShadowVisitor : public ecoVisitor {
 public:
  gmEcoSpriteShadowVisitor() = default;
  // Ends the sprite set when one was started.
  ~gmEcoSpriteShadowVisitor() override;

  bool Visit(const mlVector3D& position, int objectType, float scale) override;

  // The sprite's colour for a tree this far (squared) from the camera: opaque, the intensity in green.
  static std::uint32_t Colour(float squaredDistance);

  static const gxTexture* s_texture;
  static float s_spriteSize;
  static const mlxSphere* s_boundingSphere;
  static mlVector3D s_cameraPosition;
  static float s_maxAlpha;
  static float s_invAlphaRange;

 private:
  gxMicrocodePrimitive* m_renderer = nullptr;
};
