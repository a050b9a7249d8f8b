// Geometry sets compiled into VU1 packets: vertex formats, the vertex iterator over the packets, and the
// "GeometrySet" block read back and refused when it is not sound.
#include "graphics/device/ps2/GX_GeometrySetPS2.h"

#include "graphics/device/GX_GeometryVertexIterator.h"
#include "graphics/scene/GX_GeometryDescription.h"
#include "tests/support/TS_GeometrySetPS2.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <cstring>
#include <string>

namespace {

// Compiles vertex sets and face sets into PS2 packets and checks them from the outside: the format
// chosen, the vertices an iterator unpacks, and a block written and read back. The fixture's
// device makes and deletes the sets, and its helpers fill vertex i with the position (i, 2i, -i),
// which lets a test tell from a position which source vertex was packed. Indices into a geometry
// set count packed vertices, including those repeated where a strip is split over batches. The
// colour-over-normal switch is global, so the format test restores it.
TEST(GeometrySetFormat, FollowsTheAttributeGroup) {
  const struct {
    unsigned int attributes;
    // Matters when bits 0x4 and 0x8 are both set: off gives format 2, as if 0x8 were absent, and
    // on gives 3, as if 0x4 were absent. With 0x4 alone the switch changes nothing.
    bool colourNukesNormals;
    int format;
  } cases[] = {
      {0x1, false, 1},
      {0x1 | 0x8, false, 3},
      {0x1 | 0x4 | 0x8, false, 2},
      {0x1 | 0x4 | 0x8, true, 3},
      {0x1 | 0x4, true, 2},
      {0x1 | 0x4 | 0x40, false, 6},
      {0x1 | 0x8 | 0x40, false, 7},
      {0x1 | 0x8 | 0x40 | 0x40000, false, 11},
      {0x1 | 0x40 | 0x80000, false, 9},
      {0x1 | 0x10000, false, 13},
      {0x1 | 0x4 | 0x40 | 0x10000, false, 13},
  };
  for (const auto& c : cases) {
    g_ps2VertexColorNukesNormals = c.colourNukesNormals;
    EXPECT_EQ(GetVertexFormatFromAttributeGroup(c.attributes), c.format) << std::hex << c.attributes;
  }
  // The checks in the loop don't end the test on failure, so this reset is still reached and later
  // tests see the switch off.
  g_ps2VertexColorNukesNormals = false;
}

TEST(GeometrySetColour, UnpacksFiveBitsAndTheAlphaBit) {
  // 0x8421 has the top bit set and 1 in each five-bit field. A field is multiplied by 16, giving
  // 16 of 255, and the top bit becomes alpha 1.
  const gxColor c = gxPS2_UnpackColor5551(0x8421);
  EXPECT_FLOAT_EQ(c.r, 16.0f / 255.0f);
  EXPECT_FLOAT_EQ(c.g, 16.0f / 255.0f);
  EXPECT_FLOAT_EQ(c.b, 16.0f / 255.0f);
  EXPECT_EQ(c.a, 1.0f);
  // 31 x 16 would pass 255.
  const gxColor full = gxPS2_UnpackColor5551(0x7FFF);
  // 31 x 16 = 496 is held at 255, hence exactly 1. The clear top bit gives alpha 0.
  EXPECT_EQ(full.r, 1.0f);
  EXPECT_EQ(full.a, 0.0f);
}

using VertexSetPS2 = tsGeometrySetTest;

TEST_F(VertexSetPS2, StartsWithItsDefaultsAndLocksFromTheFirstVertex) {
  // Bits 0x40 and 0x40000 together give the two texture stages checked below. Bit 0x4 is absent,
  // so there are no normals.
  gxVertexSet* set = device->CreateVertexSet(3, 0x1 | 0x8 | 0x4000 | 0x40 | 0x40000);
  EXPECT_EQ(set->GetReferenceCount(), 1);
  EXPECT_EQ(set->GetTextureStageCount(), 2);
  EXPECT_FALSE(set->IsAttributeSupported(gxVertexSet::kNormal));
  gxVertexIterator<mlVector3D> p;
  gxVertexIterator<gxColor> c;
  gxVertexIterator<float> intensity;
  gxVertexIterator<gxVertexSet::TextureCoords> t;
  gxVertexIterator<gxVertexSet::Weights> weights;
  // Both bounds are inclusive, so 1 to 2 covers the last two of the three vertices. Further locks
  // may be taken while this one is held.
  set->LockPosition(gxVertexSet::kAccessRead, 1, 2, p);
  set->LockColor(gxVertexSet::kAccessRead, 0, 2, c);
  set->LockIntensity(gxVertexSet::kAccessRead, 0, 2, intensity);
  set->LockTextureCoords(gxVertexSet::kAccessRead, 1, 2, t);
  set->LockWeights(gxVertexSet::kAccessRead, 0, 2, weights);
  EXPECT_TRUE(set->IsLocked());
  // Positions are four floats apart: x, y, z and a spare fourth that starts at 1.
  EXPECT_EQ(p.stride, 16);
  EXPECT_EQ(p[0].x, 0.0f);
  EXPECT_EQ(p[0].spare, 1.0f);  // w
  EXPECT_EQ(c[2], gxColor(1.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_EQ(intensity.stride, 4);
  EXPECT_EQ(intensity[1], 1.0f);
  EXPECT_EQ(t.stride, 16);
  // Locking an attribute the set doesn't have leaves the iterator invalid instead of failing.
  EXPECT_FALSE(weights.IsValid());
  // The lock of vertex 1 onwards: writing its element 0 changes vertex 1.
  p[0] = mlVector3D(5.0f, 6.0f, 7.0f);
  // One call releases all the locks taken above.
  set->Unlock();
  EXPECT_FALSE(set->IsLocked());
  // The clone takes the changed contents but has a reference count of its own, so it is deleted
  // separately.
  gxVertexSet* copy = set->Clone();
  gxVertexIterator<mlVector3D> q;
  copy->LockPosition(gxVertexSet::kAccessRead, 0, 2, q);
  EXPECT_EQ(q[1].x, 5.0f);
  EXPECT_EQ(q[0].x, 0.0f);
  EXPECT_EQ(copy->GetReferenceCount(), 1);
  device->DeleteVertexSet(copy);
  device->DeleteVertexSet(set);
}

using GeometrySetPS2 = tsGeometrySetTest;

TEST_F(GeometrySetPS2, WithoutADescriptorHasNoVerticesToVisit) {
  gxVertexSet* vertices = MakeVertices(4, 0x1);
  gxFaceSet strip = OneStrip(4);
  // Without the descriptor flag the set reports no vertices although the strip has four, and a
  // loop from begin to end does nothing.
  gxGeometrySet* set = device->CreateGeometrySet(*vertices, strip, {0, 0});
  EXPECT_EQ(set->GetVertexCount(), 0);
  EXPECT_TRUE(set->begin() == set->end());
  EXPECT_FALSE(set->begin().IsValid());
  device->DeleteGeometrySet(set);
  device->DeleteVertexSet(vertices);
}

// The iterator visits the packed vertices in strip order: a strip of 40 over N = 28 is a batch of 28 and one
// of 14 (two repeated), so vertex 28 is vertex 26 again, found in the second batch.
TEST_F(GeometrySetPS2, IteratorWalksEveryPackedVertexAcrossBatches) {
  for (const bool compressed : {false, true}) {
    SCOPED_TRACE(compressed ? "compressed" : "floats");
    // Red climbs by quarters to 1.75 to reach the upper limit. For i % 8 = 1, 32 >> 3 = 4 and 4 x
    // 16 = 64; from i % 8 = 4, 128 >> 3 = 16 and 16 x 16 = 256 is held at 255.
    const auto colourOf = [](int i) { return gxColor(static_cast<float>(i % 8) / 4.0f, 0.0f, 1.0f, 1.0f); };
    gxVertexSet* vertices = MakeVertices(40, 0x1 | 0x8, colourOf);
    gxFaceSet strip = OneStrip(40);
    const unsigned int flags =
        gxGeometrySetInfo_vertexDescriptor | (compressed ? gxGeometrySetInfo_compressPositions : 0);
    auto* set = static_cast<gxGeometrySetPS2*>(device->CreateGeometrySet(*vertices, strip, {flags, 0}));
    // Stops here on a mismatch, because the loop below indexes `expected`, which has 28 + 14 = 42
    // entries.
    ASSERT_EQ(set->GetVertexCount(), 42);
    gxGeometryDescription description{};
    set->GetDescription(description);
    EXPECT_EQ(description.words[0], 42u);
    EXPECT_EQ(set->GetVertexFormat(), 3);
    // Maps each packed index to its source vertex. Vertices 26 and 27 appear twice, as the second
    // batch must repeat them to continue the strip.
    std::vector<int> expected;
    for (int i = 0; i < 28; ++i) expected.push_back(i);
    for (int i = 26; i < 40; ++i) expected.push_back(i);
    int visited = 0;
    for (gxGeometrySet::VertexIterator it = set->begin(); it != set->end(); ++it, ++visited) {
      const int v = expected[static_cast<std::size_t>(visited)];
      const mlVector3D p = it.GetPosition();
      // Floats come back exactly, so the tolerance is 0; compressed positions lose some precision.
      const float tolerance = compressed ? 0.01f : 0.0f;
      EXPECT_NEAR(p.x, static_cast<float>(v), tolerance) << visited;
      EXPECT_NEAR(p.y, 2.0f * static_cast<float>(v), tolerance) << visited;
      EXPECT_NEAR(p.z, -static_cast<float>(v), tolerance) << visited;
      // 1.0 is 128 on the GS: red (v % 8) / 4 packs to 32 (v % 8) >> 3.
      EXPECT_NEAR(it.GetColor().r, std::min(16 * ((32 * (v % 8)) >> 3), 255) / 255.0f, 1e-6f) << visited;
      EXPECT_EQ(it.GetColor().b, 1.0f) << visited;
    }
    EXPECT_EQ(visited, 42);
    // +1 from the last vertex of the first batch, and += back into it.
    gxGeometrySet::VertexIterator it = set->GetVertex(27);
    ++it;
    EXPECT_NEAR(it.GetPosition().x, 26.0f, compressed ? 0.01f : 0.0f);
    // From packed 28 back to packed 26, which is also source vertex 26. The position can't tell
    // the two copies apart, so the index is checked as well.
    it += -2;
    EXPECT_NEAR(it.GetPosition().x, 26.0f, compressed ? 0.01f : 0.0f);
    EXPECT_EQ(it.GetVertexIndex(), 26);
    // Writing a position lands in the packet.
    it.SetPosition(mlVector3D(3.0f, 4.0f, 5.0f));
    EXPECT_NEAR(set->GetVertex(26).GetPosition().y, 4.0f, compressed ? 0.01f : 0.0f);
    mlVector3D first[2];
    // The start is a packed index too, so the first result is the position just written.
    set->GetPositions(first, 26, 2);
    EXPECT_NEAR(first[0].z, 5.0f, compressed ? 0.01f : 0.0f);
    // Valid indices run from 0 to 41; one past the end and -1 give an invalid iterator, not a
    // neighbouring vertex.
    EXPECT_FALSE(set->GetVertex(42).IsValid());
    EXPECT_FALSE(set->GetVertex(-1).IsValid());
    device->DeleteGeometrySet(set);
    device->DeleteVertexSet(vertices);
  }
}

TEST_F(GeometrySetPS2, PacketsPastTheFirst127BatchesAreFoundAfterTheChunkBreak) {
  // Strips of three are never split: nine to a batch of 28, so 1,200 of them fill 134 batches in two chunks.
  const int strips = 1200;
  gxVertexSet* vertices = MakeVertices(3 * strips, 0x1 | 0x8);
  std::vector<unsigned short> list;
  // Each strip is stored as its length followed by its indices, four shorts here. The largest
  // index, 3599, fits an unsigned short.
  for (int s = 0; s < strips; ++s)
    list.insert(list.end(), {3, static_cast<unsigned short>(3 * s), static_cast<unsigned short>(3 * s + 1),
                             static_cast<unsigned short>(3 * s + 2)});
  gxFaceSet faces(gxFaceSet::kTriangleStrips, list.data(), static_cast<int>(list.size()));
  auto* set = static_cast<gxGeometrySetPS2*>(
      device->CreateGeometrySet(*vertices, faces, {gxGeometrySetInfo_vertexDescriptor, 0}));
  // As no strip is split, no vertex is repeated and the packed order equals the source order.
  ASSERT_EQ(set->GetVertexCount(), 3 * strips);
  // Makes sure the set really passes the chunk break; with fewer batches the walk below would
  // prove nothing about it.
  ASSERT_GT(set->GetDescriptor()->words[gxPS2VertexDescriptor::kBatchCount], 127u);
  int i = 0;
  for (gxGeometrySet::VertexIterator it = set->begin(); it != set->end(); ++it, ++i)
    ASSERT_EQ(it.GetPosition().y, 2.0f * static_cast<float>(i)) << i;
  device->DeleteGeometrySet(set);
  device->DeleteVertexSet(vertices);
}

TEST_F(GeometrySetPS2, TriangleListsBecomeStripsOfThree) {
  gxVertexSet* vertices = MakeVertices(7, 0x1);
  const unsigned short indices[7] = {0, 1, 2, 3, 4, 5, 6};
  // The count of 7 is deliberately not a multiple of three.
  gxFaceSet list(gxFaceSet::kTriangleList, indices, 7);
  auto* set = static_cast<gxGeometrySetPS2*>(
      device->CreateGeometrySet(*vertices, list, {gxGeometrySetInfo_vertexDescriptor, 0}));
  // Two triangles, the seventh index dropped; each strip's first two vertices kick nothing.
  EXPECT_EQ(set->GetVertexCount(), 6);
  EXPECT_EQ(set->GetReferenceCount(), 1);
  // Bounds of the vertices the face set uses: 0..5.
  EXPECT_EQ(set->GetBounds()[0].x, 0.0f);
  // Source vertex 5 has z = -5. Had the dropped seventh index counted, vertex 6 would make this -6
  // and the y below 12.
  EXPECT_EQ(set->GetBounds()[0].z, -5.0f);
  EXPECT_EQ(set->GetBounds()[1].y, 10.0f);
  device->DeleteGeometrySet(set);
  device->DeleteVertexSet(vertices);
}

// Written in both forms and read back: the same packet bytes in new DMA memory that the client now calls,
// the same descriptor, one reference.
TEST_F(GeometrySetPS2, BlockRoundTripKeepsThePacketAndRepointsTheClient) {
  gxVertexSet* vertices = MakeVertices(40, 0x1 | 0x8);
  gxFaceSet strip = OneStrip(40);
  auto* set = static_cast<gxGeometrySetPS2*>(device->CreateGeometrySet(
      *vertices, strip, {gxGeometrySetInfo_vertexDescriptor | gxGeometrySetInfo_compressPositions, 0x1234}));
  // Set before writing, so that the value read back must have come from the block.
  set->SetShaderBlock(0x19);
  for (const bool binary : {true, false}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    tsWritingSerialiser writer(binary);
    set->Serialise(writer);
    ts::SerialiserReader reader(writer.Bytes(), binary);
    auto* read = static_cast<gxGeometrySetPS2*>(gxInternal_CreateGeometrySetFromSerialiser(*reader));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(reader->Good());
    EXPECT_EQ(read->GetReferenceCount(), 1);
    EXPECT_EQ(read->GetShaderBlock(), 0x19u);
    EXPECT_EQ(read->GetVertexFormat(), 3);
    EXPECT_EQ(read->GetInfoWord(), 0x1234u);
    ASSERT_EQ(read->GetPacketQuadwords(), set->GetPacketQuadwords());
    // The read set owns separate packet memory, so either set can be deleted without touching the
    // other's.
    EXPECT_NE(read->GetPacketData(), set->GetPacketData());
    EXPECT_EQ(std::memcmp(read->GetPacketData(), set->GetPacketData(), 16u * set->GetPacketQuadwords()), 0);
    // If the client kept an old address, drawing the read set would not use its own packet.
    EXPECT_EQ(read->GetClient()->GetDataPacket(), read->GetPacketData());
    EXPECT_EQ(read->GetClient()->GetBatchSize(), 28);
    // Counts the 40 vertices of the strip, not the 42 packed ones with the repeats.
    EXPECT_EQ(read->GetClient()->GetVerticesAdded(), 40);
    for (int w = 2; w < gxPS2VertexDescriptor::kWordCount; ++w)
      EXPECT_EQ(read->GetDescriptor()->words[w], set->GetDescriptor()->words[w]) << w;
    EXPECT_EQ(read->GetBounds()[1].y, set->GetBounds()[1].y);
    // Packed vertex 30 is the third of the second batch, which starts at source vertex 26, so x is
    // 28.
    EXPECT_NEAR(read->GetVertex(30).GetPosition().x, 28.0f, 0.01f);
    device->DeleteGeometrySet(read);
  }
  device->DeleteGeometrySet(set);
  device->DeleteVertexSet(vertices);
}

// Blocks that are not sound stop the program with a line naming the check.
TEST_F(GeometrySetPS2, UnsoundBlocksAreFatal) {
  gxVertexSet* vertices = MakeVertices(6, 0x1 | 0x8);
  gxFaceSet strip = OneStrip(6);
  auto* set = static_cast<gxGeometrySetPS2*>(
      device->CreateGeometrySet(*vertices, strip, {gxGeometrySetInfo_vertexDescriptor, 0}));
  // Binary form only, because the cases patch bytes at fixed offsets.
  tsWritingSerialiser writer(true);
  set->Serialise(writer);
  const std::string good = writer.Bytes();
  // The packet's first quadword serves as a search key for where the packet starts within the
  // block.
  const std::size_t packetAt = good.find(std::string(reinterpret_cast<const char*>(set->GetPacketData()), 16));
  ASSERT_NE(packetAt, std::string::npos);
  // The quadword count is a two-byte number directly before the packet. The first case makes it
  // 0x7FFF, which claims 524,272 bytes, far more than the block holds.
  const std::size_t quadwordsAt = packetAt - 2;
  // The descriptor's eleven words end the block: header words first, vertices per batch sixth.
  const std::size_t descriptorAt = good.size() - 44;
  const struct {
    const char* name;
    std::size_t offset;
    // Built with an explicit length, since a plain literal would end at its first zero byte.
    std::string bytes;
    // Matched as a pattern against the error output, so each case must stop at its own check and
    // not at another.
    const char* line;
  } cases[] = {
      {"packet larger than the block", quadwordsAt, std::string("\xFF\x7F", 2), "the block ends before its data"},
      {"no packet", quadwordsAt, std::string("\x00\x00", 2), "the packet has no quadwords"},
      // The first DMA tag becomes REF, which the packet builder never writes.
      {"foreign DMA tag", packetAt + 3, std::string("\x30", 1), "packet word 0"},
      {"zero divisor", descriptorAt + 20, std::string(4, '\0'), "the descriptor divides by zero"},
      {"vertex beyond the packet", descriptorAt, std::string("\x00\xFF\x0F\x00", 4),
       "the descriptor reaches a vertex outside the packet"},
      {"word out of range", descriptorAt + 4, std::string("\x00\x00\x00\x01", 4), "a descriptor word is out of range"},
  };
  for (const auto& c : cases) {
    // Each case patches a fresh copy, and the replacement keeps the length, so the other offsets
    // stay right.
    std::string bad = good;
    bad.replace(c.offset, c.bytes.size(), c.bytes);
    // The statement runs in a child process, so the fatal exit leaves this test running. A block
    // that was accepted would reach exit(0) and fail the expected code 1.
    EXPECT_EXIT(
        {
          ts::SerialiserReader reader(bad, true);
          gxInternal_CreateGeometrySetFromSerialiser(*reader);
          std::exit(0);
        },
        ::testing::ExitedWithCode(1), c.line)
        << c.name;
  }
  device->DeleteGeometrySet(set);
  device->DeleteVertexSet(vertices);
}

}  // namespace
