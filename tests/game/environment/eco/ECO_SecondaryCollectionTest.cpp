// The undergrowth around promoted trees: a layout's fade over the tree's distance and the stagger of its
// instances, the layout and type look-ups that fall back to entry 0, the batches of 16 per secondary type
// and the frame's cap, and the placement on the ground's slope.
#include "files/PK_Serialiser.h"
#include "game/environment/eco/ECO_GroundPlane.h"
#include "game/environment/eco/ECO_SecondaryCollection.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "graphics/scene/GX_System.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_SerialiserWriter.h"
#include "tools/eco/TL_EcoCollectionFile.h"
#include "tests/support/TS_EcoForest.h"
#include "tests/support/TS_RecordingMeshDevice.h"
#include "tests/support/TS_WritingSerialiser.h"
#include "tools/eco/TL_VillageForest.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

namespace {

ecoSecondaryObjectLayout Layout(int instances, int type = 0) {
  ecoSecondaryObjectLayout layout;
  layout.name = "Bushes";
  for (int i = 0; i < instances; ++i) layout.instances.push_back({type, 1.0f + static_cast<float>(i), 0.0f, 1.0f});
  return layout;
}

TEST(EcoSecondaryFade, TheLayoutFadesWithTheTreesDistanceAndIsBoostedWhenItHasInstances) {
  const auto three = Layout(3);
  const ecoSecondaryObjectLayout empty;
  const struct {
    float u, boosted, plain;
  } cases[] = {{0.0f, 1.3f, 1.0f}, {0.25f, 1.3f, 1.0f}, {0.625f, 0.65f, 0.5f}, {0.9f, 0.1f * 1.3f / 0.75f, 0.1f / 0.75f}};
  for (const auto& c : cases) {
    EXPECT_NEAR(three.Fade(c.u), c.boosted, 1e-5f) << c.u;
    EXPECT_NEAR(empty.Fade(c.u), c.plain, 1e-5f) << c.u;
  }
  EXPECT_LT(three.Fade(1.0f), 0.0f) << "nothing placed from u 1 on";
}

TEST(EcoSecondaryFade, LaterInstancesFadeFirst) {
  const struct {
    float f;
    float t[3];
  } cases[] = {{1.3f, {1.0f, 1.0f, 1.0f}}, {0.4f, {0.4f, 0.325f, 0.25f}}, {0.1f, {0.1f, 0.025f, 0.0f}}};
  for (const auto& c : cases)
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(ecoSecondaryObjectLayout::InstanceFade(c.f, i, 3), c.t[i], 1e-5f) << c.f << " " << i;
}

class EcoSecondaryQueues : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"Bush", "Rock"}) {
      ecoSecondaryObjectType type;
      type.name = name;
      type.mesh = std::make_unique<gxSceneNode>();
      secondaries.GetObjectTypes().push_back(std::move(type));
    }
    secondaries.GetLayouts(0).push_back(Layout(3, 1));
    secondaries.InitialiseRenderLists();
  }
  ecoSecondaryCollection secondaries;
  mlMatrix3x4 matrix{mlVector3D(1, 0, 0), mlVector3D(0, 1, 0), mlVector3D(0, 0, 1), mlVector3D(0, 0, 0)};
};

TEST_F(EcoSecondaryQueues, TheSeventeenthOfATypeStartsANewBatch) {
  for (int i = 0; i < 16; ++i) secondaries.Queue(1, matrix, 0, 0xFF808080u);
  EXPECT_EQ(secondaries.GetBatchesDrawn(), 1) << "the 16th drew the batch";
  EXPECT_EQ(secondaries.GetQueued(1), 0);
  secondaries.Queue(1, matrix, 0, 0xFF808080u);
  EXPECT_EQ(secondaries.GetQueued(1), 1);
  EXPECT_EQ(secondaries.GetQueued(0), 0) << "each type its own queue";
  secondaries.RenderInstances();
  EXPECT_EQ(secondaries.GetBatchesDrawn(), 2);
  EXPECT_EQ(secondaries.GetTotal(), 17);
  secondaries.ResetRenderLists();
  EXPECT_EQ(secondaries.GetTotal(), 0);
}

