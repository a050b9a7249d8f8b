#include "graphics/device/GX_TextureGroupRegion.h"

#include "graphics/device/GX_DefaultTextureRegion.h"
#include "graphics/device/GX_GSMemSlot.h"
#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_TextureFormatPS2.h"
#include "graphics/device/GX_TextureGroup.h"
#include "graphics/device/GX_TextureGroupCapture.h"
#include "graphics/device/GX_TexturePS2.h"
#include "platform/ee/EE_Memory.h"
#include "tests/support/TS_DeviceTest.h"
#include "tests/support/TS_LowMemoryTextureNotify.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr int C0 = 1000;

struct Placed {
  int block;
  int format;
};

Placed Where(const gxTextureNative_Playstation2_ImageData* level) {
  if (!level->resident || level->slot == nullptr) return {-1, -1};
  return {level->slot->blockAddress, level->slot->format};
}

// A region of `blocks` blocks starting at block C0, outside any device.
std::unique_ptr<gxTextureGroupRegion> MakeRegion(int blocks, unsigned int flags = 0) {
  auto region = std::make_unique<gxTextureGroupRegion>(blocks * 256, gxVideoObjectAllocationContext{nullptr, 0, flags});
  region->SetMemoryRange({C0 * 256, (C0 + blocks) * 256});
  return region;
}

// The BITBLTBUF writes of an upload list, in order: {block, format}.
std::vector<Placed> Uploads(const std::uint32_t* list) {
  std::vector<Placed> uploads;
  for (const std::uint32_t* at = list;; at += 4) {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    std::memcpy(&low, at, 8);
    std::memcpy(&high, at + 2, 8);
    if (high == 0x50) uploads.push_back({static_cast<int>((low >> 32) & 0x3FFF), static_cast<int>((low >> 56) & 0x3F)});
    if ((at[0] >> 28) == 6) break;  // RET
    if (uploads.size() > 64) break;
  }
  return uploads;
}

TEST(TextureGroupCapture, PacksPlainLevelsThenOverlaysIntoTheHighBitsOf24BitImages) {
  tsLowMemoryTextureNotify lowMemory;  // upload lists in bus memory
  lowMemory.Install();
  struct Case {
    const char* name;
    std::vector<std::vector<int>> textures;  // width, height, depth
    std::vector<std::vector<Placed>> where;  // per texture, per level
    int advance;
  };
  const Case cases[] = {
      {"one 32-bit texture", {{64, 64, 32}}, {{{C0, gxPSMCT32}}}, 64},
      {"8-bit over 24-bit", {{64, 32, 24}, {64, 32, 8}}, {{{C0 + 4, gxPSMCT24}}, {{C0, 0}, {C0 + 4, 27}}}, 36},
      {"two 4-bit over 24-bit",
       {{64, 32, 24}, {64, 32, 4}, {64, 32, 4}},
       {{{C0 + 2, gxPSMCT24}}, {{C0, 0}, {C0 + 2, 44}}, {{C0 + 1, 0}, {C0 + 2, 36}}},
       34},
      {"8-bit too large to overlay",
       {{64, 32, 24}, {64, 64, 8}},
       {{{C0 + 4, gxPSMCT24}}, {{C0, 0}, {C0 + 36, 19}}},
       52},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto region = MakeRegion(200);
    std::vector<std::unique_ptr<gxTexturePS2>> textures;
    gxTextureGroup group;
    for (const std::vector<int>& t : c.textures) {
      textures.push_back(std::make_unique<gxTexturePS2>(t[0], t[1], t[2]));
      group.AddTexture(textures.back().get());
    }
    ASSERT_TRUE(region->CaptureTextureGroup(&group));
    EXPECT_EQ(region->GetCapturePointer(), C0 + c.advance);
    EXPECT_EQ(group.GetCapture()->GetStartBlock(), C0);
    std::vector<Placed> expectedUploads;
    for (std::size_t t = 0; t < textures.size(); ++t) {
      for (std::size_t l = 0; l < c.where[t].size(); ++l) {
        const gxTextureNative_Playstation2_ImageData* level = textures[t]->ImageData(static_cast<int>(l));
        const Placed p = Where(level);
        EXPECT_EQ(p.block, c.where[t][l].block) << "texture " << t << " level " << l;
        EXPECT_EQ(p.format, c.where[t][l].format) << "texture " << t << " level " << l;
        // The overlay format is only for the upload: the level keeps its own transfer format.
        EXPECT_EQ(level->transferFormat, level->textureFormat);
      }
    }
    // Each level uploads once, at its block, in its placed format.
    std::vector<Placed> uploads = Uploads(group.GetCapture()->GetCaptureBuffer());
    int levels = 0;
    for (const auto& t : c.where) levels += static_cast<int>(t.size());
    ASSERT_EQ(static_cast<int>(uploads.size()), levels);
    for (const auto& t : c.where) {
      for (const Placed& p : t) {
        bool found = false;
        for (const Placed& u : uploads) found = found || (u.block == p.block && u.format == p.format);
        EXPECT_TRUE(found) << "no upload at " << p.block << " as " << p.format;
      }
    }
  }
}

