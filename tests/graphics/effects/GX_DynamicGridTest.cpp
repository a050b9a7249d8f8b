// The dynamic grid: flat positions, unmodulated colours, texture coordinates on texel centres, and a chain of
// exactly the size the grid needs that reads the arrays where they are.
#include "graphics/effects/GX_DynamicGrid.h"

#include "foundation/maths/ML_Vector2D.h"
#include "foundation/maths/ML_Vector4D.h"
#include "graphics/device/GX_DMATools.h"
#include "graphics/device/GX_MicrocodeClient.h"
#include "graphics/effects/GX_OceanSimulation.h"
#include "platform/dma/DMA_Controller.h"
#include "platform/ee/EE_Memory.h"
#include "tests/support/TS_LowMemoryTextureNotify.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class DynamicGrid : public ::testing::Test {
 protected:
  DynamicGrid() : m_previous(gxMicrocodeClient::ms_DMAMemAllocator) { gxMicrocodeClient::ms_DMAMemAllocator = &memory; }
  ~DynamicGrid() override { gxMicrocodeClient::ms_DMAMemAllocator = m_previous; }

  // A level's vertex array as the ocean makes it, every lane set to a marker.
  mlVector4D* Vertices(int n, int stride) {
    const int count = (n + 1) * stride;
    auto* vertices = gxxWaterInternal_CreateArrayDMA<mlVector4D>(count);
    for (int i = 0; i < count; ++i) vertices[i] = mlVector4D(-7.0f, -7.0f, -7.0f, -7.0f);
    return vertices;
  }

  tsLowMemoryTextureNotify memory;

 private:
  gxTextureNative_Playstation2_Notify* m_previous;
};

TEST_F(DynamicGrid, LevelsOfTheOceanMakeGridsOfTheirStripSizes) {
  const struct {
    int level, n, stride, stripVertices;
  } levels[] = {{1, 32, 36, 2112}, {2, 16, 20, 544}, {3, 8, 12, 144}, {4, 4, 8, 40}};
  for (const auto& l : levels) {
    SCOPED_TRACE(l.level);
    ASSERT_EQ(gxxOceanSimulation::LevelQuads(l.level), l.n);
    ASSERT_EQ(gxxOceanSimulation::LevelStride(l.level), l.stride);
    mlVector4D* vertices = Vertices(l.n, l.stride);
    gxDynamicGrid grid(vertices, l.n, l.stride);
    EXPECT_EQ(grid.GetStripVertexCount(), l.stripVertices);

    // Exactly the chain the grid needs, ending in its return.
    EXPECT_EQ(grid.GetPacketWords(), gxDMATools::GetGridChainWords(l.n + 1, l.n + 1, true, true));
    const std::uint32_t* last = grid.GetPacket() + grid.GetPacketWords() - 4;
    EXPECT_EQ(last[0] >> 28 & 7, platform::dma::kRet);

    for (int r = 0; r <= l.n; ++r) {
      for (int c = 0; c <= l.n; ++c) {
        const int e = r * l.stride + c;
        const float u = static_cast<float>(c) / static_cast<float>(l.n);
        const float v = static_cast<float>(r) / static_cast<float>(l.n);
        ASSERT_EQ(vertices[e].x, u);
        ASSERT_EQ(vertices[e].y, v);
        ASSERT_EQ(vertices[e].z, 0.0f);
        ASSERT_EQ(vertices[e].w, -7.0f);  // the fourth lane is not the grid's
        ASSERT_EQ(grid.GetColours()[e], 0x80808080u);
        ASSERT_FLOAT_EQ(grid.GetTextureCoordinates()[e].x, u + 1.0f / 128.0f);
        ASSERT_FLOAT_EQ(grid.GetTextureCoordinates()[e].y, v + 1.0f / 128.0f);
      }
    }
  }
}

TEST_F(DynamicGrid, TheFinestGridRepeatsTheTextureEightTimes) {
  mlVector4D* vertices = Vertices(64, 68);
  gxDynamicGrid grid(vertices, 64, 68);
  EXPECT_EQ(grid.GetStripVertexCount(), 2 * 64 * 65);
  const mlVector2D& corner = grid.GetTextureCoordinates()[64 * 68 + 64];
  EXPECT_EQ(corner.x, 8.0f);
  EXPECT_EQ(corner.y, 8.0f);
  EXPECT_EQ(grid.GetTextureCoordinates()[68 + 32].x, 4.0f);
  EXPECT_EQ(grid.GetTextureCoordinates()[68 + 32].y, 8.0f / 64.0f);
}

TEST_F(DynamicGrid, TheChainReadsTheArraysInPlace) {
  mlVector4D* vertices = Vertices(4, 8);
  gxDynamicGrid grid(vertices, 4, 8);
  // Each reference tag: the first batch's two position rows, colour rows and texture-coordinate rows.
  std::vector<std::uint32_t> references;
  const std::uint32_t* p = grid.GetPacket();
  for (int q = 0; q < grid.GetPacketWords() / 4;) {
    const std::uint32_t id = p[4 * q] >> 28 & 7;
    if (id == platform::dma::kRet) break;
    if (id == platform::dma::kRef) references.push_back(p[4 * q + 1]);
    q += id == platform::dma::kCnt ? 1 + (p[4 * q] & 0xFFFF) : 1;
  }
  ASSERT_EQ(references.size(), 4u * 6u);  // 4 row pairs of one batch, 6 references each
  EXPECT_EQ(references[0], platform::ee::BusAddress(vertices));
  EXPECT_EQ(references[1], platform::ee::BusAddress(vertices + 8));
  EXPECT_EQ(references[2], platform::ee::BusAddress(grid.GetColours()));
  EXPECT_EQ(references[4], platform::ee::BusAddress(grid.GetTextureCoordinates()));
  // The last row pair reads rows 3 and 4.
  EXPECT_EQ(references[19], platform::ee::BusAddress(vertices + 4 * 8));
}

}  // namespace
