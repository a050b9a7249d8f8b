// DMA memory for console textures and upload lists in test programs, which run without the engine heap:
// low memory the DMA model may read, handed out in quadwords from one block and never given back. While an
// instance is installed (Install), textures take their levels from it; the destructor puts back what was
// there. Only the memory is its own: the end of a texture still goes to the notify it replaced.
#pragma once
#include "graphics/device/GX_TextureNative_Playstation2_Notify.h"
#include "graphics/device/GX_TexturePS2.h"
#include "platform/ee/EE_Memory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

class tsLowMemoryTextureNotify : public gxTextureNative_Playstation2_Notify {
 public:
  ~tsLowMemoryTextureNotify() override {
    if (gxTexturePS2::ms_notify == this) gxTexturePS2::ms_notify = m_previous;
  }
  void Install() {
    m_previous = gxTexturePS2::ms_notify;
    gxTexturePS2::ms_notify = this;
  }
  std::uint32_t* AllocDMAMemWords(int words, gxPS2_DMAMemAlignType) override {
    static constexpr std::size_t kArenaBytes = 8u << 20;
    static auto* arena = static_cast<std::uint8_t*>(platform::ee::AllocateLow(kArenaBytes));
    const std::size_t bytes = (static_cast<std::size_t>(words) * 4 + 15) / 16 * 16;
    EXPECT_LE(m_used + bytes, kArenaBytes);
    auto* at = reinterpret_cast<std::uint32_t*>(arena + m_used);
    m_used += bytes;
    return at;
  }
  void FreeDMAMem(std::uint32_t*, gxPS2_DMAMemAlignType) override {}
  // The end of a texture still reaches the notify it stands in for, so that no stage keeps it bound.
  void TextureDeleted(gxTexturePS2* texture) override {
    if (m_previous != nullptr) m_previous->TextureDeleted(texture);
  }
  gxTextureNative_Playstation2_Stats* CreateTextureStats() override { return nullptr; }

 private:
  std::size_t m_used = 0;
  gxTextureNative_Playstation2_Notify* m_previous = nullptr;
};
