// The static-scene lists: the marks a node gets when it is added (grass cover by distance, the radius scaled by
// the matrix), the grass and shadow passes' frame and depth settings, the world-space list's one transform,
// and the proxy's routing.
#include "game/render/GM_DisplayList_StaticScene.h"
#include "game/render/GM_DisplayList_StaticSceneProxy.h"
#include "game/render/GM_DisplayList_StaticSceneWorldSpace.h"
#include "game/render/GM_DisplayListMemoryManager.h"
#include "foundation/maths/ML_Matrix3x4.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/scene/GX_BoundingVolume.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class StaticSceneList : public ::testing::Test {
 protected:
  void SetUp() override {
    gmDisplayListMemoryManager::Startup(307200);
    m_wasDrawing = gxPerformanceManager::GetSwitch(gxPerformanceSwitch_DisplayListRender);
    gxPerformanceManager::SetSwitch(gxPerformanceSwitch_DisplayListRender, true);
    matrix.SetIdentity();
  }
  void TearDown() override {
    gxPerformanceManager::SetSwitch(gxPerformanceSwitch_DisplayListRender, m_wasDrawing);
    gmDisplayListMemoryManager::Shutdown();
  }
  // A mesh with grass cover and a sphere of `radius` at its origin.
  static void Grassy(gxMeshSurface& mesh, float radius) {
    mesh.SetFlags(mesh.GetFlags() | gmDisplayList_StaticScene::kGrassCover);
    mesh.SetBoundingVolume(gxBoundingVolume(mlVector3D(0.0f, 0.0f, 0.0f), radius));
  }
  int FrameWrites() const {
    int count = 0;
    for (const std::string& call : device.CallsNamed("SetGSRegister")) count += call.rfind("SetGSRegister(0x4c,", 0) == 0;
    return count;
  }

  tsRecordingDevice device;
  mlMatrix3x4 matrix;
  bool m_wasDrawing = false;
};

