// The texture region that takes textures bound outside any group: levels go in one after another at a
// cursor; when space or slots run out, everything is evicted and placement starts again at the bottom.
#pragma once
#include "graphics/device/GX_TextureRegion.h"

#include <memory>

struct gxVideoMemoryRange;

class gxRoundRobinTextureRegion : public gxTextureRegion {
 public:
  static constexpr int kSlotCapacity = 1024;

  // In the device's current video partition, over the range.
  explicit gxRoundRobinTextureRegion(const gxVideoMemoryRange& range);
  ~gxRoundRobinTextureRegion() override;

  // Evicts every level and has the GS finish with the old contents before new uploads overwrite them.
  void Flush() override;
  // Places the texture's non-resident levels and queues their uploads in the current display list. False
  // when the texture is larger than the region.
  bool LoadTexture(gxTexturePS2* texture) override;

  int GetCursor() const { return m_cursor; }
  int GetSlotsUsed() const { return m_used; }
  const gxGSMemSlot& GetSlot(int index) const;

 private:
  int m_cursor;
  // Each region keeps its own table: another region's rebuild never touches these slots.
  std::unique_ptr<gxGSMemSlot[]> m_slots;
  int m_used;
};
