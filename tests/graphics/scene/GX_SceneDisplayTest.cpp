// The scene display: the shared default list, what a render clears and draws, nesting, screen projection,
// and the dual-field register set-ups and shader blocks.
#include "graphics/scene/GX_SceneDisplay.h"

#include "foundation/maths/ML_Frustum.h"
#include "foundation/maths/ML_Vector2D.h"
#include "graphics/device/GX_GSDisplayEnvironment.h"
#include "graphics/device/GX_PS2DualTransform.h"
#include "graphics/device/GX_PS2GSRegisters.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_ShaderGroup.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_CameraSpaceFrustum.h"
#include "graphics/scene/GX_DisplayListPerNode.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneDisplayUtil.h"
#include "graphics/scene/GX_SceneDisplayView.h"
#include "graphics/scene/GX_SceneStateSwitcherNodeCounterAllDisplayList.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_RecordingDevice.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// A node that runs a callback when it is drawn.
class CallbackNode : public gxSceneNode {
 public:
  // The callback is moved into the node and runs when the display draws it. The node sets no
  // position and no bounding volume, so it sits at its parent's origin. Callbacks mostly capture
  // test locals by reference, so those locals must outlive the last render that reaches the node.
  explicit CallbackNode(std::function<void()> onRender) : m_onRender(std::move(onRender)) {
    SetFlags(GetFlags() | kNodeRenderable);
  }
  void Render() override { m_onRender(); }

 private:
  std::function<void()> m_onRender;
};

// A scene with a camera at its origin looking along +x, seen through a 640 x 448 viewport; single-field.
class SceneDisplay : public ::testing::Test {
 protected:
  // Both dual-field switches are turned off before a test body builds a display, because a display
  // built with the easy switch on reports a different motion context. The 640 x 448 mode with
  // square pixels gives the aspect ratio 448 / 640 = 0.7 that a test below expects. The camera
  // hangs under the scene, and the fixture keeps a plain pointer that it does not delete.
  SceneDisplay() {
    device.displayModeInfo.width = 640;
    device.displayModeInfo.height = 448;
    device.displayModeInfo.pixelAspectRatio = 1.0f;
    g_gxInternal_requestDualFieldRendering = false;
    g_gxPS2_easyDualFieldEnabled = false;
    camera = new gxCamera;
    camera->SetParent(&scene, gxSceneNode::kLastChild);
  }
  // These globals outlive the fixture, so what the tests write is undone here. The easy switch
  // ends up on, the opposite of what the constructor set. The shader group pointer is cleared
  // because one test aims it at a local object, and the register array is zeroed because tests
  // plant values in it.
  ~SceneDisplay() override {
    g_gxPS2_easyDualFieldEnabled = true;
    g_gxInternal_requestDualFieldRendering = false;
    g_shaderGroupForDualTransform = nullptr;
    std::memset(g_ps2GSRegisterArray, 0, sizeof g_ps2GSRegisterArray);
    gxPS2Internal_ResetDualTransformRegisters();
  }

  // The sphere is centred on the node's own origin, so (x, y, z) and `radius` alone decide whether
  // it is in view. The node is added as the scene's last child, and the returned pointer is for
  // comparison, not for deleting.
  gxSceneNode* Renderable(float x, float y, float z, float radius) {
    auto* node = new gxSceneNode;
    node->SetFlags(node->GetFlags() | gxSceneNode::kNodeRenderable);
    node->SetPosition(x, y, z);
    node->SetBoundingVolume(gxBoundingVolume(mlVector3D(0, 0, 0), radius));
    node->SetParent(&scene, gxSceneNode::kLastChild);
    return node;
  }
  void Look(gxSceneDisplay& display) {
    display.SetViewport(&viewport);
    display.SetCamera(camera);
  }

  // Members are destroyed in reverse order, so the scene goes while the device and the library
  // still exist. Keep the scene declared after both.
  ts::GraphicsLibrary library;
  tsRecordingDevice device;
  gxScene scene;
  gxCamera* camera;
  gxViewport viewport{gxDeviceRect(0, 0, 640, 448)};
};

