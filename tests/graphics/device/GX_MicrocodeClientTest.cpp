// Vertex packets of the microcode clients: batches, chunks, the kick mask, what a packet carries, the
// descriptor and the camera's depth range.
#include "graphics/device/GX_MicrocodeClient.h"

#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector4D.h"
#include "graphics/device/GX_AnimationDeviceExtension.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2RenderStates.h"
#include "platform/vu/VU_VertexPacketFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numeric>
#include <utility>
#include <vector>

namespace {

namespace vp = platform::vu::packet;

// The batches of a packet as the VU1 side reads it: per batch its vertex count and kick-mask words.
struct Batch {
  std::uint32_t count;
  std::uint32_t maskX;
};
struct Walk {
  std::vector<Batch> batches;
  std::vector<std::uint32_t> chunkTags;
  std::vector<std::uint32_t> unpacks;  // every UNPACK format seen
  // Every UNPACK code and STMASK value with the word offset of its data.
  std::vector<std::pair<std::uint32_t, int>> codes;
};

// Follows the VIF codes the clients write (a test-side reading of the packet, not the device's).
Walk WalkPacket(const std::vector<std::uint32_t>& words, int used) {
  Walk walk;
  int i = 0;
  while (i < used) {
    const std::uint32_t tag = words[static_cast<std::size_t>(i)];
    walk.chunkTags.push_back(tag & 0xF0000000);
    const int end = i + 4 + 4 * static_cast<int>(tag & 0xFFFF);
    int w = i + 2;
    std::uint32_t count = 0;
    while (w < end) {
      const std::uint32_t code = words[static_cast<std::size_t>(w++)];
      const std::uint32_t cmd = code >> 24;
      const std::uint32_t num = (code >> 16) & 0xFF;
      if (cmd == 0x30) {
        w += 4;
      } else if (cmd == 0x20) {
        walk.codes.push_back({code, w});
        w += 1;
      } else if (cmd >= 0x60) {
        walk.unpacks.push_back(cmd);
        walk.codes.push_back({code, w});
        const std::uint32_t vn = (cmd >> 2) & 3;
        const std::uint32_t vl = cmd & 3;
        const std::uint32_t bits = vl == 3 ? 16u * num : (32u >> vl) * (vn + 1) * num;
        const std::uint32_t address = code & 0x3FF;
        if (cmd == vp::kV3_32 && num == 1 && (address - vp::kBufferBase) % vp::kBufferSize == 0) {
          count = words[static_cast<std::size_t>(w)] & 0x7FFF;
        }
        if (cmd == vp::kV2_16 && num == 1) walk.batches.push_back({count, words[static_cast<std::size_t>(w)] & 0xFFFF});
        w += static_cast<int>((bits + 31) / 32);
      }
    }
    i = end;
  }
  return walk;
}

std::vector<unsigned short> OneStrip(int length, int first = 0) {
  std::vector<unsigned short> strip{static_cast<unsigned short>(length)};
  for (int k = 0; k < length; ++k) strip.push_back(static_cast<unsigned short>(first + k));
  return strip;
}

struct Arrays {
  explicit Arrays(int n)
      : positions(static_cast<std::size_t>(n)),
        colours(static_cast<std::size_t>(n)),
        normals(static_cast<std::size_t>(n), mlVector4D(0.0f, 0.0f, 1.0f, 0.0f)) {
    for (int i = 0; i < n; ++i) positions[static_cast<std::size_t>(i)] = mlVector4D(float(i), 1.0f, 2.0f, 1.0f);
  }
  std::vector<mlVector4D> positions;
  std::vector<gxColor> colours;
  std::vector<mlVector4D> normals;
};

TEST(MicrocodeClient, LongStripsContinueWithTheirLastTwoVerticesMuted) {
  gxMicrocodeClient client(4, false, false, true, false);
  ASSERT_EQ(client.GetBatchSize(), 28);
  Arrays a(29);
  const std::vector<unsigned short> strip = OneStrip(29);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(client.GetDataPacketSizeEstimateWords(0, 30, strip.data())));
  const int words = client.AddStripVerts(out.data(), strip.data(), 30, 0, nullptr, a.positions.data(), a.colours.data(),
                                         nullptr, nullptr, nullptr, false);
  ASSERT_LE(words, static_cast<int>(out.size()));
  const Walk walk = WalkPacket(out, words);
  ASSERT_EQ(walk.batches.size(), 2u);
  EXPECT_EQ(walk.batches[0].count, 28u);
  EXPECT_EQ(walk.batches[1].count, 3u);
  // The first two of the strip and the two repeated ones draw nothing.
  EXPECT_EQ(walk.batches[0].maskX, 0xC000u);
  EXPECT_EQ(walk.batches[1].maskX, 0xC000u);
  EXPECT_EQ(g_lastMicrocodeClientStripVertCount, 31);
  EXPECT_EQ(g_lastMicrocodeClientStripCount, 2);
  EXPECT_EQ(client.GetVerticesAdded(), 29);
  EXPECT_EQ(walk.chunkTags, std::vector<std::uint32_t>{vp::kDmaCnt});
}

