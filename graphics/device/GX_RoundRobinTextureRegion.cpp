/*
 * Fills a range of GS blocks by advancing a cursor and a slot count together until Flush resets
 * both. LoadTexture collects the levels that are not resident, places them, and evicts everything
 * and retries if they do not fit. Uploads are queued only once every collected level has a place.
 */
#include "graphics/device/GX_RoundRobinTextureRegion.h"

#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_GSMemSlot.h"
#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_TexturePS2.h"
#include "graphics/device/GX_TextureUpload.h"

#include <vector>

namespace {

constexpr std::uint32_t kRoundRobinDmaCnt = 0x10000000;
constexpr std::uint32_t kRoundRobinVifFlushA = 0x13000000;
constexpr int kRoundRobinMaxAttempts = 3;

}  // namespace

gxRoundRobinTextureRegion::gxRoundRobinTextureRegion(const gxVideoMemoryRange& range)
    : gxTextureRegion(DevicePartition()), m_cursor(0), m_slots(new gxGSMemSlot[kSlotCapacity]), m_used(0) {
  SetName(GetName() + "RoundRobin");
  SetMemoryRange(range);
  // The base address comes from the memory range, so the range must be set first.
  m_cursor = GetBaseAddress();
}

gxRoundRobinTextureRegion::~gxRoundRobinTextureRegion() {
  Flush();
}

const gxGSMemSlot& gxRoundRobinTextureRegion::GetSlot(int index) const {
  return m_slots[index];
}

void gxRoundRobinTextureRegion::Flush() {
  m_cursor = GetBaseAddress();
  for (int i = 0; i < m_used; ++i) {
    if (m_slots[i].image) RemoveLevel(m_slots[i].image);
  }
  m_used = 0;
  // Without a current VU1 task there is no list to write to. The quadword is a DMA cnt tag with no
  // payload whose upper half carries a VIF FLUSHA, which waits for running VU1 programs and GIF
  // transfers.
  if (currentVU1Task != nullptr) {
    std::uint32_t* at = gxPS2Internal_ReserveQuadwords(1);
    at[0] = kRoundRobinDmaCnt;
    at[1] = 0;
    at[2] = kRoundRobinVifFlushA;
    at[3] = 0;
  }
}

bool gxRoundRobinTextureRegion::LoadTexture(gxTexturePS2* texture) {
  if (texture->ImageDataCount() == 1 && texture->ImageData(0)->resident) return true;
  const int end = GetBaseAddress() + GetSizeBlocks();
  std::vector<gxTextureNative_Playstation2_ImageData*> levels;
  for (int attempt = 1;; ++attempt) {
    // Two attempts may place levels; if both stop, the third pass ends here.
    if (attempt >= kRoundRobinMaxAttempts) {
      qorPlatformOutputDebugString(qorInternal::FormatDebugString(
          "gxRoundRobinTextureRegion::LoadTexture: \"%s\" did not fit after an eviction\n", GetName().c_str()));
      qorFatalErrorMinimal();
    }
    // Collected afresh on each attempt, since Flush may have evicted levels of this very texture.
    levels.clear();
    int total = 0;
    for (int i = 0; i < texture->ImageDataCount(); ++i) {
      gxTextureNative_Playstation2_ImageData* level = texture->ImageData(i);
      if (level->resident) continue;
      levels.push_back(level);
      total += level->blocks;
    }
    if (levels.empty()) return true;
    if (total > GetSizeBlocks()) return false;
    bool stopped = false;
    for (gxTextureNative_Playstation2_ImageData* level : levels) {
      if (m_used >= kSlotCapacity) {
        stopped = true;
        break;
      }
      // A level may end exactly at the end: with end 1024, a cursor of 896 takes 128 blocks but
      // 900 does not.
      if (m_cursor + level->blocks > end) {
        if (HasAttribute(TextureRegionFatalOnOverflow)) {
          qorPlatformOutputDebugString(qorInternal::FormatDebugString(
              "gxRoundRobinTextureRegion::LoadTexture: \"%s\" is out of space (%d blocks at %d, end %d)\n",
              GetName().c_str(), level->blocks, m_cursor, end));
          qorFatalErrorMinimal();
        }
        stopped = true;
        break;
      }
      PlaceLevel(m_slots[m_used], level, m_cursor, level->textureFormat);
      m_cursor += level->blocks;
      ++m_used;
    }
    if (!stopped) break;
    Flush();
  }
  // Queued after the loop so that addresses from an abandoned attempt never reach the upload list.
  gxTextureUploadList upload;
  for (gxTextureNative_Playstation2_ImageData* level : levels) {
    upload.QueueLevel(*texture, level, level->GetGSMemSlot()->blockAddress);
  }
  upload.QueueFlush(*texture, false);
  upload.AppendToDisplayList();
  return true;
}
