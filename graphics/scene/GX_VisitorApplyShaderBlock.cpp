/*
 * Hands the stored shader block to the visited geometry set; the mesh surface plays no part.
 */
#include "graphics/scene/GX_VisitorApplyShaderBlock.h"

#include "graphics/scene/GX_GeometrySet.h"

gxVisitor_ApplyShaderBlock::~gxVisitor_ApplyShaderBlock() = default;

void gxVisitor_ApplyShaderBlock::Visit(gxGeometrySet& geometrySet, gxMeshSurface&) const {
  geometrySet.SetShaderBlock(m_shaderBlock);
}
