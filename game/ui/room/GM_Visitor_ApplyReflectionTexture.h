// Puts a reflection texture on the reflective surfaces of a tree: those whose material was authored with a
// specular colour (red above 0) get it on stage 0.
#pragma once
#include "graphics/scene/GX_Visitor.h"

class gxTexture;

class gmVisitor_ApplyReflectionTexture : public gxVisitor_MeshElement {
 public:
  explicit gmVisitor_ApplyReflectionTexture(gxTexture* texture) : m_texture(texture) {}
  void Visit(gxMeshElement& element, gxMeshSurface& surface) const override;

 private:
  gxTexture* m_texture;
};
