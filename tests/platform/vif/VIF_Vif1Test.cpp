#include "platform/vif/VIF_Vif1.h"

#include "platform/ee/EE_Interrupts.h"
#include "platform/ee/EE_Poll.h"
#include "platform/ee/EE_Registers.h"
#include "platform/vu/VU_Unit.h"
#include "tests/support/TS_GraphicsPackets.h"
#include "tests/support/TS_Microprograms.h"
#include "tests/support/TS_PlatformReset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using platform::ee::Read32;
using platform::ee::Write32;
namespace vif = platform::vif;

int g_interrupts = 0;
int CountInterrupt(int) {
  ++g_interrupts;
  return 0;
}

class Vif1Stream : public ::testing::Test {
 protected:
  void SetUp() override {
    tsResetPlatform();
    ts::RecorderLog().clear();
    g_interrupts = 0;
    handler = AddIntcHandler(platform::ee::kIntcVif1, CountInterrupt, 0);
    EnableIntc(platform::ee::kIntcVif1);
  }
  void TearDown() override { RemoveIntcHandler(platform::ee::kIntcVif1, handler); }
  static void Feed(const ts::Packets& p) { vif::TheVif1().Feed(p.Words().data(), p.Quadwords()); }
  static void InstallRecorder(std::uint32_t quadword) {
    const std::vector<std::uint32_t> image = ts::ProgramImage(ts::kRecorderProgram, 4);
    platform::vu::Vu1().WriteMicro(quadword * 16, image.data(), image.size() * 4, "test");
  }
  int handler = 0;
};

TEST_F(Vif1Stream, SettingCodesLandInTheirRegisters) {
  struct Case {
    std::uint32_t code;
    std::uint32_t address;
    std::uint32_t value;
  };
  const Case cases[] = {
      {ts::VifCode(vif::kStcycl, 0, 0x0204), vif::kVif1_CYCLE, 0x0204},
      {ts::VifCode(vif::kStmod, 0, 2), vif::kVif1_MODE, 2},
      {ts::VifCode(vif::kItop, 0, 0x4123), vif::kVif1_ITOPS, 0x123},
      {ts::VifCode(vif::kBase, 0, 0x64), vif::kVif1_BASE, 0x64},
      {ts::VifCode(vif::kOffset, 0, 0x32), vif::kVif1_OFST, 0x32},
      {ts::VifCode(vif::kOffset, 0, 0x32), vif::kVif1_TOPS, 0x64},
      {ts::VifCode(vif::kMark, 0, 0xBEEF), vif::kVif1_MARK, 0xBEEF},
  };
  for (const Case& c : cases) {
    ts::Packets p;
    p.Quad(0, 0, 0, c.code);
    Feed(p);
    EXPECT_EQ(Read32(c.address), c.value) << std::hex << c.code;
    EXPECT_EQ(Read32(vif::kVif1_CODE), c.code);
  }
  EXPECT_TRUE(Read32(vif::kVif1_STAT) & vif::kStatMark);
  Write32(vif::kVif1_MARK, 0);
  EXPECT_FALSE(Read32(vif::kVif1_STAT) & vif::kStatMark) << "writing MARK clears STAT.MRK";
  ts::Packets p;
  p.Words({ts::VifCode(vif::kStmask), 0xC0C0C0C0, ts::VifCode(vif::kStrow), 1, 2, 3, 4, ts::VifCode(vif::kStcol), 5, 6,
           7, 8});
  Feed(p);
  EXPECT_EQ(Read32(vif::kVif1_MASK), 0xC0C0C0C0u);
  EXPECT_EQ(Read32(vif::kVif1_R0 + 0x30), 4u);
  EXPECT_EQ(Read32(vif::kVif1_C0 + 0x10), 6u);
}

TEST_F(Vif1Stream, CodeWaitingForItsDataShowsInStatAndNumUntilTheRestArrives) {
  ts::Packets first;
  first.Quad(0x01000101, 0, 0, ts::Unpack(3, 0, 2, 7));
  Feed(first);
  EXPECT_TRUE(Read32(vif::kVif1_STAT) & vif::kStatWaitingForData);
  EXPECT_EQ(Read32(vif::kVif1_NUM), 2u);
  ts::Packets rest;
  rest.Quad(1, 2, 3, 4).Quad(5, 6, 7, 8);
  Feed(rest);
  EXPECT_FALSE(Read32(vif::kVif1_STAT) & vif::kStatWaitingForData);
  EXPECT_EQ(Read32(vif::kVif1_NUM), 0u);
  EXPECT_EQ(platform::vu::Vu1().DataQuadword(8, "test")[3], 8u);
  EXPECT_TRUE(vif::TheVif1().Drained());
}

