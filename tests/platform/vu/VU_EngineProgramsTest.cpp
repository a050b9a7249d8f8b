// The instance-group program: a batch drawn once per instance entry through the shaders after it.
#include "platform/vu/VU_ProgramImage.h"
#include "platform/vu/VU_ShaderContextFormat.h"
#include "platform/vu/VU_Unit.h"
#include "platform/vu/VU_VertexPacketFormat.h"
#include "tests/support/TS_PlatformReset.h"
#include "tests/support/TS_VuStage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

namespace vp = platform::vu::packet;
namespace ctx = platform::vu::context;

constexpr std::uint32_t kBatch = vp::BufferAddress(0);
constexpr std::uint32_t kContext = vp::kFirstPackedContext;
constexpr std::uint32_t kTransformProgram = 0;     // micro address of the transform stage's image
constexpr std::uint32_t kInstanceProgram = 0x100;  // never read: the test runs it as a stage itself
constexpr std::uint32_t kRed = 0x0000FE;

class InstanceGroupProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ts::PrepareVuStage();
    // The transform stage's image in micro memory, where the active list names it.
    std::vector<std::uint32_t> image(4 * 16);
    platform::vu::MakeProgramImage(image.data(), "gxShaderAssembly_TransformClip_PCT", 16);
    platform::vu::Vu1().WriteMicro(kTransformProgram * 8, image.data(), image.size() * 4, "test");
    const std::uint32_t active[4] = {2, 0, 0, 0};
    ts::WriteVu1(vp::kActiveList, active, 1);
    const std::uint32_t self[4] = {kInstanceProgram, kContext, 0, 0};
    const std::uint32_t transform[4] = {kTransformProgram, vp::kClipContext, 0, 0};
    ts::WriteVu1(vp::kActiveList + 1, self, 1);
    ts::WriteVu1(vp::kActiveList + 2, transform, 1);
    // Screen = model, no clipping, untextured strips of the vertex colour.
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ts::WriteVu1Matrix(vp::kContextLoadMatrix, identity);
    const std::uint32_t strip[4] = {0x8000, 1u << 14 | 4u << 15 | 3u << 28, 0x412, 0};
    ts::WriteVu1(vp::kStripTag, strip, 1);
  }
  void TearDown() override { tsResetPlatform(); }

  // A red square of side 50 from (100, 100), float positions.
  static void WriteSquare() {
    const std::uint32_t header[4] = {4 | vp::kHeaderFlag, vp::kLayoutPlain, 0, 0};
    ts::WriteVu1(kBatch, header, 1);
    const std::uint32_t red[4] = {kRed, 0, 0, 0x80};
    for (std::uint32_t i = 0; i < 4; ++i) {
      ts::WriteVu1Floats(kBatch + 1 + 3 * i, 0, 0, 1, 0);
      ts::WriteVu1(kBatch + 2 + 3 * i, red, 1);
      ts::WriteVu1Floats(kBatch + 3 + 3 * i, (i & 1) ? 150.0f : 100.0f, (i & 2) ? 150.0f : 100.0f, 1000.0f, 1.0f);
    }
    const std::uint32_t mask[4] = {0xC000, 0, 0, 0};
    ts::WriteVu1(vp::KickMaskAddress(kBatch, 4), mask, 1);
  }
  static void WriteEntries(const std::vector<std::vector<float>>& entries) {
    const std::uint32_t count[4] = {static_cast<std::uint32_t>(entries.size()), 0, 0, 0};
    ts::WriteVu1(kContext, count, 1);
    for (std::uint32_t e = 0; e < entries.size(); ++e) {
      const std::vector<float>& p = entries[e];
      ts::WriteVu1Floats(kContext + ctx::kInstanceGroupEntries + e, p[0], p[1], p[2], p[3]);
    }
  }
};

TEST_F(InstanceGroupProgram, DrawsTheBatchOncePerEntryThroughTheShadersAfterIt) {
  WriteSquare();
  WriteEntries({{200, 0, 0, 1}, {0, 200, 0, 1}, {100, 100, 0, 2}});
  ts::RunVuStage("gxShaderAssembly_InstanceGroup", kBatch, kContext);
  const struct {
    int x, y;
    std::uint32_t colour;
  } pixels[] = {
      {325, 125, kRed}, {125, 325, kRed},  // moved
      {300, 300, kRed}, {390, 390, kRed},  // twice the size from (300, 300) to (400, 400)
      {125, 125, 0},                       // not in place
      {410, 410, 0},
  };
  for (const auto& p : pixels) EXPECT_EQ(ts::VuStagePixel(p.x, p.y), p.colour) << p.x << ", " << p.y;
  // The batch is put back and emptied: the transform stage the renderer runs next draws nothing.
  EXPECT_EQ(ts::Vu1Quadword(kBatch)[0] & 0x7FFF, 0u);
  EXPECT_EQ(reinterpret_cast<float*>(ts::Vu1Quadword(kBatch + 3))[0], 100.0f);
  ts::RunVuStage("gxShaderAssembly_TransformClip_PCT", kBatch, vp::kClipContext);
  EXPECT_EQ(ts::VuStagePixel(125, 125), 0u);
}

TEST_F(InstanceGroupProgram, WithoutEntriesTheBatchIsLeftToBeDrawnOnceInPlace) {
  WriteSquare();
  WriteEntries({});
  ts::RunVuStage("gxShaderAssembly_InstanceGroup", kBatch, kContext);
  EXPECT_EQ(ts::VuStagePixel(125, 125), 0u);
  EXPECT_EQ(ts::Vu1Quadword(kBatch)[0] & 0x7FFF, 4u);
  ts::RunVuStage("gxShaderAssembly_TransformClip_PCT", kBatch, vp::kClipContext);
  EXPECT_EQ(ts::VuStagePixel(125, 125), kRed);
}

}  // namespace
