// Sets the texture of one stage of the surface properties (null empties it).
#pragma once
#include "graphics/scene/GX_Visitor.h"

class gxVisitor_ApplyTexture : public gxVisitor_SurfaceProperties {
 public:
  gxVisitor_ApplyTexture(gxTexture* texture, int stage) : m_texture(texture), m_stage(stage) {}
  ~gxVisitor_ApplyTexture() override;

  void Visit(gxSurfaceProperties& properties, gxMeshSurface& surface) const override;

 private:
  gxTexture* m_texture;
  int m_stage;
};
