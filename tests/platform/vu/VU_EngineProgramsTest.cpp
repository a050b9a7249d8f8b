// The engine's shader programs: the instance group (a batch drawn once per instance entry through the shaders
// after it), and the lighting and unclipped transform stages against their per-field formulas.
#include "platform/gs/GS_Testing.h"
#include "platform/vu/VU_ProgramImage.h"
#include "platform/vu/VU_ShaderContextFormat.h"
#include "platform/vu/VU_Unit.h"
#include "platform/vu/VU_VertexPacketFormat.h"
#include "tests/support/TS_PlatformReset.h"
#include "tests/support/TS_VuStage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

namespace vp = platform::vu::packet;
namespace ctx = platform::vu::context;

// Addresses passed to the ts:: helpers count quadwords. The header sits at kBatch, and vertex i
// takes the three quadwords from kBatch + 1 + 3 * i: texture coordinates, then colour or normal,
// then position.
constexpr std::uint32_t kBatch = vp::BufferAddress(0);
constexpr std::uint32_t kContext = vp::kFirstPackedContext;
constexpr std::uint32_t kTransformProgram = 0;     // micro address of the transform stage's image
constexpr std::uint32_t kInstanceProgram = 0x100;  // never read: the test runs it as a stage itself
constexpr std::uint32_t kRed = 0x0000FE;

// Puts the transform stage behind the instance group in the active list, so that running the group
// alone also draws. Tests then read pixels for what was drawn and batch memory for what was left
// behind.
class InstanceGroupProgram : public ::testing::Test {
 protected:
  void SetUp() override {
    ts::PrepareVuStage();
    // The transform stage's image in micro memory, where the active list names it.
    std::vector<std::uint32_t> image(4 * 16);
    platform::vu::MakeProgramImage(image.data(), "gxShaderAssembly_TransformClip_PCT", 16);
    // The address is scaled by 8 because it counts 8-byte micro instructions, while WriteMicro
    // takes bytes. The 16-quadword image is 256 bytes, or 32 instructions.
    platform::vu::Vu1().WriteMicro(kTransformProgram * 8, image.data(), image.size() * 4, "test");
    // The first quadword holds the number of stages. Each one after it pairs a program's micro
    // address with its context, in running order, so the group's own entry must come before the
    // transform's.
    const std::uint32_t active[4] = {2, 0, 0, 0};
    ts::WriteVu1(vp::kActiveList, active, 1);
    const std::uint32_t self[4] = {kInstanceProgram, kContext, 0, 0};
    const std::uint32_t transform[4] = {kTransformProgram, vp::kClipContext, 0, 0};
    ts::WriteVu1(vp::kActiveList + 1, self, 1);
    ts::WriteVu1(vp::kActiveList + 2, transform, 1);
    // Screen = model, no clipping, untextured strips of the vertex colour.
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    ts::WriteVu1Matrix(vp::kContextLoadMatrix, identity);
    // A GIF tag: PRE at bit 14, PRIM 4 (triangle strip) from bit 15 and three registers from bit
    // 28. 0x412 read from its low digit gives ST, RGBAQ, XYZF2, the order of a vertex's three
    // quadwords.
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
      // Bit 0 of i picks the right side and bit 1 the lower one, so the corners run in a Z and the
      // strip's two triangles fill the square.
      ts::WriteVu1Floats(kBatch + 3 + 3 * i, (i & 1) ? 150.0f : 100.0f, (i & 2) ? 150.0f : 100.0f, 1000.0f, 1.0f);
    }
    const std::uint32_t mask[4] = {0xC000, 0, 0, 0};
    ts::WriteVu1(vp::KickMaskAddress(kBatch, 4), mask, 1);
  }
  // Every entry must hold four floats, as p[0] to p[3] are read unchecked. An empty list still
  // writes its count of 0, replacing whatever count was there.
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
  // The first three values move the square and the fourth scales it first: the last entry takes
  // 100 to 100 * 2 + 100 = 300 and 150 to 150 * 2 + 100 = 400.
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

// With a count of 0 the group must neither draw nor empty the batch. The header keeps its 4
// vertices, and the transform stage run afterwards draws the square.
TEST_F(InstanceGroupProgram, WithoutEntriesTheBatchIsLeftToBeDrawnOnceInPlace) {
  WriteSquare();
  WriteEntries({});
  ts::RunVuStage("gxShaderAssembly_InstanceGroup", kBatch, kContext);
  EXPECT_EQ(ts::VuStagePixel(125, 125), 0u);
  EXPECT_EQ(ts::Vu1Quadword(kBatch)[0] & 0x7FFF, 4u);
  ts::RunVuStage("gxShaderAssembly_TransformClip_PCT", kBatch, vp::kClipContext);
  EXPECT_EQ(ts::VuStagePixel(125, 125), kRed);
}

