// The front end's studio lighting and the two model visitors.
#include "game/render/shaders/GM_ShaderContextSource.h"
#include "game/render/shaders/GM_ShaderLighting.h"
#include "game/render/shaders/GM_Shader_MonochromeHighlight.h"
#include "game/render/shaders/GM_Shader_Reflection.h"
#include "game/ui/hud/GM_SniperCrosshair.h"
#include "game/ui/room/GM_UICharacterLightSetupBehaviour.h"
#include "game/ui/room/GM_UIGizmiteLightSetupBehaviour.h"
#include "game/ui/room/GM_Visitor_ApplyReflectionTexture.h"
#include "game/ui/room/GM_Visitor_ApplyRenderBehaviour.h"
#include "graphics/device/GX_PS2ShaderSources.h"
#include "graphics/device/GX_ShaderManager.h"
#include "graphics/device/GX_Shader_Light.h"
#include "graphics/device/GX_Texture.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_MeshSurfaceUtil.h"
#include "graphics/scene/GX_SceneEnvironment.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneUtil.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "graphics/scene/GX_VisitorForEachElement.h"
#include "graphics/scene/GX_VisitorForEachMeshSurface.h"
#include "graphics/scene/GX_SceneLighting.h"
#include "graphics/scene/GX_SceneNode.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_RecordingDevice.h"
#include "tests/support/TS_RecordingMeshDevice.h"
#include "tests/support/TS_SampleFigure.h"
#include "tests/support/TS_SampleScene.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_ShaderContext.h"
#include "tests/support/TS_ShaderFamilyState.h"
#include "graphics/scene/GX_VisitorForEachNodeInTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// The lighting the shaders read, given back after each test; the light-state sources get change bits of their
// own, as a loaded shader group gives them.
class CharacterLight : public ::testing::Test {
 protected:
  // Save comes first, so that it holds the lighting as it was before the test. Bits 4 and 5 make
  // 0x10 and 0x20, together the 0x30 that the tests look for, and the change word is cleared once
  // they are set. With the identity as model-to-camera matrix, a direction in camera space reads
  // the same in model space.
  void SetUp() override {
    saved = gmShaderLighting::Save();
    g_materialStateSource_lightState.SetChangeBit(1u << 4);
    g_materialStateSource_refl_lightState.SetChangeBit(1u << 5);
    g_shaderSourceChanges = 0;
    g_modelToCamera = mlMatrix4x4Identity;
  }
  void TearDown() override {
    g_materialStateSource_lightState.SetChangeBit(0);
    g_materialStateSource_refl_lightState.SetChangeBit(0);
    gmShaderLighting::Restore(saved);
  }

  // Row r of what the shader sent.
  static std::vector<float> Row(gxShader& shader, int r) {
    // The shader is loaded again at each call, so a row shows the state at that moment. Row r
    // takes floats 4r to 4r + 3: row 5 needs at least 24 floats. A shorter upload gives an empty
    // row, which ExpectRow reports as a wrong size.
    const std::vector<float> floats = ts::LoadShaderContext(shader).floats;
    if (floats.size() < static_cast<std::size_t>(4 * (r + 1))) return {};
    return std::vector<float>(floats.begin() + 4 * r, floats.begin() + 4 * (r + 1));
  }
  static void ExpectRow(const std::vector<float>& row, const std::vector<float>& expected, const char* what) {
    ASSERT_EQ(row.size(), 4u) << what;
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(row[k], expected[k], 1e-5f) << what << " " << k;
  }

  gmShaderLighting::Saved* saved = nullptr;
  ts::SavedShaderFamilyState family;
};

