// Gives the surface properties a material (the visitor keeps its own copy).
#pragma once
#include "graphics/device/GX_Material.h"
#include "graphics/scene/GX_Visitor.h"

class gxVisitor_ApplyMaterial : public gxVisitor_SurfaceProperties {
 public:
  explicit gxVisitor_ApplyMaterial(const gxMaterial& material) : m_material(material) {}
  ~gxVisitor_ApplyMaterial() override;

  void Visit(gxSurfaceProperties& properties, gxMeshSurface& surface) const override;

 private:
  gxMaterial m_material;
};