TEST(TextureGroupCapture, RegionsThatCannotHoldAGroup) {
  tsLowMemoryTextureNotify lowMemory;  // upload lists in bus memory
  lowMemory.Install();
  gxTexturePS2 texture(64, 64, 32);  // 64 blocks
  {
    // Fixed size: restarting at the bottom does not help, so the capture fails.
    auto region = MakeRegion(48);
    region->SetAttribute(TextureRegionFixedSize, true);
    gxTextureGroup group;
    group.AddTexture(&texture);
    EXPECT_FALSE(region->CaptureTextureGroup(&group));
    EXPECT_EQ(group.GetCapture(), nullptr);
    EXPECT_EQ(region->GetCapturePointer(), C0);
  }
  {
    // A capture that does not fit after the pointer restarts at the base.
    auto region = MakeRegion(100);
    region->SetCapturePointer(C0 + 60);
    gxTextureGroup group;
    group.AddTexture(&texture);
    ASSERT_TRUE(region->CaptureTextureGroup(&group));
    EXPECT_EQ(Where(texture.ImageData(0)).block, C0);
  }
  {
    // Keeping its pointer, a fixed region fails where a restart would have fitted.
    auto region = MakeRegion(100);
    region->SetAttribute(TextureRegionFixedSize, true);
    region->SetAttribute(TextureRegionKeepCapturePointer, true);
    region->SetCapturePointer(C0 + 60);
    gxTextureGroup group;
    group.AddTexture(&texture);
    EXPECT_FALSE(region->CaptureTextureGroup(&group));
  }
  gxTextureGroup empty;
  EXPECT_FALSE(MakeRegion(100)->CaptureTextureGroup(&empty));
}

TEST(TextureGroupCapture, High8RegionsTakeOnlyOverlaysAndSendPalettesToThePaletteArea) {
  tsLowMemoryTextureNotify lowMemory;  // upload lists in bus memory
  lowMemory.Install();
  g_high8PaletteAreaBase = g_high8PaletteAreaPtr = 16000;
  g_high8PaletteAreaTop = 16006;
  auto region = MakeRegion(32, 1u << 16);
  EXPECT_TRUE(region->IsHigh8());
  EXPECT_TRUE(region->HasAttribute(TextureRegionFixedSize));
  gxTexturePS2 eight(64, 32, 8);  // 4-block palette, 8-block image: 32 blocks of high bytes
  gxTextureGroup group;
  group.AddTexture(&eight);
  ASSERT_TRUE(region->CaptureTextureGroup(&group));
  EXPECT_EQ(Where(eight.ImageData(0)).block, 16000);
  EXPECT_EQ(Where(eight.ImageData(1)).block, C0);
  EXPECT_EQ(Where(eight.ImageData(1)).format, 27);
  // The next palette does not fit above 16004: the area starts again at its base.
  region->SetCapturePointer(C0);
  ASSERT_TRUE(region->CaptureTextureGroup(&group));
  EXPECT_EQ(Where(eight.ImageData(0)).block, 16000);

  gxTexturePS2 large(64, 64, 8);  // 16 blocks: 64 blocks of high bytes do not fit 32
  gxTextureGroup tooLarge;
  tooLarge.AddTexture(&large);
  region->SetCapturePointer(C0);
  EXPECT_FALSE(region->CaptureTextureGroup(&tooLarge));
  EXPECT_EQ(tooLarge.GetCapture(), nullptr);
}

TEST(TextureGroupCaptureDeath, High8RegionRejectsAnIndexedImageStoredAsColour) {
  auto region = MakeRegion(32, 1u << 16);
  gxTexturePS2 texture(64, 32, 8);
  texture.ImageData(1)->transferFormat = gxPSMCT32;
  gxTextureGroup group;
  group.AddTexture(&texture);
  EXPECT_EXIT(region->CaptureTextureGroup(&group), ::testing::ExitedWithCode(1), "stored as colour");
}