// Random words for the vertex stages, a fair share of them values at the edges of the conversions.
class EdgeValues {
 public:
  // The fixed seed makes a failing run repeat exactly. Adding or reordering draws in a test
  // changes every value after them.
  std::uint32_t Word() {
    m_seed = m_seed * 1664525u + 1013904223u;
    return m_seed;
  }
  float Float(float range) {
    static const float edges[] = {0.0f,
                                  -0.0f,
                                  1.0f,
                                  -1.0f,
                                  std::numeric_limits<float>::infinity(),
                                  -std::numeric_limits<float>::infinity(),
                                  std::numeric_limits<float>::quiet_NaN(),
                                  1e-30f,
                                  3e9f,
                                  -3e9f};
    const std::uint32_t w = Word();
    // The low bits decide whether an edge is used, so the index comes from the bits above them; w
    // % 8 is 0 here and would pick the same edge each time. Edges are returned as they are,
    // without the range.
    if (w % 8 == 0) return edges[(w >> 8) % std::size(edges)];
    // The upper 24 bits fit a float exactly and give a value from -range up to, but not including,
    // range. For example 0xC00000 becomes 0.75, then 0.5 * range.
    return (static_cast<float>(w >> 8) / 16777216.0f * 2.0f - 1.0f) * range;
  }
  std::uint32_t Colour() {
    // 0x7FFFFFBF and 0x7FFFFFC0 straddle a rounding step: as floats the first becomes 2147483520,
    // which still fits an int and clamps to 255, while the second becomes 2147483648, which does
    // not fit and ends as 0.
    static const std::uint32_t edges[] = {0, 255, 256, 0x00FFFFFF, 0x7FFFFFBF, 0x7FFFFFC0, 0x80000000, 0xFFFFFFFF};
    const std::uint32_t w = Word();
    return w % 4 == 0 ? edges[(w >> 8) % std::size(edges)] : (w >> 8) % 300;
  }

 private:
  std::uint32_t m_seed = 2024;
};

// The range is tested before the cast because C++ leaves an out-of-range cast undefined. Callers
// clamp the result, so 3e9 ends as 0 and not as the upper limit.
int Truncated(float v) {
  // The scalar conversion as the host does it: out of range (and NaN) gives the lowest integer.
  return std::isnan(v) || v >= 2147483648.0f || v < -2147483648.0f ? std::numeric_limits<int>::min()
                                                                   : static_cast<int>(v);
}

std::uint32_t Bits(float f) {
  return std::bit_cast<std::uint32_t>(f);
}

class VertexStages : public ::testing::Test {
 protected:
  void SetUp() override {
    ts::PrepareVuStage();
    platform::gs::UseDrawing(false);  // the kicked packets are read back, not drawn
  }
  // Drawing is a platform-wide switch, so it is turned on again here and does not outlast the
  // test.
  void TearDown() override {
    platform::gs::UseDrawing(true);
    tsResetPlatform();
  }
};

