// The sample world's collision display drawn on the console device: the strip scene's and the height
// grid's display trees, compiled into geometry sets and seen through a scene display.
#include "collision/PL_CollisionScene.h"
#include "collision/PL_CollisionSceneDatabase.h"
#include "collision/PL_CollisionSceneFormat.h"
#include "foundation/maths/ML_Vector2D.h"
#include "graphics/device/GX_PS2GeometryOperations.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/device/ps2/GX_PS2GeometryLibrary.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "tests/support/TS_CollisionScene.h"
#include "tests/support/TS_CubeScreenshot.h"
#include "tests/support/TS_StripScene.h"
#include "tools/collision/TL_CollisionWorld.h"

#include <algorithm>
#include <cmath>

namespace {

class CollisionDisplayScreenshot : public CubeScreenshot {
 protected:
  void SetUp() override {
    CubeScreenshot::SetUp();
    gxPS2_RegisterGeometryOperations();
    gxPerformanceManager::SetSwitch(gxPerformanceSwitch_SceneDisplayRender, true);
    gxPerformanceManager::SetSwitch(gxPerformanceSwitch_DisplayListRender, true);
    run = std::make_unique<ts::CollisionSceneRun>();
    tl::AddCollisionWorldToScene(ts::SampleCollisionWorld());
    scene = std::make_unique<gxScene>();
    display = std::make_unique<gxSceneDisplay>();
  }
  void TearDown() override {
    display.reset();
    scene.reset();
    run.reset();
    gxPS2Internal_SetGeometryOperations(nullptr);
    CubeScreenshot::TearDown();
  }

  // The database's display tree under the scene.
  void Show(const char* database) {
    plCollisionSceneDatabase* found = plCollisionScene::FindDatabase(database);
    ASSERT_NE(found, nullptr) << database;
    auto* tree = static_cast<gxSceneNode*>(found->CreateDisplay());
    ASSERT_NE(tree, nullptr) << database;
    tree->SetParent(scene.get(), gxSceneNode::kLastChild);
  }

  // One frame seen from (x, y, z) along +x with a 60-degree camera, then the frame that shows it.
  void Render(float x, float y, float z) {
    auto* camera = new gxCamera;
    camera->SetFieldOfView(60.0f);
    camera->SetClipRange(1.0f, 1000.0f);
    camera->SetPosition(x, y, z);
    camera->SetParent(scene.get(), gxSceneNode::kLastChild);
    display->SetViewport(&viewport);
    display->SetCamera(camera);
    display->SetBackgroundColor(gxColor(0.25f, 0.25f, 0.25f, 1.0f));
    device->BeginFrame();
    s_target = device->GetRenderTarget()->GetMemoryRange().start / 256;
    display->Render();
    device->EndFrame();
    device->BeginFrame();
    device->EndFrame();
  }

  std::array<int, 2> Screen(float x, float y, float z) const {
    mlVector2D screen(-1.0f, -1.0f);
    EXPECT_TRUE(display->TransformPointToScreen(mlVector3D(x, y, z), screen)) << x << " " << y << " " << z;
    return {static_cast<int>(std::floor(screen.x)), static_cast<int>(std::floor(screen.y))};
  }

  std::unique_ptr<ts::CollisionSceneRun> run;
  std::unique_ptr<gxScene> scene;
  std::unique_ptr<gxSceneDisplay> display;
  gxViewport viewport{gxDeviceRect(0.0f, 0.0f, 640.0f, 448.0f)};
};

// Frame-buffer pixels are 0xBBGGRR. Every third display vertex is black, so the surfaces shade from their
// material's colour to black across each triangle.
struct Channels {
  int r, g, b;
};
Channels Split(std::uint32_t pixel) {
  return {static_cast<int>(pixel & 0xFF), static_cast<int>((pixel >> 8) & 0xFF), static_cast<int>(pixel >> 16)};
}

// The sample world seen from the sample scene's camera place: ground, boxes and ramp in their materials'
// colours over the background.
TEST_F(CollisionDisplayScreenshot, TheStripSceneShowsGroundBoxesAndRampInTheirMaterialsColours) {
  Show(plCollisionSceneFormat::kStripsBlock);
  Render(-12.0f, 0.0f, 4.0f);
  Save("collision-strips");
  struct Place {
    const char* what;
    mlVector3D point;
    std::uint32_t pixel;
  };
  const Place places[] = {
      {"box A's near face", mlVector3D(2.5f, 0.0f, 0.5f), 0x0F6E27},
      {"the ramp's slope", mlVector3D(5.0f, 6.0f, 0.5f), 0x535A2D},
      {"the ground", mlVector3D(1.0f, -1.5f, 0.0f), 0x4F4F49},
      {"the sky", mlVector3D(0.0f, 0.0f, 5.0f), 0x3F3F3F},
  };
  for (const Place& place : places) {
    EXPECT_EQ(At(Screen(place.point.x, place.point.y, place.point.z)), place.pixel) << place.what;
  }
  // The crates' material is green, the ramp's green-blue, the ground's grey.
  const Channels box = Split(places[0].pixel);
  EXPECT_GT(box.g, box.r + box.b);
  const Channels ramp = Split(places[1].pixel);
  EXPECT_GT(std::min(ramp.g, ramp.b), ramp.r);
}

// The height grid is the ground alone, in white shaded to black: where the strip scene has box A, the grid
// shows ground.
TEST_F(CollisionDisplayScreenshot, TheHeightGridShowsTheGroundAloneInGrey) {
  Show(plCollisionSceneFormat::kHeightGridBlock);
  Render(-12.0f, 0.0f, 4.0f);
  Save("collision-height-grid");
  EXPECT_EQ(At(Screen(2.5f, 0.0f, 0.5f)), 0x505050u);
  EXPECT_EQ(At(Screen(1.0f, -1.5f, 0.0f)), 0x696969u);
  EXPECT_EQ(At(Screen(0.0f, 0.0f, 5.0f)), 0x3F3F3Fu);
}

}  // namespace
