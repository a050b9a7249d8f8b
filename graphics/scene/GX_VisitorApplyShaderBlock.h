// Gives the geometry set a shader block.
#pragma once
#include "graphics/scene/GX_Visitor.h"

// Carries one shader block value, fixed at construction, to each geometry set visited; Visit is
// const, so one visitor serves many sets.
class gxVisitor_ApplyShaderBlock : public gxVisitor_GeometrySet {
 public:
  explicit gxVisitor_ApplyShaderBlock(unsigned int shaderBlock) : m_shaderBlock(shaderBlock) {}
  ~gxVisitor_ApplyShaderBlock() override;

  void Visit(gxGeometrySet& geometrySet, gxMeshSurface& surface) const override;

 private:
  unsigned int m_shaderBlock;
};
