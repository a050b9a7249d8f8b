/*
 * Puts program images into vector unit micro memory and starts them by DMA chain, register write,
 * VCALLMS or a direct call on the unit. An image stands for a microprogram: starting its address
 * runs the native function registered under the image's name, provided the whole image is still
 * there. Successful runs show in g_largeRuns or the recorder log, which SetUp clears because the
 * tests share them. Refused starts and stray writes end the process, so EXPECT_EXIT runs them in a
 * child and the parent's state stays as it was.
 */
#include "platform/vu/VU_Unit.h"

#include "platform/dma/DMA_Controller.h"
#include "platform/ee/EE_Memory.h"
#include "platform/ee/EE_Registers.h"
#include "platform/vu/VU_Microprogram.h"
#include "platform/vu/VU_ProgramImage.h"
#include "tests/support/TS_GraphicsPackets.h"
#include "tests/support/TS_Microprograms.h"
#include "tests/support/TS_PlatformReset.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

using platform::ee::Write32;

constexpr char kLargeProgram[] = "vuTestTransformClip243";
constexpr std::uint32_t kLargeSize = 243;
int g_largeRuns = 0;
void vuTestLarge(platform::vu::MicroprogramContext&) {
  ++g_largeRuns;
}
// Registered during static initialisation, before any test runs; the name must equal the one given
// to ts::ProgramImage, or the start could not find vuTestLarge.
const platform::vu::MicroprogramRegistration s_large(kLargeProgram, vuTestLarge);

// A program image built at compile time, as the program's data would hold it.
constexpr auto kConstantImage = [] {
  // Two quadwords of four words each, the size passed to MakeProgramImage below; a larger size
  // needs a larger array.
  std::array<std::uint32_t, 8> words{};
  platform::vu::MakeProgramImage(words.data(), "vuTestConstant", 2);
  return words;
}();
static_assert(kConstantImage[0] == platform::vu::kImageSignature && kConstantImage[1] == 2);

class VuUnit : public ::testing::Test {
 protected:
  void SetUp() override {
    tsResetPlatform();
    ts::RecorderLog().clear();
    g_largeRuns = 0;
  }
  // Uploads as the micro manager does: REF chunks of at most 127 quadwords with FLUSHE and MPG.
  static void Upload(ts::Packets& chain, std::uint32_t source, std::uint32_t sizeQW, std::uint32_t address) {
    // MPG counts doublewords in eight bits, so 127 quadwords give 254, while 128 would give 256
    // and be masked to 0. For 243 quadwords the second chunk has 116, a count of 232, and goes to
    // doubleword 254. A size of zero adds no tag.
    for (std::uint32_t done = 0; done < sizeQW; done += 127) {
      const std::uint32_t chunk = sizeQW - done < 127 ? sizeQW - done : 127;
      chain.Tag(platform::dma::kRef, chunk, source + done * 16, 0x10000000,
                0x4A000000 | ((chunk * 2) & 0xFF) << 16 | (address + done * 2));
    }
  }
};

