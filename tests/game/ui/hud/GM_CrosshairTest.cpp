// The crosshairs over a view: which of the two the selector updates (and which it hides), the reticle
// meshes turned to face the camera, the sniper models' colours and blends, and the context band that a
// paused game leaves out.
#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "game/flow/executor/GM_Game.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "game/flow/metagame/GM_MetaGameHeliantData.h"
#include "game/render/cameras/GM_CameraScript.h"
#include "game/render/cameras/GM_View.h"
#include "game/ui/hud/GM_CrosshairSelectorComponent.h"
#include "game/ui/ingame/GM_HQMessageBrief.h"
#include "game/ui/hud/GM_HUD.h"
#include "game/ui/hud/GM_HUDContextMessage.h"
#include "game/ui/hud/GM_ModelPredictionCrosshair.h"
#include "game/ui/hud/GM_PlayerHUD.h"
#include "game/ui/hud/GM_SniperCrosshair.h"
#include "foundation/util/UT_Localisation.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_Material.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SurfaceProperties.h"
#include "tests/support/TS_PrimitiveRecordingDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr unsigned long long kSniperGizmite = gmCrosshairSelectorComponent::c_sniperGizmite;

// A mesh with one plain white element, named.
gxMeshSurface* NewMesh(const char* name) {
  auto* mesh = new gxMeshSurface;
  mesh->SetName(name);
  mesh->AppendElement(gxMeshElement(gxMaterial(), nullptr));
  return mesh;
}

template <typename T>
T* FindComponent(const gmPlayerHUD& player) {
  for (gmHUDComponent* component : player.GetHUDNode()->GetComponents())
    if (auto* found = dynamic_cast<T*>(component)) return found;
  return nullptr;
}

// One view over a scene, its HUD built, the camera script type settable; the meta game's attached companions
// and the shared sniper models are cleared afterwards.
class CrosshairView : public ::testing::Test {
 protected:
  void SetUp() override {
    device.displayModeInfo.width = 640;
    device.displayModeInfo.height = 448;
    Heliant().SetHeliant(0);
    view = std::make_unique<gmView>(&scene, 0);
    view->Initialise();
    view->InstallScript(gmView::FirstPerson, new gmCameraScript);
    selector = FindComponent<gmCrosshairSelectorComponent>(*view->GetHUD());
    ASSERT_NE(selector, nullptr);
    // The reticle and the six sniper models are not on this disc: the test gives each crosshair its own.
    reticle = new gxSceneNode;
    for (const char* name : {gmModelPredictionCrosshair::c_meshNames[0], "primary"})
      NewMesh(name)->SetParent(reticle, gxSceneNode::kLastChild);
    selector->GetPrediction()->AdoptModel(reticle);
    for (int i = 0; i < gmSniperCrosshair::c_modelCount; ++i) {
      auto* node = new gxSceneNode;
      auto* model = new gxSceneNode;
      model->SetParent(node, gxSceneNode::kLastChild);
      NewMesh("sight")->SetParent(model, gxSceneNode::kLastChild);
      gmSniperCrosshair::AdoptNode(i, node, gxColor(1.0f, 1.0f, 1.0f, 1.0f), 2);
      sniperNodes[i].reset(node);
    }
  }
  void TearDown() override {
    for (int slot = 0; slot < 4; ++slot) Heliant().AttachGizmite(slot, 0);
    Heliant().ClearData();
    gmMetaGame::GetEpisodeData()->ClearData();
    selector = nullptr;
    view.reset();
    delete reticle;
    gmHQMessageBrief::ResetShared();
  }
  static gmMetaGameHeliantData& Heliant() { return *gmMetaGame::GetEpisodeData()->GetHeliantData(); }
  // The player's slot asks for the type; the view's next update puts it in control.
  void UseCamera(gmView::CameraScriptType type) {
    view->SetCameraScriptType(4, type, 0.0f, false);
    view->Update(1.0f / 30.0f);
    ASSERT_EQ(view->GetCameraScriptType(), type);
  }
  static bool Drawn(const gxSceneNode* node) { return (node->GetFlags() & gmCrosshairUtil::c_flagDrawn) != 0; }
  // Lets every mesh of both crosshairs draw, as the frame before may have left them.
  void ShowEverything() {
    for (int i = 0; i < gmModelPredictionCrosshair::c_meshCount; ++i)
      gmCrosshairUtil::SetFlag(selector->GetPrediction()->GetMesh(i), gmCrosshairUtil::c_flagDrawn, true);
    for (int i = 0; i < gmSniperCrosshair::c_modelCount; ++i)
      gmCrosshairUtil::SetFlag(gmSniperCrosshair::GetMesh(i), gmCrosshairUtil::c_flagDrawn, true);
  }
  bool AnySniperMeshDrawn() const {
    for (int i = 0; i < gmSniperCrosshair::c_modelCount; ++i)
      if (Drawn(gmSniperCrosshair::GetMesh(i))) return true;
    return false;
  }

