/*
 * Checks how microprograms are placed in VU1 micro memory and which transfers load them. Register
 * ties an id to a program's source and size, Upload finds room, appends the transfers to the
 * display list and returns the start, and Flush gives the room back. Starts count 64-bit
 * instructions while sizes count quadwords, so a start is twice the number of quadwords before it.
 * The manager writes at currentVU1Task, so a list must be open before the first Upload.
 */
#include "graphics/device/GX_MicroManager.h"

#include "graphics/device/GX_MicrocodeImages.h"
#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "platform/ee/EE_Memory.h"
#include "platform/ee/EE_Registers.h"
#include "tests/support/TS_PlatformReset.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::uint32_t kSource = 0x00400000;
constexpr std::uint32_t kVu1Micro = 0x11008000;

class MicroManager : public ::testing::Test {
 protected:
  void SetUp() override {
    tsResetPlatform();
    gxPS2Internal_InitialiseDMABuffers();
    BeginDisplayListDmaTransfer(false);
    g_gxPS2_allowMicrocodeBlockFlush = false;
  }
  void TearDown() override {
    g_gxPS2_allowMicrocodeBlockFlush = false;
    tsResetPlatform();
  }
  // The transfers the manager wrote since `from`, one quadword each.
  static std::vector<std::vector<std::uint32_t>> Transfers(const std::uint32_t* from) {
    // A transfer is four words: the DMA tag with its quadword count, the source address, and two
    // VIF codes, of which the second loads the microcode.
    std::vector<std::vector<std::uint32_t>> out;
    for (const std::uint32_t* w = from; w < currentVU1Task; w += 4) out.push_back({w[0], w[1], w[2], w[3]});
    return out;
  }
  gxMicroManager manager;
};

TEST_F(MicroManager, LargeProgramsGoInChunksOf127Quadwords) {
  struct {
    int size;
    std::vector<std::vector<std::uint32_t>> transfers;
  } const cases[] = {
      {243, {{0x3000007F, kSource, 0x10000000, 0x4AFE0000}, {0x30000074, kSource + 127 * 16, 0x10000000, 0x4AE800FE}}},
      {128, {{0x3000007F, kSource, 0x10000000, 0x4AFE0000}, {0x30000001, kSource + 127 * 16, 0x10000000, 0x4A0200FE}}},
      {127, {{0x3000007F, kSource, 0x10000000, 0x4AFE0000}}},
  };
  int id = 0;
  // 127 quadwords are 254 instructions, 0xFE, which still fits the load code's eight-bit count. A
  // program of 243 is cut into 127 and 116 (0x74): the second load has 232 instructions (0xE8),
  // goes to address 254 (0xFE) and reads from 127 x 16 bytes further on.
  for (const auto& c : cases) {
    ASSERT_TRUE(manager.Register(kSource, c.size, id, 0, "program"));
    const std::uint32_t* before = currentVU1Task;
    EXPECT_EQ(manager.Upload(id), 0);
    EXPECT_EQ(Transfers(before), c.transfers) << c.size;
    // Freeing the program lets the next case start at 0 again.
    manager.Flush(id);
    ++id;
  }
}

TEST_F(MicroManager, ResidentProgramsEmitNothingAndFreedNeighboursMerge) {
  ASSERT_TRUE(manager.Register(kSource, 10, 3, 0, "a"));
  ASSERT_TRUE(manager.Register(kSource + 160, 20, 4, 0, "b"));
  ASSERT_TRUE(manager.Register(kSource + 480, 30, 5, 0, "c"));
  EXPECT_EQ(manager.Upload(3), 0);
  // The 10 quadwords of a come first, so b starts at instruction 20; c follows 10 + 20 quadwords
  // and starts at 60.
  EXPECT_EQ(manager.Upload(4), 20);
  EXPECT_EQ(manager.Upload(5), 60);
  const std::uint32_t* before = currentVU1Task;
  // The program is already resident, so its start comes back and the write pointer stays where it
  // was.
  EXPECT_EQ(manager.Upload(4), 20);
  EXPECT_EQ(currentVU1Task, before);
  EXPECT_TRUE(manager.Flush(3));
  EXPECT_TRUE(manager.Flush(4));
  // a and b's segments became one free segment of 30 quadwords; c follows, then the rest of memory.
  const gxMicroManager::gxMicroMem* s = manager.GetSegments();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->start, 0);
  EXPECT_EQ(s->size, 30);
  EXPECT_EQ(s->owner, nullptr);
  ASSERT_NE(s->next, nullptr);
  EXPECT_EQ(s->next->start, 60);
  EXPECT_EQ(s->next->owner, manager.GetBlock(5));
  // This 60 is in quadwords, 10 + 20 + 30 in use out of 1024; the start of 60 above is in
  // instructions.
  EXPECT_EQ(s->next->next->size, 1024 - 60);
  EXPECT_EQ(s->next->next->next, nullptr);
  EXPECT_FALSE(manager.Flush(6));
}

