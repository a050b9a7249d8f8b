/*
 * Checks the scene node that owns a list of effects and draws them. Cull decides whether the group
 * is to be drawn and queues it, and Render does nothing without that earlier decision. A group at
 * root level draws all its effects in one pass, while one below it first draws its local effects
 * with the camera brought into group space and then the world space effects with the camera's own
 * frame. The tests watch this through a recording device and a log shared by the test effects. The
 * rest covers bounds, ownership, cloning and the group's block in text and binary.
 */
#include "graphics/effects/GX_EffectGroup.h"

#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "graphics/device/GX_Texture.h"
#include "graphics/effects/GX_EffectManager.h"
#include "graphics/scene/GX_SceneDisplayView.h"
#include "graphics/scene/GX_SceneNodeFactory.h"
#include "graphics/scene/GX_SceneOptimiser.h"
#include "tests/support/TS_CullWalk.h"
#include "tests/support/TS_EffectScene.h"
#include "tests/support/TS_SceneNodeIO.h"
#include "tests/support/TS_TestEffect.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// An effect type that no factory makes.
class MysteryEffect : public ts::TestEffect {
 public:
  // GetEffectType returns a reference, so the name has to be an object that outlives the call.
  inline static const qorString mysteryName = "Mystery";
  const qorString& GetEffectType() const override { return mysteryName; }
};

// The group takes ownership of the new effect, and the returned pointer stays valid until the
// effect or the group is deleted. The name is what the render log shows.
ts::TestEffect* AddTestEffect(gxxEffectGroup& group, const std::string& name, bool worldSpace = false) {
  auto* effect = new ts::TestEffect;
  effect->name = name;
  effect->worldSpace = worldSpace;
  group.AddEffect(effect);
  return effect;
}

// Steps from row0 through four vectors, the three axes and the position, and so relies on
// mlMatrix3x4 keeping them next to each other in that order. Components may differ by up to 1e-5.
bool SameMatrix(const mlMatrix3x4& a, const mlMatrix3x4& b) {
  const mlVector3D* ra = &a.row0;
  const mlVector3D* rb = &b.row0;
  for (int i = 0; i < 4; ++i) {
    if (std::abs(ra[i].x - rb[i].x) > 1e-5f || std::abs(ra[i].y - rb[i].y) > 1e-5f ||
        std::abs(ra[i].z - rb[i].z) > 1e-5f)
      return false;
  }
  return true;
}

class EffectGroupTest : public ::testing::Test {
 protected:
  // The log is static and shared by all test effects, so lines left by an earlier test must go
  // before the next one starts.
  EffectGroupTest() { ts::TestEffect::log.clear(); }
  ts::EffectScene world;
};

// Root level means that group space and world space are the same. A group loses it by a move of
// its own or by a parent below the root, even one that does not move; a group with no parent keeps
// it.
TEST_F(EffectGroupTest, RootLevelDependsOnTheParentAndTheTransform) {
  auto* atRoot = world.Add(new gxxEffectGroup);
  EXPECT_TRUE(atRoot->IsRootLevel());
  auto* moved = world.Add(new gxxEffectGroup);
  moved->SetPosition(1.0f, 0.0f, 0.0f);
  EXPECT_FALSE(moved->IsRootLevel());
  auto* deeper = world.Add(new gxxEffectGroup, world.Add(new gxSceneNode));
  EXPECT_FALSE(deeper->IsRootLevel());
  gxxEffectGroup alone;
  EXPECT_TRUE(alone.IsRootLevel());
}

