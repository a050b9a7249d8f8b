// World-placed effects over a small level read from scene files: which nodes become placements and share
// effects, the instance paths of a prototype instanced three times, the cull that places and shows each
// instance, the re-centring of a placement at the origin and the start at the first update; and the mesh
// records a draw finds, with the transforms it loads.
#include "game/effects/worldplaced/GM_WorldPlacedEffects.h"

#include "foundation/maths/ML_Transform.h"
#include "game/effects/components/GM_Component_MeshTransformManipulation.h"
#include "game/effects/datadriven/GM_DDE_MeshData.h"
#include "game/effects/datadriven/GM_DDE_MeshList.h"
#include "game/effects/datadriven/GM_DataDrivenEffect.h"
#include "game/effects/datadriven/GM_DataDrivenEffectArchive.h"
#include "game/effects/datadriven/GM_DataDrivenEffectInstance.h"
#include "game/effects/worldplaced/GM_DDE_MeshRenderBehaviour.h"
#include "game/effects/worldplaced/GM_WorldPlacedEffect.h"
#include "game/effects/worldplaced/GM_WorldPlacedEffectInstance.h"
#include "game/effects/worldplaced/GM_WorldPlacedEffectInstanceVisitor.h"
#include "game/effects/worldplaced/GM_WorldPlacedEffectNode.h"
#include "game/effects/worldplaced/GM_WorldPlacedEffectNodeID.h"
#include "game/render/shaders/GM_Shader_ColorTransform.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2ShaderSources.h"
#include "graphics/scene/GX_PrototypeArchive.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneNodeInstance.h"
#include "graphics/scene/GX_SceneNodeCullBehaviour.h"
#include "graphics/scene/GX_SceneNodeInstanceCullNotify.h"
#include "graphics/scene/GX_SceneNodePrototype.h"
#include "tests/game/effects/TS_EffectFixture.h"
#include "tests/support/TS_CullWalk.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_RecordingDevice.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tools/TL_SceneDescription.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Scene(const std::string& description) {
  std::string error;
  const std::vector<tl::SceneDescriptionNode> nodes = tl::ParseSceneDescription(description, error);
  EXPECT_EQ(error, "");
  return tl::SceneWriter(nodes, true).Write();
}

std::vector<gmWorldPlacedEffectInstance*> Instances() {
  struct Collect : gmWorldPlacedEffectInstanceVisitor {
    std::vector<gmWorldPlacedEffectInstance*>* out;
    void Visit(gmWorldPlacedEffectInstance* i) const override { out->push_back(i); }
  };
  std::vector<gmWorldPlacedEffectInstance*> all;
  Collect collect;
  collect.out = &all;
  gmWorldPlacedEffectNode::ForEachInstance(collect);
  return all;
}

// The notify the game installs while the placements run.
struct Notify : gxSceneNodeInstanceCullNotify {
  void CullStart(gxSceneNodeInstance* i) override { gmWorldPlacedEffectNode::InstanceCullStart(i); }
  void CullEnd(gxSceneNodeInstance* i) override { gmWorldPlacedEffectNode::InstanceCullEnd(i); }
};

// A level 50 ahead of the walk's camera: smoke twice, a bare "WPE_", a placement at the origin, and a brazier
// prototype (its torch 1 up) instanced at x -2, 0 and 2.
class WorldPlaced : public ::testing::Test {
 protected:
  WorldPlaced() {
    disc.Write("Levels/T/Brazier.gbin",
               Scene("SceneNode Brazier - 0 0 0 0 1\nMesh WPE_Torch_1 Brazier 0 0 1 0 1 box 0.2\n"));
    disc.Write("Levels/T/Level.gbin",
               Scene("Scene Level - 0 0 50 0 1\nSceneNode WPE_Smoke Level 1 1 0 0 1\n"
                     "SceneNode wpe_smoke_2 Level -1 1 0 0 1\nSceneNode WPE_ Level 0 -1 0 0 1\n"
                     "Instance B1 Level -2 0 0 0 1 Brazier\nInstance B2 Level 0 0 0 0 1 Brazier\n"
                     "Instance B3 Level 2 0 0 0 1 Brazier\n"));
    disc.Write("effects/WPE_Torch.fxb", tsEffects::EffectFile(5, true, {{}}));
    level.reset(gxSceneManager::LoadSceneNode("Levels/T/Level", gxSceneFileFormat_Binary));
  }
  ~WorldPlaced() override { g_gxSceneNodeInstanceCullNotify = nullptr; }

