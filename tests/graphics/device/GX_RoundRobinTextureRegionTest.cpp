/*
 * Checks a texture region that places textures one after another from a cursor and, when the next
 * does not fit, evicts its contents and starts again at the base. LoadTexture ties a texture level
 * to a slot that records the level and its block address; eviction and texture deletion both undo
 * that tie. The tests read placement through the level's slot and detect queued work by comparing
 * currentVU1Task before and after a call. The device's default region, which follows the free
 * video memory, is covered too.
 */
#include "graphics/device/GX_RoundRobinTextureRegion.h"

#include "graphics/device/GX_DefaultTextureRegion.h"
#include "graphics/device/GX_GSMemSlot.h"
#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_TexturePS2.h"
#include "graphics/device/GX_VideoMemoryPartition.h"
#include "tests/support/TS_DeviceTest.h"
#include "tests/support/TS_LowMemoryTextureNotify.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// In GS blocks; region ranges are in bytes, hence the factor 256 where this is used.
constexpr int kBase = 2000;

class RoundRobinRegion : public tsDeviceTest<> {
 protected:
  void SetUp() override {
    tsDeviceTest::SetUp();
    lowMemory.Install();
  }
  void TearDown() override {
    textures.clear();
    tsDeviceTest::TearDown();
  }
  std::unique_ptr<gxRoundRobinTextureRegion> Region(int blocks) {
    return std::make_unique<gxRoundRobinTextureRegion>(gxVideoMemoryRange{kBase * 256, (kBase + blocks) * 256});
  }
  // A one-level texture that claims `blocks` GS blocks.
  gxTexturePS2* Texture(int blocks) {
    textures.push_back(std::make_unique<gxTexturePS2>(8, 8, 32));
    // Overwriting the count lets a few tiny images fill a region or exceed it.
    textures.back()->ImageData(0)->blocks = blocks;
    return textures.back().get();
  }
  static int Block(const gxTexturePS2* texture) {
    const gxTextureNative_Playstation2_ImageData* level = texture->ImageData(0);
    return level->resident && level->slot ? level->slot->blockAddress : -1;
  }

  tsLowMemoryTextureNotify lowMemory;
  std::vector<std::unique_ptr<gxTexturePS2>> textures;
};

TEST_F(RoundRobinRegion, PlacesAtTheCursorAndEvictsEverythingWhenFull) {
  auto region = Region(100);
  EXPECT_EQ(region->GetName().substr(0, 15), "Texture Region ");
  gxTexturePS2* a = Texture(40);
  gxTexturePS2* b = Texture(40);
  gxTexturePS2* c = Texture(30);
  ASSERT_TRUE(region->LoadTexture(a));
  ASSERT_TRUE(region->LoadTexture(b));
  EXPECT_EQ(Block(a), kBase);
  EXPECT_EQ(Block(b), kBase + 40);
  std::uint32_t* before = currentVU1Task;
  // 40 + 40 + 30 = 110 blocks exceed 100, so both earlier textures go, although dropping one would
  // have made room. The cursor restarts at 2000 and ends at 2030.
  ASSERT_TRUE(region->LoadTexture(c));
  EXPECT_EQ(Block(c), kBase);
  EXPECT_EQ(Block(a), -1);
  EXPECT_EQ(Block(b), -1);
  EXPECT_EQ(region->GetCursor(), kBase + 30);
  EXPECT_EQ(region->GetSlotsUsed(), 1);
  // The eviction's FLUSHA comes before the upload.
  EXPECT_EQ(before[0], 0x10000000u);
  // Command 0x13 is the VIF's FLUSHA, which also waits for PATH3 transfers; the 0x10 in word 0 is
  // FLUSHE, which waits for the VU1 program.
  EXPECT_EQ(before[2], 0x13000000u);
  // Resident again: nothing queued.
  before = currentVU1Task;
  EXPECT_TRUE(region->LoadTexture(c));
  EXPECT_EQ(currentVU1Task, before);
}

TEST_F(RoundRobinRegion, ATextureLargerThanTheRegionIsNotLoaded) {
  auto region = Region(100);
  gxTexturePS2* a = Texture(10);
  ASSERT_TRUE(region->LoadTexture(a));
  std::uint32_t* before = currentVU1Task;
  // Even an empty region could not hold 101 blocks, so the call has to fail before it evicts: the
  // resident texture stays and nothing is queued.
  EXPECT_FALSE(region->LoadTexture(Texture(101)));
  EXPECT_EQ(currentVU1Task, before);
  EXPECT_EQ(Block(a), kBase);
}

