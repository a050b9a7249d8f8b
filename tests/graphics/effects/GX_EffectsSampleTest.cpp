// The sample disc's effects scene (data/Scenes/Effects.gtxt): what it holds, its binary form, and one frame of
// it updated and drawn.
#include "graphics/effects/GX_EffectGroup.h"
#include "graphics/effects/GX_ParticleEmitterBase.h"
#include "graphics/effects/GX_SplineNode.h"
#include "graphics/effects/GX_SplinePath.h"
#include "tests/support/TS_EffectScene.h"
#include "tests/support/TS_SampleScene.h"
#include "tests/support/TS_SceneNodeIO.h"
#include "tools/TL_SceneStreamBinary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Loads the sample scene's text once per test and reads it either directly or through the binary
// converter, so both forms start from the same source.
class EffectsSample : public ::testing::Test {
 protected:
  EffectsSample() : text(ts::SampleDataFile("Scenes/Effects.gtxt")) {}

  // Returns a new scene tree owned by the caller. A conversion error is reported as a test failure
  // but does not stop the read, so callers still check the result for null. For text the error
  // stays empty.
  std::unique_ptr<gxSceneNode> Read(bool binary) {
    std::string error;
    const std::string bytes = binary ? tl::SceneStreamToBinary(text, error) : text;
    EXPECT_EQ(error, "");
    return ts::ReadNode(bytes, binary);
  }

  ts::EffectScene world;
  tl::NamedTextureArchive textures;
  std::string text;
};

TEST_F(EffectsSample, HoldsOneEffectOfEachTypeAndASpline) {
  // Stops at once if the sample file gave no text, before the reads below fail for a less obvious
  // reason.
  ASSERT_FALSE(text.empty());
  for (const bool binary : {false, true}) {
    SCOPED_TRACE(binary);
    const std::unique_ptr<gxSceneNode> root = Read(binary);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->GetChildCount(), 2);
    auto* group = dynamic_cast<gxxEffectGroup*>(root->GetChild(0));
    ASSERT_NE(group, nullptr);
    // Gathering the names first lets one comparison check number, order and type, and print both
    // lists on failure.
    std::vector<std::string> types;
    for (int i = 0; i < group->GetEffectCount(); ++i) types.emplace_back(group->GetEffect(i)->GetEffectType().c_str());
    EXPECT_EQ(types,
              (std::vector<std::string>{"Emitter", "EmitterBallistic", "Sprite", "SpriteCylinder", "SpriteEllipse"}));
    ASSERT_NE(group->GetEffect(0)->GetTexture(), nullptr);
    EXPECT_EQ(group->GetEffect(0)->GetTexture()->GetName(), "Spark");
    auto* spline = dynamic_cast<gxxSplineNode*>(root->GetChild(1));
    ASSERT_NE(spline, nullptr);
    EXPECT_EQ(spline->GetPath()->GetPointCount(), 5);
  }
}

TEST_F(EffectsSample, BinaryFormReadsAsTheSameScene) {
  const std::unique_ptr<gxSceneNode> fromText = Read(false);
  const std::unique_ptr<gxSceneNode> fromBinary = Read(true);
  ASSERT_NE(fromText, nullptr);
  ASSERT_NE(fromBinary, nullptr);
  // Both trees are written out as text, whatever form they were read from, so a value changed by
  // the conversion shows up as a difference between strings.
  EXPECT_EQ(ts::WriteNode(*fromBinary, false), ts::WriteNode(*fromText, false));
}

TEST_F(EffectsSample, OneFrameUpdatesAndDrawsEveryEffectAndTheSpline) {
  std::unique_ptr<gxSceneNode> root = Read(false);
  ASSERT_NE(root, nullptr);
  world.camera->SetPosition(-15.0f, 0.0f, 2.0f);
  // The scene takes over ownership and root is null from here on, which is why the group is later
  // fetched through the scene.
  world.Add(root.release());
  // Particles have to be released before the render can draw them, so the effects are updated
  // first, then the scene, then the display.
  gxxEffectManager::Update(1.0f / 30.0f);
  world.scene.Update();
  world.display.Render();

  // The three sprites' quads, the ballistic emitter's one streak (one particle in a thirtieth of a second at 30
  // a second) and the spline's strip of 200 vertices reach the device.
  int quads = 0;
  int stripVertices = 0;
  // Sums vertices over all calls, so the result does not depend on how quads are batched: three
  // sprites and one streak give 16 vertices, or 4 quads. Other primitive types are left out of
  // both sums.
  for (const auto& primitive : world.device.primitives) {
    if (primitive.type == gxRenderPrimitiveType_QuadList) quads += static_cast<int>(primitive.vertices.size()) / 4;
    if (primitive.type == gxRenderPrimitiveType_LineStrip) stripVertices += static_cast<int>(primitive.vertices.size());
  }
  EXPECT_EQ(quads, 4);
  EXPECT_EQ(stripVertices, 200);
  // Both emitters released particles.
  auto* group = static_cast<gxxEffectGroup*>(world.scene.GetChild(1)->GetChild(0));
  for (int i = 0; i < 2; ++i) {
    const auto* emitter = static_cast<const gxxParticleEmitterBase*>(group->GetEffect(i));
    int living = 0;
    // GetParticleCount gives the capacity, not the number alive, so slots are counted by age: one
    // at or below 1 is living.
    for (int p = 0; p < emitter->GetParticleCount(); ++p) living += emitter->GetParticles()[p].age <= 1.0f ? 1 : 0;
    EXPECT_GT(living, 0) << i;
  }
}

}  // namespace
