// The streaming primitive builder: batches of strips and sprites as the VU1 renderer reads them, strips
// continued across batches, dropped empty batches and drawing a chunk again.
#include "graphics/device/GX_DeviceMicrocodePrimitive.h"
#include "graphics/device/GX_MicrocodeShaderManager.h"
#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_ShaderGroup.h"
#include "graphics/device/GX_ShaderManager.h"
#include "platform/ee/EE_Memory.h"
#include "platform/vu/VU_VertexPacketFormat.h"
#include "tests/support/TS_DeviceTest.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <vector>

namespace microcodePrimitive {

namespace vp = platform::vu::packet;

struct Batch {
  std::uint32_t header;       // the buffer's address
  std::uint32_t count;        // vertex count (flag removed)
  std::uint32_t mask;         // kick mask x, 0 when none
  std::vector<float> firstX;  // x of each vertex written
};

struct Chunk {
  std::uint32_t tag;
  std::vector<Batch> batches;
};

// Reads the chunks a builder wrote between `from` and `to` the way VIF1 and the renderer do.
std::vector<Chunk> Walk(const std::uint32_t* from, const std::uint32_t* to) {
  std::vector<Chunk> chunks;
  const std::uint32_t* at = from;
  while (at < to) {
    Chunk chunk{at[0], {}};
    const std::uint32_t* end = at + 4 + 4 * (at[0] & 0xFFFF);
    const std::uint32_t* w = at + 4;
    Batch batch{};
    bool open = false;
    while (w < end) {
      const std::uint32_t code = *w++;
      const std::uint32_t cmd = code >> 24;
      const std::uint32_t address = code & 0x3FF;
      std::uint32_t num = (code >> 16) & 0xFF;
      if (num == 0) num = 256;
      if (cmd == 0x04) {
        batch = Batch{address, 0, 0, {}};
        open = true;
      } else if (cmd == 0x20) {
        w += 1;
      } else if (cmd == 0x31) {
        w += 4;
      } else if (cmd == 0x17) {
        chunk.batches.push_back(batch);
        open = false;
      } else if (cmd >= 0x60) {
        const std::uint32_t vn = (cmd >> 2) & 3;
        const std::uint32_t vl = cmd & 3;
        const std::uint32_t words = ((32u >> vl) * (vn + 1) * num + 31) / 32;
        if (open && cmd == vp::kS32 && address == batch.header) batch.count = *w & 0x7FFF;
        if (open && cmd == vp::kV2_16) batch.mask = *w & 0xFFFF;
        if (open && (cmd == vp::kV3_32 || cmd == vp::kV4_32) && address > batch.header) {
          const std::uint32_t stride = cmd == vp::kV3_32 ? 3 : 4;
          const std::uint32_t slotQuadwords = cmd == vp::kV3_32 ? 3 : 2;
          const std::uint32_t first = (address - batch.header - 3 + (cmd == vp::kV4_32 ? 1 : 0)) / slotQuadwords;
          for (std::uint32_t k = 0; k < num && first + k < batch.count + 32; ++k) {
            if (batch.firstX.size() <= first + k) batch.firstX.resize(first + k + 1);
            batch.firstX[first + k] = std::bit_cast<float>(w[stride * k]);
          }
        }
        w += words;
      }
    }
    chunks.push_back(chunk);
    at = end;
  }
  return chunks;
}

class MicrocodePrimitive : public tsDeviceTest<> {
 protected:
  // Where the set's chunk will start: the shader list and contexts for the set's vertices are sent first.
  static const std::uint32_t* ChunkOf(int vertexFormat) {
    gxPS2Internal_PreparePrimitiveDraw(vertexFormat, true);
    return currentVU1Task;
  }

