/*
 * Draws a geometry set with another shader block by swapping the block in, drawing, and putting
 * the set's own block back afterwards.
 */
#include "game/render/scenes/GM_GeometrySetUtil.h"

#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/scene/GX_GeometrySet.h"

void gmGeometrySetUtil::RenderWithShaderBlock(gxRenderDeviceBase& device, gxGeometrySet& geometry,
                                              unsigned int block) {
  const unsigned int own = geometry.GetShaderBlock();
  geometry.SetShaderBlock(block);
  device.RenderGeometrySet(geometry, nullptr);
  geometry.SetShaderBlock(own);
}
