// The device's geometry operations: reference counts of what it makes, triangle lists as strips of three,
// the box test against the guard band of both cameras, and the CALL a drawn geometry set appends.
#include "graphics/device/ps2/GX_PS2GeometryLibrary.h"

#include "foundation/maths/ML_Matrix4x4.h"
#include "graphics/device/GX_MicrocodeShaderManager.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_PS2ShaderSources.h"
#include "graphics/device/GX_PS2TransformState.h"
#include "graphics/device/GX_ShaderManager.h"
#include "graphics/device/ps2/GX_AnimationDeviceExtensionPS2.h"
#include "platform/ee/EE_Memory.h"
#include "tests/support/TS_GeometrySetPS2.h"

#include <vector>

namespace {

TEST(ConvertFaceSetToTriangleStripFormat, EveryWholeTriangleBecomesAStripOfThree) {
  const unsigned short seven[7] = {4, 5, 6, 7, 8, 9, 10};
  const struct {
    int count;
    std::vector<unsigned short> strips;
  } cases[] = {
      {7, {3, 4, 5, 6, 3, 7, 8, 9}},
      {3, {3, 4, 5, 6}},
      {2, {}},
      {0, {}},
  };
  for (const auto& c : cases) {
    gxFaceSet list(gxFaceSet::kTriangleList, seven, c.count);
    gxFaceSet* strips = ConvertFaceSetToTriangleStripFormat(list);
    EXPECT_EQ(strips->GetPrimitiveType(), gxFaceSet::kTriangleStrips) << c.count;
    EXPECT_EQ(std::vector<unsigned short>(strips->GetIndices(), strips->GetIndices() + strips->GetIndexCount()),
              c.strips)
        << c.count;
    delete strips;
  }
}

// Clip space is model space here: the guard band is the cube -1..1 (scaled by the guard-band scale).
TEST(BoundingBoxVsGuardband, ClipsWhatCrossesAPlaneAndCullsWhatLiesBeyondOne) {
  const struct {
    const char* name;
    mlVector3D lowest;
    mlVector3D extent;
    float scale;
    bool clip;
    bool cull;
  } cases[] = {
      {"inside", {-0.5f, -0.5f, -0.5f}, {1.0f, 1.0f, 1.0f}, 1.0f, false, false},
      {"across the right plane", {0.5f, -0.5f, -0.5f}, {1.0f, 1.0f, 1.0f}, 1.0f, true, false},
      {"beyond the far plane", {-0.5f, -0.5f, 1.5f}, {1.0f, 1.0f, 1.0f}, 1.0f, true, true},
      {"beyond the top", {-0.5f, 1.5f, -0.5f}, {1.0f, 1.0f, 1.0f}, 1.0f, true, true},
      // Some corners left of the left plane, the others right of the right: no single plane has them all.
      {"both sides", {-3.0f, -0.5f, -0.5f}, {6.0f, 1.0f, 1.0f}, 1.0f, true, false},
      // The guard band beyond the viewport counts as inside.
      {"inside the guard band", {0.5f, -0.5f, -0.5f}, {1.0f, 1.0f, 1.0f}, 0.5f, false, false},
  };
  for (const auto& c : cases) {
    g_clipSpaceToGuardbandClipSpaceScale = mlVector4D(c.scale, c.scale, 1.0f, 1.0f);
    const mlVector3D box[2] = {c.lowest, c.extent};
    bool clip = !c.clip;
    bool cull = !c.cull;
    gxPS2Internal_BoundingBoxVsGuardbandFrustumTest(box, clip, cull, mlMatrix4x4Identity);
    EXPECT_EQ(clip, c.clip) << c.name;
    EXPECT_EQ(cull, c.cull) << c.name;
  }
  g_clipSpaceToGuardbandClipSpaceScale = mlVector4D(1.0f, 1.0f, 1.0f, 1.0f);
}

using DeviceGeometry = tsGeometrySetTest;

TEST_F(DeviceGeometry, DeleteDropsOneReferenceAndTheLastOneDestroys) {
  gxVertexSet* vertices = MakeVertices(4, 0x1);
  gxFaceSet strip = OneStrip(4);
  gxGeometrySet* set = device->CreateGeometrySet(*vertices, strip, {0, 0});
  EXPECT_EQ(set->GetReferenceCount(), 1);
  set->AddReference();
  device->DeleteGeometrySet(set);
  EXPECT_EQ(set->GetReferenceCount(), 1);
  device->DeleteGeometrySet(set);
  device->DeleteGeometrySet(nullptr);
  device->DeleteVertexSet(vertices);
  device->DeleteVertexSet(nullptr);
}

TEST_F(DeviceGeometry, TheAnimationExtensionMakesTweenGeometryWithTheTweenShaders) {
  gxRenderDeviceExtension* extension = device->CreateExtension("AnimationExtension");
  auto* animation = dynamic_cast<gxAnimationDeviceExtension_PlayStation2*>(extension);
  ASSERT_NE(animation, nullptr);
  EXPECT_EQ(device->CreateExtension("Elsewhere"), nullptr);
  g_shadersForMeshVertexTweenPNT = 0x21;
  gxVertexSet* vertices = MakeVertices(4, 0x1);
  gxFaceSet strip = OneStrip(4);
  const gxMeshVertexTweenDeviceInfo tween{};
  gxGeometrySet* set = animation->CreateVertexTweenGeometry(*vertices, strip, {0, 0}, tween);
  EXPECT_EQ(set->GetShaderBlock(), 0x21u);
  EXPECT_EQ(g_glintorInternal_currentMeshVertexTweenBeingCompiled, nullptr);
  animation->DeleteVertexTweenGeometry(set);
  device->DeleteVertexSet(vertices);
  device->DeleteExtension(extension);
}

TEST_F(DeviceGeometry, TheAnimationExtensionMakesEnvelopeGeometryWithTheEnvelopeShaders) {
  gxRenderDeviceExtension* extension = device->CreateExtension("AnimationExtension");
  auto* animation = dynamic_cast<gxAnimationDeviceExtension_PlayStation2*>(extension);
  ASSERT_NE(animation, nullptr);
  g_shadersForMeshEnvelopePNT = 0x31;
  gxVertexSet* vertices = MakeVertices(4, 0x1);
  gxFaceSet strip = OneStrip(4);
  const gxMeshEnvelopeVertex records[4] = {};
  const gxMeshEnvelopePatchInfo patch{records, 4};
  const int bones[3] = {0, 4, 12};
  gxGeometrySet* set = animation->CreateEnvelopeGeometry(*vertices, strip, {0, 0}, patch, bones, 3);
  EXPECT_EQ(set->GetShaderBlock(), 0x31u);
  EXPECT_EQ(g_glintorInternal_currentMeshEnvelopeBeingCompiled, nullptr);
  EXPECT_EQ(g_glintorInternal_currentMeshEnvelopeLocalToGlobalBoneMapping, nullptr);
  EXPECT_EQ(g_glintorInternal_currentMeshEnvelopeLocalToGlobalBoneCount, 3);  // keeps its value
  animation->DeleteEnvelopeGeometry(set);
  device->DeleteVertexSet(vertices);
  device->DeleteExtension(extension);
}

TEST_F(DeviceGeometry, AnEnvelopeBeyondItsBoneListIsFatal) {
  gxAnimationDeviceExtension_PlayStation2 animation;
  gxVertexSet* vertices = MakeVertices(4, 0x1);
  gxFaceSet strip = OneStrip(4);
  const gxMeshEnvelopePatchInfo patch{nullptr, 0};
  const int eight[8] = {};
  EXPECT_EXIT(animation.CreateEnvelopeGeometry(*vertices, strip, {0, 0}, patch, eight, 8), ::testing::ExitedWithCode(1),
              "CreateEnvelopeGeometry: 8 bones, at most 7, each below 13");
  const int beyond[1] = {13};
  EXPECT_EXIT(animation.CreateEnvelopeGeometry(*vertices, strip, {0, 0}, patch, beyond, 1),
              ::testing::ExitedWithCode(1), "CreateEnvelopeGeometry: 1 bones, at most 7, each below 13");
  device->DeleteVertexSet(vertices);
}

// With the device running and a list open: what RenderGeometrySet leaves in it.
class DeviceGeometryDrawing : public tsGeometrySetTest {
 protected:
  void SetUp() override {
    tsGeometrySetTest::SetUp();
    gxShaderManager::Startup();
    g_gxPS2_easyDualFieldEnabled = false;
    device->Startup();
    device->BeginFrame();
    g_modelToDeviceClipSpace = mlMatrix4x4Identity;
    g_modelToDeviceClipSpaceViaCamera2 = mlMatrix4x4Identity;
    g_modelToDeviceClipSpaceValid = true;
    // The guard band as wide as the view (the start-up viewport widens it), so that the shifts below
    // leave it.
    g_clipSpaceToGuardbandClipSpaceScale = mlVector4D(1.0f, 1.0f, 1.0f, 1.0f);
    g_shaderSourceChanges = 0;
    // A quad from (0, 0) to (0.4, 0.4) at depth 0.5.
    vertices = device->CreateVertexSet(4, 0x1);
    gxVertexIterator<mlVector3D> p;
    vertices->LockPosition(gxVertexSet::kAccessWrite, 0, 3, p);
    for (int i = 0; i < 4; ++i) p[i] = mlVector3D((i & 1) != 0 ? 0.4f : 0.0f, (i & 2) != 0 ? 0.4f : 0.0f, 0.5f);
    vertices->Unlock();
    gxFaceSet strip = OneStrip(4);
    set = device->CreateGeometrySet(*vertices, strip, {0, 0});
    // The first draw sends the default group's shader list and contexts; later ones only what changed.
    device->RenderGeometrySet(*set, nullptr);
  }
  void TearDown() override {
    device->EndFrame();
    device->DeleteGeometrySet(set);
    device->DeleteVertexSet(vertices);
    device->Shutdown();
    g_gxPS2_easyDualFieldEnabled = true;
    gxShaderManager::Shutdown();
    tsGeometrySetTest::TearDown();
  }
  // Camera 2 moved right by `shift` in clip space.
  static void ShiftCamera2(float shift) {
    g_modelToDeviceClipSpaceViaCamera2.row3 = mlVector4D(shift, 0.0f, 0.0f, 1.0f);
  }

