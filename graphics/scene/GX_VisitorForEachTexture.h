// Runs a texture visitor on the texture of stage 0, then of stage 1, passing over empty stages.
#pragma once
#include "graphics/scene/GX_Visitor.h"

class gxVisitor_ForEachTexture : public gxVisitor_SurfaceProperties {
 public:
  explicit gxVisitor_ForEachTexture(const gxVisitor_Texture& inner) : m_inner(inner) {}
  ~gxVisitor_ForEachTexture() override;

  void Visit(gxSurfaceProperties& properties, gxMeshSurface& surface) const override;

 private:
  const gxVisitor_Texture& m_inner;
};