TEST(TextureGroup, AddingATextureReleasesTheCaptureAndDuplicatesAreIgnored) {
  tsLowMemoryTextureNotify lowMemory;  // upload lists in bus memory
  lowMemory.Install();
  auto region = MakeRegion(200);
  gxTexturePS2 a(64, 64, 32);
  gxTexturePS2 b(32, 32, 32);
  gxTextureGroup group;
  group.AddTexture(&a);
  group.AddTexture(&a);
  EXPECT_EQ(group.GetTextureCount(), 1);
  EXPECT_EQ(group.GetMemorySize(), a.GetMemorySize());
  ASSERT_TRUE(region->CaptureTextureGroup(&group));
  EXPECT_TRUE(a.ImageData(0)->resident);
  group.AddTexture(&b);
  EXPECT_EQ(group.GetCapture(), nullptr);
  EXPECT_FALSE(a.ImageData(0)->resident);
  EXPECT_EQ(a.ImageData(0)->slot, nullptr);

  // A surface texture joins only as an 8-bit view, with its palette alone.
  gxTexturePS2 surface32(64, 64, 32);
  surface32.SetOption(gxTexture::TextureOptionSurface, true);
  gxTexturePS2 surface8(64, 64, 8);
  surface8.SetOption(gxTexture::TextureOptionSurface, true);
  gxTextureGroup surfaces;
  surfaces.AddTexture(&surface32);
  surfaces.AddTexture(&surface8);
  EXPECT_EQ(surfaces.GetTextureCount(), 1);
  EXPECT_EQ(surfaces.GetMemorySize(), 4 * 256);
}

class TextureGroupOnDevice : public tsDeviceTest<> {
 protected:
  void SetUp() override {
    tsDeviceTest::SetUp();
    gxPerformanceManager::SetSwitch(static_cast<gxPerformanceSwitch>(11), true);
    // Levels and upload lists in memory the DMA model can walk.
    lowMemory = std::make_unique<tsLowMemoryTextureNotify>();
    lowMemory->Install();
  }
  // CALLs of the group's upload list in the open display list.
  int Calls(const gxTextureGroup& group) const {
    const std::uint32_t address = platform::ee::BusAddress(group.GetCapture()->GetCaptureBuffer());
    int calls = 0;
    for (const std::uint32_t* at = startVU1Task; at < currentVU1Task; at += 4) {
      if (at[0] == 0x50000000 && at[1] == address) ++calls;
    }
    return calls;
  }
  std::unique_ptr<tsLowMemoryTextureNotify> lowMemory;
};

TEST_F(TextureGroupOnDevice, LoadIsOneCallPerFrameUnlessUnloadedBetween) {
  auto region = MakeRegion(200);
  gxTexturePS2 texture(64, 64, 32);
  gxTextureGroup group;
  group.AddTexture(&texture);
  region->AddTextureGroup(&group);
  group.Load(region.get());
  EXPECT_FALSE(group.IsLoaded());  // not captured: nothing
  ASSERT_TRUE(region->CaptureTextureGroup(&group));
  group.Load(region.get());
  group.Load(region.get());
  EXPECT_TRUE(group.IsLoaded());
  EXPECT_EQ(Calls(group), 1);
  EXPECT_FALSE(group.GetReloadedInFrameWarning());
  region->Flush();
  EXPECT_FALSE(group.IsLoaded());
  group.Load(region.get());
  EXPECT_EQ(Calls(group), 2);
  EXPECT_TRUE(group.GetReloadedInFrameWarning());
}

TEST_F(TextureGroupOnDevice, LoadingOverAGroupUnloadsItUnlessItIsLocked) {
  auto region = MakeRegion(200);
  gxTexturePS2 a(64, 64, 32);
  gxTexturePS2 b(64, 64, 32);
  gxTexturePS2 c(64, 64, 32);
  gxTextureGroup first, second, apart;
  first.AddTexture(&a);
  second.AddTexture(&b);
  apart.AddTexture(&c);
  for (gxTextureGroup* g : {&first, &second, &apart}) region->AddTextureGroup(g);
  ASSERT_TRUE(region->CaptureTextureGroup(&first));  // C0 .. C0 + 64
  ASSERT_TRUE(region->CaptureTextureGroup(&apart));  // C0 + 64 .. C0 + 128
  region->SetCapturePointer(C0 + 32);
  ASSERT_TRUE(region->CaptureTextureGroup(&second));  // C0 + 32 .. C0 + 96: meets both
  first.Load(region.get());
  apart.Load(region.get());
  first.Lock();
  second.Load(region.get());
  EXPECT_TRUE(second.IsLoaded());
  EXPECT_TRUE(second.GetOverlappedLockedWarning());
  EXPECT_TRUE(first.IsLoaded());
  EXPECT_TRUE(apart.IsLoaded());  // nothing is unloaded when one is locked
  first.Unlock();
  second.Unload();
  second.Load(region.get());
  EXPECT_FALSE(first.IsLoaded());
  EXPECT_FALSE(apart.IsLoaded());
}