TEST_F(SceneDisplay, DisplaysShareTheDefaultListUntilTheLastGoes) {
  EXPECT_EQ(gxSceneDisplay::GetDefaultDisplayList(), nullptr);
  auto* first = new gxSceneDisplay;
  gxDisplayList* shared = gxSceneDisplay::GetDefaultDisplayList();
  ASSERT_NE(shared, nullptr);
  {
    gxSceneDisplay second;
    EXPECT_EQ(second.GetDisplayList(0), shared);
    EXPECT_EQ(first->GetDisplayList(0), shared);
    EXPECT_EQ(second.GetDisplayList(1), nullptr);
    // The display that was built first goes first. The list must survive it because `second` still
    // draws from it, so its lifetime cannot be tied to the display that was there when it
    // appeared.
    delete first;
    EXPECT_EQ(gxSceneDisplay::GetDefaultDisplayList(), shared);
  }
  EXPECT_EQ(gxSceneDisplay::GetDefaultDisplayList(), nullptr);
}

// The switch is set before each display is built: off gives context -1, on gives 0. `single` is
// queried before the switch changes, so the test does not say whether an existing display follows
// a later change.
TEST_F(SceneDisplay, MotionContextFollowsTheEasyDualFieldSwitch) {
  gxSceneDisplay single;
  EXPECT_EQ(single.GetMotionContext(), -1);
  g_gxPS2_easyDualFieldEnabled = true;
  gxSceneDisplay dual;
  EXPECT_EQ(dual.GetMotionContext(), 0);
}

TEST_F(SceneDisplay, ACameraOutsideAnySceneDrawsNothingAndCountsNoFrame) {
  gxCamera stray;
  gxSceneDisplay display;
  display.SetViewport(&viewport);
  display.SetCamera(&stray);
  EXPECT_EQ(display.GetCamera(), nullptr);
  // A marker value: finding 0x1234 in the second field's set-up below proves that the set-up was
  // rebuilt from this array even though nothing was drawn.
  g_ps2GSRegisterArray[0x40] = 0x1234;
  display.Render();
  EXPECT_TRUE(device.CallsNamed("ClearViewport").empty());
  EXPECT_EQ(display.GetCurrentFrame(), 0);
  EXPECT_EQ(g_currentSceneDisplay, nullptr);
  // The registers are still put back to single-field drawing.
  EXPECT_EQ(g_secondFieldRegisterSetup[1].low, 0x1234u);
  EXPECT_EQ(g_secondFieldRegisterSetup[2].high, 0x22u);
}

TEST_F(SceneDisplay, RenderQueuesDrawsAndCountsAFrame) {
  // The camera looks along +x from the origin, so x = 20 is straight ahead and x = -20 is behind.
  // The list must end up with the first node alone.
  gxSceneNode* ahead = Renderable(20, 0, 0, 1);
  Renderable(-20, 0, 0, 1);  // behind the camera
  gxSceneDisplay display;
  Look(display);
  display.Render();
  auto* list = static_cast<gxDisplayListPerNode*>(gxSceneDisplay::GetDefaultDisplayList());
  ASSERT_EQ(list->GetNodeCount(), 1);
  EXPECT_EQ(list->GetEntry(0).node, ahead);
  // Camera space: 20 units ahead is depth 20.
  EXPECT_FLOAT_EQ(list->GetEntry(0).transform.row3.z, 20.0f);
  EXPECT_EQ(display.GetCurrentFrame(), 1);
  // With the default depth clear mode both clears go out in one call: 3 combines the 1 and the 2
  // that the depth clear test sees as separate calls.
  EXPECT_EQ(device.CallsNamed("ClearViewport"), std::vector<std::string>{"ClearViewport(3, 0x00000000, 1, 0)"});
  EXPECT_EQ(device.CallsNamed("SetTransformModelToCamera").size(), 1u);
  EXPECT_FALSE(g_parallelProjection);
  EXPECT_FLOAT_EQ(g_ps2CurrentAspectRatio, 0.7f);
  // The flag was clear before the render and must be clear after it. With the check after the
  // second render, this fixes the rule that a render returns the pin as it found it.
  EXPECT_FALSE(camera->GetFlags() & gxSceneNode::kNodeTransformPinned);
  // A pin the camera had before the render stays.
  camera->SetFlags(camera->GetFlags() | gxSceneNode::kNodeTransformPinned);
  display.Render();
  EXPECT_TRUE(camera->GetFlags() & gxSceneNode::kNodeTransformPinned);
}

