// Visibility tests: the manager's occlusion buffer and sample memory, a test node's projection and depth
// copy, and how the samples of the device's copy become the visible fraction.
#include "graphics/scene/GX_VisibilityTestNode.h"

#include "foundation/maths/ML_Vector2D.h"
#include "graphics/device/GX_DepthBuffer.h"
#include "graphics/device/GX_DeviceRect.h"
#include "graphics/device/GX_PS2VisibilityTest.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_RenderScheme.h"
#include "graphics/device/GX_RenderSurfaceUtility.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_VisibilityManager.h"
#include "tests/support/TS_DepthScheme.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The depth copy shows on the recording device as the texture blend state the surface copy sets.
constexpr const char* kCopyCall = "SetRenderState(4, 0)";

int Copies(const tsRecordingDevice& device) {
  int count = 0;
  for (const std::string& call : device.CallsNamed("SetRenderState")) count += call == kCopyCall;
  return count;
}

// The manager started on a recording device whose surfaces are real objects; a scene with a camera at the
// origin looking along +x (clip 1 to 1000) seen through a 640 x 448 viewport, and a render scheme with a
// depth buffer.
class VisibilityTest : public ::testing::Test {
 protected:
  VisibilityTest() {
    device.displayModeInfo.width = 640;
    device.displayModeInfo.height = 448;
    device.displayModeInfo.pixelAspectRatio = 1.0f;
    g_gxPS2_easyDualFieldEnabled = false;
    device.renderSurfaceAnswer = &occlusionBuffer;
    device.renderSchemeAnswer = &scheme;
    camera = new gxCamera;
    camera->SetClipRange(1.0f, 1000.0f);
    camera->SetParent(&scene, gxSceneNode::kLastChild);
    display.SetViewport(&viewport);
    display.SetCamera(camera);
    gxVisibilityManager::Startup(nullptr);
  }
  ~VisibilityTest() override {
    gxVisibilityManager::Shutdown();
    g_gxPS2_easyDualFieldEnabled = true;
  }
  // A test node in the scene at `position`.
  gxVisibilityTestNode* Node(const mlVector3D& position) {
    gxVisibilityTestNode* node = gxVisibilityManager::CreateTestNode();
    node->SetPosition(position);
    node->SetParent(&scene, gxSceneNode::kLastChild);
    return node;
  }
  // The first 16 samples: `near` of them at `depth` (with other high bits), the rest far away.
  static void Samples(int count, std::uint32_t depth) {
    std::uint32_t* memory = gxVisibilityManager::GetBufferMemory();
    for (int i = 0; i < gxPS2_visibilityTestSampleCount; ++i) memory[i] = i < count ? (0xA5000000u | depth) : 0xFFFFFFu;
    // Past the samples: never counted.
    for (int i = gxPS2_visibilityTestSampleCount; i < 64; ++i) memory[i] = 0;
  }

  tsRecordingDevice device;
  gxDepthBuffer occlusionBuffer{64, 64, 24};
  gxDepthBuffer depthBuffer{640, 448, 24};
  tsDepthScheme scheme{&depthBuffer};
  gxScene scene;
  gxCamera* camera;
  gxViewport viewport{gxDeviceRect(0, 0, 640, 448)};
  gxSceneDisplay display;
};

TEST_F(VisibilityTest, StartingMakesTheBufferAndTheSampleMemory) {
  EXPECT_EQ(device.CallsNamed("CreateRenderSurface"),
            (std::vector<std::string>{"CreateRenderSurface(64, 64, 24, 2, 0x0)"}));
  EXPECT_EQ(gxVisibilityManager::GetOcclusionBuffer(), &occlusionBuffer);
  EXPECT_EQ(occlusionBuffer.GetName(), "OcclusionBuffer");
  EXPECT_TRUE(gxVisibilityManager::IsStarted());
  EXPECT_TRUE(gxVisibilityManager::AreTestsEnabled());
  ASSERT_NE(gxVisibilityManager::GetBufferMemory(), nullptr);
  EXPECT_EQ(gxPS2Internal_GetVisibilityTestMemory(), gxVisibilityManager::GetBufferMemory());
  gxVisibilityManager::Shutdown();
  EXPECT_EQ(device.CallsNamed("DeleteRenderSurface"),
            (std::vector<std::string>{"DeleteRenderSurface(" + tsRecordingDevice::Pointer(&occlusionBuffer) + ")"}));
  EXPECT_EQ(gxVisibilityManager::GetBufferMemory(), nullptr);
  EXPECT_EQ(gxPS2Internal_GetVisibilityTestMemory(), nullptr);
  EXPECT_EQ(gxPS2Internal_GetVisibilityTestResult(1 << 24), 0);
  EXPECT_FALSE(gxVisibilityManager::IsStarted());
}

