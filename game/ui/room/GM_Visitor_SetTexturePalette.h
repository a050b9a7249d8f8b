// Selects one palette of the stage-0 texture of each surface it visits: palette 0 when the texture has
// fewer palettes than the index asks. Surfaces without a texture are left alone.
#pragma once
#include "graphics/scene/GX_Visitor.h"

class gmVisitor_SetTexturePalette : public gxVisitor_SurfaceProperties {
 public:
  explicit gmVisitor_SetTexturePalette(int palette) : m_palette(palette) {}
  void Visit(gxSurfaceProperties& properties, gxMeshSurface& surface) const override;

 private:
  int m_palette;
};