TEST_F(VertexStages, UnclippedTransformWritesEachFieldAsItsScalarFormula) {
  EdgeValues values;
  const std::uint32_t strip[4] = {0x8000, 1u << 14 | 4u << 15 | 3u << 28, 0x412, 0};
  const float textureRow = vp::RowFloat(4);
  for (const std::uint32_t layout : {vp::kLayoutPlain, vp::kLayoutTextured, vp::kLayoutCompressed}) {
    SCOPED_TRACE(::testing::Message() << "layout " << layout);
    const std::uint32_t n = vp::kMaximumBatch;
    const float row = vp::RowFloat(layout == vp::kLayoutCompressed ? 4 : 0);
    float matrix[16];
    for (float& m : matrix) m = values.Float(4.0f);
    matrix[15] = 1.0f;
    ts::WriteVu1Matrix(vp::kContextLoadMatrix, matrix);
    ts::WriteVu1(vp::kStripTag, strip, 1);
    const std::uint32_t noClip[4] = {0, 0, 0, 0};
    ts::WriteVu1(vp::kClipFlag, noClip, 1);
    // The third word carries the row constant the positions were stored with, as raw float bits;
    // it is RowFloat(0) for the layouts whose positions are plain floats.
    const std::uint32_t header[4] = {n | vp::kHeaderFlag, layout, Bits(row), 0};
    ts::WriteVu1(kBatch, header, 1);
    std::vector<std::uint32_t> slots(12 * n);
    for (std::uint32_t i = 0; i < n; ++i) {
      std::uint32_t* slot = slots.data() + 12 * i;
      // Coordinates are stored as a sum with the row constant, which rounds them. The expected
      // values are therefore decoded from these stored words and not taken from the numbers drawn.
      slot[0] = Bits(textureRow + values.Float(2.0f));
      slot[1] = Bits(textureRow + values.Float(2.0f));
      for (int k = 4; k < 8; ++k) slot[k] = values.Colour();
      for (int k = 8; k < 11; ++k)
        slot[k] = Bits((layout == vp::kLayoutCompressed ? row : 0.0f) + values.Float(500.0f));
      ts::WriteVu1(kBatch + 1 + 3 * i, slot, 3);
    }
    const std::uint32_t mask[4] = {0xC123, 0x0000A000, 0, 0};
    ts::WriteVu1(vp::KickMaskAddress(kBatch, n), mask, 1);

    ts::RunVuStage("gxShaderAssembly_TransformClip_PCT", kBatch, vp::kClipContext);

    for (std::uint32_t i = 0; i < n; ++i) {
      const std::uint32_t* in = slots.data() + 12 * i;
      float model[4] = {1.0f, 1.0f, 1.0f, 1.0f};
      for (int k = 0; k < 3; ++k) {
        const float stored = std::bit_cast<float>(in[8 + k]);
        model[k] = layout == vp::kLayoutCompressed ? vp::DecodeFraction(stored, row) : stored;
      }
      float h[4];
      for (int j = 0; j < 4; ++j) {
        // The vector multiplies from the left, with the translation in elements 12 to 14. Results
        // are compared bit for bit, so the order of these additions matters.
        h[j] = model[0] * matrix[j] + model[1] * matrix[4 + j] + model[2] * matrix[8 + j] + model[3] * matrix[12 + j];
      }
      // A w of 0 gives q = 1 instead of an infinity. A NaN w passes the test and makes q NaN.
      const float q = h[3] != 0.0f ? 1.0f / h[3] : 1.0f;
      std::uint32_t expected[12];
      expected[0] = Bits(vp::DecodeFraction(std::bit_cast<float>(in[0]), textureRow) * q);
      expected[1] = Bits(vp::DecodeFraction(std::bit_cast<float>(in[1]), textureRow) * q);
      expected[2] = Bits(q);
      expected[3] = 0;
      for (int k = 0; k < 4; ++k) expected[4 + k] = std::clamp(Truncated(static_cast<float>(in[4 + k])), 0, 255);
      // Screen positions are fixed point with 4 fraction bits, so 100.0 is stored as 1600, and are
      // held to 16 bits.
      expected[8] = static_cast<std::uint32_t>(std::clamp(Truncated(h[0] * q * 16.0f), 0, 0xFFFF));
      expected[9] = static_cast<std::uint32_t>(std::clamp(Truncated(h[1] * q * 16.0f), 0, 0xFFFF));
      const float z = std::clamp(h[2] * q, 0.0f, 16777215.0f);
      // std::clamp hands a NaN back unchanged, so it needs its own case before the cast. Depth is
      // held to 24 bits and stored from bit 4: 1000 becomes 16000.
      expected[10] = std::isnan(z) ? 0u : static_cast<std::uint32_t>(z) << 4;
      // Bit 15 of the position's last word is the GS flag that takes a vertex in without drawing a
      // triangle.
      expected[11] = vp::NoKick(mask, i) ? 0x8000u : 0u;
      const std::uint32_t* out = ts::Vu1Quadword(kBatch + 1 + 3 * i);
      for (int k = 0; k < 12; ++k) EXPECT_EQ(out[k], expected[k]) << "vertex " << i << " word " << k;
    }
  }
}

