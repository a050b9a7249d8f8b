// Drawing a geometry set with a shader block borrowed for the one draw: the creature effects' passes, the
// static scene's splats and the constant-state lists draw their elements this way.
#pragma once

class gxGeometrySet;
class gxRenderDeviceBase;

class gmGeometrySetUtil {
 public:
  // Draws the set with `block` in place of its own shader block and no state block; its own block is put back.
  static void RenderWithShaderBlock(gxRenderDeviceBase& device, gxGeometrySet& geometry, unsigned int block);
};
