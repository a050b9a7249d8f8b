/*
 * Holds the result of placing a texture group: a DMA buffer for the upload list and a fixed array
 * of GS memory slots handed out in order. The constructor sizes the array from the group's
 * textures, so the group must be complete by then. Slots stay at the same address for the
 * capture's life, which lets image levels point at them until the destructor detaches them.
 */
#include "graphics/device/GX_TextureGroupCapture.h"

#include "graphics/device/GX_GSMemSlot.h"
#include "graphics/device/GX_PS2LowDMAHeap.h"
#include "graphics/device/GX_TextureGroup.h"
#include "graphics/device/GX_TexturePS2.h"

#include <new>

namespace {

constexpr int kCaptureSpareSlots = 2;

// Type-0 DMA memory: the device's, which defers the free while it runs; DMA memory of the same kind without
// a device (both sides take and give back the block as it is).
std::uint32_t* AllocCaptureWords(int words) {
  // Allocation and free must see the same ms_notify state, since the two branches use different
  // allocators.
  if (gxTexturePS2::ms_notify) return gxTexturePS2::ms_notify->AllocDMAMemWords(words, gxPS2_DMAMemAlign_None);
  return static_cast<std::uint32_t*>(gxPS2Internal_AllocateDMABlock(static_cast<std::size_t>(words) * 4));
}

void FreeCaptureWords(std::uint32_t* words) {
  if (gxTexturePS2::ms_notify) {
    gxTexturePS2::ms_notify->FreeDMAMem(words, gxPS2_DMAMemAlign_None);
  } else {
    gxPS2Internal_FreeDMABlock(words);
  }
}

}  // namespace

int gxTextureGroupLevelCount(const gxTexturePS2& texture) {
  if (texture.GetOptions() & gxTexture::TextureOptionSurface) return 1;
  return texture.ImageDataCount();
}

gxTextureGroupCapture::gxTextureGroupCapture(const gxTextureGroup& group)
    : m_buffer(nullptr), m_startBlock(-1), m_slotCount(kCaptureSpareSlots), m_nextSlot(0) {
  for (int i = 0; i < group.GetTextureCount(); ++i) {
    m_slotCount += gxTextureGroupLevelCount(*static_cast<const gxTexturePS2*>(group.GetTexture(i)));
  }
  m_slots.reset(new gxGSMemSlot[static_cast<std::size_t>(m_slotCount)]);
  // The trailing parentheses start the owners as null.
  m_owners.reset(new gxTextureNative_Playstation2_ImageData*[static_cast<std::size_t>(m_slotCount)]());
}

gxTextureGroupCapture::~gxTextureGroupCapture() {
  if (m_buffer) FreeCaptureWords(m_buffer);
  m_buffer = nullptr;
  m_startBlock = -1;
  for (int i = 0; i < m_nextSlot; ++i) {
    gxTextureNative_Playstation2_ImageData* level = m_slots[i].image;
    // A level that has since moved to another slot keeps its residency; one whose texture was
    // deleted has already cleared the slot's image.
    if (level && level->GetGSMemSlot() == &m_slots[i]) level->RemovedFromGSMem();
  }
}

void gxTextureGroupCapture::CreateCaptureBuffer(int bytes) {
  // The size arrives in bytes, the allocator takes 32-bit words: 176 bytes, one transfer and the
  // flush, become 44 words.
  m_buffer = AllocCaptureWords(bytes / 4);
}

gxGSMemSlot* gxTextureGroupCapture::TakeSlot(gxTextureNative_Playstation2_ImageData* owner) {
  if (m_nextSlot >= m_slotCount) return nullptr;
  m_owners[m_nextSlot] = owner;
  return &m_slots[m_nextSlot++];
}

gxGSMemSlot* gxTextureGroupCapture::FindSlot(const gxTextureNative_Playstation2_ImageData* level) const {
  // Searches the recorded owners and not the slots' images, so a level is found even after it was
  // placed elsewhere.
  for (int i = 0; i < m_nextSlot; ++i) {
    if (m_owners[i] == level) return &m_slots[i];
  }
  return nullptr;
}

gxGSMemSlot& gxTextureGroupCapture::GetSlot(int index) const {
  return m_slots[index];
}
