// The level shadow map: each leaf kind's reading, the quadtree's descent (a width-1 grid included), the height
// test at the box's faces, the map through its block in both forms, and the node data reading refuses.
#include "game/render/shadows/GM_CompressedShadowMap.h"

#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_SceneNodeIO.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

using Map = gmCompressedShadowMap;

const mlxAlignedBox kBox(mlVector3D(0, 0, 0), mlVector3D(32, 32, 256));

// A map over the 32 × 32 × 256 box with the given grid, root and buffers.
std::unique_ptr<Map> Make(int w, int h, std::uint32_t root, std::vector<std::uint8_t> image = {},
                          std::vector<std::uint32_t> quads = {}) {
  auto map = std::make_unique<Map>();
  map->Set(mlVector3D(0.6f, 0.0f, 0.8f), kBox, w, h, root, std::move(image), std::move(quads));
  return map;
}

TEST(CompressedShadowMap, EachLeafKindReadsItsCell) {
  Map map;
  // Image bytes: [0..5] 8-bit block; [6..8] delta nibbles; [9..] palettes and indices.
  std::vector<std::uint8_t> image = {10, 11, 12, 13, 14, 15,    // kind 2, 3 × 2
                                     0xA0, 0x31, 0x0F,          // kind 3 nibbles: 0, 10, 1, 3, 15, 0
                                     7, 8, 9, 0x21, 0x00, 0x00, // kind 4: palette 7, 8, 9; nibbles 1, 2
                                     50, 60, 70, 80, 0xE4, 0x06,// kind 5: 4 entries; indices 0,1,2,3 | 2,1
                                     100, 200, 0x25};           // kind 6: 2 entries; bits 1,0,1,0,0,1
  map.Set(mlVector3D(0, 0, 1), kBox, 3, 2, 0, image, {});
  const struct {
    std::uint32_t word;
    int x, y;
    int level;
  } cases[] = {
      {Map::MakeNodeWord(Map::Kind_Uniform, 0, 77), 2, 1, 77},
      {Map::MakeNodeWord(Map::Kind_None, 0, 77), 1, 1, 0},
      {Map::MakeNodeWord(Map::Kind_Block8, 0, 0), 2, 1, 15},
      {Map::MakeNodeWord(Map::Kind_Block8, 0, 0), 0, 1, 13},
      {Map::MakeNodeWord(Map::Kind_Delta4, 6, 250), 1, 0, 4},  // 250 + 10 wraps to 4
      {Map::MakeNodeWord(Map::Kind_Delta4, 6, 250), 0, 0, 250},
      {Map::MakeNodeWord(Map::Kind_Delta4, 6, 250), 1, 1, 9},  // index 4: low nibble of the third byte 15
      {Map::MakeNodeWord(Map::Kind_Palette4, 9, 3), 0, 0, 8},  // index 0: nibble 1
      {Map::MakeNodeWord(Map::Kind_Palette4, 9, 3), 1, 0, 9},  // index 1: nibble 2
      {Map::MakeNodeWord(Map::Kind_Palette2, 15, 4), 2, 0, 70},
      {Map::MakeNodeWord(Map::Kind_Palette2, 15, 4), 0, 1, 80},
      {Map::MakeNodeWord(Map::Kind_Palette2, 15, 4), 2, 1, 60},  // index 5: bits 2-3 of the second byte
      {Map::MakeNodeWord(Map::Kind_Palette1, 21, 2), 0, 0, 200},
      {Map::MakeNodeWord(Map::Kind_Palette1, 21, 2), 1, 0, 100},
      {Map::MakeNodeWord(Map::Kind_Palette1, 21, 2), 2, 1, 200},
  };
  for (const auto& c : cases)
    EXPECT_EQ(map.GetShadowMapValue(c.word, c.x, c.y, 0, 0, 2, 1), c.level)
        << "kind " << Map::NodeKind(c.word) << " cell " << c.x << "," << c.y;
  // The delta bug the wrap would hide: 250 + 15 = 9.
  EXPECT_EQ(map.GetShadowMapValue(Map::MakeNodeWord(Map::Kind_Delta4, 6, 250), 1, 1, 0, 0, 2, 1), 9);
}

