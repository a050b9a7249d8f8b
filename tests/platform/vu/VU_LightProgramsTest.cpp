// The quadric lighting stage run as the renderer runs its shaders: one batch of normals in data memory.
#include "platform/vu/VU_LightPrograms.h"

#include "platform/vu/VU_EnginePrograms.h"
#include "platform/vu/VU_Microprogram.h"
#include "platform/vu/VU_ProgramImage.h"
#include "platform/vu/VU_Unit.h"
#include "platform/vu/VU_VertexPacketFormat.h"
#include "tests/support/TS_Microprograms.h"
#include "tests/support/TS_PlatformReset.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

namespace {

namespace vp = platform::vu::packet;

constexpr std::uint32_t kContext = vp::kFirstPackedContext;
constexpr std::uint32_t kHeader = vp::BufferAddress(0);

struct Normal {
  float x, y, z;
};

// Runs the stage over the normals with the ten context quadwords; the colours it leaves.
std::vector<std::array<std::uint32_t, 4>> Light(const float (&context)[10][4], const std::vector<Normal>& normals) {
  platform::vu::RegisterEnginePrograms();
  platform::vu::Unit& unit = platform::vu::Vu1();
  unit.WriteData(kContext * 16, context, sizeof context, "test context");
  const float row = vp::RowFloat(4);
  const std::uint32_t header[4] = {static_cast<std::uint32_t>(normals.size()) | vp::kHeaderFlag, vp::kLayoutNormals, 0,
                                   0};
  unit.WriteData(kHeader * 16, header, sizeof header, "test header");
  for (std::size_t i = 0; i < normals.size(); ++i) {
    // As the VIF leaves a 16-bit fraction after its row addition.
    const float stored[4] = {row + normals[i].x * (32767.0f / 32768.0f), row + normals[i].y * (32767.0f / 32768.0f),
                             row + normals[i].z * (32767.0f / 32768.0f), 0.0f};
    unit.WriteData(static_cast<std::uint32_t>(kHeader + 2 + vp::kSlotQuadwords * i) * 16, stored, sizeof stored,
                   "test normal");
  }
  const std::vector<std::uint32_t> image = ts::ProgramImage("gxShaderAssembly_LightQuadric", 1);
  const platform::vu::Microprogram program = platform::vu::FindMicroprogram(image[platform::vu::kImageNameWord]);
  EXPECT_NE(program, nullptr);
  platform::vu::MicroprogramContext c{unit, vp::kStageEntry, 0, kHeader, kHeader};
  c.context = kContext;
  program(c);
  std::vector<std::array<std::uint32_t, 4>> colours(normals.size());
  for (std::size_t i = 0; i < normals.size(); ++i) {
    unit.ReadData(static_cast<std::uint32_t>(kHeader + 2 + vp::kSlotQuadwords * i) * 16, colours[i].data(), 16,
                  "test colour");
  }
  return colours;
}

TEST(LightQuadricProgram, EachChannelIsTheQuadricOfTheNormalClampedToAByte) {
  tsResetPlatform();
  // Half a unit in q0 keeps the truncation clear of the fractions' rounding.
  float context[10][4] = {};
  const float q0[4] = {10.5f, 20.5f, 30.5f, 64.5f};
  std::copy(q0, q0 + 4, context[0]);
  context[3][0] = 100.0f;  // z, red
  context[6][1] = 50.0f;   // z squared, green
  context[7][2] = 40.0f;   // xy, blue
  context[1][3] = 400.0f;  // x, alpha
  const auto colours = Light(context, {{0.0f, 0.0f, 1.0f}, {0.6f, 0.8f, 0.0f}, {0.0f, 0.0f, -1.0f}});
  EXPECT_EQ(colours[0], (std::array<std::uint32_t, 4>{110, 70, 30, 64}));
  EXPECT_EQ(colours[1], (std::array<std::uint32_t, 4>{10, 20, 49, 255}));
  // Below zero is black.
  EXPECT_EQ(colours[2], (std::array<std::uint32_t, 4>{0, 70, 30, 64}));
  tsResetPlatform();
}

}  // namespace
