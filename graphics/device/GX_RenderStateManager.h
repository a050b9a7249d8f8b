// Applies packed render-state groups to the render device and chooses the pixel blend a texture and a
// material need by default.
#pragma once
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "graphics/device/GX_RenderStatePackedGroup.h"

class gxMaterial;
class gxTexture;

class gxRenderStateManager {
 public:
  // From the texture's alpha (its file's alpha options when known, else its format's alpha bits); an opaque
  // result turns to Alpha for a material whose opacity is below 1. Opaque with neither.
  static gxPixelBlendMode GetDefaultPixelBlend(const gxTexture* texture, const gxMaterial* material);
  // Pixel blend, texture blend and texture clamp to the device for stage 0 or 1 (stage 1 through the
  // texture-stage state, put back to 0 after).
  static void ApplyStateGroup(const gxRenderStatePackedGroup& group, int stage);

  // Every field 0.
  static gxRenderStatePackedGroup s_defaultRenderState;
};

// The device's simple state-block mode: recording a mesh element's blocks then leaves the VU1 task word as
// recording left it.
extern bool g_gxPS2_simpleStateBlockModeEnabled;
