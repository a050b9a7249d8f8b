// Replaces the 5-bit pixel-blend field of the surface's first render-state group, keeping every other
// bit of the group.
#pragma once
#include "graphics/scene/GX_Visitor.h"

class gxVisitor_ApplyPixelBlend : public gxVisitor_SurfaceProperties {
 public:
  explicit gxVisitor_ApplyPixelBlend(int pixelBlend) : m_pixelBlend(pixelBlend) {}
  ~gxVisitor_ApplyPixelBlend() override;

  void Visit(gxSurfaceProperties& properties, gxMeshSurface& surface) const override;

 private:
  int m_pixelBlend;
};
