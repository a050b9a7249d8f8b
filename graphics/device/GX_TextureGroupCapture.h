// Where a texture group was placed: the upload list that loads it, the block it starts at and one GS memory
// slot per level placed.
#pragma once
#include <cstdint>
#include <memory>

class gxGSMemSlot;
class gxTextureGroup;
class gxTextureNative_Playstation2_ImageData;

class gxTextureGroupCapture {
 public:
  // Slots for every level of the group's textures (the palette of an 8-bit surface view) and two more.
  explicit gxTextureGroupCapture(const gxTextureGroup& group);
  // The upload list goes back through the device's deferred frees: a list in flight may still call it.
  ~gxTextureGroupCapture();
  gxTextureGroupCapture(const gxTextureGroupCapture&) = delete;
  gxTextureGroupCapture& operator=(const gxTextureGroupCapture&) = delete;

  void CreateCaptureBuffer(int bytes);
  std::uint32_t* GetCaptureBuffer() const { return m_buffer; }
  int GetStartBlock() const { return m_startBlock; }
  void SetStartBlock(int block) { m_startBlock = block; }
  // The next free slot, recorded as the level's place for the capture's life; null when all are taken.
  gxGSMemSlot* TakeSlot(gxTextureNative_Playstation2_ImageData* owner);
  // The slot the capture gave the level, or null.
  gxGSMemSlot* FindSlot(const gxTextureNative_Playstation2_ImageData* level) const;
  int GetSlotCount() const { return m_slotCount; }
  int GetSlotsUsed() const { return m_nextSlot; }
  gxGSMemSlot& GetSlot(int index) const;

 private:
  std::uint32_t* m_buffer;
  int m_startBlock;
  std::unique_ptr<gxGSMemSlot[]> m_slots;
  // The level each slot was given: a slot's own record follows the level when it moves.
  std::unique_ptr<gxTextureNative_Playstation2_ImageData*[]> m_owners;
  int m_slotCount;
  int m_nextSlot;
};

// The level of a texture a group places: every level of an ordinary texture, the active palette of an
// 8-bit surface view. -1 for a texture that places none.
class gxTexturePS2;
int gxTextureGroupLevelCount(const gxTexturePS2& texture);