// The vertices each batch carries, by their x (vertex i lies at x = i): the float positions of every batch.
std::vector<std::vector<int>> BatchPositionsOfWalk(const std::vector<std::uint32_t>& words, const Walk& walk) {
  std::vector<std::vector<int>> batches;
  for (const auto& [code, at] : walk.codes) {
    const std::uint32_t num = (code >> 16) & 0xFF;
    if (code >> 24 != vp::kV3_32 || num < 2) continue;
    batches.emplace_back();
    for (std::uint32_t k = 0; k < num; ++k) {
      float x = 0.0f;
      std::memcpy(&x, &words[static_cast<std::size_t>(at) + 3 * k], sizeof x);
      batches.back().push_back(static_cast<int>(x));
    }
  }
  return batches;
}

TEST(MicrocodeClient, ACutStripGoesOnFromItsLastVerticesAndACutFanFromItsFirstAndLast) {
  struct Case {
    unsigned int type;
    int length;
    std::vector<int> heads[3];  // the first vertices of each batch
    std::size_t sizes[3];
  };
  const Case cases[] = {
      {4, 60, {{0, 1, 2}, {26, 27, 28}, {52, 53, 54}}, {28, 28, 8}},
      // A fan's later batches open with its centre: round the last vertex they would draw slivers of the rim.
      {5, 60, {{0, 1, 2}, {0, 27, 28}, {0, 53, 54}}, {28, 28, 8}},
      {5, 29, {{0, 1, 2}, {0, 27, 28}, {}}, {28, 3, 0}},
      // A line strip goes on from its last vertex alone.
      {2, 60, {{0, 1, 2}, {27, 28, 29}, {54, 55, 56}}, {28, 28, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.type << ", " << c.length << " vertices");
    gxMicrocodeClient client(c.type, false, false, false, false);
    Arrays a(c.length);
    const std::vector<unsigned short> strip = OneStrip(c.length);
    const int stripWords = c.length + 1;
    std::vector<std::uint32_t> out(
        static_cast<std::size_t>(client.GetDataPacketSizeEstimateWords(0, stripWords, strip.data())));
    const int words = client.AddStripVerts(out.data(), strip.data(), stripWords, 0, nullptr, a.positions.data(),
                                           nullptr, nullptr, nullptr, nullptr, false);
    ASSERT_LE(words, static_cast<int>(out.size()));
    const std::vector<std::vector<int>> batches = BatchPositionsOfWalk(out, WalkPacket(out, words));
    const std::size_t expected = c.sizes[2] == 0 ? 2 : 3;
    ASSERT_EQ(batches.size(), expected);
    for (std::size_t b = 0; b < expected; ++b) {
      EXPECT_EQ(batches[b].size(), c.sizes[b]) << "batch " << b;
      EXPECT_EQ(std::vector<int>(batches[b].begin(), batches[b].begin() + 3), c.heads[b]) << "batch " << b;
      // After the repeated ones, the strip's next vertices in order.
      for (std::size_t k = 3; k < batches[b].size(); ++k) EXPECT_EQ(batches[b][k], batches[b][k - 1] + 1);
    }
  }
}

TEST(MicrocodeClient, ManyBatchesTakeChunksAndOnlyAPermanentPacketEndsWithRet) {
  Arrays a(3);
  std::vector<unsigned short> strips;
  for (int s = 0; s < 300; ++s) {
    const std::vector<unsigned short> one = OneStrip(3);
    strips.insert(strips.end(), one.begin(), one.end());
  }
  gxMicrocodeClient client(4, false, false, true, false);
  client.SetBatchSize(3);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(
      client.GetDataPacketSizeEstimateWords(0, static_cast<int>(strips.size()), strips.data())));
  const int words = client.AddStripVerts(out.data(), strips.data(), static_cast<int>(strips.size()), 0, nullptr,
                                         a.positions.data(), a.colours.data(), nullptr, nullptr, nullptr, false);
  const Walk walk = WalkPacket(out, words);
  EXPECT_EQ(walk.batches.size(), 300u);
  EXPECT_EQ(walk.chunkTags, (std::vector<std::uint32_t>{vp::kDmaCnt, vp::kDmaCnt, vp::kDmaCnt}));

  class Returning : public gxMicrocodeClient {
   public:
    Returning() : gxMicrocodeClient(4, false, false, true, false) {}
    bool RenderCallDataPacket() const override { return true; }
  } permanent;
  permanent.SetBatchSize(3);
  const int again = permanent.AddStripVerts(out.data(), strips.data(), static_cast<int>(strips.size()), 0, nullptr,
                                            a.positions.data(), a.colours.data(), nullptr, nullptr, nullptr, false);
  EXPECT_EQ(WalkPacket(out, again).chunkTags, (std::vector<std::uint32_t>{vp::kDmaCnt, vp::kDmaCnt, vp::kDmaRet}));
}

TEST(MicrocodeClient, NormalsWinOverColoursAndCompressionFollowsThem) {
  Arrays a(4);
  const std::vector<unsigned short> strip = OneStrip(4);
  gxMicrocodeClient client(4, false, true, true, false);
  std::vector<std::uint32_t> out(1024);
  const int words = client.AddStripVerts(out.data(), strip.data(), 5, 0, nullptr, a.positions.data(), a.colours.data(),
                                         a.normals.data(), nullptr, nullptr, false);
  const Walk walk = WalkPacket(out, words);
  // GIF templates, header, positions, normals, kick mask: no colours.
  const std::vector<std::uint32_t> expected = {vp::kV4_32, vp::kV3_32, vp::kV3_32, vp::kV3_16, vp::kV2_16};
  EXPECT_EQ(walk.unpacks, expected);
  EXPECT_EQ(g_gxVertexCompressionPowerOfTwo, 4);
  g_ps2VertexColorNukesNormals = true;
  const int second = client.AddStripVerts(out.data(), strip.data(), 5, 0, nullptr, a.positions.data(), a.colours.data(),
                                          a.normals.data(), nullptr, nullptr, false);
  g_ps2VertexColorNukesNormals = false;
  EXPECT_EQ(WalkPacket(out, second).unpacks[3], vp::kV4_5);
}

