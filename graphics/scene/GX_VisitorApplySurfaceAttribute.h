// Sets or clears an attribute of the surface properties.
#pragma once
#include "graphics/scene/GX_Visitor.h"

class gxVisitor_ApplySurfaceAttribute : public gxVisitor_SurfaceProperties {
 public:
  gxVisitor_ApplySurfaceAttribute(unsigned int attribute, bool on) : m_attribute(attribute), m_on(on) {}
  ~gxVisitor_ApplySurfaceAttribute() override;

  void Visit(gxSurfaceProperties& properties, gxMeshSurface& surface) const override;

 private:
  unsigned int m_attribute;
  bool m_on;
};