TEST_F(EffectGroupTest, CullTakesVisibleEffectsOnlyWithBothFlags) {
  ts::CullWalk walk(world.device);
  gxxEffectGroup group;
  ts::TestEffect* shown = AddTestEffect(group, "shown");
  ts::TestEffect* hidden = AddTestEffect(group, "hidden");
  hidden->SetHidden(true);
  group.Cull();
  EXPECT_TRUE(group.NeedsDirectRender());
  EXPECT_EQ(shown->culls, 1);
  EXPECT_EQ(hidden->culls, 0);
  EXPECT_EQ(walk.Queued(), std::vector<const gxSceneNode*>{&group});

  // Without flag 0x2 the group is not queued, and its own flag word comes back unchanged.
  group.SetFlags(group.GetFlags() & ~0x2u);
  // Taken after the flag is cleared, so the comparison below shows whether Cull leaves any bit
  // changed.
  const unsigned int flags = group.GetFlags();
  group.Cull();
  // The second Cull also takes back the decision of the first, so a group that drops out is not
  // drawn on an old result.
  EXPECT_FALSE(group.NeedsDirectRender());
  EXPECT_EQ(shown->culls, 1);
  EXPECT_EQ(group.GetFlags(), flags);
  // The one entry is left from the first Cull.
  EXPECT_EQ(walk.Queued().size(), 1u);
}

TEST_F(EffectGroupTest, EmptyGroupSetsTheDrawingStatesAndDrawsNothing) {
  ts::CullWalk walk(world.device);
  gxxEffectGroup group;
  // Needed even with no effects, since Render makes no device calls for a group that was not
  // culled.
  group.Cull();
  ASSERT_TRUE(group.NeedsDirectRender());
  world.device.renderStateAnswer = 3;  // a state block is being compiled
  world.device.ClearCalls();
  group.Render();
  // State 24 is read first, set to 0 for the drawing, and put back last to the 3 that the device
  // answered.
  const std::vector<std::string> expected = {
      "GetRenderState(24)",   "SetRenderState(24, 0)", "SetTexture(0, 0x0)",    "SetRenderState(8, 0)",
      "SetRenderState(4, 2)", "SetRenderState(7, 1)",  "SetRenderState(24, 3)",
  };
  EXPECT_EQ(world.device.Calls(), expected);
}

TEST_F(EffectGroupTest, GroupThatWasNotCulledDrawsNothing) {
  gxxEffectGroup group;
  AddTestEffect(group, "a");
  world.device.ClearCalls();
  group.Render();
  EXPECT_TRUE(world.device.Calls().empty());
  EXPECT_TRUE(ts::TestEffect::log.empty());
}

// A group moved 10 along x from a camera at the origin looking along +x: in the group's space the camera
// stands at (-10, 0, 0) with its axes unchanged.
TEST_F(EffectGroupTest, GroupBelowRootLevelDrawsWithTheCameraInItsOwnSpace) {
  ts::CullWalk walk(world.device);
  gxSceneDisplay* previous = g_currentSceneDisplay;
  // Render is called directly here and not through the display, so the test sets the current
  // display itself.
  g_currentSceneDisplay = &world.display;
  // Deliberately not where the device transforms below place the camera. The two passes can then
  // be told apart: one takes the camera from the transforms, the other from the camera node.
  world.camera->SetPosition(1.0f, 2.0f, 3.0f);
  auto* group = world.Add(new gxxEffectGroup);
  group->SetPosition(10.0f, 0.0f, 0.0f);
  gxTexture texture("Glow", "Glow.qtf");
  ts::TestEffect* local = AddTestEffect(*group, "local");
  local->SetTexture(&texture);
  local->SetPixelBlend(gxPixelBlend_Add);
  ts::TestEffect* world1 = AddTestEffect(*group, "world", true);
  AddTestEffect(*group, "hidden", true)->SetHidden(true);
  // Model to camera: world x is depth, world y is -x, world z is up.
  world.device.transforms[gxRenderTransformState_ModelToCamera] =
      mlMatrix4x4(mlVector4D(0, 0, 1, 0), mlVector4D(-1, 0, 0, 0), mlVector4D(0, 1, 0, 0), mlVector4D(0, 0, 10, 1));
  const mlMatrix4x4 worldToCamera(mlVector4D(0, 0, 1, 0), mlVector4D(-1, 0, 0, 0), mlVector4D(0, 1, 0, 0),
                                  mlVector4D(0, 0, 0, 1));
  world.device.transforms[gxRenderTransformState_WorldToCamera] = worldToCamera;

  group->Cull();
  world.device.ClearCalls();
  group->Render();
  // Restored before the checks, because a failing ASSERT leaves the test at once and would keep
  // the global pointing at a destroyed display.
  g_currentSceneDisplay = previous;

  EXPECT_EQ(ts::TestEffect::log, (std::vector<std::string>{"render local", "render world"}));
  // The group's origin lies at depth 10, so the camera is where x + 10 = 0, which is x = -10 in
  // group space.
  EXPECT_TRUE(SameMatrix(local->lastCamera, mlMatrix3x4(mlVectorX, mlVectorY, mlVectorZ, mlVector3D(-10, 0, 0))));
  EXPECT_FALSE(local->lastRootLevel);
  // The second pass draws with the camera's own frame and leaves the world-to-camera transform in place.
  EXPECT_TRUE(SameMatrix(world1->lastCamera, mlMatrix3x4(mlVectorX, mlVectorY, mlVectorZ, mlVector3D(1, 2, 3))));
  // Compared byte for byte: the model-to-camera slot must hold the very matrix set as
  // world-to-camera, not one recomputed from the camera node.
  EXPECT_EQ(
      std::memcmp(&world.device.transforms[gxRenderTransformState_ModelToCamera], &worldToCamera, sizeof worldToCamera),
      0);
  const std::vector<std::string> textures = world.device.CallsNamed("SetTexture");
  // The first call is the clearing one that an empty group makes as well, so the local effect's
  // texture is at index 1.
  ASSERT_EQ(textures.size(), 3u);
  EXPECT_EQ(textures[1], "SetTexture(0, " + tsRecordingDevice::Pointer(&texture) + ")");
  // Index 3 comes after the opening calls for states 24, 8 and 4. State 8 is set again here, from
  // its opening 0 to the value for the local effect's additive blend.
  EXPECT_EQ(world.device.CallsNamed("SetRenderState")[3], "SetRenderState(8, 4)");
}