  tsPrimitiveRecordingDevice device;
  gxScene scene;
  std::unique_ptr<gmView> view;
  gmCrosshairSelectorComponent* selector = nullptr;
  gxSceneNode* reticle = nullptr;
  // The shared sniper models stay in the level's scene tree; here the test keeps them.
  std::unique_ptr<gxSceneNode> sniperNodes[gmSniperCrosshair::c_modelCount];
};

TEST_F(CrosshairView, TheSniperSightOnlyWithTheFirstPersonCameraAndTheSniperCompanion) {
  ASSERT_NE(gmSniperCrosshair::GetMesh(0), nullptr);
  struct Case {
    gmView::CameraScriptType camera;
    unsigned long long attached;
    bool sniper;
  };
  const Case cases[] = {
      {gmView::FirstPerson, kSniperGizmite, true},
      {gmView::FirstPerson, kSniperGizmite | 0x1, true},
      {gmView::FirstPerson, 0x1, false},
      {gmView::FirstPerson, 0, false},
      {gmView::ThirdPersonThree, kSniperGizmite, false},
      {gmView::Vehicle, kSniperGizmite, false},
  };
  for (const Case& c : cases) {
    for (int slot = 0; slot < 4; ++slot) Heliant().AttachGizmite(slot, 0);
    if (c.attached & kSniperGizmite) Heliant().AttachGizmite(0, kSniperGizmite);
    if (c.attached & 0x1) Heliant().AttachGizmite(1, 0x1);
    UseCamera(c.camera);
    ShowEverything();
    selector->Update(1.0f / 30.0f);
    EXPECT_EQ(selector->UsesSniper(), c.sniper) << "camera " << c.camera << " companions 0x" << std::hex << c.attached;
    // The one not in use is hidden; the sight in use shows (no creature hides it).
    EXPECT_EQ(Drawn(selector->GetPrediction()->GetMesh(0)), !c.sniper) << "camera " << c.camera;
    EXPECT_EQ(AnySniperMeshDrawn(), c.sniper) << "camera " << c.camera;
  }
}

TEST_F(CrosshairView, SwitchingEitherWayHidesTheCrosshairLeftBehind) {
  Heliant().AttachGizmite(0, kSniperGizmite);
  // Into the sight from the third-person camera, and back out of it.
  UseCamera(gmView::ThirdPersonThree);
  selector->Update(1.0f / 30.0f);
  ASSERT_FALSE(selector->UsesSniper());
  ShowEverything();
  UseCamera(gmView::FirstPerson);
  selector->Update(1.0f / 30.0f);
  EXPECT_TRUE(selector->UsesSniper());
  EXPECT_FALSE(Drawn(selector->GetPrediction()->GetMesh(23))) << "the reticle left behind is hidden";
  EXPECT_TRUE(AnySniperMeshDrawn());
  UseCamera(gmView::ThirdPersonThree);
  selector->Update(1.0f / 30.0f);
  EXPECT_FALSE(selector->UsesSniper());
  EXPECT_FALSE(AnySniperMeshDrawn()) << "the sight left behind is hidden";
  // Out of it by losing the companion while the camera stays.
  UseCamera(gmView::FirstPerson);
  selector->Update(1.0f / 30.0f);
  ASSERT_TRUE(selector->UsesSniper());
  Heliant().AttachGizmite(0, 0);
  selector->Update(1.0f / 30.0f);
  EXPECT_FALSE(selector->UsesSniper());
  EXPECT_FALSE(AnySniperMeshDrawn());
}

// The context band of a view's HUD, drawn or not, over a game that runs or is paused (each kind of pause).
TEST(ContextMessage, APausedGameDrawsNoContextBand) {
  tsPrimitiveRecordingDevice device;
  device.displayModeInfo.width = 640;
  device.displayModeInfo.height = 448;
  gxScene scene;
  gmView view(&scene, 0);
  view.Initialise();
  gmHUDContextMessage* context = FindComponent<gmHUDContextMessage>(*view.GetHUD());
  ASSERT_NE(context, nullptr);
  gxImmediate::SetDevice(&device);
  const auto bands = [&] {
    device.ClearCalls();
    context->Render(true, false);
    int count = 0;
    for (const std::string& call : device.Calls()) count += call.rfind("RenderRect(", 0) == 0 ? 1 : 0;
    return count;
  };
  EXPECT_EQ(bands(), 1) << "no game: the band draws";
  for (const gmGame::PauseState kind : {gmGame::PauseState_Movie, gmGame::PauseState_UI, gmGame::PauseState_InGameScreen}) {
    gmGame game;
    EXPECT_EQ(bands(), 1) << "a running game: the band draws";
    // Asked in one frame, in force from the next (whose meta-game update the pause skips).
    ASSERT_TRUE(game.Pause(kind));
    EXPECT_EQ(bands(), 1) << "the pause is only asked for";
    game.Update();
    ASSERT_EQ(game.GetPauseState(), kind);
    EXPECT_EQ(bands(), 0) << "paused (" << kind << "): no band";
  }
  EXPECT_EQ(bands(), 1) << "the game gone: the band draws again";
  gxImmediate::SetDevice(nullptr);
  gmHQMessageBrief::ResetShared();
  utLocalisation::SetHalfFrameRate(false);
}