TEST_F(Vif1Stream, WhatAFeedLeavesUndecodedIsKeptEvenWhenTheCallerReusesItsMemory) {
  // STCYCL and STMASK decoded, then an UNPACK of three quadwords with only two of them fed: the code and its data so
  // far must outlive the caller's buffer.
  std::vector<std::uint32_t> words = {ts::VifCode(vif::kStcycl, 0, 0x0101),
                                      ts::VifCode(vif::kStmask),
                                      0x55,
                                      ts::Unpack(3, 0, 3, 20),
                                      1,
                                      2,
                                      3,
                                      4,
                                      5,
                                      6,
                                      7,
                                      8};
  vif::TheVif1().Feed(words.data(), 3);
  EXPECT_EQ(Read32(vif::kVif1_MASK), 0x55u);
  EXPECT_TRUE(Read32(vif::kVif1_STAT) & vif::kStatWaitingForData);
  std::fill(words.begin(), words.end(), 0xBADBAD);
  const std::uint32_t rest[4] = {9, 10, 11, 12};
  vif::TheVif1().Feed(rest, 1);
  EXPECT_TRUE(vif::TheVif1().Drained());
  for (std::uint32_t q = 0; q < 3; ++q) {
    const std::uint32_t* out = platform::vu::Vu1().DataQuadword(20 + q, "test");
    for (std::uint32_t k = 0; k < 4; ++k) EXPECT_EQ(out[k], 1 + 4 * q + k) << "quadword " << q;
  }
}

TEST_F(Vif1Stream, TagHalvesCarryCodesAndTheirLowerHalfIsNotData) {
  // The tag's words 2-3 hold STCYCL and UNPACK; the tag's first two words must not be taken as data.
  ts::Packets tag;
  tag.Tag(1, 1, 0xDEAD0000, 0x01000101, ts::Unpack(0, 0, 2, 5));
  vif::TheVif1().FeedTag(tag.Words().data());
  ts::Packets data;
  data.Quad(11, 12);
  Feed(data);
  EXPECT_EQ(platform::vu::Vu1().DataQuadword(5, "test")[0], 11u);
  EXPECT_EQ(platform::vu::Vu1().DataQuadword(6, "test")[0], 12u);
}

// What the stream left behind: VU1's data and the start of its micro memory, and the registers a decode sets.
struct StreamResult {
  std::vector<std::uint32_t> data;
  std::vector<std::uint32_t> micro;
  std::vector<std::uint32_t> registers;
  bool operator==(const StreamResult&) const = default;
};

StreamResult Observe() {
  StreamResult r;
  r.data.resize(platform::vu::kVu1MemoryBytes / 4);
  platform::vu::Vu1().ReadData(0, r.data.data(), platform::vu::kVu1MemoryBytes, "test");
  r.micro.resize(64);
  platform::vu::Vu1().ReadMicro(0, r.micro.data(), 256, "test");
  for (std::uint32_t address : {vif::kVif1_STAT, vif::kVif1_MARK, vif::kVif1_NUM, vif::kVif1_CODE, vif::kVif1_CYCLE})
    r.registers.push_back(Read32(address));
  return r;
}