TEST(MicrocodeClient, FractionsAndTheDescriptorOfEvenlySpacedBatches) {
  const struct {
    float value;
    std::int16_t fraction;
  } cases[] = {{1.0f, 2048}, {-2.0f, -4096}, {16.0f, 32767}, {100.0f, 32767}, {0.0f, 0}};
  for (const auto& c : cases) EXPECT_EQ(gxPS2Internal_FloatToSignedFraction16(c.value), c.fraction) << c.value;
  EXPECT_EQ(gxPS2Internal_FloatToSignedFraction16ForRadius(0.01f), 20971);

  gxPS2VertexDescriptor descriptor{};
  s_geoSetDescriptor = &descriptor;
  Arrays a(28 * 4);
  std::vector<unsigned short> strips;
  for (int s = 0; s < 4; ++s) {
    const std::vector<unsigned short> one = OneStrip(28, 28 * s);
    strips.insert(strips.end(), one.begin(), one.end());
  }
  gxMicrocodeClient client(4, false, false, true, false);
  std::vector<std::uint32_t> out(8192);
  client.AddStripVerts(out.data(), strips.data(), static_cast<int>(strips.size()), 0, nullptr, a.positions.data(),
                       a.colours.data(), nullptr, nullptr, nullptr, false);
  s_geoSetDescriptor = nullptr;
  using D = gxPS2VertexDescriptor;
  EXPECT_EQ(descriptor.words[D::kExtraWordsPerGroup], 0u);
  EXPECT_EQ(descriptor.words[D::kExtraWordsPerChunk], 0u);
  EXPECT_EQ(descriptor.words[D::kBatchesPerGroup], 4u);
  EXPECT_EQ(descriptor.words[D::kVertexCount], 112u);
  EXPECT_EQ(descriptor.words[D::kVerticesPerBatch], 28u);
  // Position data of batch k at header words + k x words per batch: vertex 0 of batch 2 is vertex 56.
  const std::uint32_t at = descriptor.words[D::kHeaderWords] + 2 * descriptor.words[D::kWordsPerBatch];
  float x = 0.0f;
  std::memcpy(&x, &out[at], sizeof x);
  EXPECT_EQ(x, 56.0f);
}

// The first UNPACK (or STMASK) whose code matches `code` in its top byte and `address` in its low ten bits
// (any address when -1), with its data offset; {0, -1} when there is none.
std::pair<std::uint32_t, int> FindCode(const Walk& walk, std::uint32_t format, int address = -1) {
  for (const auto& [code, at] : walk.codes)
    if (code >> 24 == format && (address < 0 || (code & 0x3FF) == static_cast<std::uint32_t>(address)))
      return {code, at};
  return {0, -1};
}

float FloatAt(const std::vector<std::uint32_t>& words, int at) {
  float f = 0.0f;
  std::memcpy(&f, &words[static_cast<std::size_t>(at)], sizeof f);
  return f;
}

constexpr std::uint32_t kH = vp::kBufferBase;

TEST(MicrocodeClientData, IntensitiesGoAsGrey5551) {
  Arrays a(3);
  const std::vector<float> intensities = {0.5f, 1.0f, 0.0f};
  const std::vector<unsigned short> strip = OneStrip(3);
  gxMicrocodeClient client(4, false, false, true, true);
  std::vector<std::uint32_t> out(1024);
  const int words = client.AddStripVerts(out.data(), strip.data(), 4, 0, nullptr, a.positions.data(), nullptr, nullptr,
                                         nullptr, intensities.data(), false);
  const auto [code, at] = FindCode(WalkPacket(out, words), vp::kV4_5, kH + 2);
  ASSERT_GE(at, 0);
  EXPECT_EQ(code & vp::kUnpackUsn, vp::kUnpackUsn);
  // 0.5 is 64 on the GS, 8 in five bits; 1.0 is 128, 16.
  EXPECT_EQ(out[static_cast<std::size_t>(at)], 0xA108u | (0xC210u << 16));
  EXPECT_EQ(out[static_cast<std::size_t>(at) + 1] & 0xFFFF, 0x8000u);
}

