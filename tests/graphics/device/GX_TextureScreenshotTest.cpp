// Every texture of the sample disc, read from its ".qtf" file through the archive, uploaded with its own
// DMA lists through the device's display list and drawn 1:1 as a textured sprite: each source pixel must
// show at its place in the picture the GS model displays.
#include "graphics/device/GX_DisplayMode.h"
#include "graphics/device/GX_GSMemSlot.h"
#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_PS2GSRegisters.h"
#include "graphics/device/GX_PS2Interrupts.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_TextureArchiveSimple.h"
#include "graphics/device/GX_TexturePS2.h"
#include "platform/ee/EE_Memory.h"
#include "platform/gs/GS_Synthesiser.h"
#include "platform/gs/GS_Testing.h"
#include "platform/host/HOST_PngWriter.h"
#include "tests/support/TS_LowMemoryTextureNotify.h"
#include "tests/support/TS_RenderDeviceState.h"
#include "tests/support/TS_SingleBufferScheme.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/texture/TL_TextureImages.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace textureScreenshot {

constexpr unsigned long kTEX0_1 = 0x06;
constexpr unsigned long kTEX1_1 = 0x14;
constexpr unsigned long kCLAMP_1 = 0x08;
constexpr std::uint64_t kTfxDecal = 1;
constexpr std::uint64_t kPrimTexturedSprite = 6 | 1 << 4 | 1 << 8;  // sprite, TME, FST (UV)
constexpr int kFirstTextureBlock = 0x1000;
constexpr int kBlocksPerPage = 32;
constexpr int kColumns = 9;
constexpr int kSpacingX = 70;
constexpr int kSpacingY = 72;
constexpr int kMargin = 8;
constexpr int kFrameWidthUnits = 10;  // the 640-pixel frame buffer at block 0

void PutQuadword(std::uint32_t* q, std::uint64_t low, std::uint64_t high) {
  std::memcpy(q, &low, 8);
  std::memcpy(q + 2, &high, 8);
}

// A sprite of the bound texture, texel (0, 0) at screen (x, y), one texel a pixel.
void DrawSprite(int x, int y, int width, int height) {
  std::uint32_t* q = gxPS2Internal_ReserveQuadwords(8);
  PutQuadword(q, 0x10000007, 0x5000000700000000ull);
  PutQuadword(q + 4, 0x1000000000008006ull, 0xE);
  PutQuadword(q + 8, kPrimTexturedSprite, 0x00);
  PutQuadword(q + 12, 0x3F80000080808080ull, 0x01);
  const int corners[2][4] = {{x, y, 0, 0}, {x + width, y + height, width, height}};
  for (int i = 0; i < 2; ++i) {
    const auto sx = static_cast<std::uint64_t>(gxPS2_ConvertScreenXToNative(static_cast<float>(corners[i][0])));
    const auto sy = static_cast<std::uint64_t>(gxPS2_ConvertScreenYToNative(static_cast<float>(corners[i][1])));
    const auto u = static_cast<std::uint64_t>(corners[i][2] * 16), v = static_cast<std::uint64_t>(corners[i][3] * 16);
    PutQuadword(q + 16 + 8 * i, u | v << 16, 0x03);
    PutQuadword(q + 20 + 8 * i, (sx & 0xFFFF) | (sy & 0xFFFF) << 16, 0x05);
  }
}

class TextureScreenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    tsResetRenderDeviceState(true);
    g_forceDisplayMode = gxPS2DisplayMode_640x224_NTSC;
  }
  void TearDown() override {
    archive.reset();
    lowMemory.reset();
    scheme.reset();
    device.reset();
    tsResetRenderDeviceState();
  }

  tsTempDataRoot root;
  std::unique_ptr<gxRenderDevicePS2> device;
  std::unique_ptr<tsSingleBufferScheme> scheme;
  std::unique_ptr<gxTextureArchiveSimple> archive;
  // The places the test gives the levels: they outlive the archive's textures, which forget them when deleted.
  std::vector<gxGSMemSlot> slots;
  std::unique_ptr<tsLowMemoryTextureNotify> lowMemory = std::make_unique<tsLowMemoryTextureNotify>();
};

