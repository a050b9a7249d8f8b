// Any bytes as a ".qtf" native texture file, read from memory by the console's reader; every level it
// keeps is then read through to the end of the upload its size asks for, and freed.
#include "files/PK_BinaryMemoryInputStream.h"
#include "fuzz/support/FZ_Harness.h"
#include "graphics/device/GX_QuillmarkTextureFormatPS2.h"
#include "graphics/device/GX_TextureFormatPS2.h"
#include "graphics/device/GX_TexturePS2.h"

#include <cstddef>
#include <cstdint>

namespace {

// The reader's levels, freed however the run ends.
struct fzTextureFile_Levels {
  gxPS2ConverterData data{};
  ~fzTextureFile_Levels() {
    for (int i = 0; i < data.levelCount; ++i) {
      gxTexturePS2::FreeLevelWords(data.levels[i]->data);
      delete data.levels[i];
    }
  }
};

volatile std::uint32_t g_fzTextureFile_sum;

void fzTextureFile_Run(const std::uint8_t* bytes, std::size_t size) {
  pkBinaryMemoryInputStream stream(bytes, static_cast<int>(size));
  fzTextureFile_Levels levels;
  gxxQuillmarkTextureFormatPS2 reader(&stream, &levels.data);
  if (!reader.Read()) return;
  std::uint32_t sum = 0;
  for (int i = 0; i < levels.data.levelCount; ++i) {
    const gxTextureNative_Playstation2_ImageData& level = *levels.data.levels[i];
    const long long words = gxImageTransferQuadwords(level.width, level.height, level.bitsPerPixel) * 4;
    for (long long w = 0; w < words; ++w) sum += level.data[w];
  }
  g_fzTextureFile_sum = sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fzRunSurvivingFatalErrors(fzTextureFile_Run, data, size);
  return 0;
}
