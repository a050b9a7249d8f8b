// One image level of a console texture (a palette or a mip-map level): its data in DMA memory, the GS
// formats it is uploaded and sampled as, its size and the GS memory slot it is resident in.
#pragma once
#include <cstdint>

class gxGSMemSlot;
class gxTextureNative_Playstation2_Stats;

class gxTextureNative_Playstation2_ImageData {
 public:
  gxTextureNative_Playstation2_ImageData(std::uint32_t* data, int format, int width, int height, int bitsPerPixel,
                                         int bufferWidth, gxTextureNative_Playstation2_Stats* stats, int blocks)
      : data(data),
        transferFormat(format),
        textureFormat(format),
        width(width),
        height(height),
        bitsPerPixel(bitsPerPixel),
        bufferWidth(bufferWidth),
        columnWidth(width),
        stats(stats),
        blocks(blocks) {}

  void AddedToGSMem(gxGSMemSlot* where) {
    resident = true;
    slot = where;
  }
  void RemovedFromGSMem() {
    resident = false;
    slot = nullptr;
  }
  gxGSMemSlot* GetGSMemSlot() const { return slot; }

  // Null when the level has no main-memory copy.
  std::uint32_t* data;
  int transferFormat;
  int textureFormat;
  // In pixels of the transfer format.
  int width;
  int height;
  int bitsPerPixel;
  // Pixels per row of the texture buffer (the source of TEX0.TBW).
  int bufferWidth;
  // The width of the vertical strips the data is stored in.
  int columnWidth;
  bool resident = false;
  gxGSMemSlot* slot = nullptr;
  gxTextureNative_Playstation2_Stats* stats;
  // Size in 256-byte GS blocks.
  int blocks;
};