TEST_F(TextureGroupOnDevice, TheSystemStyleRegionGrowsAsItsGroupIsCaptured) {
  gxTextureGroupRegion* region = device->CreateTextureGroupRegion(0, nullptr);
  EXPECT_EQ(region->GetSizeBlocks(), 0);
  gxTexturePS2 texture(64, 64, 32);
  gxTextureGroup group;
  group.AddTexture(&texture);
  ASSERT_TRUE(region->CaptureTextureGroup(&group));
  EXPECT_EQ(region->GetSizeBlocks(), 64);
  EXPECT_EQ(Where(texture.ImageData(0)).block, region->GetBaseAddress());
  // The default texture region moved up out of the way.
  EXPECT_GE(device->DefaultTextureRegion()->GetBaseAddress(), region->GetBaseAddress() + 64);
  group.ReleaseCapture();
  device->DeleteTextureGroupRegion(region);
}

TEST_F(TextureGroupOnDevice, ACaptureReleasedWhileItsListIsInFlightIsFreedOnlyWhenTheListIsDone) {
  // The device's own DMA memory, and lists handed over: the DMA model follows the CALL into the upload list
  // while the capture is already released (under the address sanitizer a block given back is poisoned, and
  // the model's bounds check refuses it).
  lowMemory.reset();
  gxPerformanceManager::SetSwitch(gxPerformanceSwitch_PushBufferExecute, true);
  auto region = MakeRegion(200);
  gxTexturePS2 texture(64, 64, 32);
  gxTexturePS2 other(8, 8, 32);
  gxTextureGroup group;
  group.AddTexture(&texture);
  region->AddTextureGroup(&group);
  ASSERT_TRUE(region->CaptureTextureGroup(&group));
  device->BeginFrame();
  group.Load(region.get());
  const int parity = FrameCount & 1;
  const int deferred = device->GetDeferredFreeCount(parity);
  group.AddTexture(&other);  // releases the capture while the list still CALLs its upload list
  EXPECT_EQ(group.GetCapture(), nullptr);
  EXPECT_EQ(device->GetDeferredFreeCount(parity), deferred + 1);
  device->EndFrame();
  device->BeginFrame();  // the list with the CALL is in flight now
  EXPECT_EQ(device->GetDeferredFreeCount(parity), deferred + 1);
  device->EndFrame();
  device->BeginFrame();  // its parity is back: it has been drawn
  EXPECT_EQ(device->GetDeferredFreeCount(parity), 0);
  device->EndFrame();
}

TEST_F(TextureGroupOnDevice, StateBlockCompileMakesTheCapturePlacesResident) {
  auto region = MakeRegion(200);
  gxTexturePS2 texture(64, 32, 8);
  gxTextureGroup group;
  group.AddTexture(&texture);
  ASSERT_TRUE(region->CaptureTextureGroup(&group));
  const Placed palette = Where(texture.ImageData(0));
  const Placed image = Where(texture.ImageData(1));
  texture.Flush();
  // Meanwhile the default region takes the texture elsewhere.
  ASSERT_TRUE(device->DefaultTextureRegion()->LoadTexture(&texture));
  EXPECT_NE(Where(texture.ImageData(1)).block, image.block);

  g_ps2StateBlocksEnabled = false;
  region->BeginStateBlockCompile(&group);
  EXPECT_EQ(g_gxTextureGroupBeingCompiled, &group);
  EXPECT_TRUE(g_ps2StateBlocksEnabled);
  EXPECT_EQ(device->GetTextureRegion(), region.get());
  EXPECT_EQ(Where(texture.ImageData(0)).block, palette.block);
  EXPECT_EQ(Where(texture.ImageData(1)).block, image.block);
  EXPECT_EQ(Where(texture.ImageData(1)).format, image.format);
  texture.GetTEX0RegisterValue(0);  // the level is bound at its capture address
  // The default region no longer names the moved level: its flush leaves it alone.
  device->DefaultTextureRegion()->Flush();
  EXPECT_TRUE(texture.ImageData(1)->resident);

  region->EndStateBlockCompile(nullptr);
  EXPECT_EQ(g_gxTextureGroupBeingCompiled, nullptr);
  EXPECT_FALSE(g_ps2StateBlocksEnabled);
  EXPECT_EQ(device->GetTextureRegion(), nullptr);
  EXPECT_FALSE(texture.ImageData(1)->resident);
}

}  // namespace