TEST_F(VuUnit, ImageSentByTwoMpgsRunsOnMscalUntilHalfOfItIsOverwritten) {
  // The image lies 64 KiB above the chain, which starts at the arena's base, so building the chain
  // does not overwrite it.
  const std::uint32_t image = ts::LowArenaAddress() + 0x10000;
  const std::vector<std::uint32_t> words = ts::ProgramImage(kLargeProgram, kLargeSize);
  std::memcpy(platform::ee::FromBus(image), words.data(), words.size() * 4);
  ts::Packets chain(ts::LowArenaAddress());
  Upload(chain, image, kLargeSize, 0);
  EXPECT_EQ(chain.Quadwords(), 2u) << "243 quadwords go as 127 + 116";
  chain.Tag(platform::dma::kCnt, 0, 0, 0x14000000, 0x11000000);  // MSCAL 0, FLUSH
  chain.Tag(platform::dma::kCnt, 0, 0, 0x14000000, 0x11000000);
  chain.Tag(platform::dma::kEnd, 0);
  ts::RunChain(chain);
  EXPECT_EQ(g_largeRuns, 2);

  // Another program over the second half: the first image is no longer intact.
  const std::uint32_t zeros = image + 0x8000;
  ts::Packets again(ts::LowArenaAddress());
  // Doubleword 242 is quadword 121, and 121 + 122 = 243, so this covers the image exactly to its
  // end. Its opening words survive, which shows that the check spans the whole image.
  Upload(again, zeros, 122, 242);
  again.Tag(platform::dma::kCnt, 0, 0, 0x14000000, 0x11000000);
  again.Tag(platform::dma::kEnd, 0);
  EXPECT_EXIT(ts::RunChain(again), ::testing::ExitedWithCode(1),
              "vif1 MSCAL: no intact microprogram image at VU1 micro address 0x0");
}

TEST_F(VuUnit, ProgramsRunFromEveryStartingDoor) {
  const std::vector<std::uint32_t> recorder = ts::ProgramImage(ts::kRecorderProgram, 4);
  // VU1 micro memory through the EE's window; started through CMSAR1 (address in doublewords).
  for (std::size_t i = 0; i < recorder.size(); ++i)
    Write32(platform::vu::kVu1MicroAddress + 0x100 + 4 * i, recorder[i]);
  Write32(platform::vu::kVu1DataAddress, 42);
  // Doubleword 0x20 is byte 0x100, where the image was written. The data word must be in place
  // first, since the program reads it during the start.
  platform::vu::WriteCMSAR1(0x20);
  // VU0: 4 KiB memories, started by VCALLMS.
  platform::vu::WriteMemory(platform::vu::kVu0MicroAddress + 0xFC0, recorder.data(), recorder.size() * 4);
  Write32(platform::vu::kVu0DataAddress, 7);
  platform::vu::VCALLMS(0xFC0 / 8);
  const std::vector<ts::RecorderCall>& log = ts::RecorderLog();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0].value, 42u);
  EXPECT_EQ(log[1].value, 7u);
  // VU1 still holds 42 after VU0 was given 7: the units' data memories are separate.
  EXPECT_EQ(platform::ee::Read32(platform::vu::kVu1DataAddress), 42u);
}

TEST_F(VuUnit, ImagesAreRecognisedOnlyWhereTheyStartAndWhileWhole) {
  const std::vector<std::uint32_t> recorder = ts::ProgramImage(ts::kRecorderProgram, 4);
  platform::vu::Unit& vu1 = platform::vu::Vu1();
  vu1.WriteMicro(0, recorder.data(), recorder.size() * 4, "test");
  vu1.Start(0, 0, 0, "test");
  EXPECT_EQ(ts::RecorderLog().size(), 1u);
  EXPECT_EXIT(vu1.Start(2, 0, 0, "test"), ::testing::ExitedWithCode(1),
              "test: no intact microprogram image at VU1 micro address 0x2");
  // Word 13 is in the last of the four quadwords; flipping one bit there is enough to make the
  // image that ran above unrecognisable.
  const std::uint32_t changed = recorder[13] ^ 1;
  vu1.WriteMicro(13 * 4, &changed, 4, "test");
  EXPECT_EXIT(vu1.Start(0, 0, 0, "test"), ::testing::ExitedWithCode(1), "no intact microprogram image");
}

TEST_F(VuUnit, MemoryOutsideTheUnitsFails) {
  // This is the first address after VU0's 4 KiB of micro memory, so the write is refused instead
  // of wrapping round.
  EXPECT_EXIT(platform::ee::Write32(0x11001000, 1), ::testing::ExitedWithCode(1),
              "vu: 4 bytes at 0x11001000 are not inside a vector unit's memory");
}

}  // namespace