TEST_F(Vif1Stream, CodeATagCarriesTakesItsDataAndTheRestOfTheFeedDecodesAsOneStream) {
  // The tag's two VIF words wait for data at the feed's start; what follows them in the feed must decode as it
  // would in one stream: alignment of MPG and DIRECT data, codes that in turn wait, interrupt stalls, and a
  // caller reusing its memory while the stream is stalled.
  struct Case {
    const char* name;
    std::uint32_t tagCodes[2];
    std::vector<std::uint32_t> data;
  };
  const std::uint32_t mark = ts::VifCode(vif::kMark, 0, 0x77);
  const Case cases[] = {
      {"two quadwords, then an UNPACK and MARK",
       {ts::VifCode(vif::kStcycl, 0, 0x0101), ts::Unpack(3, 0, 2, 10)},
       {1, 2, 3, 4, 5, 6, 7, 8, ts::Unpack(2, 0, 2, 20), 9, 10, 11, 12, 13, 14, mark}},
      {"three words, then MPG on a 64-bit boundary",
       {ts::VifCode(vif::kStcycl, 0, 0x0101), ts::Unpack(2, 0, 1, 30)},
       {1, 2, 3, ts::VifCode(vif::kMpg, 1, 2), 0xA1, 0xA2, 0, 0, mark}},
      {"a code in the completing quadword that waits for more",
       {ts::VifCode(vif::kStcycl, 0, 0x0101), ts::Unpack(2, 0, 1, 40)},
       {1, 2, 3, ts::Unpack(3, 0, 3, 50), 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, mark}},
      {"interrupt bit on the carried code",
       {ts::VifCode(vif::kStcycl, 0, 0x0101), ts::Unpack(3, 0, 1, 60) | vif::kInterruptBit},
       {1, 2, 3, 4, ts::Unpack(3, 0, 1, 61), 5, 6, 7, 8, mark}},
      {"interrupt bit on a code inside the completing quadwords",
       {ts::VifCode(vif::kStcycl, 0, 0x0101), ts::Unpack(2, 0, 1, 70)},
       {1, 2, 3, ts::VifCode(vif::kNop) | vif::kInterruptBit, ts::Unpack(3, 0, 1, 71), 5, 6, 7, 8, mark}},
      {"DIRECT after the completing quadword",
       {ts::VifCode(vif::kStcycl, 0, 0x0101), ts::Unpack(2, 0, 1, 80)},
       {1, 2, 3, ts::VifCode(vif::kDirect, 0, 1), 0, 0, 0, 0, mark}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto run = [&](bool asTag) {
      tsResetPlatform();
      ts::Packets tag;
      ts::Packets rest;
      if (asTag) {
        tag.Tag(1, 0, 0, c.tagCodes[0], c.tagCodes[1]);
        vif::TheVif1().FeedTag(tag.Words().data());
      } else {
        // The same stream in one feed, the tag's lower half as NOPs.
        rest.Quad(0, 0, c.tagCodes[0], c.tagCodes[1]);
      }
      rest.Append(c.data.data(), c.data.size());
      std::vector<std::uint32_t> words = rest.Words();
      vif::TheVif1().Feed(words.data(), static_cast<std::uint32_t>(words.size() / 4));
      std::fill(words.begin(), words.end(), 0xBADBAD);
      std::vector<StreamResult> seen{Observe()};
      for (int cancel = 0; cancel < 3 && vif::TheVif1().Stalled(); ++cancel) {
        Write32(vif::kVif1_FBRST, vif::kFbrstStallCancel);
        seen.push_back(Observe());
      }
      return seen;
    };
    const std::vector<StreamResult> oneFeed = run(false);
    EXPECT_EQ(run(true), oneFeed);
    EXPECT_EQ(oneFeed.back().registers[1], 0x77u) << "the stream ran to its end";
  }
}

TEST_F(Vif1Stream, MpgStartsOnA64BitBoundaryAndDirectOnAQuadword) {
  ts::Packets p;
  // MPG at word 0: word 1 is padding, its two instruction pairs start at word 2.
  p.Quad(ts::VifCode(vif::kMpg, 2, 4), 0x99, 0xA1, 0xA2).Quad(0xA3, 0xA4, 0, 0);
  Feed(p);
  std::uint32_t micro[4] = {};
  platform::vu::Vu1().ReadMicro(32, micro, sizeof micro, "test");
  EXPECT_EQ(micro[0], 0xA1u);
  EXPECT_EQ(micro[3], 0xA4u);
  EXPECT_TRUE(vif::TheVif1().Drained());
}

TEST_F(Vif1Stream, MscalHandsItopAndTheDoubleBufferedTopToTheProgram) {
  InstallRecorder(0);
  ts::Packets p;
  p.Words({ts::VifCode(vif::kBase, 0, 100), ts::VifCode(vif::kOffset, 0, 50), ts::VifCode(vif::kItop, 0, 7),
           ts::VifCode(vif::kMscal, 0, 0), ts::VifCode(vif::kMscnt), ts::VifCode(vif::kMscalf, 0, 0)});
  Feed(p);
  const std::vector<ts::RecorderCall>& log = ts::RecorderLog();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_EQ(log[0].top, 100u);
  EXPECT_EQ(log[1].top, 150u);
  EXPECT_EQ(log[2].top, 100u);
  EXPECT_EQ(log[0].itop, 7u);
  EXPECT_EQ(log[0].entry, 0);
  EXPECT_EQ(log[1].entry, 1) << "MSCNT resumes where the program left off";
  EXPECT_EQ(log[2].entry, 0) << "MSCALF starts again";
}

TEST_F(Vif1Stream, InterruptBitStallsAfterItsCodeAndRaisesIntc5AtThePollPoint) {
  ts::Packets p;
  p.Words({ts::VifCode(vif::kMark, 0, 1) | vif::kInterruptBit, ts::VifCode(vif::kMark, 0, 2)});
  Feed(p);
  EXPECT_EQ(Read32(vif::kVif1_MARK), 1u);
  const std::uint32_t stat = Read32(vif::kVif1_STAT);
  EXPECT_TRUE(stat & vif::kStatInterrupt);
  EXPECT_TRUE(stat & vif::kStatInterruptStall);
  EXPECT_EQ(g_interrupts, 0);
  platform::ee::Idle();
  EXPECT_EQ(g_interrupts, 1);
  Write32(vif::kVif1_FBRST, vif::kFbrstStallCancel);
  EXPECT_EQ(Read32(vif::kVif1_MARK), 2u);
  EXPECT_FALSE(Read32(vif::kVif1_STAT) & vif::kStatInterrupt);
}

TEST_F(Vif1Stream, ErrMasksTheInterruptBitAndInvalidCodes) {
  ts::Packets p;
  p.Words({ts::VifCode(0x08), ts::VifCode(vif::kMark, 0, 3)});
  Feed(p);
  EXPECT_TRUE(Read32(vif::kVif1_STAT) & vif::kStatInvalidCode);
  EXPECT_EQ(Read32(vif::kVif1_MARK), 0u) << "an invalid code stalls the stream";
  platform::ee::Idle();
  EXPECT_EQ(g_interrupts, 1);
  Write32(vif::kVif1_FBRST, vif::kFbrstStallCancel);
  EXPECT_EQ(Read32(vif::kVif1_MARK), 3u);

  Write32(vif::kVif1_ERR, vif::kErrMaskInterrupt | vif::kErrMaskInvalidCode);
  ts::Packets masked;
  masked.Words({ts::VifCode(0x08), ts::VifCode(vif::kMark, 0, 4) | vif::kInterruptBit, ts::VifCode(vif::kMark, 0, 5)});
  Feed(masked);
  EXPECT_EQ(Read32(vif::kVif1_MARK), 5u);
  EXPECT_FALSE(vif::TheVif1().Stalled());
  platform::ee::Idle();
  EXPECT_EQ(g_interrupts, 1);
}

TEST_F(Vif1Stream, ResetForgetsTheQueueAndTheRegisters) {
  ts::Packets p;
  p.Words({ts::VifCode(vif::kStcycl, 0, 0x0101), ts::VifCode(vif::kNop) | vif::kInterruptBit,
           ts::VifCode(vif::kMark, 0, 9)});
  Feed(p);
  Write32(vif::kVif1_FBRST, vif::kFbrstReset);
  EXPECT_EQ(Read32(vif::kVif1_STAT), 0u);
  EXPECT_EQ(Read32(vif::kVif1_CYCLE), 0u);
  EXPECT_TRUE(vif::TheVif1().Drained());
  Write32(vif::kVif1_FBRST, vif::kFbrstStallCancel);
  EXPECT_EQ(Read32(vif::kVif1_MARK), 0u);
}

TEST_F(Vif1Stream, MpgPastMicroMemoryFails) {
  ts::Packets p;
  p.Quad(0, 0, 0, ts::VifCode(vif::kMpg, 4, 2046)).Quad(0).Quad(0);
  EXPECT_EXIT(Feed(p), ::testing::ExitedWithCode(1), "vif1 MPG: 32 bytes at VU1 micro memory offset 0x3FF0 run past");
}

}  // namespace