  gxDeviceMicrocodePrimitive builder;
};

TEST_F(MicrocodePrimitive, ALongStripGoesOnInTheNextBatchFromItsLastTwoVertices) {
  const std::uint32_t* chunk = ChunkOf(7);
  builder.PrimitiveStartTriStripSet();
  builder.PrimitiveStartTriStrip();
  for (int i = 0; i < 30; ++i) builder.PrimitiveAddTriStripVertex(float(i), 0, 5, 0xFFFFFFFF, 0, 0);
  builder.PrimitiveEndTriStripSet();
  const auto chunks = Walk(chunk, currentVU1Task);
  ASSERT_GE(chunks.size(), 1u);
  const auto& batches = chunks[0].batches;
  ASSERT_EQ(batches.size(), 2u);
  EXPECT_EQ(batches[0].count, 28u);
  EXPECT_EQ(batches[1].count, 4u);
  EXPECT_EQ(batches[0].header, vp::BufferAddress(0));
  EXPECT_EQ(batches[1].header, vp::BufferAddress(1));
  EXPECT_EQ(batches[0].mask, 0xC000u);
  EXPECT_EQ(batches[1].mask, 0xC000u);
  ASSERT_GE(batches[1].firstX.size(), 4u);
  EXPECT_EQ(batches[1].firstX[0], 26.0f);
  EXPECT_EQ(batches[1].firstX[1], 27.0f);
  EXPECT_EQ(batches[1].firstX[3], 29.0f);
  EXPECT_EQ(chunks[0].tag >> 28, 1u);  // CNT
  EXPECT_EQ(device->GetRenderState(gxRenderState_ClipStatus), gxPS2_primitiveClipStatus);
}

TEST_F(MicrocodePrimitive, AnEmptyStripLeavesNoBatch) {
  const std::uint32_t* chunk = ChunkOf(7);
  builder.PrimitiveStartTriStripSet();
  builder.PrimitiveStartTriStrip();
  builder.PrimitiveStartTriStrip();
  builder.PrimitiveAddTriStripVertex(1, 2, 3, 0xFFFFFFFF, 0, 0);
  builder.PrimitiveEndTriStripSet();
  const auto chunks = Walk(chunk, currentVU1Task);
  ASSERT_EQ(chunks[0].batches.size(), 1u);
  EXPECT_EQ(chunks[0].batches[0].count, 1u);
  // The second strip's batch is the first one drawn: buffer 0.
  EXPECT_EQ(chunks[0].batches[0].header, vp::BufferAddress(0));
}

TEST_F(MicrocodePrimitive, SpritesGoEightToABatchWithoutAKickMask) {
  const std::uint32_t* chunk = ChunkOf(13);
  builder.PrimitiveStartSpriteSet();
  for (int i = 0; i < 9; ++i) builder.PrimitiveAddSpriteVertex(float(i), 0, 5, 0xFFFFFFFF, 1.0f);
  builder.PrimitiveEndSpriteSet();
  const auto chunks = Walk(chunk, currentVU1Task);
  ASSERT_EQ(chunks[0].batches.size(), 2u);
  EXPECT_EQ(chunks[0].batches[0].count, 8u);
  EXPECT_EQ(chunks[0].batches[1].count, 1u);
  EXPECT_EQ(chunks[0].batches[0].mask, 0u);
  EXPECT_EQ(chunks[0].batches[1].firstX[0], 8.0f);
  // Sprites are drawn by a program of their own; the list is taken back unsent.
  currentVU1Task = const_cast<std::uint32_t*>(chunk);
}

// A loaded group whose sprite format names no block of its own has no program for sprites: the set draws
// nothing, rather than running the group's first shader over the sprites.
TEST_F(MicrocodePrimitive, SpritesAreDroppedWhenTheLoadedGroupHasNoSpriteBlock) {
  ASSERT_NE(g_currentShaderGroup, nullptr);
  const auto format = static_cast<gxVertexFormat>(13);
  const unsigned int kept = g_currentShaderGroup->GetVertexFormatShaderBlock(format);
  g_currentShaderGroup->SetVertexFormatShaderBlock(format, 0x80000001u);
  const std::uint32_t* before = currentVU1Task;
  builder.PrimitiveStartSpriteSet();
  for (int i = 0; i < 3; ++i) builder.PrimitiveAddSpriteVertex(float(i), 0, 5, 0xFFFFFFFF, 1.0f);
  builder.PrimitiveEndSpriteSet();
  EXPECT_EQ(currentVU1Task, before);
  g_currentShaderGroup->SetVertexFormatShaderBlock(format, kept);
  // The next set draws again.
  const std::uint32_t* chunk = ChunkOf(13);
  builder.PrimitiveStartSpriteSet();
  builder.PrimitiveAddSpriteVertex(1.0f, 0, 5, 0xFFFFFFFF, 1.0f);
  builder.PrimitiveEndSpriteSet();
  const auto chunks = Walk(chunk, currentVU1Task);
  ASSERT_EQ(chunks.size(), 1u);
  EXPECT_EQ(chunks[0].batches.size(), 1u);
  currentVU1Task = const_cast<std::uint32_t*>(chunk);
}

TEST_F(MicrocodePrimitive, ReRenderingReferencesTheChunkJustBuilt) {
  const std::uint32_t* chunk = ChunkOf(7);
  builder.PrimitiveStartTriStripSet();
  builder.PrimitiveStartTriStrip();
  for (int i = 0; i < 3; ++i) builder.PrimitiveAddTriStripVertex(float(i), 0, 5, 0xFFFFFFFF, 0, 0);
  builder.PrimitiveEndTriStripSet();
  const std::uint32_t* end = currentVU1Task;
  // SCANMSK goes to the GS after the set; the REF follows it.
  builder.PrimitiveReRender();
  const std::uint32_t* ref = currentVU1Task - 4;
  EXPECT_EQ(ref[0], 0x30000000u | (chunk[0] & 0xFFFF));
  EXPECT_EQ(ref[1], platform::ee::BusAddress(chunk + 4));
  EXPECT_EQ(ref[2], vp::kMscal | static_cast<std::uint32_t>(rendererMicrocode));
  EXPECT_LT(chunk + 4 + 4 * (chunk[0] & 0xFFFF), end + 1);
}

}  // namespace microcodePrimitive