TEST_F(EcoSecondaryQueues, AFrameQueuesAThousandAtMostAndForeignTypesGoWithTypeZero) {
  for (int i = 0; i < 1200; ++i) secondaries.Queue(i % 2, matrix, 0, 0xFF808080u);
  EXPECT_EQ(secondaries.GetTotal(), g_maxSecondaryInstancesTotal);
  secondaries.ResetRenderLists();
  secondaries.Queue(7, matrix, 0, 0xFF808080u);
  EXPECT_EQ(secondaries.GetQueued(0), 1);
  EXPECT_EQ(secondaries.GetObjectType(7), secondaries.GetObjectType(0));
}

TEST_F(EcoSecondaryQueues, LookUpsOutsideTheirArraysGiveEntryZero) {
  EXPECT_EQ(secondaries.GetLayout(0, 1).instances.size(), 3u);
  const struct {
    int primary, index;
    const char* name;
  } cases[] = {{0, 15, "EmptyLayout"}, {0, -1, "EmptyLayout"}, {3, 1, "EmptyLayout"},
               // A primary type outside 0 to 9 is type 0, whose layout 1 is the bushes.
               {12, 1, "Bushes"}, {-3, 1, "Bushes"}};
  for (const auto& c : cases)
    EXPECT_EQ(secondaries.GetLayout(c.primary, c.index).name, c.name) << c.primary << " " << c.index;
}

TEST_F(EcoSecondaryQueues, ALayoutPlacesItsInstancesOnTheSlopeWithTheirFadeInTheColour) {
  // Slope codes 31 both ways: the ground rises about 0.016 per unit of x and of y; layout 1.
  const ecoGroundPlane ground(static_cast<std::uint16_t>(31 | 31 << 6 | 1 << 12));
  const ecoSecondaryObjectLayout& layout = secondaries.GetLayout(0, ground.GetLayoutIndex());
  const mlMatrix3x4 view(mlVector3D(1, 0, 0), mlVector3D(0, 1, 0), mlVector3D(0, 0, 1), mlVector3D(0, 0, 0));
  layout.Render(secondaries, mlVector3D(10.0f, 20.0f, 5.0f), ground, view, nullptr, gxColor(0.5f, 1.5f, -1.0f, 1.0f), 0.0f);
  ASSERT_EQ(secondaries.GetQueued(1), 3);
  const float rise = ground.GetGradients().x;
  EXPECT_NEAR(rise, -0.5f / 31.0f / std::sqrt(1.0f - 2.0f * (0.5f / 31.0f) * (0.5f / 31.0f)), 1e-5f);
  for (int i = 0; i < 3; ++i) {
    const mlMatrix3x4& m = secondaries.GetQueuedInstance(1, i).matrix;
    const float x = 1.0f + static_cast<float>(i);
    EXPECT_FLOAT_EQ(m.row3.x, 10.0f + x) << i;
    EXPECT_FLOAT_EQ(m.row3.y, 20.0f) << i;
    EXPECT_NEAR(m.row3.z, 5.0f + x * rise, 1e-5f) << "on the slope, " << i;
    // Standing on the slope: the frame's up row is the ground's normal.
    EXPECT_NEAR(m.row2.z, ground.GetNormal().z, 1e-6f) << i;
    // Near (u 0) every instance is opaque; the colour clamped, its alpha not used.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(m.row1.spare), 0xFF7FFF00u) << i;
  }
  // The empty layout (bits 0) places nothing.
  secondaries.GetLayout(0, 0).Render(secondaries, mlVector3D(0, 0, 0), ecoGroundPlane(0), view, nullptr,
                                     gxColor(1, 1, 1, 1), 0.0f);
  EXPECT_EQ(secondaries.GetTotal(), 3);
}