TEST(CompressedShadowMap, TheQuadtreeSendsEachCellToItsQuarter) {
  // 4 × 4: quarters of 2 × 2, each uniform at its own level.
  const std::vector<std::uint32_t> quads = {Map::MakeNodeWord(0, 0, 1), Map::MakeNodeWord(0, 0, 2),
                                            Map::MakeNodeWord(0, 0, 3), Map::MakeNodeWord(0, 0, 4)};
  auto map = Make(4, 4, Map::MakeNodeWord(Map::Kind_Interior, 0, 0), {}, quads);
  // mx = my = 1: the low quarter is the single cell (0, 0).
  EXPECT_EQ(map->GetShadowMapValue(map->GetRoot(), 0, 0, 0, 0, 3, 3), 1);
  EXPECT_EQ(map->GetShadowMapValue(map->GetRoot(), 1, 0, 0, 0, 3, 3), 2);
  EXPECT_EQ(map->GetShadowMapValue(map->GetRoot(), 0, 3, 0, 0, 3, 3), 3);
  EXPECT_EQ(map->GetShadowMapValue(map->GetRoot(), 3, 3, 0, 0, 3, 3), 4);
  // A grid one cell wide: mx = 0, so every point goes to the high-x children.
  auto narrow = Make(1, 8, Map::MakeNodeWord(Map::Kind_Interior, 0, 0), {}, quads);
  EXPECT_EQ(narrow->GetShadowMapValue(narrow->GetRoot(), 0, 0, 0, 0, 0, 7), 2);
  EXPECT_EQ(narrow->GetShadowMapValue(narrow->GetRoot(), 0, 7, 0, 0, 0, 7), 4);
}

TEST(CompressedShadowMap, HeightLevelZeroIsInShadowAndTheTopIsNot) {
  auto map = Make(32, 32, Map::MakeNodeWord(Map::Kind_Uniform, 0, 0));
  for (float x : {0.0f, 5.5f, 31.9f})
    for (float y : {0.0f, 17.0f, 31.9f}) {
      EXPECT_TRUE(map->IsPointInShadow(mlVector3D(x, y, 0.5f))) << x << "," << y;
      EXPECT_FALSE(map->IsPointInShadow(mlVector3D(x, y, 1.0f))) << x << "," << y;
    }
  auto full = Make(32, 32, Map::MakeNodeWord(Map::Kind_Uniform, 0, 255));
  EXPECT_TRUE(full->IsPointInShadow(mlVector3D(3, 3, 255.9f)));
  EXPECT_FALSE(full->IsPointInShadow(mlVector3D(3, 3, 256.0f))) << "the box's top: level 256";
  // Less than a cell below the minimum still lands in cell 0; outside the grid is never in shadow.
  EXPECT_TRUE(full->IsPointInShadow(mlVector3D(-0.5f, 3, 3)));
  EXPECT_FALSE(full->IsPointInShadow(mlVector3D(-1.0f, 3, 3)));
  EXPECT_FALSE(full->IsPointInShadow(mlVector3D(32.0f, 3, 3)));
  EXPECT_FALSE(full->IsPointInShadow(mlVector3D(3, 3, -2.0f)));
  EXPECT_FALSE(full->IsPointInShadow(mlVector3D(std::nanf(""), 3, 3)));
}

TEST(CompressedShadowMap, TheNewestMapIsTheInstanceUntilItGoes) {
  auto first = std::make_unique<Map>();
  EXPECT_EQ(Map::s_instance, first.get());
  EXPECT_STREQ(first->GetName(), "ShadowMap");
  auto second = std::make_unique<Map>();
  EXPECT_EQ(Map::s_instance, second.get());
  first.reset();
  EXPECT_EQ(Map::s_instance, second.get()) << "an older map going leaves the newest";
  second.reset();
  EXPECT_EQ(Map::s_instance, nullptr);
}

// A two-level map: the root over 32 × 32 splits; a 2-bit palette leaf, an 8-bit leaf, a uniform and a kind-3 leaf.
std::unique_ptr<Map> Sample() {
  std::vector<std::uint8_t> image = {5, 200};  // palette of the 2-bit leaf: two entries
  image.resize(2 + (15 * 15 * 2 + 7) / 8, 0x44);  // indices 0 and 1 alternating in pairs: 0,1,0,1
  const std::uint32_t block = static_cast<std::uint32_t>(image.size());
  for (int i = 0; i < 17 * 15; ++i) image.push_back(static_cast<std::uint8_t>(i));
  const std::uint32_t delta = static_cast<std::uint32_t>(image.size());
  image.resize(image.size() + (17 * 17 + 1) / 2, 0x21);
  const std::vector<std::uint32_t> quads = {Map::MakeNodeWord(Map::Kind_Palette2, 0, 2),
                                            Map::MakeNodeWord(Map::Kind_Block8, block, 0),
                                            Map::MakeNodeWord(Map::Kind_Uniform, 0, 9),
                                            Map::MakeNodeWord(Map::Kind_Delta4, delta, 100)};
  return Make(32, 32, Map::MakeNodeWord(Map::Kind_Interior, 0, 0), image, quads);
}