TEST_F(SceneDisplay, AParallelCameraCullsNothingByFrustum) {
  Renderable(-20, 0, 0, 1);
  camera->SetProjectionType(gxCamera::kProjectionParallel);
  camera->SetParallelFrustumWidth(30.0f);
  gxSceneDisplay display;
  Look(display);
  bool allInViewWhileCulling = false;
  // Seen while the walk runs: a node with its own cull records the flag.
  struct Probe : gxSceneNode {
    bool* seen;
    explicit Probe(bool* s) : seen(s) {}
    // Runs in the middle of the cull walk, the one moment when the flag can be observed. It does
    // not call the base version, so the probe queues nothing and the node count below comes from
    // the other node alone.
    void Cull() override { *seen = gxCullTraversalInternal::g_allInView; }
  };
  (new Probe(&allInViewWhileCulling))->SetParent(&scene, gxSceneNode::kLastChild);
  display.Render();
  EXPECT_TRUE(allInViewWhileCulling);
  // The node at x = -20 is queued here, although a perspective camera drops a node at the same
  // place.
  EXPECT_EQ(gxSceneDisplay::GetDefaultDisplayList()->GetNodeCount(), 1);
  EXPECT_TRUE(g_parallelProjection);
  // Half of the frustum width of 30 set above.
  EXPECT_EQ(g_halfParallelFrustumWidth, 15.0f);
  // The flag is global, so it has to drop again after the render, or a later perspective view
  // would skip its frustum culling too.
  EXPECT_FALSE(gxCullTraversalInternal::g_allInView);
}

TEST_F(SceneDisplay, DepthClearModeChoosesTheClears) {
  gxSceneDisplay display;
  Look(display);
  // Packed as alpha, red, green, blue this becomes 0xffff7f00: the green 0.5 * 255 = 127.5 is cut
  // down to 127, which is 0x7f.
  display.SetBackgroundColor(gxColor(1.0f, 0.5f, 0.0f, 1.0f));
  display.SetDepthClearMode(false, true);
  display.Render();
  EXPECT_EQ(device.CallsNamed("ClearViewport"),
            (std::vector<std::string>{"ClearViewport(1, 0xffff7f00, 1, 0)", "ClearViewport(2, 0x00000000, 0, 0)"}));
  // The recorder keeps adding calls, so it is emptied here for the next comparison to see the
  // second render alone.
  device.ClearCalls();
  display.SetDepthClearMode(false, false);
  display.Render();
  EXPECT_EQ(device.CallsNamed("ClearViewport"), std::vector<std::string>{"ClearViewport(1, 0xffff7f00, 1, 0)"});
  EXPECT_EQ(device.viewportAnswer.background, 0xffff7f00u);
  EXPECT_EQ(device.viewportAnswer.width, 640);
}

TEST_F(SceneDisplay, TheIndexBeingDrawnIsKnownOnlyWhileItDraws) {
  gxSceneDisplay display;
  Look(display);
  gxDisplayListPerNode third(4);
  display.SetDisplayList(3, &third);
  // Starts at a value that is neither the idle index -1 nor the expected 3, so a callback that
  // never ran cannot pass for either.
  int seen = -2;
  auto* node = new CallbackNode([&] { seen = display.GetCurrentDisplayListIndex(); });
  node->SetDisplayListIndex(3);
  node->SetParent(&scene, gxSceneNode::kLastChild);
  EXPECT_EQ(display.GetCurrentDisplayListIndex(), -1);
  display.Render();
  EXPECT_EQ(seen, 3);
  EXPECT_EQ(display.GetCurrentDisplayListIndex(), -1);
}

