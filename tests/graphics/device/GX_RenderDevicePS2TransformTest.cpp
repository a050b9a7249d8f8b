// The console device's transform chain, viewport, depth layers, render target, light and material.
#include "foundation/maths/ML_Matrix3x3.h"
#include "foundation/maths/ML_Matrix3x4.h"
#include "graphics/device/GX_DeviceDepthLayer.h"
#include "graphics/device/GX_LightingResponseQuadric.h"
#include "graphics/device/GX_Material.h"
#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_PS2DualTransform.h"
#include "graphics/device/GX_PS2GSRegisters.h"
#include "graphics/device/GX_PS2RenderStates.h"
#include "graphics/device/GX_PS2ShaderSources.h"
#include "graphics/device/GX_PS2TransformState.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_RenderSurface.h"
#include "graphics/device/GX_ShaderManager.h"
#include "graphics/device/GX_Shader_LightQuadric.h"
#include "platform/gs/GS_Registers.h"
#include "tests/support/TS_DeviceTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

namespace {

namespace gs = platform::gs;

// A projection whose w column is (0, 0, 1, 0): clip w is the camera depth.
const mlMatrix4x4 kPerspective(mlVector4D(1.0f, 0.0f, 0.0f, 0.0f), mlVector4D(0.0f, 1.0f, 0.0f, 0.0f),
                               mlVector4D(0.0f, 0.0f, 1.0f, 1.0f), mlVector4D(0.0f, 0.0f, 0.0f, 0.0f));

gxDeviceViewport Viewport(int x, int y, int width, int height, int layer = 0) {
  // The cast is needed because braces refuse a narrowing from a signed int that is not a constant.
  return gxDeviceViewport{x, y, width, height, 0xFF000000u, static_cast<std::uint32_t>(layer), 0.0f, 1.0f};
}

// Works on row vectors: the point goes in with w = 1 and the result is divided by its own w, as
// the hardware path would see it. The point must not land on w = 0; with kPerspective that means a
// camera depth other than zero.
mlVector4D Project(const mlMatrix4x4& m, float x, float y, float z) {
  const mlVector4D p = m.TransformVector(mlVector4D(x, y, z, 1.0f));
  return mlVector4D(p.x / p.w, p.y / p.w, p.z / p.w, 1.0f);
}

// The device keeps its transforms, material and clip distances in globals, so a test that changes
// them would leak into the next one. This fixture runs each test inside an open frame and puts
// those globals back afterwards.
class DeviceTransforms : public tsDeviceTest<> {
 protected:
  void SetUp() override {
    // The base comes first, since the device used below belongs to it. The clip distances are
    // saved before the frame opens and before a test can change them.
    tsDeviceTest::SetUp();
    savedNear = g_ps2CurrentNearClip;
    savedFar = g_ps2CurrentFarClip;
    device->BeginFrame();
  }
  void TearDown() override {
    // Undoes SetUp in reverse: the frame is closed while the device is still there, then the
    // globals are reset, and the base is torn down last.
    device->EndFrame();
    g_worldToCamera = g_modelToCamera = g_model2ToCamera2 = g_camera1ToCamera2 = mlMatrix4x4Identity;
    g_materialState = gxMaterialDefault.diffuse;
    g_ps2CurrentNearClip = savedNear;
    g_ps2CurrentFarClip = savedFar;
    tsDeviceTest::TearDown();
  }