TEST(EcoSecondaryBounds, ALayoutWithoutInstancesHasRadiusZero) {
  ecoSecondaryCollection secondaries;
  ecoSecondaryObjectLayout layout;
  layout.BuildBoundingVolume(secondaries);
  EXPECT_EQ(layout.boundingRadius, 0.0f);
}

// The block as tl_make_eco writes it, read back: each tree type's layouts behind the reserved empty one, the
// secondary types' names, meshes and boxes, and every layout's bounding sphere built from its meshes.
class EcoSecondaryBlock : public ::testing::Test {
 protected:
  void SetUp() override {
    m_factory = gxSceneNodeFactory::IsStarted();
    if (!m_factory) {
      gxSceneNodeFactory::Startup();
      RegisterSceneNodeTypes();
    }
  }
  void TearDown() override {
    if (!m_factory) gxSceneNodeFactory::Shutdown();
  }
  static std::string Block(const tl::EcoSecondaries& secondaries, bool binary) {
    ts::SerialiserWriter w(binary);
    tl::WriteEcoSecondaries(w, secondaries, binary);
    return w.Bytes();
  }
  static void Read(ecoSecondaryCollection& collection, const std::string& bytes, bool binary) {
    ts::SerialiserReader s(bytes, binary);
    collection.Serialise(*s);
    EXPECT_TRUE(s->Good());
  }

 private:
  bool m_factory = false;
};

TEST_F(EcoSecondaryBlock, TheVillagesLayoutsAndTypesComeBackInBothForms) {
  for (const bool binary : {true, false}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    ecoSecondaryCollection collection;
    Read(collection, Block(tl::VillageSecondaries(), binary), binary);
    for (int p = 0; p < ecoSecondaryCollection::c_primaryTypes; ++p)
      EXPECT_EQ(collection.GetLayouts(p).size(), p < 2 ? 4u : 1u) << "type " << p;
    EXPECT_EQ(collection.GetLayout(0, 0).name, "EmptyLayout") << "layout 0 kept";
    const ecoSecondaryObjectLayout& mixed = collection.GetLayout(1, 3);
    EXPECT_EQ(mixed.name, "BushesAndRock");
    EXPECT_EQ(mixed.radius, 2.0f);
    ASSERT_EQ(mixed.instances.size(), 3u);
    EXPECT_EQ(mixed.instances[1].objectType, 1);
    EXPECT_EQ(mixed.instances[1].xOffset, 1.1f);
    EXPECT_EQ(mixed.instances[1].yOffset, 1.2f);
    EXPECT_EQ(mixed.instances[2].yOffset, -1.7f);
    ASSERT_EQ(collection.GetObjectTypes().size(), 2u);
    const ecoSecondaryObjectType& bush = collection.GetObjectTypes()[0];
    EXPECT_EQ(bush.name, "Bush");
    ASSERT_NE(bush.mesh, nullptr);
    EXPECT_STREQ(bush.mesh->GetName(), "Bush");
    const float stored[2][3] = {{bush.boundingBoxMin.x, bush.boundingBoxMin.y, bush.boundingBoxMin.z},
                                {bush.boundingBoxMax.x, bush.boundingBoxMax.y, bush.boundingBoxMax.z}};
    const float expected[2][3] = {{-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 1.0f}};
    for (int corner = 0; corner < 2; ++corner)
      for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(stored[corner][axis], expected[corner][axis]) << corner << axis;
    // The sphere holds each instance's offset plus its mesh's radius: more than the farthest offset.
    const float farthest = std::hypot(-1.6f, -0.4f);
    EXPECT_GT(mixed.boundingRadius, farthest);
    EXPECT_EQ(collection.GetLayout(2, 0).boundingRadius, 0.0f) << "the empty layout holds nothing";
  }
}