  ts::GraphicsLibrary library;
  tsRecordingDevice device;
  tsTempDataRoot disc;
  gxPrototypeArchive prototypes;
  // The level outlives the effect system, as in the game: the placements give their nodes back when it stops.
  std::unique_ptr<gxSceneNode> level;
  tsEffects::System system;
  Notify notify;
};

TEST_F(WorldPlaced, NodesBecomePlacementsOfEffectsNamedUpToTheirSecondUnderscore) {
  ASSERT_NE(level, nullptr);
  gmWorldPlacedEffects* placed = system.system.GetWorldPlacedEffects();
  ASSERT_NE(placed, nullptr);
  placed->LoadWorldPlacedEffectPlacements("Levels/T/", level.get());
  const auto& effects = placed->GetEffects();
  ASSERT_EQ(effects.size(), 3u);
  EXPECT_EQ(effects[0]->GetName(), "WPE_Smoke");
  EXPECT_EQ(effects[0]->GetNodeCount(), 2) << "wpe_smoke_2 shares it";
  EXPECT_EQ(effects[1]->GetName(), "WPE_");
  EXPECT_EQ(effects[2]->GetName(), "WPE_Torch");
  EXPECT_EQ(effects[2]->GetNodeCount(), 1) << "one placement node for the prototype's torch";
  EXPECT_EQ(placed->GetNodes().size(), 4u);
  for (const char* name : {"WPE_Fire_02", "WPE_Fire", "wpe_fire_x_y"})
    EXPECT_EQ(gmWorldPlacedEffects::EffectName(name).size(), name[4] == 'F' || name[4] == 'f' ? 8u : 0u) << name;
  EXPECT_FALSE(gmWorldPlacedEffects::IsPlacementName("WPX_Fire"));

  // Smoke has two nodes and so no mesh list; the torch has its one mesh.
  EXPECT_EQ(effects[0]->GetDDEffect()->GetEffect(), nullptr) << "no file: an empty handle";
  const gmDataDrivenEffect* torch = effects[2]->GetDDEffect()->GetEffect();
  ASSERT_NE(torch, nullptr);
  ASSERT_NE(torch->GetSubSurfacesList(), nullptr);
  EXPECT_EQ(torch->GetSubSurfacesList()->GetCount(), 1);
  EXPECT_STREQ(torch->GetSubSurfacesList()->Get(0)->GetName(), "WPE_Torch_1");

  // One ID below the root per brazier instance, each holding one instance of the torch.
  gmWorldPlacedEffectNodeID* root = gmWorldPlacedEffectNode::GetRootID();
  ASSERT_EQ(root->GetChildren().size(), 3u);
  EXPECT_EQ(root->GetInstances().size(), 3u) << "the two smokes and the bare one";
  // Without an effect an instance has nowhere to be placed: its slots hold no pointer, in any of their bytes.
  for (gmWorldPlacedEffectInstance* instance : root->GetInstances()) {
    EXPECT_EQ(instance->GetPosition(), nullptr);
    EXPECT_EQ(instance->GetOrientation(), nullptr);
  }
  EXPECT_EQ(gmWorldPlacedEffectNode::GetIDCount(), 4);
  for (gmWorldPlacedEffectNodeID* id : root->GetChildren()) {
    ASSERT_EQ(id->GetInstances().size(), 1u);
    EXPECT_NE(id->GetInstances()[0]->GetEffectInstance(), nullptr);
    EXPECT_EQ(id->GetInstances()[0]->GetMeshDataCount(), 1);
  }
}