TEST(MicrocodeClientData, ASecondTextureSetRidesInWAndBesideTheFirst) {
  Arrays a(4);
  // Two sets per vertex: (i, 0.5) then (i + 8, 0.25).
  std::vector<mlVector2D> coords;
  for (int i = 0; i < 4; ++i) {
    coords.emplace_back(static_cast<float>(i), 0.5f);
    coords.emplace_back(static_cast<float>(i + 8), 0.25f);
  }
  const std::vector<unsigned short> strip = OneStrip(4);
  gxMicrocodeClient client(4, true, false, false, false);
  std::vector<std::uint32_t> out(1024);
  const int words = client.AddStripVerts(out.data(), strip.data(), 5, 2, nullptr, a.positions.data(), nullptr, nullptr,
                                         coords.data(), nullptr, false);
  EXPECT_EQ(client.GetBatchSize(), 21);
  const Walk walk = WalkPacket(out, words);
  // Both passes' templates: four quadwords from 1020, the second pass with CTXT.
  const auto [templates, t] = FindCode(walk, vp::kV4_32, vp::kSecondPassPolygonTag);
  ASSERT_GE(t, 0);
  EXPECT_EQ((templates >> 16) & 0xFF, 4u);
  EXPECT_NE(out[static_cast<std::size_t>(t) + 1] & (0x200u << 15), 0u);
  EXPECT_EQ(out[static_cast<std::size_t>(t) + 9] & (0x200u << 15), 0u);
  const auto [positions, p] = FindCode(walk, vp::kV4_32, kH + 3);
  ASSERT_GE(p, 0);
  EXPECT_EQ(FloatAt(out, p + 4 * 3 + 3), 11.0f);  // vertex 3's second u
  const auto [texture, q] = FindCode(walk, vp::kV4_16, kH + 1);
  ASSERT_GE(q, 0);
  // Vertex 1: u0 1, v0 0.5, u1 9, v1 0.25 as fractions of 16.
  EXPECT_EQ(out[static_cast<std::size_t>(q) + 2], 2048u | (1024u << 16));
  EXPECT_EQ(out[static_cast<std::size_t>(q) + 3], 18431u | (512u << 16));
}