TEST_F(EcoSecondaryBlock, ALayoutCountOutsideOneToSixteenIsFatal) {
  tl::EcoSecondaries one = tl::VillageSecondaries();
  one.types.resize(1);
  const std::string text = Block(one, false);
  for (const char* count : {"0", "17"}) {
    std::string bad = text;
    const std::size_t at = bad.find("LayoutCount");
    const std::size_t value = bad.find_first_not_of(" \t", at + 11);
    bad.replace(value, bad.find_first_of(" \t\n", value) - value, count);
    ecoSecondaryCollection collection;
    EXPECT_EXIT(Read(collection, bad, false), ::testing::ExitedWithCode(1), "layout count") << count;
  }
}

// On a device that keeps vertex sets, the block read from the disc's binary form, written as text by the
// classes' own Serialise, read back from that text and written in binary again gives the disc's bytes. The text
// tl_make_eco writes reads back to the same bytes too: the same value per named vector, each followed by its line
// end and the named value's own (an indent-only line). The bush's and the rock's textures keep their names.
TEST_F(EcoSecondaryBlock, TheBlockGoesFromBinaryToTextAndBackByteForByte) {
  tsRecordingMeshDevice device;
  const tsEcoUndergrowthTextures textures;
  for (const int version : {2, 1}) {
    SCOPED_TRACE(version);
    tl::EcoSecondaries secondaries = tl::VillageSecondaries();
    secondaries.version = version;
    const std::string disc = Block(secondaries, true);
    ecoSecondaryCollection fromDisc;
    Read(fromDisc, disc, true);
    tsWritingSerialiser text(false);
    fromDisc.Serialise(text);
    EXPECT_NE(text.Bytes().find(tl::kVillageBushTexture), std::string::npos);
    EXPECT_NE(text.Bytes().find(tl::kVillageRockTexture), std::string::npos);
    ecoSecondaryCollection fromText;
    Read(fromText, text.Bytes(), false);
    tsWritingSerialiser binary(true);
    fromText.Serialise(binary);
    if (version == 2) EXPECT_EQ(binary.Bytes(), disc) << text.Bytes();
    ecoSecondaryCollection fromToolText;
    Read(fromToolText, Block(secondaries, false), false);
    tsWritingSerialiser again(true);
    fromToolText.Serialise(again);
    EXPECT_EQ(again.Bytes(), binary.Bytes());
  }
}

// A block of version 1 stores no boxes: each type's box is the extent of its mesh's vertices as read (the
// mesh's own frame, so the bush standing half a unit up still spans -0.5 to 0.5), and the next type's name and
// mesh follow at once, in both forms.
TEST_F(EcoSecondaryBlock, AVersionOneBlockComputesEachTypesBoxFromItsVertices) {
  tsRecordingMeshDevice device;
  tl::EcoSecondaries secondaries = tl::VillageSecondaries();
  secondaries.version = 1;
  const struct {
    const char* name;
    float half;
  } expected[] = {{"Bush", 0.5f}, {"Rock", 0.3f}};
  for (const bool binary : {true, false}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    const std::string block = Block(secondaries, binary);
    EXPECT_EQ(block.find("BoundingBoxMin"), std::string::npos) << "no boxes stored";
    ecoSecondaryCollection collection;
    Read(collection, block, binary);
    ASSERT_EQ(collection.GetObjectTypes().size(), 2u);
    for (int t = 0; t < 2; ++t) {
      const ecoSecondaryObjectType& type = collection.GetObjectTypes()[static_cast<std::size_t>(t)];
      EXPECT_EQ(type.name, expected[t].name);
      ASSERT_NE(type.mesh, nullptr);
      const float h = expected[t].half;
      const mlVector3D& lo = type.boundingBoxMin;
      const mlVector3D& hi = type.boundingBoxMax;
      EXPECT_EQ((std::vector<float>{lo.x, lo.y, lo.z, hi.x, hi.y, hi.z}), (std::vector<float>{-h, -h, -h, h, h, h})) << type.name;
    }
  }
}

}  // namespace
