// One shadow texture of the current view render: the capsule the shadow can fall into (world and camera
// space), the projections from world space into the texture (the second half a frame back along the caster's
// movement), its 128 × 128 surface "Downsampled Shadow" read as an 8-bit texture whose palette is the level's
// shadow colour with rising opacity, and the state block that binds it.
#pragma once
#include "foundation/maths/ML_Matrix4x4.h"
#include "foundation/maths/ML_SemiInfiniteCapsule.h"

#include <cstdint>

class gxGSMemSlot;
class gxRenderSurface;
class gxTexture;
struct gxVideoObjectAllocationContext;

class gmShadowCaster {
 public:
  static constexpr int c_size = 128;
  static constexpr int c_paletteSize = 256;

  gmShadowCaster();
  // The palette from the visual environment's shadow colour.
  void Startup();
  // The surface, its slot record and its 8-bit texture, once, placed by `placement` (none: after the last
  // object of the device's partition). The game makes them before the level captures and compiles the
  // casters' textures; a caster filled without them makes them then.
  void MakeSurface(const gxVideoObjectAllocationContext* placement = nullptr);
  // Frees what Startup and the state-block compile made.
  void Release();

  // Entry i: alpha integer(255 × 0.6 × i / 256) over the shadow colour.
  static void BuildPalette(std::uint32_t* palette, float red, float green, float blue);

  mlxSemiInfiniteCapsule worldCapsule;
  mlxSemiInfiniteCapsule cameraCapsule;
  void* stateBlock = nullptr;
  mlMatrix4x4 projectionMatrix1 = mlMatrix4x4Identity;
  mlMatrix4x4 projectionMatrix2 = mlMatrix4x4Identity;
  gxRenderSurface* renderSurface = nullptr;
  gxTexture* texture = nullptr;
  gxGSMemSlot* gsMemSlot = nullptr;
  float intensity = 1.0f;
  // The texture reads it: it lives with the caster.
  std::uint32_t palette[c_paletteSize] = {};
};
