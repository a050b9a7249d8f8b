// Where a GBSP render pass sends its strips: the device's primitive renderer and whether a strip set is open
// on it.
#pragma once

class gxRenderDevicePrimitive;

struct gxxGBSPPrimitiveStream {
  gxRenderDevicePrimitive* renderer = nullptr;
  bool stripSetOpen = false;
};