TEST_F(VertexStages, DiffuseLightingWritesEachChannelAsItsScalarFormula) {
  EdgeValues values;
  const float row = vp::RowFloat(4);
  for (int pass = 0; pass < 4; ++pass) {
    SCOPED_TRACE(::testing::Message() << "pass " << pass);
    const std::uint32_t n = vp::kMaximumBatch;
    float context[12];
    // The first two passes mostly keep the factors within 1; the last two go up to 300 and push
    // many channels into the clamps.
    for (float& v : context) v = values.Float(pass < 2 ? 1.0f : 300.0f);
    ts::WriteVu1(kContext, context, 3);
    const std::uint32_t header[4] = {n | vp::kHeaderFlag, vp::kLayoutNormals, Bits(row), 0};
    ts::WriteVu1(kBatch, header, 1);
    std::vector<std::uint32_t> normals(4 * n);
    for (std::uint32_t i = 0; i < n; ++i) {
      for (int k = 0; k < 4; ++k) normals[4 * i + k] = Bits(row + values.Float(2.0f));
      ts::WriteVu1(kBatch + 2 + 3 * i, normals.data() + 4 * i, 1);
    }

    ts::RunVuStage("gxShaderAssembly_LightDiffuse", kBatch, kContext);

    const float* light = context;
    const float* colour = context + 4;
    const float* material = context + 8;
    for (std::uint32_t i = 0; i < n; ++i) {
      float d = 0.0f;
      for (int k = 0; k < 3; ++k) d += vp::DecodeFraction(std::bit_cast<float>(normals[4 * i + k]), row) * light[k];
      // The argument order matters: with d first a NaN stays NaN and the channel ends as 0,
      // whereas std::max(0.0f, d) would turn it into 0 and let the ambient term through.
      d = std::max(d, 0.0f);
      const std::uint32_t* out = ts::Vu1Quadword(kBatch + 2 + 3 * i);
      for (int k = 0; k < 3; ++k) {
        // light[3] is the ambient factor, with 128 as full. With material 1, ambient 0.25, d 0.5
        // and colour 128 the channel is 32 + 64 = 96.
        const int expected = std::clamp(Truncated(material[k] * (128.0f * light[3] + d * colour[k])), 0, 255);
        EXPECT_EQ(out[k], static_cast<std::uint32_t>(expected)) << "vertex " << i << " channel " << k;
      }
      // Alpha takes no light: it is the material's alone, with 1 giving 128.
      EXPECT_EQ(out[3], static_cast<std::uint32_t>(std::clamp(Truncated(material[3] * 128.0f), 0, 255)));
    }
  }
}

// The stages work vertices in groups; a vertex must come out the same whatever the batch size, with its group
// full, cut short or alone.
TEST_F(VertexStages, EachVertexComesOutTheSameWhateverTheBatchSize) {
  EdgeValues values;
  const float row = vp::RowFloat(4);
  float matrix[16];
  for (float& m : matrix) m = values.Float(4.0f);
  matrix[15] = 1.0f;
  ts::WriteVu1Matrix(vp::kContextLoadMatrix, matrix);
  const std::uint32_t strip[4] = {0x8000, 1u << 14 | 4u << 15 | 3u << 28, 0x412, 0};
  ts::WriteVu1(vp::kStripTag, strip, 1);
  const std::uint32_t noClip[4] = {0, 0, 0, 0};
  ts::WriteVu1(vp::kClipFlag, noClip, 1);
  float light[12];
  for (float& v : light) v = values.Float(300.0f);
  ts::WriteVu1(kContext, light, 3);
  std::vector<std::uint32_t> slots(12 * vp::kMaximumBatch);
  // Every word is row-encoded, colours included, so one set of slots can feed both stages.
  for (std::uint32_t& word : slots) word = Bits(row + values.Float(2.0f));
  const std::uint32_t mask[4] = {0xC123, 0x0000A000, 0, 0};

  struct Stage {
    const char* program;
    std::uint32_t layout;
    std::uint32_t context;
  };
  for (const Stage& stage : {Stage{"gxShaderAssembly_TransformClip_PCT", vp::kLayoutCompressed, vp::kClipContext},
                             Stage{"gxShaderAssembly_LightDiffuse", vp::kLayoutNormals, kContext}}) {
    SCOPED_TRACE(stage.program);
    // The stages write their results over the batch, so each run stores header, slots and mask
    // afresh. The mask's address depends on n, and its bits stay the same so that a vertex keeps
    // its flag at any size.
    const auto run = [&](std::uint32_t n) {
      const std::uint32_t header[4] = {n | vp::kHeaderFlag, stage.layout, Bits(row), 0};
      ts::WriteVu1(kBatch, header, 1);
      ts::WriteVu1(kBatch + 1, slots.data(), 3 * n);
      ts::WriteVu1(vp::KickMaskAddress(kBatch, n), mask, 1);
      ts::RunVuStage(stage.program, kBatch, stage.context);
      std::vector<std::uint32_t> out(12 * n);
      for (std::uint32_t q = 0; q < 3 * n; ++q) std::copy_n(ts::Vu1Quadword(kBatch + 1 + q), 4, out.data() + 4 * q);
      return out;
    };
    const std::vector<std::uint32_t> whole = run(vp::kMaximumBatch);
    for (std::uint32_t n = 1; n <= 9; ++n) {
      const std::vector<std::uint32_t> part = run(n);
      // Only the part's 12 * n words are compared, with the start of the full run, which must
      // therefore hold at least 9 vertices.
      EXPECT_TRUE(std::equal(part.begin(), part.end(), whole.begin())) << n << " vertices";
    }
  }
}

}  // namespace