TEST_F(EffectGroupTest, RootLevelGroupDrawsEveryEffectInOnePassThroughTheScene) {
  world.camera->SetPosition(-20.0f, 0.0f, 0.0f);
  auto* group = world.Add(new gxxEffectGroup);
  group->SetBoundingVolume(gxBoundingVolume(mlVector3D(0, 0, 0), 2.0f));
  ts::TestEffect* local = AddTestEffect(*group, "local");
  AddTestEffect(*group, "world", true);
  // The display culls and renders by itself, so this test needs neither a cull walk nor a change
  // of the current display.
  world.display.Render();
  EXPECT_EQ(ts::TestEffect::log, (std::vector<std::string>{"render local", "render world"}));
  EXPECT_TRUE(local->lastRootLevel);
  // At root level even a local effect gets the camera's world frame, with no conversion.
  EXPECT_TRUE(SameMatrix(local->lastCamera, mlMatrix3x4(mlVectorX, mlVectorY, mlVectorZ, mlVector3D(-20, 0, 0))));
}

TEST_F(EffectGroupTest, OptimiseMergesTheEffectsBoundsWhenAsked) {
  gxxEffectGroup group;
  group.SetBoundingVolume(gxBoundingVolume(mlVector3D(0, 0, 0), 0.5f));
  AddTestEffect(group, "a")->SetPosition(mlVector3D(-4, 0, 0));
  AddTestEffect(group, "b")->SetPosition(mlVector3D(4, 0, 0));
  // Option 0x8 rebuilds the bounds whatever they were. Option 0x80000 does so only when the radius
  // is infinite or negative, so the ordinary 0.5 stays.
  struct Case {
    unsigned int options;
    float startRadius;
    bool rebuilt;
  } cases[] = {{0x0, 0.5f, false},
               {0x8, 0.5f, true},
               {0x80000, 0.5f, false},
               {0x80000, gxBoundingVolumeInfiniteRadius, true},
               {0x80000, -1.0f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    // Set anew for each case, since a rebuild in the previous one has replaced the volume.
    group.SetBoundingVolume(gxBoundingVolume(mlVector3D(0, 0, 0), c.startRadius));
    gxSceneOptimiserInfo info{};
    info.flags = c.options;
    group.Optimise(info);
    // Two spheres of radius 2 at x = -4 and 4 merge into one of radius 6 (and a little).
    if (c.rebuilt) {
      EXPECT_NEAR(group.GetBoundingVolume().GetSphereRadius(), 6.0f, 0.01f);
    } else {
      EXPECT_EQ(group.GetBoundingVolume().GetSphereRadius(), c.startRadius);
    }
  }
  // With no effects there is nothing to merge, so even 0x8 leaves the volume as it was.
  gxxEffectGroup empty;
  empty.SetBoundingVolume(gxBoundingVolume(mlVector3D(0, 0, 0), 0.5f));
  gxSceneOptimiserInfo info{};
  info.flags = 0x8;
  empty.Optimise(info);
  EXPECT_EQ(empty.GetBoundingVolume().GetSphereRadius(), 0.5f);
}

TEST_F(EffectGroupTest, TransformMovesEveryEffectAndTheNode) {
  gxxEffectGroup group;
  AddTestEffect(group, "a")->SetPosition(mlVector3D(1, 0, 0));
  // Scales, then moves: x is 1 * 2 + 0 = 2 and y is 0 * 2 + 5 = 5, while the default radius 1
  // becomes 2.
  group.TransformCoordinates(mlTransform(mlQuaternionIdentity, mlVector3D(0, 5, 0), 2.0f));
  EXPECT_FLOAT_EQ(group.GetEffect(0)->GetPosition().x, 2.0f);
  EXPECT_FLOAT_EQ(group.GetEffect(0)->GetPosition().y, 5.0f);
  EXPECT_FLOAT_EQ(group.GetEffect(0)->GetRadius(), 2.0f);
}

TEST_F(EffectGroupTest, EffectsLeaveTheGroupOnTheirOwnAndDieWithIt) {
  auto* group = new gxxEffectGroup;
  ts::TestEffect* a = AddTestEffect(*group, "a");
  AddTestEffect(*group, "b");
  EXPECT_EQ(a->GetGroup(), group);
  // Deleting an effect takes it out of its group's list, so the group does not delete it a second
  // time later.
  delete a;
  ASSERT_EQ(group->GetEffectCount(), 1);
  EXPECT_EQ(static_cast<ts::TestEffect*>(group->GetEffect(0))->name, "b");
  delete group;  // the sanitiser build sees a leak or a double delete here
}

TEST_F(EffectGroupTest, CloneCopiesEveryEffectIntoTheCopy) {
  gxxEffectGroup group;
  AddTestEffect(group, "a")->value = 3.0f;
  AddTestEffect(group, "b")->value = 4.0f;
  const std::unique_ptr<gxSceneNode> copy(group.Clone());
  auto* copied = dynamic_cast<gxxEffectGroup*>(copy.get());
  ASSERT_NE(copied, nullptr);
  ASSERT_EQ(copied->GetEffectCount(), 2);
  EXPECT_EQ(static_cast<ts::TestEffect*>(copied->GetEffect(1))->value, 4.0f);
  // The copies are new objects whose group is the copy, not the original.
  EXPECT_EQ(copied->GetEffect(0)->GetGroup(), copied);
  EXPECT_NE(copied->GetEffect(0), group.GetEffect(0));
}

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class EffectGroupBlocks : public EffectGroupTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EffectGroupBlocks, GroupIsWrittenWithItsEffectsAndWithoutItsChildren) {
  const bool binary = GetParam();
  gxxEffectGroup group;
  group.SetName("Sparks");
  AddTestEffect(group, "a")->value = 1.5f;
  AddTestEffect(group, "b")->SetRadius(2.5f);
  auto* child = new gxSceneNode;
  child->SetParent(&group, gxSceneNode::kLastChild);
  const std::string bytes = ts::WriteNode(group, binary);
  // Writing leaves the child attached; it is missing only from the written data, as the child
  // count of 0 below shows.
  EXPECT_EQ(group.GetFirstChild(), child);

  const std::unique_ptr<gxSceneNode> read = ts::ReadNode(bytes, binary);
  auto* readGroup = dynamic_cast<gxxEffectGroup*>(read.get());
  ASSERT_NE(readGroup, nullptr);
  EXPECT_STREQ(readGroup->GetName(), "Sparks");
  EXPECT_EQ(readGroup->GetChildCount(), 0);
  ASSERT_EQ(readGroup->GetEffectCount(), 2);
  EXPECT_EQ(static_cast<ts::TestEffect*>(readGroup->GetEffect(0))->value, 1.5f);
  EXPECT_EQ(readGroup->GetEffect(1)->GetRadius(), 2.5f);
  EXPECT_EQ(readGroup->GetEffect(1)->GetGroup(), readGroup);
}