// A node-counter switcher brackets its subtree in the list the display is drawing, whichever list that is:
// its hooks run in a list its subtree put nodes in, and not in one that holds only its own two entries.
TEST_F(SceneDisplay, ANodeCounterSwitcherRunsItsHooksInTheListItsSubtreeFills) {
  struct Case {
    int switcherList;
    std::vector<int> childLists;
    std::vector<std::string> events;
  };
  // The lists are drawn in rising index order, not in the order of the children. In the last case
  // the children go to lists 5, 3 and 5, yet "node 3" comes first; then list 5 runs its hook once
  // before its two nodes and once after. With the switcher in list 5 and its one child in list 3,
  // list 5 holds just the switcher's own entries and no hook runs.
  const Case cases[] = {
      {5, {5}, {"pre 5", "node 5", "post 5"}},
      {0, {0}, {"pre 0", "node 0", "post 0"}},
      {31, {31, 31}, {"pre 31", "node 31", "node 31", "post 31"}},
      {5, {3}, {"node 3"}},
      {5, {}, {}},
      {5, {5, 3, 5}, {"node 3", "pre 5", "node 5", "node 5", "post 5"}},
  };
  std::vector<std::string> events;
  class Switcher : public gxSceneStateSwitcherNodeCounterAllDisplayList {
   public:
    Switcher(std::vector<std::string>& events, const gxSceneDisplay& display) : m_events(events), m_display(display) {}
    void PreRenderTree() override {
      // The index is read when the hook runs, so the event names the list being drawn at that
      // moment and not the one the switcher was assigned to.
      m_events.push_back("pre " + std::to_string(m_display.GetCurrentDisplayListIndex()));
    }
    void PostRenderTree() override {
      m_events.push_back("post " + std::to_string(m_display.GetCurrentDisplayListIndex()));
    }

   private:
    std::vector<std::string>& m_events;
    const gxSceneDisplay& m_display;
  };
  // The lists outlive the display that draws them.
  std::vector<std::unique_ptr<gxDisplayListPerNode>> lists;
  gxSceneDisplay display;
  Look(display);
  // Starts at 1 because slot 0 already holds the shared default list, which the case for list 0
  // draws through.
  for (int i = 1; i < gxSceneDisplay::kDisplayListCount; ++i) {
    lists.push_back(std::make_unique<gxDisplayListPerNode>(8));
    display.SetDisplayList(i, lists.back().get());
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "switcher in list " << c.switcherList);
    events.clear();
    auto* switcher = new Switcher(events, display);
    switcher->SetDisplayListIndex(c.switcherList);
    switcher->SetParent(&scene, gxSceneNode::kLastChild);
    for (int list : c.childLists) {
      auto* node = new CallbackNode(
          [&events, &display] { events.push_back("node " + std::to_string(display.GetCurrentDisplayListIndex())); });
      node->SetDisplayListIndex(list);
      node->SetParent(switcher, gxSceneNode::kLastChild);
    }
    display.Render();
    EXPECT_EQ(events, c.events);
    // The next frame brackets the same way.
    events.clear();
    // Rendering again without touching the tree shows that counts from the first frame do not
    // carry over into the second.
    display.Render();
    EXPECT_EQ(events, c.events);
    // The scene is shared by all the cases, and each compares the exact event list, so a switcher
    // or child still being drawn would add events to the next case.
    delete switcher;
  }
}

TEST_F(SceneDisplay, ANestedRenderLeavesTheOuterViewAsItWas) {
  // B: its own scene, camera, list and a narrower view.
  gxScene other;
  auto* otherCamera = new gxCamera;
  otherCamera->SetParent(&other, gxSceneNode::kLastChild);
  // The field of view, clip range, position and viewport are all chosen to differ from the outer
  // view's, so a value left behind by the inner render shows up in the checks.
  otherCamera->SetFieldOfView(30.0f);
  otherCamera->SetClipRange(5.0f, 50.0f);
  otherCamera->SetPosition(3, 4, 5);
  gxViewport small(gxDeviceRect(0, 0, 128, 128));
  gxDisplayListPerNode ownList(4);
  gxSceneDisplay inner;
  inner.SetViewport(&small);
  inner.SetCamera(otherCamera);
  // The inner display needs a list of its own: the outer one is in the middle of drawing the
  // shared default list when the callback starts the inner render.
  inner.SetDisplayList(0, &ownList);

  gxSceneDisplay outer;
  Look(outer);
  camera->SetClipRange(2.0f, 900.0f);
  struct Seen {
    gxSceneDisplay* current;
    float tangent, nearClip, farClip, aspect;
    mlMatrix4x4 projection, worldToCamera;
  } before{}, after{};
  auto take = [&](Seen& s) {
    s = {g_currentSceneDisplay,   g_ps2CurrentTanHalfFOV, g_ps2CurrentNearClip, g_ps2CurrentFarClip,
         g_ps2CurrentAspectRatio, device.transforms[2],   device.transforms[1]};
  };
  (new CallbackNode([&] {
    // Both snapshots are taken inside the outer display's drawing, on either side of the inner
    // render, so any difference between them comes from that render.
    take(before);
    inner.Render();
    take(after);
  }))->SetParent(&scene, gxSceneNode::kLastChild);
  outer.Render();
  // `before` starts out zeroed, so this also proves that the callback ran. Without it, two empty
  // snapshots would compare equal.
  ASSERT_EQ(before.current, &outer);
  EXPECT_EQ(inner.GetCurrentFrame(), 1);
  EXPECT_EQ(after.current, &outer);
  EXPECT_EQ(after.tangent, before.tangent);
  EXPECT_EQ(after.nearClip, 2.0f);
  EXPECT_EQ(after.farClip, 900.0f);
  EXPECT_EQ(after.aspect, before.aspect);
  // Compared byte for byte: the outer matrix has to come back exactly, not merely close to what it
  // was.
  EXPECT_EQ(std::memcmp(&after.projection, &before.projection, sizeof(mlMatrix4x4)), 0);
  EXPECT_EQ(std::memcmp(&after.worldToCamera, &before.worldToCamera, sizeof(mlMatrix4x4)), 0);
  // Guards the comparison above, which would prove nothing if both displays had the same
  // projection.
  EXPECT_NE(std::memcmp(&after.projection, &inner.GetProjection(), sizeof(mlMatrix4x4)), 0);
  EXPECT_EQ(g_currentSceneDisplay, nullptr);
  // The outer view's own world-to-camera is what its end of drawing leaves as the model transform.
  EXPECT_EQ(std::memcmp(&g_worldToCameraSpace, &outer.GetWorldToCamera(), sizeof(mlMatrix3x4)), 0);
  EXPECT_EQ(std::memcmp(&device.transforms[5], &before.worldToCamera, sizeof(mlMatrix4x4)), 0);
}