// A hero about to draw: the engine's light shader (the normal pass) and the game's reflection and specular
// shaders (the reflective pass, the back light) upload the studio set-up, whatever was set before.
TEST_F(CharacterLight, TheShadersUploadTheStudioSetUpOnceAHeroIsAboutToDraw) {
  // These starting values differ from the studio's, for example an ambient scale of 0.7 against
  // 0.2 and a light scale of 0.4 against 2.6, so the rows below cannot match unless PreRender has
  // replaced them.
  g_lightState.cameraDirection = mlVector4D(0.0f, 0.0f, 1.0f, 0.0f);
  g_lightState.colour = gxColor(0.3f, 0.3f, 0.3f, 1.0f);
  g_lightState.ambientScale = 0.7f;
  g_lightState.lightScale = 0.4f;
  g_refl_lightState = g_lightState;
  g_gmShader_refl_backlightColor = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
  g_materialState = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
  gmShaderLighting::Get().ambientColour = gxColor(0.5f, 1.0f, 0.25f, 1.0f);

  gmUICharacterLightSetupBehaviour().PreRender();
  EXPECT_EQ(g_shaderSourceChanges & 0x30u, 0x30u) << "both blocks marked changed";

  gxShader_Light light;
  // The light along the camera's z lies along the model's z; the normal pass's diffuse light is black.
  ExpectRow(Row(light, 0), {0.0f, 0.0f, 2.6f, 0.2f}, "normal pass: light x diffuse intensity, ambient");
  ExpectRow(Row(light, 1), {0.0f, 0.0f, 0.0f, 0.0f}, "normal pass: 128 x its black diffuse light");
  EXPECT_FLOAT_EQ(g_lightState.ambient.r, 0.1f) << "the ambient colour scaled by 0.2";
  EXPECT_FLOAT_EQ(g_lightState.ambient.g, 0.2f);

  gmShader_Reflection reflection;
  // This shader takes the direction and the intensity apart, (0, 0, 1) and 2.6, whereas row 0 of
  // the light shader holds their product and has the ambient 0.2 in the fourth place.
  ExpectRow(Row(reflection, 5), {0.0f, 0.0f, 1.0f, 2.6f}, "reflective pass: light, diffuse intensity");
  ExpectRow(Row(reflection, 6), {1.0f, 0.97f, 0.87f, 1.0f}, "reflective pass: its warm white");
  ExpectRow(Row(reflection, 8), {0.9f, 1.0f, 0.0f, 0.0f}, "reflective intensity, falloff");
  ExpectRow(Row(reflection, 9), {0.0f, 0.0f, -1.0f, 0.2f}, "back light against the light, ambient");
  ExpectRow(Row(reflection, 10), {0.6f, 0.3f, 0.3f, 1.0f}, "reflective pass: back-light colour");

  gmShader_MonochromeHighlight specular;
  ExpectRow(Row(specular, 6), {0.6f, 0.3f, 0.3f, 1.0f}, "back-light colour");
  // The fourth float of row 4 is the factor times 128: 1.5 gives 192.
  EXPECT_FLOAT_EQ(Row(specular, 4)[3], 128.0f * 1.5f) << "the current specular intensity as the factor";
  EXPECT_EQ(g_gm_lightDirection2.z, -1.0f);
  EXPECT_EQ(g_gm_lightDirection2.x, 0.0f);
}

