// The front end's studio lighting and the two model visitors.
#include "game/render/GM_ShaderLighting.h"
#include "game/ui/GM_SniperCrosshair.h"
#include "game/ui/GM_UICharacterLightSetupBehaviour.h"
#include "game/ui/GM_UIGizmiteLightSetupBehaviour.h"
#include "game/ui/GM_Visitor_ApplyRenderBehaviour.h"
#include "graphics/scene/GX_SceneEnvironment.h"
#include "graphics/scene/GX_SceneLighting.h"
#include "graphics/scene/GX_SceneNode.h"
#include "tests/support/TS_RecordingDevice.h"
#include "graphics/scene/GX_VisitorForEachNodeInTree.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

class CharacterLight : public ::testing::Test {
 protected:
  void TearDown() override { gmShaderLighting::Reset(); }
};

TEST_F(CharacterLight, PreRenderWritesTheStudioSetUpAndMarksBothBlocksChanged) {
  gmShaderLighting& l = gmShaderLighting::Get();
  l.ambientColour = gxColor(0.5f, 1.0f, 0.25f, 1.0f);
  l.specularIntensity = 0.7f;
  gmUICharacterLightSetupBehaviour behaviour;
  behaviour.PreRender();
  EXPECT_FLOAT_EQ(l.diffuseIntensity, 2.6f);
  EXPECT_FLOAT_EQ(l.reflectiveShadowDiffuse, 2.6f);
  EXPECT_FLOAT_EQ(l.ambientIntensity, 0.2f);
  EXPECT_FLOAT_EQ(l.reflectiveShadowAmbient, 0.2f);
  EXPECT_FLOAT_EQ(l.shadowAmbient, 0.0f);
  EXPECT_FLOAT_EQ(l.reflectiveIntensity, 0.9f);
  EXPECT_FLOAT_EQ(l.currentReflectiveIntensity, 0.9f);
  EXPECT_EQ(l.backLightColour, gxColor(0.6f, 0.3f, 0.3f, 1.0f));
  EXPECT_EQ(l.diffuseColour, gxColor(0.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_EQ(l.reflectiveDiffuseColour, gxColor(1.0f, 0.97f, 0.87f, 1.0f));
  EXPECT_EQ(l.secondLightDirection.z, -1.0f);
  EXPECT_FLOAT_EQ(l.specularIntensityFactor, 0.7f);
  EXPECT_TRUE(l.normalBlock.changed);
  EXPECT_TRUE(l.reflectiveBlock.changed);
  EXPECT_FLOAT_EQ(l.normalBlock.ambientFactor, 0.2f);
  EXPECT_FLOAT_EQ(l.normalBlock.ambientColour.r, 0.1f) << "the ambient colour scaled by 0.2";
  EXPECT_FLOAT_EQ(l.normalBlock.diffuseIntensity, 2.6f);
  EXPECT_EQ(l.reflectiveBlock.diffuseColour, l.reflectiveDiffuseColour);
}

// With the front end's scene registered, a hero drawn lights the scene straight down in white; without one
// the scene is left alone.
TEST_F(CharacterLight, WithTheFrontEndsSceneRegisteredTheSceneLightShinesStraightDownInWhite) {
  tsRecordingDevice device;
  gxSceneEnvironment environment;
  environment.GetLighting()->SetLightState(mlVector3D(1.0f, 0.0f, 0.0f), gxColor(0.2f, 0.3f, 0.4f, 1.0f), 0.7f, 0.3f);
  gmUICharacterLightSetupBehaviour behaviour;
  behaviour.PreRender();
  mlVector3D direction;
  gxColor colour;
  float ambient = -1.0f;
  float light = -1.0f;
  environment.GetLighting()->GetLightState(direction, colour, ambient, light);
  EXPECT_EQ(direction.x, 1.0f) << "not registered: untouched";
  EXPECT_TRUE(device.CallsNamed("SetTransform").empty());

  gmUICharacterLightSetupBehaviour::SetEnvironment(&environment);
  behaviour.PreRender();
  gmUICharacterLightSetupBehaviour::SetEnvironment(nullptr);
  environment.GetLighting()->GetLightState(direction, colour, ambient, light);
  EXPECT_EQ(direction.x, 0.0f);
  EXPECT_EQ(direction.y, 0.0f);
  EXPECT_EQ(direction.z, -1.0f);
  EXPECT_EQ(colour, gxColor(1.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_FLOAT_EQ(ambient, 0.1f);
  EXPECT_FLOAT_EQ(light, 1.0f);
  EXPECT_EQ(device.CallsNamed("SetTransform").size(), 1u) << "the device takes up the new light";
}

// The scene's own light comes back once a hero or a companion has drawn, so that what the scene draws after
// them (the warp gate) is lit as before; a companion drawn inside a hero gives back the scene's light, not
// the hero's.
TEST_F(CharacterLight, TheScenesOwnLightComesBackAfterTheHeroOrCompanionHasDrawn) {
  tsRecordingDevice device;
  gxSceneEnvironment environment;
  const mlVector3D own(0.6f, 0.0f, -0.8f);
  const gxColor ownColour(0.2f, 0.3f, 0.4f, 1.0f);
  environment.GetLighting()->SetLightState(own, ownColour, 0.7f, 0.3f);
  const auto expectOwn = [&](const char* when) {
    SCOPED_TRACE(when);
    mlVector3D direction;
    gxColor colour;
    float ambient = -1.0f;
    float light = -1.0f;
    environment.GetLighting()->GetLightState(direction, colour, ambient, light);
    EXPECT_EQ(direction.x, own.x);
    EXPECT_EQ(direction.z, own.z);
    EXPECT_EQ(colour, ownColour);
    EXPECT_FLOAT_EQ(ambient, 0.7f);
    EXPECT_FLOAT_EQ(light, 0.3f);
  };
  gmUICharacterLightSetupBehaviour hero;
  gmUIGizmiteLightSetupBehaviour companion;
  gmUICharacterLightSetupBehaviour::SetEnvironment(&environment);
  for (gxSceneNodeRenderBehaviour* behaviour : std::vector<gxSceneNodeRenderBehaviour*>{&hero, &companion}) {
    behaviour->PreRender();
    mlVector3D direction;
    gxColor colour;
    float ambient, light;
    environment.GetLighting()->GetLightState(direction, colour, ambient, light);
    EXPECT_NE(direction.x, own.x) << "lit for the node";
    behaviour->PostRender();
    expectOwn("after one node");
  }
  hero.PreRender();
  companion.PreRender();
  companion.PostRender();
  hero.PostRender();
  expectOwn("after a companion inside a hero");
  companion.PostRender();
  expectOwn("a second give-back changes nothing");
  gmUICharacterLightSetupBehaviour::SetEnvironment(nullptr);
}

TEST_F(CharacterLight, TheVisitorGivesEveryNodeItsOwnBehaviour) {
  auto* root = new gxSceneNode;
  std::vector<gxSceneNode*> nodes = {root};
  for (int i = 0; i < 2; ++i) {
    nodes.push_back(new gxSceneNode);
    nodes.back()->SetParent(root, gxSceneNode::kLastChild);
  }
  nodes.push_back(new gxSceneNode);
  nodes.back()->SetParent(nodes[1], gxSceneNode::kLastChild);
  gmUICharacterLightSetupBehaviour prototype;
  const gmVisitor_ApplyRenderBehaviour apply(&prototype);
  gxVisitor_ForEachNodeInTree(apply).Visit(*root);
  std::set<const void*> seen;
  for (gxSceneNode* node : nodes) {
    ASSERT_NE(node->GetRenderBehaviour(), nullptr);
    EXPECT_NE(node->GetRenderBehaviour(), &prototype);
    EXPECT_NE(dynamic_cast<gmUICharacterLightSetupBehaviour*>(node->GetRenderBehaviour()), nullptr);
    seen.insert(node->GetRenderBehaviour());
  }
  EXPECT_EQ(seen.size(), 4u) << "one behaviour each: each node frees its own";
  delete root;
}

TEST(SniperCrosshair, TheSharedModelsAreForgottenWithTheLastSight) {
  {
    gmSniperCrosshair first(mlVector2D(0.0f, 0.0f), nullptr, 0);
    gmSniperCrosshair second(mlVector2D(0.0f, 0.0f), nullptr, 0);
    EXPECT_EQ(gmSniperCrosshair::GetReferenceCount(), 2);
  }
  EXPECT_EQ(gmSniperCrosshair::GetReferenceCount(), 0);
  for (int i = 0; i < gmSniperCrosshair::c_modelCount; ++i) {
    EXPECT_EQ(gmSniperCrosshair::GetNode(i), nullptr);
    EXPECT_EQ(gmSniperCrosshair::GetMesh(i), nullptr);
  }
}

}  // namespace