TEST_F(SceneDisplay, PointsProjectToThePixelsOfTheViewport) {
  // Placed away from the screen's corner so that the viewport's origin counts: the centre is 100 +
  // 640 / 2 = 420 across and 50 + 448 / 2 = 274 down.
  gxViewport placed(gxDeviceRect(100, 50, 740, 498));
  gxSceneDisplay display;
  display.SetViewport(&placed);
  display.SetCamera(camera);
  camera->SetPosition(5, 0, 0);
  mlVector2D screen(-1, -1);
  // A query leaves the published view alone.
  g_ps2CurrentTanHalfFOV = 0.125f;
  ASSERT_TRUE(display.TransformPointToScreen(mlVector3D(25, 0, 0), screen));
  EXPECT_EQ(g_ps2CurrentTanHalfFOV, 0.125f);
  EXPECT_FLOAT_EQ(screen.x, 420.0f);
  EXPECT_FLOAT_EQ(screen.y, 274.0f);
  // Up and to the left (+y is the camera's left) land above and left of the centre.
  ASSERT_TRUE(display.TransformPointToScreen(mlVector3D(25, 5, 5), screen));
  EXPECT_LT(screen.x, 420.0f);
  EXPECT_LT(screen.y, 274.0f);
  // With the camera at x = 5 these points lie 20 units behind it, half a unit in front of it, and
  // 100 units to the side at a depth of 20. A refused point must leave the caller's vector
  // unwritten.
  for (const mlVector3D& refused : {mlVector3D(-15, 0, 0), mlVector3D(5.5f, 0, 0), mlVector3D(25, 100, 0)}) {
    mlVector2D untouched(-7, -9);
    EXPECT_FALSE(display.TransformPointToScreen(refused, untouched));
    EXPECT_EQ(untouched.x, -7.0f);
    EXPECT_EQ(untouched.y, -9.0f);
  }
}

TEST_F(SceneDisplay, BuildFrustumLooksFromTheCamera) {
  gxSceneDisplay display;
  Look(display);
  camera->SetPosition(10, 0, 0);
  mlxFrustum frustum;
  // The far distance is measured from the camera at x = 10, so the frustum ends at x = 60. The
  // point at 40 is inside, 70 lies beyond the end and 5 is behind the camera.
  gxSceneDisplayUtil::BuildFrustum(display, frustum, 50.0f);
  EXPECT_EQ(frustum.GetFar(), 50.0f);
  EXPECT_NEAR(frustum.GetHorizontalTangent(), 1.0f, 1e-3f);
  EXPECT_EQ(frustum.Test(mlVector3D(40, 0, 0)), 2);
  EXPECT_EQ(frustum.Test(mlVector3D(70, 0, 0)), 0);
  EXPECT_EQ(frustum.Test(mlVector3D(5, 0, 0)), 0);
}

