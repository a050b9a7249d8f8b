// The render device's own primitive builder: opens its strip and sprite sets with the current shader group's
// blocks for those vertices and with every clip bit on, so that streamed primitives are always clipped.
#pragma once
#include "graphics/device/GX_MicrocodePrimitive.h"

// Shader blocks by vertex format for the device's primitives (on by default).
extern bool g_gxHackSetRenderDevicePrimitiveShaders;
// Clip status of immediate primitives: every clip bit.
inline constexpr int gxPS2_primitiveClipStatus = 0x1B00003F;

// Before a primitive draw: the current group's block of `vertexFormat` when `selectBlock` is set (and the
// group has one), the clip status of primitives, then the shader list and contexts as they need.
void gxPS2Internal_PreparePrimitiveDraw(int vertexFormat, bool selectBlock);

class gxRenderDevicePS2;

class gxDeviceMicrocodePrimitive : public gxMicrocodePrimitive {
 public:
  // Sets open with the device's "<NULL>" texture on an empty stage 0 (null: no device to ask).
  explicit gxDeviceMicrocodePrimitive(gxRenderDevicePS2* device = nullptr) : m_device(device) {}

  void PrimitiveStartTriStripSet() override;
  // A loaded group without a sprite block (its format entry is the default-block marker) has no program for
  // sprites: such a set draws nothing rather than running the group's first shader over sprite data.
  void PrimitiveStartSpriteSet() override;
  void PrimitiveEndSpriteSet() override;
  void PrimitiveAddSpriteVertex(float x, float y, float z, unsigned int colour, float size) override;
  using gxMicrocodePrimitive::PrimitiveAddSpriteVertex;

 private:
  gxRenderDevicePS2* m_device;
  bool m_droppingSprites = false;
};