TEST_F(WorldPlaced, EachInstanceIsPlacedAtItsOwnWorldPositionWhenCulledAndStartsAtTheFirstUpdate) {
  gmWorldPlacedEffects* placed = system.system.GetWorldPlacedEffects();
  placed->LoadWorldPlacedEffectPlacements("Levels/T/", level.get());
  std::vector<gmWorldPlacedEffectInstance*> torches;
  for (gmWorldPlacedEffectInstance* i : Instances())
    if (i->GetEffectInstance() != nullptr) torches.push_back(i);
  ASSERT_EQ(torches.size(), 3u);
  for (gmWorldPlacedEffectInstance* t : torches) EXPECT_FALSE(t->GetEffectInstance()->IsStarted()) << "not in loading";
  placed->Update();
  for (gmWorldPlacedEffectInstance* t : torches) EXPECT_TRUE(t->GetEffectInstance()->IsStarted());

  // A cull through the instances' notify.
  g_gxSceneNodeInstanceCullNotify = &notify;
  ts::CullWalk walk(device);
  placed->SceneCullStart();
  for (gmWorldPlacedEffectInstance* t : torches) EXPECT_FALSE(t->GetEffectInstance()->IsVisible());
  level->Cull();
  placed->SceneCullEnd();
  EXPECT_EQ(gmWorldPlacedEffectNode::GetIDStackDepth(), 1) << "every instance's cull popped what it pushed";
  const float xs[3] = {-2.0f, 0.0f, 2.0f};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(torches[i]->GetEffectInstance()->IsVisible());
    EXPECT_FLOAT_EQ(torches[i]->GetPosition()->x, xs[i]);
    EXPECT_FLOAT_EQ(torches[i]->GetPosition()->z, 51.0f);
  }
  // A frame whose cull never reaches them leaves them hidden.
  placed->SceneCullStart();
  placed->SceneCullEnd();
  for (gmWorldPlacedEffectInstance* t : torches) EXPECT_FALSE(t->GetEffectInstance()->IsVisible());
}

TEST_F(WorldPlaced, AnInvisiblePlacementCullsAndShowsItsEffectButNeverItsGeometry) {
  gxSceneNode* torch = dynamic_cast<gxSceneNodeInstance*>(level->GetChild(3))->GetPrototype()->GetRoot()->GetFirstChild();
  ASSERT_NE(torch, nullptr);
  torch->SetFlags(torch->GetFlags() & ~gxSceneNode::kNodeRenderable);
  gmWorldPlacedEffects* placed = system.system.GetWorldPlacedEffects();
  placed->LoadWorldPlacedEffectPlacements("Levels/T/", level.get());
  EXPECT_TRUE(torch->GetFlags() & gxSceneNode::kNodeRenderable);
  g_gxSceneNodeInstanceCullNotify = &notify;
  ts::CullWalk walk(device);
  placed->SceneCullStart();
  level->Cull();
  for (const gxSceneNode* queued : walk.Queued()) EXPECT_NE(queued, torch);
  // Its cull hides its own geometry; a placement the level had visible keeps the result.
  EXPECT_EQ(torch->GetCullBehaviour()->PostCull(gxSceneNodeCullBehaviour::kCullVisible),
            gxSceneNodeCullBehaviour::kCullHidden);
  gxSceneNode lamp;
  lamp.SetFlags(lamp.GetFlags() | gxSceneNode::kNodeRenderable);
  gmWorldPlacedEffectNode visible(&lamp, nullptr);
  EXPECT_EQ(lamp.GetCullBehaviour()->PostCull(gxSceneNodeCullBehaviour::kCullVisible),
            gxSceneNodeCullBehaviour::kCullNoChange);
  int shown = 0;
  for (gmWorldPlacedEffectInstance* i : Instances())
    shown += i->GetEffectInstance() != nullptr && i->GetEffectInstance()->IsVisible();
  EXPECT_EQ(shown, 3);
}

TEST_F(WorldPlaced, APlacementAtTheOriginMovesToItsBoundsCentreBeforeItsFile) {
  auto scene = std::make_unique<gxSceneNode>();
  auto* node = new gxSceneNode;
  node->SetName("WPE_Centre");
  node->SetParent(scene.get(), gxSceneNode::kLastChild);
  node->SetBoundingVolume(gxBoundingVolume(mlVector3D(3, 4, 0), 1.5f));
  auto* child = new gxSceneNode;
  child->SetParent(node, gxSceneNode::kLastChild);
  system.system.GetWorldPlacedEffects()->LoadWorldPlacedEffectPlacements("Levels/T/", scene.get());
  ASSERT_NE(node->GetLocalToParentTransform(), nullptr);
  EXPECT_FLOAT_EQ(node->GetLocalToParentTransform()->GetTranslation().x, 3.0f);
  EXPECT_FLOAT_EQ(node->GetBoundingVolume().GetSphereCentre().x, 0.0f);
  EXPECT_FLOAT_EQ(node->GetBoundingVolume().GetSphereRadius(), 1.5f);
  EXPECT_FLOAT_EQ(child->GetLocalToParentTransform()->GetTranslation().y, -4.0f);
  // The placements let go of their nodes before this scene goes.
  system.system.GetWorldPlacedEffects()->Shutdown();
}