TEST_F(SceneDisplay, DualFieldRegistersSplitTheViewportIntoTwoFields) {
  device.viewportAnswer = {0, 0, 640, 224, 0, 0, 0.0f, 1.0f};
  // The x offset sits in the low word and the y offset in the high word, both in sixteenths of a
  // pixel, hence the shift by 4: 2048 becomes 32768.
  const std::uint64_t offset = (2048u << 4) | static_cast<std::uint64_t>(2048u << 4) << 32;
  g_ps2GSRegisterArray[0x18] = offset;
  gxSceneDisplay::SetDualTransformRenderMode(true, false, true, true);
  EXPECT_EQ(g_firstFieldRegisterSetup[1].high, 0x40u);
  EXPECT_EQ(g_firstFieldRegisterSetup[1].low, 639ull << 16 | 223ull << 48);
  // The second field has the same 224 lines placed 448 lines further down, so its scissor runs
  // from 448 to 448 + 223 = 671.
  EXPECT_EQ(g_secondFieldRegisterSetup[1].low, 639ull << 16 | 448ull << 32 | 671ull << 48);
  EXPECT_EQ(g_firstFieldRegisterSetup[2].high, 0x18u);
  EXPECT_EQ(g_firstFieldRegisterSetup[2].low, offset);
  // Only y changes: 32768 - 448 * 16 - 8 = 25592. A smaller offset moves the picture down, here by
  // 448 lines to meet the second scissor and by a further half line.
  EXPECT_EQ(g_secondFieldRegisterSetup[2].low, (2048u << 4) | static_cast<std::uint64_t>((2048u << 4) - 448u * 16u - 8u)
                                                                  << 32);

  // Replaced after the dual set-up so that the checks below can tell a value read from the array
  // now from one left over by the first call.
  g_ps2GSRegisterArray[0x40] = 0xABCDEF;
  gxSceneDisplay::SetDualTransformRenderMode(false, false, true, true);
  EXPECT_EQ(g_firstFieldRegisterSetup[1].low, 0u);
  EXPECT_EQ(g_secondFieldRegisterSetup[1].low, 0xABCDEFu);
  EXPECT_EQ(g_firstFieldRegisterSetup[2].high, 0x22u);
  EXPECT_EQ(g_firstFieldRegisterSetup[2].low, 0u);
  EXPECT_EQ(g_secondFieldRegisterSetup[2].low, 0u);
}

TEST_F(SceneDisplay, DualFieldRequestSwitchesTheTrackShaderBlocks) {
  gxShaderGroup group;
  g_shaderGroupForDualTransform = &group;
  // The fixture does not restore these four globals, so the test does it at its end. The checks in
  // between are expectations rather than assertions, so a failing one still reaches the restore.
  const unsigned saved[4] = {g_shadersForTrackPCT, g_shadersForTrackPNT, g_shadersForTrackDualPCT,
                             g_shadersForTrackDualPNT};
  g_shadersForTrackPCT = 1;
  g_shadersForTrackPNT = 2;
  g_shadersForTrackDualPCT = 3;
  g_shadersForTrackDualPNT = 4;
  g_gxPS2_easyDualFieldEnabled = true;
  gxSceneDisplay display;
  Look(display);
  g_gxInternal_requestDualFieldRendering = true;
  // SetDualContext is static and takes no display; it works from the current one. No render is
  // running to publish it, so the test does so by hand.
  g_currentSceneDisplay = &display;
  gxSceneDisplay::SetDualContext();
  EXPECT_EQ(group.GetVertexFormatShaderBlock(gxVertexFormat_PCT), 3u);
  EXPECT_EQ(group.GetVertexFormatShaderBlock(gxVertexFormat_PNT), 4u);
  EXPECT_TRUE(g_ps2Internal_disableDisplayBlending);
  // Dual drawing programs the field scissors from the display's viewport.
  EXPECT_EQ(g_firstFieldRegisterSetup[1].high, 0x40u);
  // Shifts first and masks afterwards, which picks out the 11-bit first line of the second field's
  // scissor.
  EXPECT_EQ(g_secondFieldRegisterSetup[1].low >> 32 & 0x7FF, 448u);
  // The easy switch stays on, so the return to the single-field blocks comes from the request
  // alone.
  g_gxInternal_requestDualFieldRendering = false;
  gxSceneDisplay::SetDualContext();
  EXPECT_EQ(group.GetVertexFormatShaderBlock(gxVertexFormat_PCT), 1u);
  EXPECT_EQ(group.GetVertexFormatShaderBlock(gxVertexFormat_PNT), 2u);
  EXPECT_FALSE(g_ps2Internal_disableDisplayBlending);
  // Cleared before `display` goes out of scope, since the fixture's destructor does not reset this
  // pointer and it would be left dangling.
  g_currentSceneDisplay = nullptr;
  g_shadersForTrackPCT = saved[0];
  g_shadersForTrackPNT = saved[1];
  g_shadersForTrackDualPCT = saved[2];
  g_shadersForTrackDualPNT = saved[3];
}

}  // namespace