TEST_F(RoundRobinRegion, The1025thLevelBetweenFlushesEvicts) {
  auto region = Region(4000);
  // At one block apiece these use 1024 of the 4000 blocks, so the next load runs out of slots, not
  // of space.
  for (int i = 0; i < gxRoundRobinTextureRegion::kSlotCapacity; ++i) ASSERT_TRUE(region->LoadTexture(Texture(1)));
  EXPECT_EQ(region->GetSlotsUsed(), 1024);
  gxTexturePS2* last = Texture(1);
  ASSERT_TRUE(region->LoadTexture(last));
  EXPECT_EQ(Block(last), kBase);
  EXPECT_EQ(region->GetSlotsUsed(), 1);
  EXPECT_EQ(Block(textures.front().get()), -1);
}

TEST_F(RoundRobinRegion, SlotsNeverOutliveTheirTexturesOrBelongToAnotherRegion) {
  auto first = Region(100);
  gxTexturePS2* kept = Texture(10);
  ASSERT_TRUE(first->LoadTexture(kept));
  gxTexturePS2* gone = Texture(10);
  ASSERT_TRUE(first->LoadTexture(gone));
  // A second region does not wipe the first's slots.
  auto second = std::make_unique<gxRoundRobinTextureRegion>(gxVideoMemoryRange{3000 * 256, 3100 * 256});
  EXPECT_EQ(first->GetSlot(0).image, kept->ImageData(0));
  // Deleting a resident texture frees its slot; the flush then touches only live levels.
  textures.pop_back();
  EXPECT_EQ(first->GetSlot(1).image, nullptr);
  first->Flush();
  EXPECT_FALSE(kept->ImageData(0)->resident);
  // A level that moved to another region is not evicted by the first.
  ASSERT_TRUE(first->LoadTexture(kept));
  // Gives up the place in the first region before the second region takes the texture.
  kept->Flush();
  ASSERT_TRUE(second->LoadTexture(kept));
  textures.clear();
  // The textures are gone by now, so neither flush may follow a slot to a freed level.
  first->Flush();
  second->Flush();
}

TEST_F(RoundRobinRegion, TheDeviceRebuildsItsDefaultRegionOverTheFreeMemory) {
  gxDefaultTextureRegion* region = device->DefaultTextureRegion();
  ASSERT_NE(region, nullptr);
  EXPECT_EQ(gxDefaultTextureRegion::GetInstance(), region);
  EXPECT_EQ(region->GetName(), "DefaultTextureRegion");
  EXPECT_EQ(region->GetMemoryRange().start, g_gxPS2_defaultTextureRegionStart);
  EXPECT_EQ(region->GetMemoryRange().end, g_gxPS2_defaultTextureRegionEnd);
  EXPECT_EQ(device->GetTextureRegion(), nullptr);
  gxTexturePS2* texture = Texture(4);
  ASSERT_TRUE(region->LoadTexture(texture));
  // A new surface in the user partition moves the region up and evicts what it held.
  const int start = g_gxPS2_defaultTextureRegionStart;
  auto* object = new gxVideoMemoryObject(g_videoMemoryUserPartition);
  object->Allocate(64 * 8192, {nullptr, gxVideoObjectPlacement_PlaceAfter, 1});
  EXPECT_EQ(g_gxPS2_defaultTextureRegionStart, start + 64 * 8192);
  // The region is fetched from the device again because a rebuild may replace the object behind
  // the earlier pointer.
  EXPECT_EQ(device->DefaultTextureRegion()->GetMemoryRange().start, g_gxPS2_defaultTextureRegionStart);
  EXPECT_EQ(Block(texture), -1);
  ASSERT_TRUE(device->DefaultTextureRegion()->LoadTexture(texture));
  device->FlushTextureMemory();
  EXPECT_EQ(Block(texture), -1);
  delete object;
}

TEST_F(RoundRobinRegion, ShortageIsFatalWhenTheRegionSaysSo) {
  auto region = Region(100);
  region->SetAttribute(TextureRegionFatalOnOverflow, true);
  ASSERT_TRUE(region->LoadTexture(Texture(60)));
  gxTexturePS2* next = Texture(60);
  // 60 + 60 exceeds 100. The message names the request, 60 blocks, and the cursor where it did not
  // fit, 2000 + 60 = 2060.
  EXPECT_EXIT(region->LoadTexture(next), ::testing::ExitedWithCode(1), "is out of space \\(60 blocks at 2060");
}

}  // namespace