TEST(Crosshair, EveryReticleMeshIsTurnedAQuarterToFaceTheCameraTheSharedOneOnce) {
  gmModelPredictionCrosshair crosshair(mlVector2D(0.0f, 0.0f), nullptr, gmHUD::c_bitCrosshair);
  gxSceneNode model;
  // Entry 0's node is entry 8's too; 5, 23 and 24 have nodes of their own.
  const int indexes[] = {0, 5, 23, 24};
  for (const int i : indexes) NewMesh(gmModelPredictionCrosshair::c_meshNames[i])->SetParent(&model, gxSceneNode::kLastChild);
  crosshair.AdoptModel(&model);
  ASSERT_EQ(crosshair.GetMesh(8), crosshair.GetMesh(0));
  for (const int i : indexes) {
    const gxMeshSurface* mesh = crosshair.GetMesh(i);
    ASSERT_NE(mesh, nullptr) << i;
    const mlTransform* transform = mesh->GetLocalToParentTransform();
    ASSERT_NE(transform, nullptr) << "mesh " << i << " was never turned";
    // A ring lying in the XZ plane ends up across the camera's view (+X): x goes to y.
    const mlVector3D x = transform->GetRotation().TransformVector(mlVector3D(1.0f, 0.0f, 0.0f));
    EXPECT_NEAR(x.x, 0.0f, 1e-3f) << "mesh " << i;
    EXPECT_NEAR(x.y, 1.0f, 1e-3f) << "mesh " << i << " turned " << (x.y < -0.5f ? "three quarters" : "not a quarter");
    EXPECT_EQ(mesh->GetDisplayListIndex(), gmCrosshairUtil::c_displayList);
    EXPECT_EQ(mesh->GetFlags() & gmCrosshairUtil::c_flagSelected, 0u) << "out of the walk until chosen";
  }
}

TEST(SniperCrosshair, EachModelKeepsItsColourAndBlendWhateverTheMaterialWouldChoose) {
  struct Case {
    gxColor colour;
    int blend;
  };
  // An opaque colour, for which the material alone would choose no blend, and a faint one, for which it
  // would choose plain alpha.
  const Case cases[] = {{gxColor(0.341f, 0.062f, 0.0f, 1.0f), 10}, {gxColor(1.0f, 0.71f, 0.64f, 0.12f), 2},
                        {gxColor(0.0f, 0.0f, 0.0f, 0.12f), 4}};
  const bool autoBlend = g_autoSurfaceBlend;
  g_autoSurfaceBlend = true;
  {
    gmSniperCrosshair sight(mlVector2D(0.0f, 0.0f), nullptr, 0);
    gxSceneNode nodes[std::size(cases)];
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      auto* model = new gxSceneNode;
      model->SetParent(&nodes[i], gxSceneNode::kLastChild);
      gxMeshSurface* mesh = NewMesh("sight");
      mesh->AppendElement(gxMeshElement(gxMaterial(), nullptr));
      mesh->SetParent(model, gxSceneNode::kLastChild);
      gmSniperCrosshair::AdoptNode(static_cast<int>(i), &nodes[i], cases[i].colour, cases[i].blend);
      ASSERT_EQ(gmSniperCrosshair::GetMesh(static_cast<int>(i)), mesh);
      for (int e = 0; e < mesh->GetElementCount(); ++e) {
        const gxSurfaceProperties* surface = mesh->GetElement(e).GetSurfaceProperties();
        EXPECT_EQ(surface->GetRenderStateGroup(0).GetPixelBlend(), cases[i].blend) << "model " << i << " element " << e;
        EXPECT_EQ(surface->GetMaterial().diffuse.a, cases[i].colour.a);
        EXPECT_EQ(surface->GetMaterial().diffuse.r, cases[i].colour.r);
      }
      EXPECT_EQ(mesh->GetDisplayListIndex(), gmCrosshairUtil::c_displayList);
    }
    // A node whose first child holds no mesh: no mesh, nothing touched.
    gxSceneNode bare;
    gmSniperCrosshair::AdoptNode(5, &bare, cases[0].colour, 10);
    EXPECT_EQ(gmSniperCrosshair::GetMesh(5), nullptr);
  }
  EXPECT_EQ(gmSniperCrosshair::GetMesh(0), nullptr) << "forgotten with the last sight";
  g_autoSurfaceBlend = autoBlend;
}

}  // namespace