// A packet with one texture set may still be drawn by a block that ends in the dual-texture stage (a crystal
// or water material on a plain mesh): it loads the second pass's templates with its own, so that stage never
// kicks what an earlier draw, or nothing, left at 1020 and 1021. Without texture coordinates it has no second
// pass and loads its own pair alone.
TEST(MicrocodeClientData, EveryTexturedPacketLoadsBothPassesTemplates) {
  struct Case {
    const char* name;
    bool textured;
    std::uint32_t address;
    std::uint32_t quadwords;
  };
  const Case cases[] = {
      {"one texture set", true, vp::kSecondPassPolygonTag, 4},
      {"no texture coordinates", false, vp::kPolygonTag, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Arrays a(30);
    std::vector<mlVector2D> coords;
    for (int i = 0; i < 30; ++i) coords.emplace_back(static_cast<float>(i) / 30.0f, 0.5f);
    const std::vector<unsigned short> strip = OneStrip(30);
    gxMicrocodeClient client(4, c.textured, false, false, false);
    std::vector<std::uint32_t> out(2048);
    const int words = client.AddStripVerts(out.data(), strip.data(), 31, c.textured ? 1 : 0, nullptr,
                                           a.positions.data(), nullptr, nullptr, c.textured ? coords.data() : nullptr,
                                           nullptr, false);
    // The batches keep their usual length: the dual-texture stages draw any batch the renderer takes.
    EXPECT_EQ(client.GetBatchSize(), 28);
    const Walk walk = WalkPacket(out, words);
    ASSERT_EQ(walk.batches.size(), 2u);
    EXPECT_EQ(walk.batches[0].count, 28u);
    const auto [templates, t] = FindCode(walk, vp::kV4_32, c.address);
    ASSERT_GE(t, 0);
    EXPECT_EQ((templates >> 16) & 0xFF, c.quadwords);
    if (c.quadwords != 4) continue;
    const auto tagAt = [&](int quadword) {
      return std::uint64_t{out[static_cast<std::size_t>(t + 4 * quadword)]} |
             (std::uint64_t{out[static_cast<std::size_t>(t + 4 * quadword + 1)]} << 32);
    };
    // Quadwords 0 and 1 the second pass's polygon and strip templates, 2 and 3 the first pass's: each
    // second-pass template is its first-pass twin with CTXT, the same registers, and ends its packet (EOP).
    for (int k = 0; k < 2; ++k) {
      SCOPED_TRACE(k == 0 ? "polygon tag" : "strip tag");
      const std::uint64_t second = tagAt(k);
      const std::uint64_t first = tagAt(k + 2);
      EXPECT_NE(second & (1ull << 15), 0u);
      EXPECT_EQ(second, first | (0x200ull << 47));
      EXPECT_NE(first, second);
      EXPECT_EQ(out[static_cast<std::size_t>(t + 4 * k + 2)], out[static_cast<std::size_t>(t + 4 * k + 10)]);
    }
  }
}

TEST(MicrocodeClientData, TweenDeltasFollowTheBasePositionsAndTheMaskComesAfterThem) {
  Arrays a(20);
  std::vector<mlVector3D> from, to;
  for (int i = 0; i < 20; ++i) {
    from.emplace_back(static_cast<float>(i), 1.0f, 2.0f);
    to.emplace_back(static_cast<float>(i), 1.0f + static_cast<float>(i), 2.0f);
  }
  const gxMeshVertexTweenDeviceInfo tween{from.data(), nullptr, to.data(), nullptr, 20};
  g_glintorInternal_currentMeshVertexTweenBeingCompiled = &tween;
  const std::vector<unsigned short> strip = OneStrip(20);
  gxMicrocodeClient client(4, false, false, true, false);
  client.SetCompressPositions(true);
  std::vector<std::uint32_t> out(2048);
  const int words = client.AddStripVerts(out.data(), strip.data(), 21, 0, nullptr, a.positions.data(), a.colours.data(),
                                         nullptr, nullptr, nullptr, false);
  g_glintorInternal_currentMeshVertexTweenBeingCompiled = nullptr;
  EXPECT_EQ(client.GetBatchSize(), 20);
  const Walk walk = WalkPacket(out, words);
  ASSERT_EQ(walk.batches.size(), 1u);
  const auto [header, h] = FindCode(walk, vp::kV3_32, kH);
  ASSERT_GE(h, 0);
  EXPECT_EQ(out[static_cast<std::size_t>(h) + 1], static_cast<std::uint32_t>(vp::kLayoutTween));
  // Float base positions (no compression under a tween), then the deltas from H + 63.
  EXPECT_GE(FindCode(walk, vp::kV3_32, kH + 3).second, 0);
  const auto [deltas, d] = FindCode(walk, vp::kV3_32, kH + vp::kTweenDeltas);
  ASSERT_GE(d, 0);
  EXPECT_EQ((deltas >> 16) & 0xFF, 20u);
  EXPECT_EQ(FloatAt(out, d + 3 * 19 + 1), 19.0f);
  // One delta a quadword, H + 63 + i, not one every vertex slot; the slots' cycle comes back after them.
  EXPECT_EQ(out[static_cast<std::size_t>(d) - 2], vp::kStcycl | 0x0101u);
  EXPECT_EQ(out[static_cast<std::size_t>(d) + 3 * 20], vp::kStcycl | 0x0100u | vp::kSlotQuadwords);
  // A full batch of 20: the mask lands after the last delta (H + 82), not on a delta.
  EXPECT_GE(FindCode(walk, vp::kV2_16, kH + vp::kTweenDeltas + 20).second, 0);
  EXPECT_EQ(gxMicrocodeClient(4, false, false, true, false).GetBatchSize(), 28);
}

TEST(MicrocodeClientData, AnEnvelopeFollowsTheMaskWithItsBonesAndEachVertexsRecord) {
  Arrays a(31);
  std::vector<gxMeshEnvelopeVertex> records;
  for (int i = 0; i < 31; ++i) records.push_back({{float(i % 2), 1.0f, 0.0f}, {0.75f, 0.25f}});
  const gxMeshEnvelopePatchInfo patch{records.data(), 31};
  const int bones[2] = {5, 2};
  g_glintorInternal_currentMeshEnvelopeBeingCompiled = &patch;
  g_glintorInternal_currentMeshEnvelopeLocalToGlobalBoneMapping = bones;
  g_glintorInternal_currentMeshEnvelopeLocalToGlobalBoneCount = 2;
  const std::vector<unsigned short> strip = OneStrip(31);
  gxMicrocodeClient client(4, false, true, false, false);
  client.SetCompressPositions(true);
  const int estimate = client.GetDataPacketSizeEstimateWords(31, 32, strip.data());
  std::vector<std::uint32_t> out(4096);
  const int words = client.AddStripVerts(out.data(), strip.data(), 32, 0, nullptr, a.positions.data(), nullptr,
                                         a.normals.data(), nullptr, nullptr, false);
  g_glintorInternal_currentMeshEnvelopeBeingCompiled = nullptr;
  g_glintorInternal_currentMeshEnvelopeLocalToGlobalBoneMapping = nullptr;
  EXPECT_EQ(client.GetBatchSize(), 29);
  EXPECT_LE(words, estimate);
  const Walk walk = WalkPacket(out, words);
  ASSERT_EQ(walk.batches.size(), 2u);
  EXPECT_EQ(walk.batches[0].count, 29u);
  EXPECT_EQ(walk.batches[1].count, 4u);  // the last two again, then two more
  // Float positions whatever compression asked for: bones carry them beyond its range.
  const auto [header, h] = FindCode(walk, vp::kV3_32, kH);
  ASSERT_GE(h, 0);
  EXPECT_EQ(out[static_cast<std::size_t>(h) + 1], static_cast<std::uint32_t>(vp::kLayoutNormals));
  struct Case {
    std::uint32_t buffer;
    std::uint32_t count;
    int vertex;       // in the batch
    float firstBone;  // its record's first slot
  };
  const Case cases[] = {{0, 29, 3, 1.0f}, {1, 4, 0, 1.0f}, {1, 4, 3, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buffer * 100 + static_cast<std::uint32_t>(c.vertex));
    const std::uint32_t address = vp::EnvelopeAddress(vp::BufferAddress(c.buffer), c.count);
    const auto [code, e] = FindCode(walk, vp::kV4_32, static_cast<int>(address));
    ASSERT_GE(e, 0);
    EXPECT_EQ((code >> 16) & 0xFF, 2 * c.count + 2);
    EXPECT_EQ(out[static_cast<std::size_t>(e)], 2u);  // the bone count, then each bone's matrix offset
    EXPECT_EQ(out[static_cast<std::size_t>(e) + 1], 20u);
    EXPECT_EQ(out[static_cast<std::size_t>(e) + 2], 8u);
    const int record = e + 8 + 8 * c.vertex;
    EXPECT_EQ(FloatAt(out, record), c.firstBone);
    EXPECT_EQ(FloatAt(out, record + 1), 1.0f);
    EXPECT_EQ(FloatAt(out, record + 3), 0.75f);
    EXPECT_EQ(FloatAt(out, record + 4), 0.25f);
    // After the kick mask, clear of it.
    EXPECT_GT(address, vp::KickMaskAddress(vp::BufferAddress(c.buffer), c.count));
    EXPECT_LE(address + 2 * c.count + 2, vp::BufferAddress(c.buffer) + vp::kBufferSize);
  }
}

TEST(MicrocodeClientData, SpritesTakeTwoQuadwordsAVertexWithTheirSizeInW) {
  std::vector<gxPrimitiveVertex> sprites;
  for (int i = 0; i < 9; ++i) sprites.push_back({float(i), 1.0f, 2.0f, 0xFF204080, 0.5f + float(i), 0.0f});
  const std::vector<unsigned short> strip = OneStrip(9);
  for (bool compress : {false, true}) {
    SCOPED_TRACE(compress);
    gxMicrocodeClient client(6, true, false, true, false);
    client.SetCompressPositions(compress);
    std::vector<std::uint32_t> out(1024);
    const int words = client.AddStripVerts(out.data(), strip.data(), 10, 1, sprites.data(), nullptr, nullptr, nullptr,
                                           nullptr, nullptr, false);
    const Walk walk = WalkPacket(out, words);
    // Templates: the quad tag at 1022, the sprite tag at 1023.
    const auto [templates, t] = FindCode(walk, vp::kV4_32, vp::kPolygonTag);
    ASSERT_GE(t, 0);
    EXPECT_EQ(out[static_cast<std::size_t>(t) + 1] >> 28, vp::kQuadTagRegisterCount);
    EXPECT_EQ(out[static_cast<std::size_t>(t) + 2] | std::uint64_t{out[static_cast<std::size_t>(t) + 3]} << 32,
              vp::kQuadTagRegisters);
    EXPECT_EQ(out[static_cast<std::size_t>(t) + 5] >> 28, vp::kSpriteTagRegisterCount);
    // Eight sprites, then one; colour at H + 1, position and size at H + 2; no kick mask.
    std::vector<std::uint32_t> counts;
    for (std::uint32_t b = 0; b < 2; ++b) {
      const std::uint32_t h = vp::BufferAddress(b);
      const auto [header, at] = FindCode(walk, vp::kV3_32, static_cast<int>(h));
      ASSERT_GE(at, 0);
      counts.push_back(out[static_cast<std::size_t>(at)] & 0x7FFF);
      EXPECT_EQ(out[static_cast<std::size_t>(at) + 1],
                static_cast<std::uint32_t>(compress ? vp::kLayoutCompressedRadius : vp::kLayoutPlain));
      EXPECT_GE(FindCode(walk, vp::kV4_5, static_cast<int>(h + 1)).second, 0);
    }
    EXPECT_EQ(counts, (std::vector<std::uint32_t>{8, 1}));
    EXPECT_TRUE(walk.batches.empty());
    if (compress) {
      const auto [positions, p] = FindCode(walk, vp::kV4_16, static_cast<int>(kH + 2));
      ASSERT_GE(p, 0);
      // Sprite 1: x 1.0 as a fraction of 16, size 1.5 with ten more bits.
      EXPECT_EQ(out[static_cast<std::size_t>(p) + 2], 2048u | (2048u << 16));
      EXPECT_EQ(out[static_cast<std::size_t>(p) + 3] >> 16,
                static_cast<std::uint32_t>(gxPS2Internal_FloatToSignedFraction16ForRadius(1.5f)));
    } else {
      const auto [positions, p] = FindCode(walk, vp::kV4_32, static_cast<int>(kH + 2));
      ASSERT_GE(p, 0);
      EXPECT_EQ(FloatAt(out, p + 4 + 0), 1.0f);
      EXPECT_EQ(FloatAt(out, p + 4 + 3), 1.5f);
    }
  }
}

TEST(MicrocodeClientData, GreyColoursGoAsALuminanceByteUnderTheMask) {
  Arrays a(4);
  for (int i = 0; i < 4; ++i) a.colours[static_cast<std::size_t>(i)] = gxColor(0.5f, 0.55f, 0.45f, 1.0f);
  const std::vector<unsigned short> strip = OneStrip(4);
  gxMicrocodeClient client(4, false, false, true, false);
  std::vector<std::uint32_t> out(1024);
  g_ps2Use32BitVertexColour = true;
  int words = client.AddStripVerts(out.data(), strip.data(), 5, 0, nullptr, a.positions.data(), a.colours.data(),
                                   nullptr, nullptr, nullptr, false);
  Walk walk = WalkPacket(out, words);
  const auto [alpha, at] = FindCode(walk, vp::kS8, kH + 2);
  ASSERT_GE(at, 0);
  EXPECT_EQ(out[static_cast<std::size_t>(at)], 0x80808080u);  // alpha 1.0 is 128 for all four vertices
  const auto [mask, m] = FindCode(walk, 0x20);
  ASSERT_GE(m, 0);
  EXPECT_EQ(out[static_cast<std::size_t>(m)], 0xC0C0C0C0u);
  const auto [luminance, l] = FindCode(walk, vp::kMaskedS8, kH + 2);
  ASSERT_GE(l, 0);
  // 0.299 r + 0.587 g + 0.114 b = 0.524, 67 on the GS.
  EXPECT_EQ(out[static_cast<std::size_t>(l)] & 0xFF, 67u);
  // One colour off grey sends every colour in full.
  a.colours[2] = gxColor(1.0f, 0.0f, 0.0f, 1.0f);
  words = client.AddStripVerts(out.data(), strip.data(), 5, 0, nullptr, a.positions.data(), a.colours.data(), nullptr,
                               nullptr, nullptr, false);
  g_ps2Use32BitVertexColour = false;
  walk = WalkPacket(out, words);
  EXPECT_LT(FindCode(walk, vp::kS8).second, 0);
  EXPECT_GE(FindCode(walk, vp::kV4_8, kH + 2).second, 0);
}

// Texture coordinates shifted by whole repeats per strip, so that tiled ones stay inside the 16-bit range.
class TextureCentring : public ::testing::Test {
 protected:
  ~TextureCentring() override {
    g_normaliseTextureU = false;
    g_normaliseTextureV = false;
  }
  static void Allow(bool u, bool v) {
    g_normaliseTextureU = u;
    g_normaliseTextureV = v;
  }
  // Set `set`'s offsets for vertices 0..n-1 of `coords` (setCount sets each) under the drawn flags.
  static std::vector<mlVector2D> Offsets(const std::vector<mlVector2D>& coords, const std::vector<bool>& drawn,
                                         int setCount = 1, int set = 0) {
    const int n = static_cast<int>(drawn.size());
    std::vector<int> indices(drawn.size());
    std::iota(indices.begin(), indices.end(), 0);
    std::unique_ptr<bool[]> flags(new bool[drawn.size()]);
    for (std::size_t k = 0; k < drawn.size(); ++k) flags[k] = drawn[k];
    std::vector<mlVector2D> offsets(drawn.size(), mlVector2D(99.0f, 99.0f));
    GetOptimalTextureCoordOffset(coords.data(), indices.data(), flags.get(), n, setCount, set, offsets.data());
    return offsets;
  }
  // The texture coordinates each batch of a one-set packet sends, back in texture units.
  static std::vector<std::vector<mlVector2D>> SentCoords(const std::vector<std::uint32_t>& out, int words) {
    std::vector<std::vector<mlVector2D>> batches;
    for (const auto& [code, at] : WalkPacket(out, words).codes) {
      if (code >> 24 != vp::kMaskedV2_16) continue;
      const std::uint32_t num = (code >> 16) & 0xFF;
      std::vector<mlVector2D>& batch = batches.emplace_back();
      for (std::uint32_t k = 0; k < num; ++k) {
        const std::uint32_t word = out[static_cast<std::size_t>(at) + k];
        const auto half = [](std::uint32_t h) {
          return static_cast<float>(static_cast<std::int16_t>(h)) * 16.0f / 32767.0f;
        };
        batch.emplace_back(half(word & 0xFFFF), half(word >> 16));
      }
    }
    return batches;
  }
};

TEST_F(TextureCentring, EachRunIsCentredByWholeRepeatsOnTheAxesThatMayMove) {
  const bool o = false;
  const bool x = true;
  struct Case {
    const char* what;
    bool u, v;
    std::vector<mlVector2D> coords;
    std::vector<bool> drawn;
    std::vector<mlVector2D> offsets;
  };
  const std::vector<mlVector2D> tiled = {{20, -30}, {21, -30}, {20.5f, -29}, {22, -29}};
  const Case cases[] = {
      {"one strip, both axes", true, true, tiled, {o, o, x, x}, {{-21, 29}, {-21, 29}, {-21, 29}, {-21, 29}}},
      {"u only", true, false, tiled, {o, o, x, x}, {{-21, 0}, {-21, 0}, {-21, 0}, {-21, 0}}},
      {"v only", false, true, tiled, {o, o, x, x}, {{0, 29}, {0, 29}, {0, 29}, {0, 29}}},
      {"neither", false, false, tiled, {o, o, x, x}, {{0, 0}, {0, 0}, {0, 0}, {0, 0}}},
      // A list of triangles draws every vertex: one run.
      {"all drawn", true, true, tiled, {x, x, x, x}, {{-21, 29}, {-21, 29}, {-21, 29}, {-21, 29}}},
      // A vertex that draws nothing after one that draws starts the next strip.
      {"two strips",
       true,
       true,
       {{0, 0}, {1, 1}, {2, 2}, {40, 3}, {41, 3}, {41.5f, 4}},
       {o, o, x, o, o, x},
       {{-1, -1}, {-1, -1}, {-1, -1}, {-40, -3}, {-40, -3}, {-40, -3}}},
      // Halfway is truncated toward zero: just either side of the origin nothing moves.
      {"about the origin",
       true,
       true,
       {{-0.9f, -3.0f}, {0.5f, 2.5f}, {-0.1f, 0.0f}},
       {o, o, x},
       {{0, 0}, {0, 0}, {0, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Allow(c.u, c.v);
    const std::vector<mlVector2D> got = Offsets(c.coords, c.drawn);
    ASSERT_EQ(got.size(), c.offsets.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
      EXPECT_EQ(got[k].x, c.offsets[k].x) << k;
      EXPECT_EQ(got[k].y, c.offsets[k].y) << k;
    }
  }
}

TEST_F(TextureCentring, BoundsAndOffsetsReadTheSetAskedFor) {
  Allow(true, true);
  // Two sets per vertex: set 0 about (0, 0), set 1 about (-50, 8).
  const std::vector<mlVector2D> coords = {{0, 0}, {-51, 8}, {1, 0}, {-49, 9}, {0, 1}, {-50, 7}};
  const std::vector<int> indices = {2, 0, 1};
  const gxTextureCoordBounds bounds = GetTextureCoordBounds(coords.data(), indices.data(), 3, 2, 1);
  EXPECT_EQ(bounds.min.x, -51.0f);
  EXPECT_EQ(bounds.max.x, -49.0f);
  EXPECT_EQ(bounds.min.y, 7.0f);
  EXPECT_EQ(bounds.max.y, 9.0f);
  EXPECT_EQ(Offsets(coords, {false, false, true}, 2, 1)[2].x, 50.0f);
  EXPECT_EQ(Offsets(coords, {false, false, true}, 2, 1)[2].y, -8.0f);
  EXPECT_EQ(Offsets(coords, {false, false, true}, 2, 0)[2].x, 0.0f);
}

// Through the permanent client: a long tiled strip, cut into batches, reaches the VU within the 16-bit
// range, each piece moved by whole repeats only; a temporary client's coordinates are never moved.
TEST_F(TextureCentring, ATiledStripStaysInRangeInEveryBatch) {
  constexpr int kLength = 40;
  Arrays a(kLength);
  std::vector<mlVector2D> coords;
  for (int i = 0; i < kLength; ++i) coords.emplace_back(100.0f + 0.5f * static_cast<float>(i), -40.0f - 0.25f * i);
  const std::vector<unsigned short> strip = OneStrip(kLength);
  struct Case {
    bool centre;
    bool u, v;
  };
  for (const Case& c : {Case{true, true, true}, Case{true, true, false}, Case{false, true, true}}) {
    SCOPED_TRACE(testing::Message() << "centre " << c.centre << " u " << c.u << " v " << c.v);
    Allow(c.u, c.v);
    gxMicrocodeClient client(4, true, false, false, false);
    std::vector<std::uint32_t> out(4096);
    const int words = client.AddStripVerts(out.data(), strip.data(), kLength + 1, 1, nullptr, a.positions.data(),
                                           nullptr, nullptr, coords.data(), nullptr, c.centre);
    const std::vector<std::vector<mlVector2D>> sent = SentCoords(out, words);
    ASSERT_EQ(sent.size(), 2u);
    ASSERT_EQ(sent[0].size(), 28u);
    ASSERT_EQ(sent[1].size(), 14u);  // vertices 26 to 39
    for (std::size_t b = 0; b < sent.size(); ++b) {
      const int first = b == 0 ? 0 : 26;
      // The shift of the piece in whole repeats, from its first vertex; every vertex of the piece has the
      // same one (to the 16-bit fraction's step).
      const float du = std::round(sent[b][0].x - coords[static_cast<std::size_t>(first)].x);
      const float dv = std::round(sent[b][0].y - coords[static_cast<std::size_t>(first)].y);
      for (std::size_t k = 0; k < sent[b].size(); ++k) {
        const mlVector2D& original = coords[static_cast<std::size_t>(first) + k];
        if (c.centre && c.u) {
          EXPECT_NEAR(sent[b][k].x, original.x + du, 0.001f) << b << " " << k;
          EXPECT_LT(std::fabs(sent[b][k].x), 8.0f) << b << " " << k;
        } else {
          EXPECT_EQ(sent[b][k].x, 16.0f) << b << " " << k;  // clamped
        }
        if (c.centre && c.v) {
          EXPECT_NEAR(sent[b][k].y, original.y + dv, 0.001f) << b << " " << k;
          EXPECT_LT(std::fabs(sent[b][k].y), 8.0f) << b << " " << k;
        } else {
          EXPECT_EQ(sent[b][k].y, -16.0f) << b << " " << k;
        }
      }
    }
  }
}

TEST(CameraContext, NearAndFarPlanesMapToTheEndsOfTheDepthRange) {
  g_ps2CurrentTanHalfFOV = 1.0f;
  g_ps2CurrentAspectRatio = 0.75f;
  g_ps2CurrentNearClip = 1.0f;
  g_ps2CurrentFarClip = 100.0f;
  g_parallelProjection = false;
  SetupSonyCameraContext();
  for (const auto& [z, depth] : {std::pair{1.0f, 16776959.0f}, std::pair{100.0f, 257.0f}}) {
    const mlVector4D screen =
        g_ps2ProjectionMatrices.camera1ViewToScreen.TransformVector(mlVector4D(0.5f, 0.25f, z, 1.0f));
    EXPECT_NEAR(screen.z / screen.w, depth, 2.0f) << z;
    // The same point through clip space.
    const mlVector4D clip = g_ps2ProjectionMatrices.camera1ViewToClip.TransformVector(mlVector4D(0.5f, 0.25f, z, 1.0f));
    const mlVector4D viaClip = g_ps2ProjectionMatrices.clipToScreen.TransformVector(clip);
    EXPECT_NEAR(viaClip.x / viaClip.w, screen.x / screen.w, 0.01f);
    EXPECT_NEAR(viaClip.y / viaClip.w, screen.y / screen.w, 0.01f);
    EXPECT_NEAR(viaClip.z / viaClip.w, depth, 2.0f);
  }
}

}  // namespace