// ---- Mesh records at draw time ----------------------------------------------------------------------------

TEST(MeshRecords, EachDrawFindsTheRecordAtItsOwnCameraSpaceTranslation) {
  gmDDE_MeshRenderBehaviour::Startup();
  {
    gmDDE_MeshRenderBehaviour behaviour;
    gmDDE_MeshData records[3];
    const float x[3] = {1.0f, 2.0f, 1.0f};
    for (int i = 0; i < 3; ++i) {
      records[i].cameraTranslation[0] = x[i];
      records[i].colourTransformEnabled = true;
      records[i].colourScale = mlVector3D(0.1f * (i + 1), 1.0f, 1.0f);
      behaviour.Link(&records[i]);
    }
    g_modelToCamera = mlMatrix4x4Identity;
    g_modelToCamera.row3 = mlVector4D(2.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_EQ(behaviour.FindRecord(), &records[1]);
    g_modelToCamera.row3.x = 1.0f;
    EXPECT_EQ(behaviour.FindRecord(), &records[2]) << "two at one spot: the last linked, first of the list";
    g_modelToCamera.row3.x = 1.0000001f;
    EXPECT_EQ(behaviour.FindRecord(), nullptr) << "an exact compare";

    // The loaded values: texture offset's fraction toward zero, colour offset as a colour.
    records[2].textureOffsetEnabled = true;
    records[2].textureOffset = mlVector2D(2.25f, -1.75f);
    records[2].colourOffset = 0x80FF0000u;
    g_modelToCamera.row3.x = 1.0f;
    behaviour.PreRender();
    EXPECT_FLOAT_EQ(g_textureTransform.row3.x, 0.25f);
    EXPECT_FLOAT_EQ(g_textureTransform.row3.y, -0.75f);
    const gmShader_ColorTransform::gmShaderSource& source = gmShader_ColorTransform::ms_sourceData;
    EXPECT_FLOAT_EQ(source.scale[0], 0.3f);
    EXPECT_FLOAT_EQ(source.offset.r, 1.0f);
    EXPECT_NEAR(source.offset.a * 128.0f, 64.25f, 0.01f);
    // No record here: the neutral transforms.
    g_modelToCamera.row3.x = 9.0f;
    behaviour.PreRender();
    EXPECT_FLOAT_EQ(g_textureTransform.row3.x, 0.0f);
    EXPECT_FLOAT_EQ(source.scale[0], 1.0f);
    EXPECT_FLOAT_EQ(source.offset.r, 0.0f);
    gmDDE_MeshRenderBehaviour::SceneCullStart();
    EXPECT_EQ(behaviour.frameList, nullptr);
  }
  EXPECT_EQ(gmDDE_MeshRenderBehaviour::ms_first, nullptr) << "a destroyed behaviour leaves the list";
}

TEST(MeshRecords, HeadingNinetyDegreesTurnsAboutZTheOtherWay) {
  const mlEulerAngles e = gmComponent_MeshTransformManipulation::EulerAngles(90.0f, 0.0f, 0.0f);
  EXPECT_FLOAT_EQ(e.x, 0.0f);
  EXPECT_FLOAT_EQ(e.y, 0.0f);
  EXPECT_NEAR(e.z, -1.5707964f, 1e-5f);
  const mlEulerAngles f = gmComponent_MeshTransformManipulation::EulerAngles(0.0f, 30.0f, 45.0f);
  EXPECT_NEAR(f.x, 0.7853982f, 1e-5f);
  EXPECT_NEAR(f.y, -0.5235988f, 1e-5f);
}

}  // namespace