TEST_F(MicroManager, IdsAreRegisteredOnce) {
  EXPECT_TRUE(manager.Register(kSource, 10, 7, 0, "a"));
  // The refused call leaves the first registration alone: the id still belongs to kSource, and the
  // second address is unknown.
  EXPECT_FALSE(manager.Register(kSource + 16, 10, 7, 0, "b"));
  EXPECT_EQ(manager.GetIDForEntryPoint(kSource), 7);
  EXPECT_EQ(manager.GetIDForEntryPoint(kSource + 16), -1);
  // Free ids are handed out from the top, 143, down.
  EXPECT_EQ(manager.GetUniqueID(), 143);
  EXPECT_EQ(manager.GetUniqueID(), 142);
  EXPECT_EXIT(manager.Register(kSource, 1, 144, 0, "x"), ::testing::ExitedWithCode(1),
              "Micro manager: Register of id 144, outside 0-143");
}

TEST_F(MicroManager, ALowPriorityProgramMakesRoomWhenMemoryIsFull) {
  ASSERT_TRUE(manager.Register(kSource, 600, 1, 5, "big"));
  ASSERT_TRUE(manager.Register(kSource, 424, 2, 1, "rest"));
  ASSERT_TRUE(manager.Register(kSource, 100, 3, 0, "new"));
  // 600 + 424 quadwords fill all 1024, so the third program only fits if a resident one goes,
  // which the flag set below permits. Program 2 makes way and the new one starts behind the 600
  // quadwords of program 1, at instruction 1200.
  manager.Upload(1);
  manager.Upload(2);
  g_gxPS2_allowMicrocodeBlockFlush = true;
  // The smallest resident program that fits is evicted.
  EXPECT_EQ(manager.Upload(3), 1200);
  EXPECT_EQ(manager.GetBlock(2)->resident, nullptr);
  EXPECT_NE(manager.GetBlock(1)->resident, nullptr);
}

TEST(MicrocodeImages, ImagesOfTheDocumentedSizesReachMicroMemoryWhole) {
  tsResetPlatform();
  gxPerformanceManager::SetSwitch(gxPerformanceSwitch_PushBufferExecute, true);
  gxPS2Internal_InitialiseDMABuffers();
  BeginDisplayListDmaTransfer(false);
  const gxPS2_MicrocodeImage* clip = gxPS2_FindMicrocodeImage("gxShaderAssembly_TransformClip_PCT");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->sizeQW, 243);
  EXPECT_EQ(gxPS2_FindMicrocodeImage("gxShaderAssembly_RectPrism")->sizeQW, 330);
  gxMicroManager manager;
  ASSERT_TRUE(manager.Register(platform::ee::BusAddress(clip->image), clip->sizeQW, 3, 0, clip->name));
  const int start = manager.Upload(3);
  // The upload has only written transfers to the list; they have to be carried out before micro
  // memory can be compared.
  BeginDisplayListDmaTransfer(true);
  // The start is in instructions of 8 bytes and the image in words of 4: 243 quadwords are 972
  // words.
  for (int word = 0; word < clip->sizeQW * 4; ++word) {
    ASSERT_EQ(platform::ee::Read32(kVu1Micro + static_cast<std::uint32_t>(start * 8 + word * 4)), clip->image[word])
        << "word " << word;
  }
  tsResetPlatform();
}

}  // namespace

namespace {

TEST_F(MicroManager, ASplitWithNoSegmentNodeLeftIsFatal) {
  // Every resident program of one quadword takes a node of the shared pool (the free rest after it keeps
  // the one it split); two managers with all their ids resident use it up.
  gxMicroManager second;
  int left = gxMicroManager::c_segmentPoolSize - gxMicroManager::GetSegmentNodesInUse();
  // The limit is strict because at most 287 uploads then come before the last one, which leaves id
  // 143 of the second manager unused for it.
  ASSERT_LT(left, 2 * gxMicroManager::c_idCount);
  gxMicroManager* managers[2] = {&manager, &second};
  for (int id = 0; left > 0; ++id) {
    for (gxMicroManager* m : managers) {
      // The pool can run out between the two managers, when the outer condition has not been
      // tested again.
      if (left == 0) break;
      ASSERT_TRUE(m->Register(kSource, 1, id, 0, "one"));
      m->Upload(id);
      --left;
    }
  }
  ASSERT_TRUE(second.Register(kSource, 1, 143, 0, "last"));
  EXPECT_EXIT(second.Upload(143), ::testing::ExitedWithCode(1),
              "Micro manager: no segment node left to split micro memory");
}

}  // namespace