  float savedNear = 0.0f;
  float savedFar = 0.0f;
};

TEST_F(DeviceTransforms, ProjectionMapsTheClipDistancesOntoTheReversedDepthRange) {
  g_ps2CurrentNearClip = 1.0f;
  g_ps2CurrentFarClip = 1000.0f;
  device->SetTransform(gxRenderTransformState_CameraToProjection, kPerspective);
  // Depth is reversed, so the near plane gets the large value. With w equal to camera z, projected
  // depth has the form a + b/z; the two ends give b about 16793495 and a about -16536. Floats just
  // below 2^24 are a whole unit apart, hence the tolerance of 1.
  EXPECT_NEAR(Project(g_cameraToProjection, 0.0f, 0.0f, 1.0f).z, 16776959.0f, 1.0f);
  EXPECT_NEAR(Project(g_cameraToProjection, 0.0f, 0.0f, 1000.0f).z, 257.0f, 1.0f);
  // The x and y terms stay as given.
  EXPECT_EQ(Project(g_cameraToProjection, 2.0f, 3.0f, 4.0f).x, 0.5f);
}

TEST_F(DeviceTransforms, TheProjectionReadBackIsCameraToScreen) {
  // The matrix read back folds in the viewport as well as the projection, so the test fixes both.
  device->SetViewport(Viewport(0, 0, 640, 448));
  device->SetTransform(gxRenderTransformState_CameraToProjection, kPerspective);
  mlMatrix4x4 out = mlMatrix4x4Identity;
  device->GetTransform(gxRenderTransformState_CameraToProjection, &out);
  // Screen centre 2048 (1728 + 320, 1824 + 224), half sizes 320 and 224, y pointing down.
  const mlVector4D p = Project(out, 1.0f, 0.5f, 10.0f);
  // Half width 320 times 1/10 gives 32 to the right of the centre; half height 224 times 0.5/10
  // gives 11.2, subtracted because y points down.
  EXPECT_FLOAT_EQ(p.x, 2048.0f + 32.0f);
  EXPECT_FLOAT_EQ(p.y, 2048.0f - 11.2f);
  // Guards against the getter simply handing back the matrix that was set, whose row0.x is 1.
  EXPECT_NE(out.row0.x, kPerspective.row0.x);
}

TEST_F(DeviceTransforms, EachKeptKindReadsBackAndOthersLeaveTheOutputAlone) {
  // A quarter turn about z with a translation of (5, 6, 7): no row matches the identity that the
  // outputs start from, so a getter that writes nothing is caught.
  const mlMatrix4x4 m(mlVector4D(0.0f, 1.0f, 0.0f, 0.0f), mlVector4D(-1.0f, 0.0f, 0.0f, 0.0f),
                      mlVector4D(0.0f, 0.0f, 1.0f, 0.0f), mlVector4D(5.0f, 6.0f, 7.0f, 1.0f));
  // The model and camera-to-camera matrices both end up as m, so the second camera's model matrix
  // is m times m. Its translation x is 5 * 0 + 6 * -1 + 5 = -1.
  for (gxRenderTransformState kind : {gxRenderTransformState_WorldToCamera, gxRenderTransformState_ModelToCamera,
                                      gxRenderTransformState_Camera1ToCamera2}) {
    device->SetTransform(kind, m);
    mlMatrix4x4 out = mlMatrix4x4Identity;
    device->GetTransform(kind, &out);
    // One element from the translation and one from the rotation, both of which are 0 in the
    // identity.
    EXPECT_EQ(out.row3.x, 5.0f) << kind;
    EXPECT_EQ(out.row0.y, 1.0f) << kind;
  }
  // The second camera's model matrix follows both.
  EXPECT_EQ(g_model2ToCamera2.row3.x, 5.0f * 0.0f + 6.0f * -1.0f + 5.0f);
  mlMatrix4x4 untouched = mlMatrix4x4Identity;
  // Kind 3 is not one the device keeps: setting it stores nothing that can be read back, and
  // getting it must leave the identity's 0 where m would have put 5.
  device->SetTransform(static_cast<gxRenderTransformState>(3), m);
  device->GetTransform(static_cast<gxRenderTransformState>(3), &untouched);
  EXPECT_EQ(untouched.row3.x, 0.0f);
}

TEST_F(DeviceTransforms, AnUnchangedModelMatrixSendsNothing) {
  const mlMatrix4x4 m(mlVector4D(1.0f, 0.0f, 0.0f, 0.0f), mlVector4D(0.0f, 1.0f, 0.0f, 0.0f),
                      mlVector4D(0.0f, 0.0f, 1.0f, 0.0f), mlVector4D(1.0f, 2.0f, 3.0f, 1.0f));
  device->SetTransform(gxRenderTransformState_ModelToCamera, m);
  // Raised by hand so that the test can see whether the next call clears it. A repeated matrix
  // must leave the cached clip-space product marked valid.
  g_modelToDeviceClipSpaceValid = true;
  // The write position in the vector unit's command stream: if it has not moved, nothing was sent.
  std::uint32_t* before = currentVU1Task;
  device->SetTransform(gxRenderTransformState_ModelToCamera, m);
  EXPECT_EQ(currentVU1Task, before);
  EXPECT_TRUE(g_modelToDeviceClipSpaceValid);
  // The per-draw path compares only the affine part.
  const mlMatrix3x4 affine(mlVector3D(1.0f, 0.0f, 0.0f), mlVector3D(0.0f, 1.0f, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f),
                           mlVector3D(1.0f, 2.0f, 3.0f));
  // Same rotation and translation as m, without the fourth column, so this entry point must also
  // find nothing to do.
  device->SetTransformModelToCamera(affine, 0);
  EXPECT_EQ(currentVU1Task, before);
  // A moved model reloads the context: one context-load packet.
  const mlMatrix3x4 moved(affine.row0, affine.row1, affine.row2, mlVector3D(1.0f, 2.0f, 4.0f));
  device->SetTransformModelToCamera(moved, 0);
  // Seven quadwords of four 32-bit words, so the position moves on by 28. The changed model also
  // makes the cached product stale.
  EXPECT_EQ(currentVU1Task, before + 7 * 4);
  EXPECT_FALSE(g_modelToDeviceClipSpaceValid);
  EXPECT_EQ(g_modelToCamera.row3.z, 4.0f);
  // The 3x4 matrix carries no w column, so the device has to supply the 1 itself when it widens
  // the matrix to 4x4.
  EXPECT_EQ(g_modelToCamera.row3.w, 1.0f);
}

TEST_F(DeviceTransforms, ClipStatusBitsDecideWhetherDrawsAreClipped) {
  struct Case {
    unsigned int status;
    int clipped;
  };
  // Taken together, the bits that turn clipping on here are 0x1B000024. For example 0x04000000 is
  // outside that mask and gives 0, while 0x24 has two bits inside it and still gives plain 1.
  const Case cases[] = {{0x0, 0},        {0x04, 1},       {0x20, 1},       {0x10, 0}, {0x01000000, 1},  {0x08000000, 1},
                        {0x04000000, 0}, {0x10000000, 1}, {0x02000000, 1}, {0x40, 0}, {0xE0000000u, 0}, {0x24, 1}};
  for (const Case& c : cases) {
    // The matrix is the same on each pass, so the status must be taken in even when the unchanged
    // model is skipped.
    device->SetTransformModelToCamera(mlMatrix3x4Identity, c.status);
    EXPECT_EQ(g_clipStatus, c.clipped) << std::hex << c.status;
    // The render state keeps the full status word, including bits that have no effect on clipping.
    EXPECT_EQ(static_cast<unsigned int>(device->GetRenderState(gxRenderState_ClipStatus)), c.status);
  }
}

TEST_F(DeviceTransforms, AFullScreenViewportScissorsAndCentresTheProjection) {
  // The frame's own viewport is the full screen already: come to it from another.
  device->SetViewport(Viewport(10, 20, 100, 50));
  // The scissor holds inclusive edges in 16-bit steps: left, right, top, bottom. Right is 10 + 100
  // - 1 = 109 and bottom is 20 + 50 - 1 = 69.
  EXPECT_EQ(g_ps2GSRegisterArray[gs::SCISSOR_1], 10u | 109ull << 16 | 20ull << 32 | 69ull << 48);
  device->SetViewport(Viewport(0, 0, 640, 448));
  const std::uint64_t scissor = 0u | 639ull << 16 | 0ull << 32 | 447ull << 48;
  EXPECT_EQ(g_ps2GSRegisterArray[gs::SCISSOR_1], scissor);
  // Both drawing contexts of the GS must carry the same scissor, or primitives would be cut
  // differently depending on the context they use.
  EXPECT_EQ(g_ps2GSRegisterArray[gs::SCISSOR_2], scissor);
  // The viewport's centre moved into device coordinates: half the width or height plus the
  // screen's own offset.
  EXPECT_EQ(g_ps2ProjectionToDevice_OffsetX, 320.0f + static_cast<float>(g_ps2ScreenToDevice_OffsetX));
  EXPECT_EQ(g_ps2ProjectionToDevice_OffsetY, 224.0f + static_cast<float>(g_ps2ScreenToDevice_OffsetY));
  // The scales are the half sizes widened by 1.004: 321.28 across and 224.896 down. The guard band
  // check below divides that same 321.28 by 2047, about 0.157.
  EXPECT_FLOAT_EQ(g_ps2ProjectionToDevice_ScaleX, 320.0f * 1.004f);
  EXPECT_FLOAT_EQ(g_ps2ProjectionToDevice_ScaleY, 224.0f * 1.004f);
  // The clip volume may grow until the screen edge reaches GS coordinate 0 or 4095.
  EXPECT_FLOAT_EQ(g_clipSpaceToGuardbandClipSpaceScale.x, 320.0f * 1.004f / 2047.0f);
  gxDeviceViewport out{};
  device->GetViewport(out);
  EXPECT_EQ(out.width, 640);
  EXPECT_EQ(out.height, 448);
}

TEST_F(DeviceTransforms, TheViewportIsCutToTheRenderTarget) {
  device->SetViewport(Viewport(600, 400, 100, 100));
  // The right edge would be 600 + 100 - 1 = 699 and the bottom 499; they are held to the target's
  // last column 639 and last row 447. The left and top edges stay as asked.
  EXPECT_EQ(g_ps2GSRegisterArray[gs::SCISSOR_1], 600u | 639ull << 16 | 400ull << 32 | 447ull << 48);
}

TEST_F(DeviceTransforms, TheSameViewportTwiceDoesNothingTheSecondTime) {
  // Establishes the current viewport, so that the next call is a true repeat whatever was set
  // before.
  device->SetViewport(Viewport(8, 8, 320, 200));
  std::uint32_t* before = currentVU1Task;
  device->SetViewport(Viewport(8, 8, 320, 200));
  EXPECT_EQ(currentVU1Task, before);
  // Without the optimisation it is all done again.
  g_gxEnableSetViewportOptimisation = false;
  // The flag is global, so it is put back straight after this call, before the check that the
  // repeat did write commands.
  device->SetViewport(Viewport(8, 8, 320, 200));
  g_gxEnableSetViewportOptimisation = true;
  EXPECT_GT(currentVU1Task, before);
}

TEST_F(DeviceTransforms, DepthLayersShareTheWholeRangeFromTheTop) {
  device->SetDepthLayer(1, gxDeviceDepthLayer{true, 30000.0f});
  // References into the device's table, so they show the ranges as SetDepthLayer recalculated
  // them.
  const gxPS2DepthLayer& upper = g_depthLayerArray[0];
  const gxPS2DepthLayer& lower = g_depthLayerArray[1];
  EXPECT_EQ(upper.maxDepth, 16777215);
  // Layer 0 is already on with the same weight, so each layer gets half of 16777215, which is
  // 8388607.5. The tolerance leaves room for rounding.
  EXPECT_NEAR(upper.maxDepth - upper.minDepth, 8388607.5, 1.0);
  // The ranges meet without a gap, and the lower-numbered layer has the greater depths, which are
  // the nearer ones in this reversed range.
  EXPECT_EQ(lower.maxDepth, upper.minDepth);
  EXPECT_EQ(lower.maxDepth - lower.minDepth, upper.maxDepth - upper.minDepth);
  // 2-D primitives of a viewport on layer 1 sit at its top.
  device->SetViewport(Viewport(0, 0, 640, 448, 1));
  EXPECT_EQ(g_depthConstant, static_cast<std::uint32_t>(g_depthLayerArray[1].maxDepth));
  // With layer 1 off, its share goes back to layer 0, which then spans everything from 16777215
  // down to 0.
  device->SetDepthLayer(1, gxDeviceDepthLayer{false, 30000.0f});
  device->SetDepthLayer(0, gxDeviceDepthLayer{true, 30000.0f});
  EXPECT_EQ(g_depthLayerArray[0].maxDepth, 16777215);
  EXPECT_EQ(g_depthLayerArray[0].minDepth, 0);
}

TEST_F(DeviceTransforms, UnequalLayersTakeTheirShareOfTheWholeRange) {
  // A copy, not a reference: it has to hold the range from before the calls below.
  const gxPS2DepthLayer off = g_depthLayerArray[1];
  device->SetDepthLayer(0, gxDeviceDepthLayer{true, 1.0f});
  device->SetDepthLayer(2, gxDeviceDepthLayer{true, 3.0f});
  // The weights 1 and 3 add up to 4, so layer 0 takes 16777215 * 1/4 = 4194303.75 and layer 2
  // takes 16777215 * 3/4 = 12582911.25. The disabled layer 1 counts for nothing, so layer 2 starts
  // where layer 0 ends.
  EXPECT_NEAR(g_depthLayerArray[0].maxDepth - g_depthLayerArray[0].minDepth, 4194303.75, 1.0);
  EXPECT_EQ(g_depthLayerArray[2].maxDepth, g_depthLayerArray[0].minDepth);
  EXPECT_NEAR(g_depthLayerArray[2].maxDepth - g_depthLayerArray[2].minDepth, 12582911.25, 1.0);
  // Layer 1, off, keeps its range.
  EXPECT_EQ(g_depthLayerArray[1].maxDepth, off.maxDepth);
  EXPECT_EQ(g_depthLayerArray[1].minDepth, off.minDepth);
}

TEST_F(DeviceTransforms, ARenderTargetWithoutDepthBufferPassesEveryDepthTest) {
  // The frame buffer of the device's own scheme has a depth buffer.
  ASSERT_NE(device->GetRenderTarget()->GetDepthBuffer(), nullptr);
  // Bit 16 enables the depth test and the two bits above it pick the comparison: 0x50000 is
  // greater-or-equal, which suits the reversed depth range.
  EXPECT_EQ(gxPS2Internal_RenderStateRegisterTable::depthTestArray[1], 0x50000u);
  gxRenderSurface* texture = device->CreateRenderSurface(64, 64, 32, gxRenderSurfaceType_Texture, nullptr);
  ASSERT_NE(texture, nullptr);
  ASSERT_EQ(texture->GetDepthBuffer(), nullptr);
  device->SetRenderTarget(texture);
  // 0x30000 leaves the test enabled but selects "always pass". The change is made in the lookup
  // table too, so a later depth-test state built from it agrees with the register.
  EXPECT_EQ(gxPS2Internal_RenderStateRegisterTable::depthTestArray[1], 0x30000u);
  // The mask isolates the enable bit and the two comparison bits from the rest of the register.
  EXPECT_EQ(g_ps2GSRegisterArray[gs::TEST_1] & 0x70000, 0x30000u);
  // The surface's own viewport follows it.
  gxDeviceViewport viewport{};
  device->GetViewport(viewport);
  EXPECT_EQ(viewport.width, 64);
  // A 32-bit target is not dithered by default.
  EXPECT_EQ(gxPS2Internal_RenderStateRegisterTable::ditherRegisterArray[0], 0u);
  device->DeleteRenderSurface(texture);
  // The table is static and outlives the device's render target; the fixture does not reset it, so
  // the test puts the entry back.
  gxPS2Internal_RenderStateRegisterTable::depthTestArray[1] = 0x50000;
}

TEST_F(DeviceTransforms, TheLightTurnsWithTheCamera) {
  // The light is set before the camera turns, so its camera-space direction has to be worked out
  // again when the world-to-camera matrix changes.
  device->SetLight(3, gxDeviceLight{2, mlVector3D(0.0f, 0.0f, 1.0f), gxColor(1.0f, 0.5f, 0.25f, 1.0f)});
  EXPECT_EQ(g_lightState.colour, gxColor(1.0f, 0.5f, 0.25f, 1.0f));
  // A camera turned a quarter about y: world z is camera x.
  const mlMatrix4x4 turned(mlVector4D(0.0f, 0.0f, -1.0f, 0.0f), mlVector4D(0.0f, 1.0f, 0.0f, 0.0f),
                           mlVector4D(1.0f, 0.0f, 0.0f, 0.0f), mlVector4D(0.0f, 0.0f, 9.0f, 1.0f));
  device->SetTransform(gxRenderTransformState_WorldToCamera, turned);
  // Direction (0, 0, 1) picks out the matrix's third row, (1, 0, 0), and is stored negated,
  // pointing back towards the light. The translation of 9 must not enter, as this is a direction.
  EXPECT_EQ(g_lightState.cameraDirection.x, -1.0f);
  EXPECT_EQ(g_lightState.cameraDirection.y, 0.0f);
  EXPECT_EQ(g_lightState.cameraDirection.z, 0.0f);
  // The second colour is the diffuse one, and it arrives with its alpha intact; the black ones
  // beside it would show up if the wrong member were copied.
  device->SetMaterial(gxMaterial{gxColorBlack, gxColor(0.5f, 0.5f, 0.5f, 0.25f), gxColorBlack, 0.0f, {}});
  EXPECT_EQ(g_materialState, gxColor(0.5f, 0.5f, 0.5f, 0.25f));
}

TEST_F(DeviceTransforms, ClipPlanesAndLayersPastTheEightAreFatal) {
  // Each statement runs in a child process that is expected to exit with code 1, so the fixture's
  // device carries on unharmed. The text is matched as a pattern against standard error.
  EXPECT_EXIT(device->GetClipPlane(0), ::testing::ExitedWithCode(1), "clip plane 0: clip planes are not supported");
  EXPECT_EXIT(device->SetDepthLayer(8, gxDeviceDepthLayer{true, 1.0f}), ::testing::ExitedWithCode(1),
              "SetDepthLayer: layer 8 is outside 0..7");
}

// The response of a direction-like light: brightest where the normal is (0, 0, 1) in world space.
gxLightingResponseQuadric SampleResponse() {
  gxLightingResponseQuadric r{};
  // Starts from zero because the coefficients not named below, 2, 4 and 5, are meant to contribute
  // nothing.
  for (gxColor& q : r.q) q = gxColor(0.0f, 0.0f, 0.0f, 0.0f);
  // The values are sums of powers of two, so scaling them by 128 is exact and the tests can
  // compare with EXPECT_EQ. This is the one coefficient with an alpha part.
  r.q[0] = gxColor(0.25f, 0.25f, 0.25f, 0.75f);
  r.q[3] = gxColor(0.5f, 0.25f, 0.125f, 0.0f);
  r.q[6] = gxColor(0.25f, 0.0f, 0.5f, 0.0f);
  r.q[7] = gxColor(0.125f, 0.0f, 0.0f, 0.0f);
  r.q[8] = gxColor(0.0f, 0.5f, 0.0f, 0.0f);
  r.q[1] = gxColor(0.0f, 0.0f, 0.25f, 0.0f);
  return r;
}

TEST(LightingResponseQuadric, ARotatedResponseLightsTheRotatedNormalAlike) {
  const float c = std::cos(0.7f);
  const float s = std::sin(0.7f);
  // About x then about z.
  const mlMatrix3x3 ax(mlVector3D(1.0f, 0.0f, 0.0f), mlVector3D(0.0f, c, s), mlVector3D(0.0f, -s, c));
  const mlMatrix3x3 az(mlVector3D(c, s, 0.0f), mlVector3D(-s, c, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f));
  mlMatrix3x3 w;
  // Combining two axes makes the rotation mix x, y and z, so the cross terms of the quadric are
  // exercised as well as the squares.
  mlMatrixMultiply(w, az, ax);
  const gxLightingResponseQuadric before = SampleResponse();
  gxLightingResponseQuadric after = before;
  // Rotation works on one channel at a time, so all four need a call; before stays as the
  // reference.
  for (int channel = 0; channel < 4; ++channel) after.RotateColorComponent(w, channel);
  // All of unit length, for example 0.2304 + 0.36 + 0.4096 = 1 for the last one.
  const mlVector3D normals[] = {{0.0f, 0.0f, 1.0f}, {1.0f, 0.0f, 0.0f}, {0.6f, 0.0f, 0.8f}, {0.48f, 0.6f, 0.64f}};
  for (const mlVector3D& n : normals) {
    // The property under test: the rotated response at the rotated normal equals the original
    // response at the original normal, within rounding.
    const mlVector3D m = w.Transform(n);
    for (int channel = 0; channel < 4; ++channel) {
      EXPECT_NEAR(after.Evaluate(channel, m.x, m.y, m.z), before.Evaluate(channel, n.x, n.y, n.z), 1e-5f)
          << n.x << " " << n.y << " " << n.z << " channel " << channel;
    }
  }
}

// Adds a known response and a shader to the device fixture, with identity matrices so that the
// coefficients go out unrotated unless a test turns the model.
class LightQuadricContext : public DeviceTransforms {
 protected:
  void SetUp() override {
    DeviceTransforms::SetUp();
    saved = g_gxLightQuadricContext;
    // The response is a global that the shader reads when it loads its context, so the old one is
    // saved first and put back in TearDown.
    g_gxLightQuadricContext = SampleResponse();
    shader.SetContextSlot(60);
    device->SetTransform(gxRenderTransformState_WorldToCamera, mlMatrix4x4Identity);
    device->SetTransform(gxRenderTransformState_ModelToCamera, mlMatrix4x4Identity);
  }
  void TearDown() override {
    g_gxLightQuadricContext = saved;
    DeviceTransforms::TearDown();
  }
  // The ten quadwords the shader sends, after the packet's tag.
  const float* Load(const gxColor& material) {
    // Written straight to the global the shader tints by, without going through SetMaterial.
    g_materialState = material;
    const std::uint32_t* at = currentVU1Task;
    shader.LoadContext();
    // One quadword of tag and ten of data, 11 * 4 = 44 words.
    EXPECT_EQ(currentVU1Task, at + 11 * 4);
    // Skips the tag and views the words as floats. The pointer leads into the command stream
    // itself, not a copy, so read it before that memory is written again.
    return reinterpret_cast<const float*>(at + 4);
  }