// The unknown block stands between two known ones, so finding "c" at index 1 proves that the
// reader skips exactly that block and goes on. Ending with 2 effects where 3 were written is
// accepted.
TEST_P(EffectGroupBlocks, BlockOfAnUnknownEffectTypeIsSkipped) {
  const bool binary = GetParam();
  gxxEffectGroup group;
  AddTestEffect(group, "a")->value = 1.0f;
  auto* mystery = new MysteryEffect;
  group.AddEffect(mystery);
  AddTestEffect(group, "c")->value = 3.0f;
  const std::string bytes = ts::WriteNode(group, binary);
  const std::unique_ptr<gxSceneNode> read = ts::ReadNode(bytes, binary);
  auto* readGroup = dynamic_cast<gxxEffectGroup*>(read.get());
  ASSERT_NE(readGroup, nullptr);
  ASSERT_EQ(readGroup->GetEffectCount(), 2);
  EXPECT_EQ(static_cast<ts::TestEffect*>(readGroup->GetEffect(1))->value, 3.0f);
}

// A written group of one effect whose count is changed to `count`.
std::string RecountedGroup(bool binary, int count) {
  gxxEffectGroup group;
  AddTestEffect(group, "a");
  std::string bytes = ts::WriteNode(group, binary);
  if (binary) {
    // The count follows the group's block header: "~EffectGroup", its 0 byte, the instance flag, the size.
    const std::size_t at = 4 + 13 + 1 + 4;
    // Overwrites the four bytes of the count at offset 22. The length does not change, so the size
    // stored in the header still fits.
    std::memcpy(&bytes[at], &count, sizeof count);
  } else {
    // "effect count: " is 14 characters long, which puts the position on the digit itself. Only
    // that digit is replaced, so -1 makes the text one character longer.
    const std::size_t at = bytes.find("effect count: 1") + 14;
    bytes.replace(at, 1, std::to_string(count));
  }
  return bytes;
}