TEST_F(StaticSceneList, GrassIsMarkedStrictlyInsideTheCoverRadius) {
  const float radius = 10.0f;
  const struct {
    float distance;
    bool grass;
  } cases[] = {{210.0f, false}, {209.99f, true}, {0.0f, true}, {400.0f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    gmDisplayList_StaticScene list(false);
    gxMeshSurface mesh;
    Grassy(mesh, radius);
    matrix.row3 = mlVector3D(0.0f, 0.0f, c.distance);
    list.Add(mesh, matrix, 0x3F);
    EXPECT_EQ(list.HasGrass(), c.grass);
    gmDisplayListBase::Iterator it(list);
    auto* record = static_cast<gmDisplayList_StaticScene::StaticSceneData*>(it.Next());
    ASSERT_NE(record, nullptr);
    EXPECT_EQ((record->marks & gmDisplayList_StaticScene::kMarkGrass) != 0, c.grass);
    EXPECT_EQ(record->shadowCasterCount, 0);
    list.Clear();
    EXPECT_FALSE(list.HasGrass());
  }
}

TEST_F(StaticSceneList, ARadiusIsScaledOnlyWhenTheAxisIsClearlyNotUnit) {
  // Just beyond (200 + 1000) unscaled; within it when the radius grows by a thousandth.
  const struct {
    float axisSquared;
    bool grass;
  } cases[] = {{1.0f, false}, {1.0009f, false}, {1.002f, true}, {0.998f, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.axisSquared);
    gmDisplayList_StaticScene list(false);
    gxMeshSurface mesh;
    Grassy(mesh, 1000.0f);
    matrix.row0 = mlVector3D(std::sqrt(c.axisSquared), 0.0f, 0.0f);
    matrix.row3 = mlVector3D(0.0f, 0.0f, 1200.5f);
    list.Add(mesh, matrix, 0);
    EXPECT_EQ(list.HasGrass(), c.grass);
  }
}

TEST_F(StaticSceneList, NodesThatAreNotSpheresOrMeshesAreDrawnButNeverMarked) {
  gmDisplayList_StaticScene list(false);
  gxMeshSurface infinite, empty;
  Grassy(infinite, 1.0f);
  infinite.SetBoundingVolume(gxBoundingVolume(gxBoundingVolumeType_Infinite));
  Grassy(empty, 1.0f);
  empty.SetBoundingVolume(gxBoundingVolume(gxBoundingVolumeType_Zero));
  gxSceneNode plain;
  plain.SetFlags(plain.GetFlags() | gmDisplayList_StaticScene::kGrassCover);
  for (gxSceneNode* node : {static_cast<gxSceneNode*>(&infinite), static_cast<gxSceneNode*>(&empty), &plain})
    list.Add(*node, matrix, 0);
  EXPECT_EQ(list.GetNodeCount(), 3);
  EXPECT_FALSE(list.HasGrass());
  device.ClearCalls();
  list.Render();
  EXPECT_EQ(device.CallsNamed("SetTransformModelToCamera").size(), 3u);
}

TEST_F(StaticSceneList, TheGrassPassLeavesDepthWriteOnAndTheAlphaUnwritten) {
  const std::vector<std::string> depthTwice = {"SetRenderOption(7, 0)", "SetRenderOption(7, 1)", "SetRenderOption(7, 0)",
                                               "SetRenderOption(7, 1)"};
  gmDisplayList_StaticScene list(false);
  gxSceneNode plain;
  list.Add(plain, matrix, 0);
  device.ClearCalls();
  list.RenderGrass();
  EXPECT_EQ(device.CallsNamed("SetRenderOption"), depthTwice);
  EXPECT_EQ(FrameWrites(), 0) << "no grass, no frame change";
  EXPECT_TRUE(device.CallsNamed("SetTransformModelToCamera").empty());

  gxMeshSurface near, far;
  Grassy(near, 1.0f);
  Grassy(far, 1.0f);
  list.Add(near, matrix, 0);
  matrix.row3 = mlVector3D(500.0f, 0.0f, 0.0f);
  list.Add(far, matrix, 0);
  ASSERT_TRUE(list.HasGrass());
  device.ClearCalls();
  list.RenderGrass();
  EXPECT_EQ(device.CallsNamed("SetRenderOption"), depthTwice);
  const std::vector<std::string> frames = device.CallsNamed("SetGSRegister");
  ASSERT_EQ(FrameWrites(), 2);
  // The destination alpha masked while the grass draws, the frame put back after.
  EXPECT_NE(frames.front().find("0xff000000"), std::string::npos) << frames.front();
  EXPECT_EQ(device.CallsNamed("SetTransformModelToCamera").size(), 1u) << "the marked record only";
  g_gmRenderGrass = false;
  device.ClearCalls();
  list.RenderGrass();
  g_gmRenderGrass = true;
  EXPECT_EQ(FrameWrites(), 0);
}

TEST_F(StaticSceneList, TheWorldSpaceListSetsTheTransformOnceAndClipStatusPerNode) {
  gmDisplayList_StaticSceneWorldSpace list;
  EXPECT_FALSE(list.ClearsAlphaFirst());
  // Empty: no transform in any pass.
  device.ClearCalls();
  list.Render();
  list.RenderGrass();
  list.RenderShadows();
  EXPECT_TRUE(device.CallsNamed("SetTransformModelToCamera").empty());

  gxSceneNode a, b, c;
  matrix.row3 = mlVector3D(1.0f, 2.0f, 3.0f);
  list.Add(a, matrix, 0x1);
  mlMatrix3x4 other = matrix;
  other.row3 = mlVector3D(9.0f, 9.0f, 9.0f);
  list.Add(b, other, 0x2);
  list.Add(c, other, 0x4);
  device.ClearCalls();
  list.Render();
  const std::vector<std::string> transforms = device.CallsNamed("SetTransformModelToCamera");
  ASSERT_EQ(transforms.size(), 1u);
  EXPECT_NE(transforms[0].find("0x3f"), std::string::npos) << "every clip bit: " << transforms[0];
  EXPECT_EQ(device.CallsNamed("SetRenderStateClipStatus"),
            (std::vector<std::string>{"SetRenderStateClipStatus(1)", "SetRenderStateClipStatus(2)",
                                      "SetRenderStateClipStatus(4)"}));
}

TEST_F(StaticSceneList, TheStaticSceneListClearsTheTargetsAlphaOnlyWhenAsked) {
  // Without a render target there is nothing to clear: the geometry is drawn all the same.
  for (const bool clear : {false, true}) {
    gmDisplayList_StaticScene list(clear);
    gxSceneNode node;
    list.Add(node, matrix, 0);
    device.ClearCalls();
    list.Render();
    EXPECT_EQ(device.CallsNamed("SetTransformModelToCamera").size(), 1u);
    EXPECT_TRUE(device.CallsNamed("RenderRect").empty());
  }
}

TEST_F(StaticSceneList, TheProxyRoutesByTheWorldSpaceFlagAndCountsNothing) {
  gmDisplayList_StaticScene local(false);
  gmDisplayList_StaticSceneWorldSpace world;
  gmDisplayList_StaticSceneProxy proxy(&local, &world);
  gxSceneNode inModel, inWorld;
  inWorld.SetFlags(inWorld.GetFlags() | gmDisplayList_StaticScene::kWorldSpace);
  proxy.Add(inModel, matrix, 0);
  proxy.Add(inWorld, matrix, 0);
  proxy.Add(inWorld, matrix, 0);
  EXPECT_EQ(local.GetNodeCount(), 1);
  EXPECT_EQ(world.GetNodeCount(), 2);
  EXPECT_EQ(proxy.GetNodeCount(), 0);
  proxy.Clear();
  EXPECT_EQ(world.GetNodeCount(), 2) << "the proxy clears nothing";
}

}  // namespace