class CompressedShadowMapFile : public ::testing::TestWithParam<bool> {
 protected:
  ts::GraphicsLibrary library;
};

TEST_P(CompressedShadowMapFile, TheMapComesBackAsWritten) {
  auto map = Sample();
  map->SetName("Baked");
  const std::string bytes = ts::WriteNode(*map, GetParam());
  std::unique_ptr<gxSceneNode> node = ts::ReadNode(bytes, GetParam());
  auto* read = dynamic_cast<Map*>(node.get());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(Map::s_instance, read);
  EXPECT_STREQ(read->GetName(), "Baked");
  EXPECT_EQ(read->GetDirectionToSun().x, 0.6f);
  EXPECT_EQ(read->GetBounds().GetUpper().z, 256.0f);
  EXPECT_EQ(read->GetImageWidth(), 32);
  EXPECT_EQ(read->GetRoot(), map->GetRoot());
  EXPECT_EQ(read->GetImageData(), map->GetImageData());
  EXPECT_EQ(read->GetQuadNodeData(), map->GetQuadNodeData());
  for (int y = 0; y < 32; y += 3)
    for (int x = 0; x < 32; x += 5)
      EXPECT_EQ(read->GetShadowMapValue(read->GetRoot(), x, y, 0, 0, 31, 31),
                map->GetShadowMapValue(map->GetRoot(), x, y, 0, 0, 31, 31))
          << x << "," << y;
  EXPECT_EQ(ts::WriteNode(*read, GetParam()), bytes);
}

INSTANTIATE_TEST_SUITE_P(BothForms, CompressedShadowMapFile, ::testing::Bool());

using CompressedShadowMapDeathTest = CompressedShadowMapFile;

TEST_P(CompressedShadowMapDeathTest, BadNodeDataIsRefused) {
  const struct {
    const char* fault;
    std::function<void(Map&)> damage;
  } cases[] = {
      {"no extent", [](Map& m) { m.Set(mlVector3D(), mlxAlignedBox(mlVector3D(0, 0, 0), mlVector3D(32, 0, 9)), 32, 32,
                                       m.GetRoot(), m.GetImageData(), m.GetQuadNodeData()); }},
      {"image size", [](Map& m) { m.Set(mlVector3D(), kBox, 0, 32, m.GetRoot(), m.GetImageData(), m.GetQuadNodeData()); }},
      {"quad index", [](Map& m) { m.Set(mlVector3D(), kBox, 32, 32, Map::MakeNodeWord(1, 1, 0), m.GetImageData(),
                                        m.GetQuadNodeData()); }},
      {"outside the image data",
       [](Map& m) {
         std::vector<std::uint8_t> image = m.GetImageData();
         image.resize(image.size() - 1);
         m.Set(mlVector3D(), kBox, 32, 32, m.GetRoot(), image, m.GetQuadNodeData());
       }},
      {"palette is too short",
       [](Map& m) {
         std::vector<std::uint32_t> quads = m.GetQuadNodeData();
         quads[0] = Map::MakeNodeWord(Map::Kind_Palette2, 0, 1);
         m.Set(mlVector3D(), kBox, 32, 32, m.GetRoot(), m.GetImageData(), quads);
       }},
      {"does not split",
       [](Map& m) {
         // A quad node whose high child is itself again, over 2 × 2 cells.
         m.Set(mlVector3D(), kBox, 2, 2, Map::MakeNodeWord(1, 0, 0), {},
               {0, 0, 0, Map::MakeNodeWord(1, 0, 0)});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    auto map = Sample();
    c.damage(*map);
    const std::string bytes = ts::WriteNode(*map, GetParam());
    map.reset();
    EXPECT_EXIT(ts::ReadNode(bytes, GetParam()), ::testing::ExitedWithCode(1), c.fault);
  }
  // A stored version above 0.
  auto map = Sample();
  std::string text = ts::WriteNode(*map, false);
  const std::size_t at = text.find("Version\t0");
  ASSERT_NE(at, std::string::npos);
  text[at + 8] = '1';
  EXPECT_EXIT(ts::ReadNode(text, false), ::testing::ExitedWithCode(1), "version 1");
}

INSTANTIATE_TEST_SUITE_P(BothForms, CompressedShadowMapDeathTest, ::testing::Bool());

}  // namespace