// What the front end saves when it starts comes back when it ends: the game draws as it did before.
TEST_F(CharacterLight, TheSavedLightingComesBackWhole) {
  g_lightState.colour = gxColor(0.3f, 0.4f, 0.5f, 1.0f);
  g_refl_lightState.lightScale = 0.0f;
  g_gmShader_backlightColor = gxColor(1.0f, 1.0f, 1.0f, 1.0f);
  g_gmSpecularIntensityFactor = 1.25f;
  g_gmShader_currentReflectiveIntensity = 0.0f;
  // This second save is nested inside the fixture's and is taken after the values above are set,
  // so those are what has to come back.
  gmShaderLighting::Saved* before = gmShaderLighting::Save();
  gmUICharacterLightSetupBehaviour().PreRender();
  gmShaderLighting::Get().specularIntensity = 3.0f;
  gmShaderLighting::Get().ApplyParameters();
  EXPECT_FLOAT_EQ(g_refl_lightState.lightScale, 2.6f);
  // Clears the bits PreRender has left, so that 0x30 below can come from Restore alone.
  g_shaderSourceChanges = 0;
  gmShaderLighting::Restore(before);
  EXPECT_EQ(g_lightState.colour, gxColor(0.3f, 0.4f, 0.5f, 1.0f));
  EXPECT_FLOAT_EQ(g_refl_lightState.lightScale, 0.0f);
  EXPECT_EQ(g_gmShader_backlightColor, gxColor(1.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_FLOAT_EQ(g_gmSpecularIntensityFactor, 1.25f);
  EXPECT_FLOAT_EQ(g_gmShader_currentReflectiveIntensity, 0.0f);
  // The block's own 1.5 comes back in place of the 3.0 written above, while the factor returns to
  // 1.25: the globals are restored from their own saved values and not worked out from the block.
  EXPECT_FLOAT_EQ(gmShaderLighting::Get().specularIntensity, 1.5f);
  EXPECT_EQ(g_shaderSourceChanges & 0x30u, 0x30u) << "the shaders reload what came back";
  gmShaderLighting::Restore(nullptr);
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
  // Setting the light state by itself sends nothing to the device, so the one SetTransform counted
  // at the end comes from the PreRender with the scene registered.
  EXPECT_TRUE(device.CallsNamed("SetTransform").empty());

  gmUICharacterLightSetupBehaviour::SetEnvironment(&environment);
  behaviour.PreRender();
  // The registered pointer is shared by the class and the environment is a local, so it has to be
  // taken back before the test ends. Taking it back does not undo the light; PostRender does that,
  // and it is not called here.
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
  // One registration serves both classes: the companion's PreRender changes this scene's light
  // too, although SetEnvironment is called on the hero's class.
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
  // When the companion starts, the hero's light is in force in the scene. Were the companion to
  // take that for the scene's own, the hero's light could be left behind. The pairs close in
  // reverse order, inner before outer.
  hero.PreRender();
  companion.PreRender();
  companion.PostRender();
  hero.PostRender();
  expectOwn("after a companion inside a hero");
  companion.PostRender();
  expectOwn("a second give-back changes nothing");
  gmUICharacterLightSetupBehaviour::SetEnvironment(nullptr);
}

// The sample disc's heroes as the front end loads them: the reflection goes on every body mesh, whose specular
// colour marks it reflective and whose texture replaces the lit colour, and never on the head, which keeps its
// checker board under the studio light.
TEST(FrontEndHeroes, TheReflectionGoesOnEveryBodyMeshAndNeverOnTheHead) {
  for (const char* hero : {"Char_Valcor", "Char_Brisko", "Char_Medrix"}) {
    SCOPED_TRACE(hero);
    const ts::SampleFigure figure(hero);
    if (!figure.Found()) GTEST_SKIP() << "no source folder";
    // The library, the archive and the device are declared ahead of root and so outlive it, since
    // locals are destroyed in reverse order.
    ts::GraphicsLibrary library;
    ts::SampleSceneArchive archive;
    tsRecordingMeshDevice device;
    ts::SerialiserReader s(figure.Write(true), true);
    std::unique_ptr<gxSceneNode> root(gxSceneManager::LoadSceneNode(&*s));
    ASSERT_NE(root, nullptr);
    gxTexture reflection("hqref", "");
    const gmVisitor_ApplyReflectionTexture apply(&reflection);
    // The visitors nest from the outside in: the tree walk passes nodes to the mesh filter, which
    // passes mesh surfaces to the element visitor, which calls apply on their elements.
    const gxVisitor_ForEachElement elements(apply);
    gxVisitor_ForEachNodeInTree(gxVisitor_ForEachMeshSurface(elements)).Visit(*root);
    int bodies = 0;
    for (gxSceneNode* node = root.get(); node; node = gxSceneUtil::GetNextInTreeTraversal(root.get(), node, false)) {
      gxMeshSurface* mesh = gxMeshSurfaceUtil::DynamicCastToMeshSurface(node);
      if (mesh == nullptr) continue;
      SCOPED_TRACE(mesh->GetName());
      const gxSurfaceProperties* properties = mesh->GetElement(0).GetSurfaceProperties();
      ASSERT_NE(properties, nullptr);
      if (std::string(mesh->GetName()) == "Head") {
        EXPECT_NE(properties->GetTexture(0), &reflection);
        EXPECT_EQ(properties->GetRenderStateGroup(0).GetTextureBlend(), 0);
        continue;
      }
      ++bodies;
      EXPECT_EQ(properties->GetTexture(0), &reflection);
      EXPECT_GT(properties->GetMaterial().specular.r, 0.0f);
      EXPECT_EQ(properties->GetRenderStateGroup(0).GetTextureBlend(), 1);
    }
    // The sum is 1 + 1 + 2 x 2 + 2 x 3 = 12 for each hero. The count also fails the test when the
    // tree holds no meshes and the loop has checked nothing.
    EXPECT_EQ(bodies, 12) << "hips, spine, two arms of two parts and two legs of three";
  }
}

TEST_F(CharacterLight, TheVisitorGivesEveryNodeItsOwnBehaviour) {
  auto* root = new gxSceneNode;
  // Four nodes on three levels: root, two children and a grandchild under the first child. A walk
  // that stopped at the children would leave the last node without a behaviour.
  std::vector<gxSceneNode*> nodes = {root};
  for (int i = 0; i < 2; ++i) {
    nodes.push_back(new gxSceneNode);
    nodes.back()->SetParent(root, gxSceneNode::kLastChild);
  }
  nodes.push_back(new gxSceneNode);
  nodes.back()->SetParent(nodes[1], gxSceneNode::kLastChild);
  gmUICharacterLightSetupBehaviour prototype;
  // The prototype is a local and a node deletes the behaviour it holds, so the nodes must get
  // copies; handing out the prototype's own address would free a stack object.
  const gmVisitor_ApplyRenderBehaviour apply(&prototype);
  gxVisitor_ForEachNodeInTree(apply).Visit(*root);
  std::set<const void*> seen;
  for (gxSceneNode* node : nodes) {
    ASSERT_NE(node->GetRenderBehaviour(), nullptr);
    EXPECT_NE(node->GetRenderBehaviour(), &prototype);
    // The copy must keep the concrete type: a copy made as the base class would pass the two
    // checks above and lose the studio lighting.
    EXPECT_NE(dynamic_cast<gmUICharacterLightSetupBehaviour*>(node->GetRenderBehaviour()), nullptr);
    seen.insert(node->GetRenderBehaviour());
  }
  EXPECT_EQ(seen.size(), 4u) << "one behaviour each: each node frees its own";
  delete root;
}

TEST(SniperCrosshair, TheSharedModelsAreForgottenWithTheLastSight) {
  {
    // Both sights share one set of models, counted by the sights alive. The inner block destroys
    // both before the second check of the count.
    gmSniperCrosshair first(mlVector2D(0.0f, 0.0f), nullptr, 0);
    gmSniperCrosshair second(mlVector2D(0.0f, 0.0f), nullptr, 0);
    EXPECT_EQ(gmSniperCrosshair::GetReferenceCount(), 2);
  }
  EXPECT_EQ(gmSniperCrosshair::GetReferenceCount(), 0);
  // With the count back at 0, the node and mesh pointers in slots 0 to c_modelCount - 1 must be
  // null, so that no stale pointer is left behind.
  for (int i = 0; i < gmSniperCrosshair::c_modelCount; ++i) {
    EXPECT_EQ(gmSniperCrosshair::GetNode(i), nullptr);
    EXPECT_EQ(gmSniperCrosshair::GetMesh(i), nullptr);
  }
}

}  // namespace
