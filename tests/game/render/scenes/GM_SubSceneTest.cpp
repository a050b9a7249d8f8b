// Sub-scenes: the surface made lazily with the sub-scene's parameters, freed by each setter and made again,
// the fatal cases, and an update that leaves the device as it found it.
#include "game/render/scenes/GM_SubScene.h"
#include "game/render/scenes/GM_SubSceneBasic.h"

#include "graphics/device/GX_RenderSurface.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_Camera.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Exercises sub-scenes against a recording device whose surfaces are plain heap objects, so that
// making and freeing them can be counted. A test gives a gmSubScene a size, asks for its surface
// or an update, and then checks the surface, the device's call log or its deletion counter. The
// scene only borrows the device and hands surfaces back to it through DeleteRenderSurface, so each
// scene must be destroyed before its device; scopes and declaration order see to that. Two of the
// death tests turn off one device switch each to reach a fatal exit.
class FakeSurface : public gxRenderSurface {
 public:
  FakeSurface(int w, int h, int bits, bool memory) : gxRenderSurface(w, h, bits) {
    if (memory) SetMemoryRange({0, 4096});
  }
  gxTexture* GetTexture() const override { return nullptr; }
};

// A device that makes surfaces (with video memory unless told not to) and frees them.
class SurfaceDevice : public tsRecordingDevice {
 public:
  gxRenderSurface* CreateRenderSurface(int width, int height, int bits, gxRenderSurfaceType type,
                                       gxVideoObjectAllocationContext* context) override {
    // The base call only writes the log entry that CallsNamed reads; its result is dropped.
    tsRecordingDevice::CreateRenderSurface(width, height, bits, type, context);
    if (!makeSurfaces) return nullptr;
    made.push_back(new FakeSurface(width, height, bits, giveMemory));
    return made.back();
  }
  void DeleteRenderSurface(gxRenderSurface* surface) override {
    tsRecordingDevice::DeleteRenderSurface(surface);
    ++deleted;
    delete surface;
  }
  bool makeSurfaces = true;
  bool giveMemory = true;
  // Entries stay here after their surface is deleted, so an old one must not be read through.
  std::vector<gxRenderSurface*> made;
  int deleted = 0;
};

TEST(SubScene, ANewResolutionFreesTheSurfaceAndTheNextUpdateMakesIt) {
  SurfaceDevice device;
  {
    // The inner scope ends the scene while the device still lives, so the last count can include
    // what the destructor frees.
    gmSubScene scene;
    scene.SetName("Sub");
    scene.SetRenderSurfaceResolution(128, 64);
    EXPECT_EQ(scene.Viewport()->GetScreenRect().right, 128.0f);
    gxRenderSurface* first = scene.RenderSurface();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetWidth(), 128);
    EXPECT_EQ(first->GetName(), "Sub");
    EXPECT_EQ(scene.RenderSurface(), first) << "kept while nothing changes";
    scene.SetRenderSurfaceResolution(32, 16);
    EXPECT_EQ(device.deleted, 1);
    EXPECT_EQ(scene.GetExistingRenderSurface(), nullptr);
    scene.UpdateRenderSurface(true);
    ASSERT_NE(scene.GetExistingRenderSurface(), nullptr);
    EXPECT_EQ(scene.GetExistingRenderSurface()->GetHeight(), 16);
    // Each other setter frees it too.
    scene.SetRenderSurfaceBitDepth(16);
    EXPECT_EQ(device.deleted, 2);
    EXPECT_EQ(scene.RenderSurface()->GetBitsPerPixel(), 16);
    scene.SetRenderSurfaceType(gxRenderSurfaceType_FrameBuffer);
    EXPECT_EQ(device.deleted, 3);
    // The surface has to be made again before the next setter: with none there, a setter frees
    // nothing and the count would stay at 3.
    scene.RenderSurface();
    scene.SetAllocationContext({nullptr, 0, 0});
    EXPECT_EQ(device.deleted, 4);
    scene.RenderSurface();
    scene.SetSurfaceDisabled(true);
    // While disabled the scene answers null without the fatal exit that a missing surface causes
    // elsewhere.
    EXPECT_EQ(scene.RenderSurface(), nullptr);
  }
  EXPECT_EQ(device.deleted, 5) << "the destructor frees the last";
}

