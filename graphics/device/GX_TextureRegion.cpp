/*
 * Numbers texture regions, expresses their byte range in 256-byte GS blocks, and keeps the link
 * between an image level and the slot that holds it. Placing and removing both go through the
 * level's own slot pointer, so a move first undoes the old link and then writes the new one.
 */
#include "graphics/device/GX_TextureRegion.h"

#include "graphics/device/GX_GSMemSlot.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_TextureNative_Playstation2_ImageData.h"

#include <cstdio>

namespace {

int s_textureRegionCount = 0;

}  // namespace

gxTextureRegion::gxTextureRegion(gxVideoMemoryPartition* partition) : gxVideoMemoryObject(partition), m_attributes(0) {
  char name[32];
  std::snprintf(name, sizeof name, "Texture Region #%d", ++s_textureRegionCount);
  SetName(name);
}

gxVideoMemoryPartition* gxTextureRegion::DevicePartition() {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  return device ? device->GetVideoPartition() : nullptr;
}

int gxTextureRegion::GetBaseAddress() const {
  return GetMemoryRange().start / gxTextureRegionBlockBytes;
}

int gxTextureRegion::GetSizeBlocks() const {
  // Each end is divided before subtracting, so the size counts from the same block GetBaseAddress
  // returns: bytes 128 to 640 give 2 - 0 = 2.
  return GetMemoryRange().end / gxTextureRegionBlockBytes - GetMemoryRange().start / gxTextureRegionBlockBytes;
}

void gxTextureRegion::SetAttribute(gxTextureRegionAttribute attribute, bool on) {
  if (on) {
    m_attributes |= attribute;
  } else {
    m_attributes &= ~static_cast<unsigned int>(attribute);
  }
}

void gxTextureRegion::PlaceLevel(gxGSMemSlot& slot, gxTextureNative_Playstation2_ImageData* level, int block,
                                 int format) {
  // Must come first: the old slot is found through the level, which is about to be given the new
  // one.
  RemoveLevel(level);
  slot.blockAddress = static_cast<std::uint16_t>(block);
  slot.format = static_cast<std::uint16_t>(format);
  slot.image = level;
  level->AddedToGSMem(&slot);
}

void gxTextureRegion::RemoveLevel(gxTextureNative_Playstation2_ImageData* level) {
  gxGSMemSlot* slot = level->GetGSMemSlot();
  // A slot since handed to another level names that level, and must keep it.
  if (slot && slot->image == level) slot->image = nullptr;
  level->RemovedFromGSMem();
}
