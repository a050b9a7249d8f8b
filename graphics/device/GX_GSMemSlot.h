// One occupied place in GS memory: its block address, the GS format the image was placed as, and the image
// level placed there (null when the place is free).
#pragma once
#include <cstdint>

class gxTextureNative_Playstation2_ImageData;

class gxGSMemSlot {
 public:
  std::uint16_t blockAddress = 0;
  std::uint16_t format = 0;
  gxTextureNative_Playstation2_ImageData* image = nullptr;
};