  gxShader_LightQuadric shader;
  gxLightingResponseQuadric saved{};
};

TEST_F(LightQuadricContext, AWhiteMaterialSendsTheResponseAtFullIntensity) {
  const float* q = Load(gxColor(1.0f, 1.0f, 1.0f, 1.0f));
  // Quadword k: 128 x (red, green, blue, alpha).
  EXPECT_EQ(q[0], 32.0f);
  EXPECT_EQ(q[3], 96.0f);
  EXPECT_EQ(q[3 * 4 + 0], 64.0f);
  EXPECT_EQ(q[3 * 4 + 2], 16.0f);
  EXPECT_EQ(q[6 * 4 + 2], 64.0f);
}

TEST_F(LightQuadricContext, AHalfOpaqueMaterialSendsAConstantAlphaOf64) {
  const float* q = Load(gxColor(0.5f, 1.0f, 1.0f, 0.5f));
  // Alpha comes from the material alone: 128 * 0.5 = 64. Had the response's 0.75 been multiplied
  // in, it would be 48.
  EXPECT_EQ(q[3], 64.0f);
  // With no alpha in the other terms, opacity cannot vary with the normal.
  for (int k = 1; k < gxShader_LightQuadric::kContextSize; ++k) EXPECT_EQ(q[4 * k + 3], 0.0f) << k;
  // The colour is tinted by the material.
  EXPECT_EQ(q[0], 16.0f);
  EXPECT_EQ(q[1], 32.0f);
  EXPECT_EQ(q[3 * 4 + 0], 32.0f);
  EXPECT_EQ(q[3 * 4 + 1], 32.0f);
}

TEST_F(LightQuadricContext, TheResponseFollowsTheModelIntoItsOwnSpace) {
  // A model turned a half turn about x: its +z normal faces world -z.
  const mlMatrix4x4 flipped(mlVector4D(1.0f, 0.0f, 0.0f, 0.0f), mlVector4D(0.0f, -1.0f, 0.0f, 0.0f),
                            mlVector4D(0.0f, 0.0f, -1.0f, 0.0f), mlVector4D(0.0f, 0.0f, 0.0f, 1.0f));
  // World and camera space coincide here, so this matrix alone decides how the response is rotated
  // into model space.
  device->SetTransform(gxRenderTransformState_ModelToCamera, flipped);
  const float* q = Load(gxColor(1.0f, 1.0f, 1.0f, 1.0f));
  EXPECT_EQ(q[3 * 4 + 0], -64.0f);  // the z term changes sign
  EXPECT_EQ(q[6 * 4 + 0], 32.0f);   // z squared does not
}

}  // namespace
