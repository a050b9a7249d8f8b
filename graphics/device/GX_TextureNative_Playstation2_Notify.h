// What console textures need of the render device: DMA-able memory for their levels, word of a texture's
// end (so that no stage keeps it bound) and per-level statistics objects.
#pragma once
#include <cstdint>

class gxTexturePS2;
class gxTextureNative_Playstation2_Stats;

// Allocation kinds; textures use 1 unless the global kind is changed.
enum gxPS2_DMAMemAlignType : int {
  gxPS2_DMAMemAlign_None = 0,
  gxPS2_DMAMemAlign_Quadword128 = 1,
  gxPS2_DMAMemAlign_64 = 2,
};

class gxTextureNative_Playstation2_Notify {
 public:
  virtual std::uint32_t* AllocDMAMemWords(int words, gxPS2_DMAMemAlignType type) = 0;
  virtual void FreeDMAMem(std::uint32_t* words, gxPS2_DMAMemAlignType type) = 0;
  virtual void TextureDeleted(gxTexturePS2* texture) = 0;
  // Null when the device keeps none.
  virtual gxTextureNative_Playstation2_Stats* CreateTextureStats() = 0;
  virtual ~gxTextureNative_Playstation2_Notify() = default;
};