  gxVertexSet* vertices = nullptr;
  gxGeometrySet* set = nullptr;
};

TEST_F(DeviceGeometryDrawing, AppendsACallOfThePacketWithTheRendererAndAFlush) {
  std::uint32_t* before = currentVU1Task;
  device->RenderGeometrySet(*set, nullptr);
  ASSERT_EQ(currentVU1Task, before + 4);
  EXPECT_EQ(before[0], 0x50000000u);
  EXPECT_EQ(before[1], platform::ee::BusAddress(static_cast<gxGeometrySetPS2*>(set)->GetPacketData()));
  EXPECT_EQ(before[2], 0x14000000u | static_cast<std::uint32_t>(rendererMicrocode));
  EXPECT_EQ(before[3], 0x11000000u);
  EXPECT_EQ(g_shaderSourceChanges & g_transformStateSource_clipStatus.GetChangeBit(), 0u);
}

TEST_F(DeviceGeometryDrawing, PartlyOutsideCameraTwoDrawsClippedAndRestoresTheClipStatus) {
  g_clipStatus = 0;
  ShiftCamera2(0.8f);
  std::uint32_t* before = currentVU1Task;
  device->RenderGeometrySet(*set, nullptr);
  // The clip context went up with the call, and the status came back to 0 afterwards, to be sent again
  // before the next draw.
  EXPECT_GT(currentVU1Task - before, 4);
  EXPECT_EQ(currentVU1Task[-4], 0x50000000u);
  EXPECT_NE(g_shaderSourceChanges & g_transformStateSource_clipStatus.GetChangeBit(), 0u);
  EXPECT_EQ(g_clipStatus, 0);
}

TEST_F(DeviceGeometryDrawing, BeyondCameraOnesFarPlaneIsCulledWhateverCameraTwoSees) {
  g_modelToDeviceClipSpace.row3 = mlVector4D(0.0f, 0.0f, 5.0f, 1.0f);
  std::uint32_t* before = currentVU1Task;
  device->RenderGeometrySet(*set, nullptr);
  EXPECT_EQ(currentVU1Task, before);
  // Camera 1 sees it, camera 2 does not at all: drawn (clipped), not culled.
  g_modelToDeviceClipSpace = mlMatrix4x4Identity;
  ShiftCamera2(5.0f);
  device->RenderGeometrySet(*set, nullptr);
  EXPECT_GT(currentVU1Task, before + 4);
  EXPECT_EQ(currentVU1Task[-4], 0x50000000u);
}

}  // namespace
