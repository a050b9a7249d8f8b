// Counts the surface properties of a model and the textures on them: the first texture seen, the number of
// surfaces and 1 plus the number of later surfaces whose texture differs from the first.
#pragma once
#include "graphics/scene/GX_Visitor.h"

class gxTexture;

class gxVisitor_GetTexture : public gxVisitor_SurfaceProperties {
 public:
  struct t_info {
    gxTexture* texture = nullptr;
    int surfaceCount = 0;
    int textureCount = 0;
  };

  explicit gxVisitor_GetTexture(t_info* info) : m_info(info) { *m_info = t_info(); }
  void Visit(gxSurfaceProperties& properties, gxMeshSurface& surface) const override;

 private:
  t_info* m_info;
};