TEST_F(TextureScreenshot, EveryConvertedTextureShowsEachPixelInPlace) {
  const std::vector<tlNamedImage> images = tlSampleImages();
  const std::vector<tlSampleTexture> textures = tlSampleTextures();
  std::vector<tlQtfTexture> encoded;
  for (const tlSampleTexture& t : textures) {
    encoded.push_back(tlEncodeQtf(images[t.image].image, t.options));
    const std::vector<std::uint8_t> file = tlWriteQtf(encoded.back(), t.options.byteReversed);
    root.Write("Textures/" + t.name + ".qtf", std::string(file.begin(), file.end()));
  }

  device = std::make_unique<gxRenderDevicePS2>();
  device->Startup();
  // Frames draw into and show one 32-bit buffer; primitives keep their own PRIM attributes.
  gxPerformanceManager::SetSwitch(static_cast<gxPerformanceSwitch>(12), true);
  scheme = std::make_unique<tsSingleBufferScheme>(640, 224);
  device->SetRenderScheme(scheme.get());
  lowMemory->Install();
  archive = std::make_unique<gxTextureArchiveSimple>();
  device->SetRenderState(gxRenderState_BackgroundColor, static_cast<int>(0xFF404040u));
  device->BeginFrame();

  // Every level of every texture placed page by page, uploaded by one call into the upload list.
  slots.assign(textures.size() * gxPS2ConverterData::kMaxLevels, gxGSMemSlot());
  std::vector<gxTexturePS2*> loaded;
  int dmaBytes = 16;
  for (const tlSampleTexture& t : textures) {
    auto* texture = static_cast<gxTexturePS2*>(archive->GetTexture(("Textures/" + t.name).c_str()));
    ASSERT_NE(texture, nullptr);
    ASSERT_TRUE(texture->IsLoaded()) << t.name;
    loaded.push_back(texture);
    dmaBytes += texture->GetDMASize() + gxTexturePS2::GetTextureFlushSize();
  }
  std::uint32_t* list = lowMemory->AllocDMAMemWords(dmaBytes / 4, gxPS2_DMAMemAlign_Quadword128);
  std::uint32_t* at = list;
  int block = kFirstTextureBlock;
  std::size_t slot = 0;
  for (gxTexturePS2* texture : loaded) {
    for (int i = 0; i < texture->ImageDataCount(); ++i) {
      gxTextureNative_Playstation2_ImageData* level = texture->ImageData(i);
      slots[slot] = {static_cast<std::uint16_t>(block), static_cast<std::uint16_t>(level->textureFormat), level};
      level->AddedToGSMem(&slots[slot++]);
      at = texture->QueueTextureDMA(at, level, block);
      block += (level->blocks + kBlocksPerPage - 1) / kBlocksPerPage * kBlocksPerPage;
    }
  }
  ASSERT_LE(block, 16384);
  at = loaded.back()->QueueTextureFlush(at, true);
  std::uint32_t* call = gxPS2Internal_ReserveQuadwords(1);
  call[0] = 0x50000000;
  call[1] = platform::ee::BusAddress(list);
  call[2] = call[3] = 0;

  SetGSRegister(kTEX1_1, 0);
  SetGSRegister(kCLAMP_1, 0);
  for (std::size_t i = 0; i < loaded.size(); ++i) {
    SetGSRegister(kTEX0_1, loaded[i]->GetTEX0RegisterValue(kTfxDecal));
    DrawSprite(kMargin + static_cast<int>(i % kColumns) * kSpacingX,
               kMargin + static_cast<int>(i / kColumns) * kSpacingY, loaded[i]->GetWidth(), loaded[i]->GetHeight());
  }
  device->EndFrame();
  // The next frame start hands the list over; a few frames later (drawing nothing, clearing nothing) the
  // display pipeline shows the buffer.
  g_hackDisableClear = true;
  for (int frame = 0; frame < 3; ++frame) {
    device->BeginFrame();
    device->EndFrame();
  }
  g_hackDisableClear = false;
  device->BeginFrame();
  platform::gs::Picture picture;
  platform::gs::ComposeDisplay(picture, false);
  if (const char* out = std::getenv("ROBOTS_TEXTURE_SCREENSHOT")) platform::host::PngWriter::Write(out, picture);
  device->EndFrame();

  ASSERT_EQ(picture.width, 640);
  ASSERT_EQ(picture.height, 448);
  for (std::size_t i = 0; i < textures.size(); ++i) {
    SCOPED_TRACE(textures[i].name);
    const int x0 = kMargin + static_cast<int>(i % kColumns) * kSpacingX;
    const int y0 = kMargin + static_cast<int>(i / kColumns) * kSpacingY;
    const tlImage& source = images[textures[i].image].image;
    int wrong = 0;
    for (int y = 0; y < source.height; ++y) {
      for (int x = 0; x < source.width; ++x) {
        const std::uint32_t shown = encoded[i].shown[static_cast<std::size_t>(y) * source.width + x];
        const std::uint32_t memory = platform::gs::ReadLocalPixel(0, scheme->Block(), kFrameWidthUnits, x0 + x, y0 + y);
        // Each frame row is on two lines of the picture; the picture is 0xAABBGGRR.
        const std::uint32_t seen = picture.pixels[static_cast<std::size_t>(2 * (y0 + y)) * 640 + (x0 + x)];
        const std::uint32_t seenRgb = (seen & 0xFF) << 16 | (seen & 0xFF00) | ((seen >> 16) & 0xFF);
        const std::uint32_t memoryRgb = (memory & 0xFF) << 16 | (memory & 0xFF00) | ((memory >> 16) & 0xFF);
        if (seenRgb != shown || memoryRgb != shown) {
          if (wrong++ < 3) {
            ADD_FAILURE() << "pixel (" << x << ", " << y << "): shown " << std::hex << seenRgb << ", in memory "
                          << memoryRgb << ", expected " << shown;
          }
        }
      }
    }
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace textureScreenshot
