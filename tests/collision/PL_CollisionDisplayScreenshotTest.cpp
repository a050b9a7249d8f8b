// The sample world's collision display drawn on the console device: the strip scene's and the height
// grid's display trees, compiled into geometry sets and seen through a scene display.
#include "collision/PL_CollisionScene.h"
#include "collision/PL_CollisionSceneDatabase.h"
#include "collision/PL_CollisionSceneFormat.h"
#include "graphics/scene/GX_Camera.h"
#include "tests/support/TS_CollisionScene.h"
#include "tests/support/TS_SceneScreenshot.h"
#include "tests/support/TS_StripScene.h"
#include "tools/collision/TL_CollisionWorld.h"

#include <algorithm>
#include <cstdlib>

namespace {

class CollisionDisplayScreenshot : public SceneScreenshot {
 protected:
  void SetUp() override {
    SceneScreenshot::SetUp();
    run = std::make_unique<ts::CollisionSceneRun>();
    // Materials draw their display colours from the C library's generator: seeded as at program start,
    // they are the same whatever ran before.
    std::srand(1);
    tl::AddCollisionWorldToScene(ts::SampleCollisionWorld());
  }
  void TearDown() override {
    run.reset();
    SceneScreenshot::TearDown();
  }

  // The database's display tree under the scene.
  void Show(const char* database) {
    plCollisionSceneDatabase* found = plCollisionScene::FindDatabase(database);
    ASSERT_NE(found, nullptr) << database;
    auto* tree = static_cast<gxSceneNode*>(found->CreateDisplay());
    ASSERT_NE(tree, nullptr) << database;
    tree->SetParent(scene.get(), gxSceneNode::kLastChild);
  }

  // The view from (x, y, z) along +x with a 60-degree camera.
  void Render(float x, float y, float z) {
    auto* camera = new gxCamera;
    camera->SetFieldOfView(60.0f);
    camera->SetClipRange(1.0f, 1000.0f);
    camera->SetPosition(x, y, z);
    camera->SetParent(scene.get(), gxSceneNode::kLastChild);
    display->SetCamera(camera);
    RenderView();
  }

  std::unique_ptr<ts::CollisionSceneRun> run;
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
      {"box A's near face", mlVector3D(2.5f, 0.0f, 0.5f), 0x1DDB4D},
      {"the ramp's slope", mlVector3D(5.0f, 6.0f, 0.5f), 0xA5B359},
      {"the ground", mlVector3D(1.0f, -1.5f, 0.0f), 0x9D9D91},
      {"the sky", mlVector3D(0.0f, 0.0f, 5.0f), kSceneScreenshotBackground},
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
  EXPECT_EQ(At(Screen(2.5f, 0.0f, 0.5f)), 0x9F9F9Fu);
  EXPECT_EQ(At(Screen(1.0f, -1.5f, 0.0f)), 0xD1D1D1u);
  EXPECT_EQ(At(Screen(0.0f, 0.0f, 5.0f)), kSceneScreenshotBackground);
}

}  // namespace
