// Packet memory the DMA channel can follow in a bench program, which runs without the engine heap: one low
// block handed out in order and never given back.
#pragma once
#include "graphics/device/GX_TextureNative_Playstation2_Notify.h"
#include "platform/ee/EE_Memory.h"

#include <cstddef>
#include <cstdint>

class bnLowMemory : public gxTextureNative_Playstation2_Notify {
 public:
  std::uint32_t* AllocDMAMemWords(int words, gxPS2_DMAMemAlignType) override {
    static auto* arena = static_cast<std::uint8_t*>(platform::ee::AllocateLow(kBytes));
    auto* at = reinterpret_cast<std::uint32_t*>(arena + m_used);
    m_used += (static_cast<std::size_t>(words) * 4 + 15) / 16 * 16;
    return m_used <= kBytes ? at : nullptr;
  }
  void FreeDMAMem(std::uint32_t*, gxPS2_DMAMemAlignType) override {}
  void TextureDeleted(gxTexturePS2*) override {}
  gxTextureNative_Playstation2_Stats* CreateTextureStats() override { return nullptr; }

 private:
  static constexpr std::size_t kBytes = 16u << 20;
  std::size_t m_used = 0;
};
