/*
 * Sets up a black 640 x 448 frame and a cleared VU1 data memory, lets a test place its batch and
 * matrices there, runs one registered program directly and reads pixels back. The platform's VU1
 * and GS memory are the shared state, so PrepareVuStage comes first: it wipes earlier writes and
 * registers the programs RunVuStage looks up.
 */
#include "tests/support/TS_VuStage.h"

#include "platform/gs/GS_Synthesiser.h"
#include "platform/gs/GS_Testing.h"
#include "platform/vu/VU_EnginePrograms.h"
#include "platform/vu/VU_Microprogram.h"
#include "platform/vu/VU_ProgramImage.h"
#include "platform/vu/VU_Unit.h"
#include "platform/vu/VU_VertexPacketFormat.h"
#include "tests/support/TS_GraphicsPackets.h"
#include "tests/support/TS_PlatformReset.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace ts {

namespace {

constexpr int kGifPath3 = 3;
constexpr std::uint32_t kWidth = 640;
constexpr std::uint32_t kHeight = 448;

}  // namespace

void PrepareVuStage() {
  tsResetPlatform();
  platform::vu::RegisterEnginePrograms();
  const std::vector<std::uint8_t> zero(platform::vu::kVu1MemoryBytes, 0);
  platform::vu::Vu1().WriteData(0, zero.data(), zero.size(), "test");
  for (std::uint32_t y = 0; y < kHeight; ++y)
    for (std::uint32_t x = 0; x < kWidth; ++x) platform::gs::WriteLocalPixel(0, 0, 10, x, y, 0);
  // The scissor bounds are inclusive, hence 639 and 447 for a 640 x 448 frame; FBW counts units of
  // 64 pixels, so 10 is 640.
  const std::uint64_t ad[][2] = {
      {10ull << 16, 0x4C},                  // FRAME_1: FBW 10, PSMCT32
      {639ull << 16 | 447ull << 48, 0x40},  // SCISSOR_1
      {0, 0x18},                            // XYOFFSET_1
      {1ull << 16 | 1ull << 17, 0x47},      // TEST_1: depth test, always
      {1ull << 32, 0x4E},                   // ZBUF_1: no depth writes
      {0, 0x22},                            // SCANMSK: every line
  };
  Packets packet;
  packet.Quad64(GifTag(sizeof ad / sizeof ad[0], true, 0, 1), 0xE);
  for (const auto& write : ad) packet.Quad64(write[0], write[1]);
  platform::gs::Transfer(kGifPath3, packet.Words().data(), packet.Quadwords());
}

void WriteVu1(std::uint32_t address, const void* data, std::size_t quadwords) {
  // WriteData takes bytes, so both address and count are scaled by 16: quadword 3 starts at byte
  // 48.
  platform::vu::Vu1().WriteData(address * 16, data, quadwords * 16, "test");
}

void WriteVu1Floats(std::uint32_t address, float x, float y, float z, float w) {
  const float v[4] = {x, y, z, w};
  WriteVu1(address, v, 1);
}

void WriteVu1Matrix(std::uint32_t address, const float* rows) {
  WriteVu1(address, rows, 4);
}

void WriteVu1ScreenMatrix(std::uint32_t address, float shiftX) {
  // For a row vector (x, y, z, 1) this gives (x + shiftX * z, y, 1000, z). With shiftX 5, (20, 10,
  // 2) becomes (30, 10, 1000, 2), and dividing by W gives (15, 5, 500).
  const float rows[16] = {1, 0, 0, 0, 0, 1, 0, 0, shiftX, 0, 0, 1, 0, 0, 1000, 0};
  WriteVu1Matrix(address, rows);
}

void WriteVu1FieldBlock(std::uint32_t address, std::uint64_t scanmsk) {
  const std::uint64_t block[6] = {0x1000000000000002ull, 0xE, scanmsk, 0x22, scanmsk, 0x22};
  WriteVu1(address, block, 3);
}

std::uint32_t* Vu1Quadword(std::uint32_t address) {
  return platform::vu::Vu1().DataQuadword(address, "test");
}

void RunVuStage(const char* program, std::uint32_t itop, std::uint32_t context) {
  const platform::vu::Microprogram stage = platform::vu::FindMicroprogram(platform::vu::ImageNameHash(program));
  // A failed assertion returns from this function only, so a null stage is never called but the
  // calling test goes on.
  ASSERT_NE(stage, nullptr) << program;
  platform::vu::MicroprogramContext c{platform::vu::Vu1(), platform::vu::packet::kStageEntry, 0, itop, itop};
  c.context = context;
  stage(c);
}

std::uint32_t VuStagePixel(int x, int y) {
  return platform::gs::ReadLocalPixel(0, 0, 10, x, y) & 0xFFFFFF;
}

}  // namespace ts