TEST_F(VisibilityTest, NodesAreCountedInAndOut) {
  gxVisibilityTestNode* node = gxVisibilityManager::CreateTestNode();
  EXPECT_EQ(gxVisibilityManager::GetTestNodeCount(), 1);
  EXPECT_STREQ(node->GetName(), "VisibilityTest");
  EXPECT_EQ(node->GetSampleRadius(), 1.0f);
  EXPECT_EQ(node->GetDepthThreshold(), 1000.0f);
  mlVector2D screen(7, 7);
  EXPECT_FALSE(node->GetScreenPosition(screen));
  EXPECT_EQ(screen.x, 0.0f);
  EXPECT_EQ(screen.y, 0.0f);
  EXPECT_EQ(node->GetVisibilityResult(display), 0.0f);
  gxVisibilityManager::DeleteTestNode(node);
  gxVisibilityManager::DeleteTestNode(nullptr);
  EXPECT_EQ(gxVisibilityManager::GetTestNodeCount(), -1);
}

TEST(VisibilityReference, TheNearClipOverTheThresholdScalesTheDeepestDepth) {
  const struct {
    float nearDistance;
    float threshold;
    int reference;
  } cases[] = {
      {1, 1000, 16777}, {0.5f, 1000, 8388},
      {1, 1, 16777215}, {2, 1, 16777215},  // beyond the deepest value: every sample
      {1, 0, 16777215},                    // no threshold: no overflow
      {1, -5, 0},       {std::nanf(""), 1000, -1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(gxVisibilityTestNode::ReferenceDepth(c.nearDistance, c.threshold), c.reference) << c.threshold;
  }
}

TEST_F(VisibilityTest, SamplesAtMostTheReferenceDepthCount) {
  gxVisibilityTestNode* node = Node(mlVector3D(25, 0, 0));
  const struct {
    int count;
    std::uint32_t depth;
    float fraction;
  } cases[] = {
      {4, 16777, 0.25f},
      {4, 16778, 0.0f},
      {16, 0, 1.0f},
      {12, 100, 0.75f},
  };
  for (const auto& c : cases) {
    Samples(c.count, c.depth);
    node->ApplyVisibilityTest(display);
    EXPECT_EQ(node->GetVisibilityResult(display), c.fraction) << c.count << " at " << c.depth;
  }
  gxVisibilityManager::DeleteTestNode(node);
}

TEST_F(VisibilityTest, ATestCopiesTheDepthAroundTheScreenPosition) {
  gxVisibilityTestNode* node = Node(mlVector3D(25, 0, 0));
  node->SetSampleRadius(3.0f);
  device.renderStateAnswer = 5;
  device.ClearCalls();
  node->ApplyVisibilityTest(display);
  mlVector2D screen;
  ASSERT_TRUE(node->GetScreenPosition(screen));
  EXPECT_FLOAT_EQ(screen.x, 320.0f);
  EXPECT_FLOAT_EQ(screen.y, 224.0f);
  // The copy runs between setting the copy's render state and putting it back.
  EXPECT_EQ(device.CallsNamed("SetRenderState"),
            (std::vector<std::string>{"SetRenderState(23, 2)", kCopyCall, "SetRenderState(23, 5)"}));
  device.renderStateAnswer = 2;
  device.ClearCalls();
  node->ApplyVisibilityTest(display);
  EXPECT_EQ(device.CallsNamed("SetRenderState"), (std::vector<std::string>{kCopyCall}));
  gxVisibilityManager::DeleteTestNode(node);
}

TEST_F(VisibilityTest, WithoutAScreenPositionOrADepthBufferNothingIsCopied) {
  gxVisibilityTestNode* node = Node(mlVector3D(25, 0, 0));
  Samples(8, 0);
  device.ClearCalls();
  node->ApplyVisibilityTest(display);
  EXPECT_EQ(node->GetVisibilityResult(display), 0.5f);
  // Only this first test copies.
  // Without a depth buffer the last fraction stands.
  device.renderSchemeAnswer = nullptr;
  Samples(0, 0);
  node->ApplyVisibilityTest(display);
  EXPECT_EQ(node->GetVisibilityResult(display), 0.5f);
  // Behind the camera: no position, and the result is 0.
  device.renderSchemeAnswer = &scheme;
  node->SetPosition(-25, 0, 0);
  node->ApplyVisibilityTest(display);
  mlVector2D screen(3, 3);
  EXPECT_FALSE(node->GetScreenPosition(screen));
  EXPECT_EQ(screen.x, 0.0f);
  EXPECT_EQ(node->GetVisibilityResult(display), 0.0f);
  EXPECT_EQ(Copies(device), 1);
  gxVisibilityManager::DeleteTestNode(node);
}

// The setting scales the row of the copied square, not the screen position the node reports.
TEST(VisibilityDepthRect, TheVerticalDownsampleFactorScalesTheCopiedRows) {
  EXPECT_EQ(gxVisibilityYDownsampleFactor, 1.0f) << "whole frames unless told otherwise";
  const struct {
    float factor;
    float x, y, radius;
    gxDeviceRect rect;
  } cases[] = {
      {1.0f, 320, 224, 4, gxDeviceRect(316, 220, 324, 228)},
      {0.5f, 320, 224, 4, gxDeviceRect(316, 108, 324, 116)},  // one field: half the frame's lines
      {0.5f, 10, 0, 1, gxDeviceRect(9, -1, 11, 1)},            // the top line stays the top line
      {0.5f, 600, 447, 2, gxDeviceRect(598, 221.5f, 602, 225.5f)},
  };
  for (const auto& c : cases) {
    gxVisibilityYDownsampleFactor = c.factor;
    const gxDeviceRect rect = gxVisibilityTestNode::DepthRect(mlVector2D(c.x, c.y), c.radius);
    EXPECT_EQ(rect.left, c.rect.left) << c.factor << " at " << c.x << "," << c.y;
    EXPECT_EQ(rect.top, c.rect.top) << c.factor << " at " << c.x << "," << c.y;
    EXPECT_EQ(rect.right, c.rect.right) << c.factor << " at " << c.x << "," << c.y;
    EXPECT_EQ(rect.bottom, c.rect.bottom) << c.factor << " at " << c.x << "," << c.y;
  }
  gxVisibilityYDownsampleFactor = 1.0f;
}

TEST(VisibilityManagerOff, ATestBeforeTheManagerStartsCopiesNothing) {
  // The game's sun can be tested before the level has made the occlusion buffer: no copy into nothing.
  tsRecordingDevice device;
  gxDepthBuffer depthBuffer{640, 448, 24};
  tsDepthScheme scheme{&depthBuffer};
  device.renderSchemeAnswer = &scheme;
  gxScene scene;
  auto* camera = new gxCamera;
  camera->SetClipRange(1.0f, 1000.0f);
  camera->SetParent(&scene, gxSceneNode::kLastChild);
  gxViewport viewport{gxDeviceRect(0, 0, 640, 448)};
  gxSceneDisplay display;
  display.SetViewport(&viewport);
  display.SetCamera(camera);
  ASSERT_EQ(gxVisibilityManager::GetOcclusionBuffer(), nullptr);
  gxVisibilityTestNode node;
  node.SetPosition(25, 0, 0);
  node.SetParent(&scene, gxSceneNode::kLastChild);
  node.ApplyVisibilityTest(display);
  EXPECT_EQ(Copies(device), 0);
  EXPECT_EQ(node.GetVisibilityResult(display), 0.0f);
  node.SetParent(nullptr, 0);
}

}  // namespace
