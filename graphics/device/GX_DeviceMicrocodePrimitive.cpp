/*
 * Prepares shader state before a primitive set opens, then leaves the building of vertices to the
 * base class. A set's start selects the block, fills an empty texture stage, sets the sprite mode
 * and calls PrimitiveStart, in that order. For sprites, the start also decides whether the set is
 * dropped, and m_droppingSprites carries that decision to the vertex and end calls.
 */
#include "graphics/device/GX_DeviceMicrocodePrimitive.h"

#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_ShaderGroup.h"
#include "graphics/device/GX_ShaderManager.h"

bool g_gxHackSetRenderDevicePrimitiveShaders = true;

namespace {

constexpr int kTexturedFormat = 7;
constexpr int kSpriteFormat = 13;
// A group's format entry naming no block of its own.
constexpr unsigned int kDefaultBlockMarker = 0x80000001u;

}  // namespace

void gxPS2Internal_PreparePrimitiveDraw(int vertexFormat, bool selectBlock) {
  // The current block remains the choice when selection is off or no group is loaded.
  unsigned int block = g_currentShaderBlock;
  if (selectBlock && g_currentShaderGroup != nullptr) {
    block = g_currentShaderGroup->GetVertexFormatShaderBlock(static_cast<gxVertexFormat>(vertexFormat));
  }
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    device->SetRenderState(gxRenderState_ClipStatus, gxPS2_primitiveClipStatus);
  }
  if (block != gxShaderBlockNone) gxShaderManager::PrepareDraw(block);
}

void gxDeviceMicrocodePrimitive::PrimitiveStartTriStripSet() {
  // Clearing the global flag makes strips use the current block; sprite sets ignore the flag and
  // select by format.
  gxPS2Internal_PreparePrimitiveDraw(kTexturedFormat, g_gxHackSetRenderDevicePrimitiveShaders);
  if (m_device != nullptr) m_device->BindNullTextureIfEmpty(0);
  SetSpriteSet(false);
  PrimitiveStart();
}

void gxDeviceMicrocodePrimitive::PrimitiveStartSpriteSet() {
  // Decided once per set, so a group change before the end call cannot split a set. Without a
  // group, sprites are not dropped.
  m_droppingSprites = g_currentShaderGroup != nullptr &&
                      g_currentShaderGroup->GetVertexFormatShaderBlock(static_cast<gxVertexFormat>(kSpriteFormat)) ==
                          kDefaultBlockMarker;
  if (m_droppingSprites) return;
  gxPS2Internal_PreparePrimitiveDraw(kSpriteFormat, true);
  if (m_device != nullptr) m_device->BindNullTextureIfEmpty(0);
  SetSpriteSet(true);
  PrimitiveStart();
}

void gxDeviceMicrocodePrimitive::PrimitiveEndSpriteSet() {
  if (m_droppingSprites) {
    // A dropped set never reached PrimitiveStart, so the base class's end call is skipped as well.
    m_droppingSprites = false;
    return;
  }
  gxMicrocodePrimitive::PrimitiveEndSpriteSet();
}

void gxDeviceMicrocodePrimitive::PrimitiveAddSpriteVertex(float x, float y, float z, unsigned int colour, float size) {
  if (!m_droppingSprites) gxMicrocodePrimitive::PrimitiveAddSpriteVertex(x, y, z, colour, size);
}