// Too few blocks for the count is fatal, unlike a block of an unknown type: with a count of 2 the
// reader looks for a second block where the group's data has ended.
TEST_P(EffectGroupBlocks, CountThatTheBlocksDoNotBackIsFatal) {
  const bool binary = GetParam();
  EXPECT_EXIT(ts::ReadNode(RecountedGroup(binary, 2), binary), ::testing::ExitedWithCode(1),
              "the effect count runs past the group's effect blocks");
  EXPECT_EXIT(ts::ReadNode(RecountedGroup(binary, -1), binary), ::testing::ExitedWithCode(1),
              "the effect count is negative");
}

INSTANTIATE_TEST_SUITE_P(TextAndBinary, EffectGroupBlocks, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Binary" : "Text"; });

// A group of one effect has only index 0, so 1 is the first one outside.
TEST_F(EffectGroupTest, EffectIndexOutsideTheListIsFatal) {
  gxxEffectGroup group;
  AddTestEffect(group, "a");
  EXPECT_EXIT(group.GetEffect(1), ::testing::ExitedWithCode(1), "GetEffect: effect 1 asked of a group of 1 effects");
}

// The factory knows the group as "EffectGroup", the name in its block header, and not by the C++
// type name.
TEST_F(EffectGroupTest, FactoryMakesGroupsByClassName) {
  const std::unique_ptr<gxSceneNode> node(gxSceneNodeFactory::CreateInstance("EffectGroup"));
  ASSERT_NE(dynamic_cast<gxxEffectGroup*>(node.get()), nullptr);
  EXPECT_TRUE(node->GetFlags() & gxSceneNode::kNodeRenderable);
}

}  // namespace