TEST(SubScene, OneSizeSetIsEnough) {
  SurfaceDevice device;
  gmSubScene scene;
  scene.SetRenderSurfaceResolution(64, -1);
  EXPECT_NE(scene.RenderSurface(), nullptr);
  const std::vector<std::string> created = device.CallsNamed("CreateRenderSurface");
  ASSERT_EQ(created.size(), 1u);
  // The first 35 characters end after the type. They show the unset height passed on as -1, with
  // 32 bits and type 0 as the defaults; the context after them is not compared.
  EXPECT_EQ(created[0].substr(0, 35), "CreateRenderSurface(64, -1, 32, 0, ");
}

TEST(SubSceneDeathTest, NoSizeOrNoSurfaceIsFatal) {
  // Each statement runs in a child process, so the exit does not end the test program. All three
  // exit with code 1, and only the message tells the causes apart.
  EXPECT_EXIT(
      {
        SurfaceDevice device;
        gmSubScene scene;
        scene.RenderSurface();
      },
      ::testing::ExitedWithCode(1), "no size");
  EXPECT_EXIT(
      {
        SurfaceDevice device;
        device.makeSurfaces = false;
        gmSubScene scene;
        scene.SetRenderSurfaceResolution(8, 8);
        scene.RenderSurface();
      },
      ::testing::ExitedWithCode(1), "made no surface");
  EXPECT_EXIT(
      {
        SurfaceDevice device;
        device.giveMemory = false;
        gmSubScene scene;
        scene.SetRenderSurfaceResolution(8, 8);
        scene.RenderSurface();
      },
      ::testing::ExitedWithCode(1), "no video memory");
}

TEST(SubScene, TheCamerasStartAlike) {
  SurfaceDevice device;
  gmSubScene scene;
  gmSubSceneBasic basic;
  for (gxCamera* camera : {scene.Camera(), basic.Camera()}) {
    EXPECT_FLOAT_EQ(camera->GetFieldOfView(), 45.0f);
    float nearClip = 0, farClip = 0;
    camera->GetClipRange(nearClip, farClip);
    EXPECT_FLOAT_EQ(nearClip, 0.1f);
    EXPECT_FLOAT_EQ(farClip, 500.0f);
  }
  EXPECT_EQ(scene.Camera()->GetParent(), &scene);
  EXPECT_EQ(basic.Camera()->GetParent(), &basic);
}

TEST(SubScene, AnUpdateClearsAlphaOnlyWhenAsked) {
  SurfaceDevice device;
  gmSubScene scene;
  scene.SetRenderSurfaceResolution(16, 16);
  // What the scene display clears of its own.
  scene.UpdateRenderSurface(false);
  // The baseline: later counts are compared with it, so the test does not depend on how many
  // clears the display makes itself.
  const std::size_t own = device.CallsNamed("ClearViewport").size();
  scene.SetAlphaChannelClear(true);
  device.ClearCalls();
  scene.UpdateRenderSurface(false);
  const std::vector<std::string> alpha = device.CallsNamed("ClearViewport");
  ASSERT_EQ(alpha.size(), own + 1);
  // rfind from position 0 can match only at the start, which makes this a prefix test.
  EXPECT_EQ(alpha.back().rfind("ClearViewport(1, ", 0), 0u) << alpha.back();
  EXPECT_EQ(device.GetRenderState(gxRenderState_FrameBufferWriteMask), 0) << "the mask is put back";
  // Clear mode 1 clears the current target's depth after the update.
  scene.SetAlphaChannelClear(false);
  scene.SetDepthClearMode(1);
  device.ClearCalls();
  scene.UpdateRenderSurface(false);
  const std::vector<std::string> depth = device.CallsNamed("ClearViewport");
  ASSERT_EQ(depth.size(), own + 1);
  EXPECT_EQ(depth.back().rfind("ClearViewport(2, ", 0), 0u) << depth.back();
}

}  // namespace
