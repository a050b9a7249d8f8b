// The motion shaders on a robot of the test's own: the glide pack's wings (opening and folding times, the
// glide hooks, the wing scale, the sweep), the jet pack's thrusters and engines, the flinch, and the
// foot slip's pin, twists and hooks.
#include "game/flow/UT_RandomSeed.h"
#include "game/player/effects/GM_MorphonMotionShaderFootslip.h"
#include "game/player/effects/GM_MorphonMotionShaderGlidePack.h"
#include "game/player/effects/GM_MorphonMotionShaderJetpack.h"
#include "game/player/effects/GM_MorphonMotionShaderPain.h"
#include "graphics/scene/GX_BoundingVolume.h"
#include "graphics/scene/GX_SceneNode.h"
#include "tests/game/player/TS_FormHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace motionShadersTest {

constexpr float kDt = 1.0f / 60.0f;
// Radians in one degree; multiply degrees by it.
constexpr float kDegrees = 0.017453292f;

// A prop: a root with the named children (each with a bounding sphere of `radius`), hung under a parent
// node when `attached`.
struct Prop {
  // The children all hang directly under the root, so a scale or rotation read from one is its own
  // and not mixed with another's. The root is held by `own` when it is detached, and otherwise
  // left to the parent node.
  Prop(std::initializer_list<const char*> names, bool attached, float radius = 2.0f) {
    root = new gxSceneNode;
    root->SetName("Prop");
    for (const char* name : names) {
      auto* child = new gxSceneNode;
      child->SetName(name);
      child->SetBoundingVolume(gxBoundingVolume(mlVector3DZero, radius));
      child->SetPosition(mlVector3D(1.0f, 2.0f, 3.0f));
      child->SetParent(root, gxSceneNode::kLastChild);
    }
    if (attached) {
      parent = std::make_unique<gxSceneNode>();
      root->SetParent(parent.get(), gxSceneNode::kLastChild);
    } else {
      own.reset(root);
    }
  }
  // Looks the node up by exact name from the root down, giving the tests a pointer to compare with
  // the one the shader found.
  gxSceneNode* Find(const char* name) const {
    return root->FindNode(name, [](const qorString& a, const char* b) { return a == b; });
  }
  // A node with no local transform counts as scale 1. The name must be in the prop, since the
  // found node is used without a check.
  float Scale(const char* name) const {
    const mlTransform* t = Find(name)->GetLocalToParentTransform();
    return t != nullptr ? t->GetScale() : 1.0f;
  }
  gxSceneNode* root = nullptr;
  std::unique_ptr<gxSceneNode> parent;
  std::unique_ptr<gxSceneNode> own;
};

// The base of the fixtures here. It makes no shader, because the tests need to choose whether the
// prop is there before or after the shader is built.
class Shaders : public ::testing::Test {
 protected:
  void SetUp() override {
    data.host = &host;
    data.input = &pad;
  }
  // One whole frame for any shader, with the passes in their running order.
  template <class S>
  void Frame(S& shader, float dt = kDt) {
    shader.Update(data, dt);
    shader.PostUpdate(data, dt);
    shader.PostPostUpdate(data, dt);
  }
  tsForm::Host host;
  tsForm::Pad pad;
  gmMorphonData data;
};

// The glide pack.

const std::initializer_list<const char*> kWings = {"WingL", "FlapsL", "RudderL", "WingR", "FlapsR", "RudderR"};

// The deploy runs between 0.01 and 1, opening at 5/3 a second and folding at 1/2. Both ways are
// measured by counting frames, and each hook must come exactly once.
TEST_F(Shaders, TheWingsOpenIn0594SecondsAndFoldIn198WithTheStopHookOnTheFrameTheyReachTheFold) {
  Prop prop(kWings, true);
  host.glidePack = prop.root;
  gmMorphonMotionShaderGlidePack glide(&data);
  glide.Start(data);
  data.glideDeployTarget = 1.0f;
  int frames = 0;
  while (glide.GetDeploy() < 1.0f && frames < 1000) {
    Frame(glide);
    ++frames;
  }
  // (1 - 0.01) / (5/3) = 0.594 s: the 36th frame of 1/60 s.
  EXPECT_EQ(frames, static_cast<int>(std::ceil(0.594f / kDt)));
  EXPECT_EQ(host.CountHooks("StartGlideAt"), 1);
  EXPECT_FLOAT_EQ(data.glideDeploy, 1.0f);
  // Dropping the opening's records leaves just the fold's hooks to count.
  host.hooks.clear();
  // The folded value is 0.01 and not 0, so this is the target for fully closed.
  data.glideDeployTarget = 0.01f;
  frames = 0;
  int stopFrame = -1;
  while (glide.GetDeploy() > 0.01f && frames < 1000) {
    Frame(glide);
    ++frames;
    if (stopFrame < 0 && host.CountHooks("StopGlideAt") > 0) stopFrame = frames;
  }
  // 0.99 / 0.5 = 1.98 s.
  EXPECT_EQ(frames, static_cast<int>(std::ceil(1.98f / kDt - 1e-3f)));
  EXPECT_EQ(stopFrame, frames) << "the stop hook comes on the frame the fold is reached";
  EXPECT_EQ(host.CountHooks("StopGlideAt"), 1);
  EXPECT_FLOAT_EQ(glide.GetDeploy(), 0.01f);
  // The shader's own deploy rests at 0.01, while the value it hands to the movement data is a true
  // 0.
  EXPECT_EQ(data.glideDeploy, 0.0f);
}

// At deploy 0.01 the smooth step 3t² - 2t³ gives 0.000298, and the expected scale of 0.0005662 is
// 1.9 times that. It is tiny but not zero, which matters because the rudders and the bounds divide
// by it.
TEST_F(Shaders, AGlidePackLeftFoldedNeverStartsAGlideAndItsWingsTakeTheSmoothStepScale) {
  Prop prop(kWings, true, 2.0f);
  host.glidePack = prop.root;
  gmMorphonMotionShaderGlidePack glide(&data);
  EXPECT_FLOAT_EQ(glide.GetWingScale(), 0.001f) << "after the node search";
  glide.Start(data);
  for (int i = 0; i < 30; ++i) Frame(glide);
  EXPECT_EQ(host.CountHooks("StartGlideAt"), 0);
  EXPECT_EQ(host.CountHooks("UpdateGlideAt"), 0) << "no contrails while folded";
  EXPECT_FLOAT_EQ(glide.GetDeploy(), 0.01f);
  EXPECT_EQ(data.glideDeploy, 0.0f);
  EXPECT_NEAR(glide.GetWingScale(), 0.0005662f, 1e-9f);
  EXPECT_NEAR(prop.Scale("WingL"), 0.0005662f, 1e-9f);
  // About 2649: the rudder's own scale is the inverse of the wing's, times 1.5.
  EXPECT_NEAR(prop.Scale("RudderR"), 1.5f / 0.0005662f, 0.5f) << "the rudders keep 1.5 times their size";
  EXPECT_FLOAT_EQ(prop.Scale("FlapsL"), 1.0f);
  // The wing's sphere grows by the same inverse, from 2 to about 5298; multiplied by the wing
  // scale that comes to 3, which is 1.5 times the radius the prop was given.
  EXPECT_NEAR(prop.Find("WingL")->GetBoundingVolumeTree().GetSphereRadius(), 2.0f * 1.5f / 0.0005662f, 1.0f);
}

// The sweep goes from 0 at speed 20 to 1 at speed 40 and is held at those ends: 30 gives (30 - 20)
// / 20 = 0.5. Five seconds of frames let it settle before it is read.
TEST_F(Shaders, TheSweepSettlesByTheSpeed) {
  struct Case {
    float speed;
    float sweep;
  };
  for (const Case c : {Case{10.0f, 0.0f}, Case{20.0f, 0.0f}, Case{30.0f, 0.5f}, Case{40.0f, 1.0f}, Case{70.0f, 1.0f}}) {
    Prop prop(kWings, true);
    host.glidePack = prop.root;
    gmMorphonMotionShaderGlidePack glide(&data);
    glide.Start(data);
    data.speed = c.speed;
    for (int i = 0; i < 300; ++i) Frame(glide);
    EXPECT_NEAR(glide.GetSweep(), c.sweep, 1e-4f) << c.speed;
    // WingL turns about Z by the sweep angle.
    const mlQuaternion q = prop.Find("WingL")->GetLocalToParentTransform()->GetRotation();
    // For a turn purely about Z, twice atan2(z, w) is the angle. Full sweep is 50 degrees, so
    // speed 30 gives 25.
    EXPECT_NEAR(2.0f * std::atan2(q.z, q.w), c.sweep * 50.0f * kDegrees, 1e-3f) << c.speed;
  }
}

// The prop is looked for again on later frames when it was not there at the start. Until then the
// deploy stays at 0; once found, it moves even though the prop has no parent, but no hook is
// called and the wings are not scaled.
TEST_F(Shaders, ADetachedGlidePackOpensWithoutHooksAndALatePropIsFoundOnTheNextFrame) {
  gmMorphonMotionShaderGlidePack glide(&data);
  glide.Start(data);
  data.glideDeployTarget = 1.0f;
  Frame(glide);
  EXPECT_EQ(glide.GetPropNode(), nullptr);
  EXPECT_EQ(glide.GetDeploy(), 0.0f) << "nothing moves without a prop";
  Prop prop(kWings, false);
  host.glidePack = prop.root;
  Frame(glide);
  EXPECT_EQ(glide.GetPropNode(), prop.root);
  EXPECT_EQ(glide.GetNode(gmMorphonMotionShaderGlidePack::Node_RudderR), prop.Find("RudderR"));
  // One second, well past the 0.594 s the opening takes.
  for (int i = 0; i < 60; ++i) Frame(glide);
  EXPECT_FLOAT_EQ(glide.GetDeploy(), 1.0f) << "the deploy moves while detached";
  EXPECT_TRUE(host.hooks.empty());
  EXPECT_FLOAT_EQ(prop.Scale("WingL"), 1.0f) << "a detached prop's wings are left alone";
}

// Forty frames open the wings fully, past the 36 needed, so the deploy factor in the trail is 1.
// The hooks of a frame come in order: tip 0, tip 1, then the glide's update.
TEST_F(Shaders, TheWingTipsTrailByAngleOfAttackSpeedAndDeployAndInFullWhileShooting) {
  Prop prop(kWings, true);
  host.glidePack = prop.root;
  gmMorphonMotionShaderGlidePack glide(&data);
  glide.Start(data);
  data.glideDeployTarget = 1.0f;
  for (int i = 0; i < 40; ++i) Frame(glide);
  data.speed = 20.0f;
  data.angleOfAttackSine = -0.25f;
  host.hooks.clear();
  Frame(glide);
  ASSERT_EQ(host.CountHooks("GliderWingtip"), 2);
  EXPECT_FLOAT_EQ(host.hooks[0].value, 0.5f) << "|-0.25| x 20 x 1 / 10";
  EXPECT_EQ(host.hooks[0].index, 0);
  EXPECT_EQ(host.hooks[1].index, 1);
  EXPECT_EQ(host.hooks.back().name, "UpdateGlideAt");
  // Holding the shoot command gives a full trail at the same speed and angle that gave 0.5 before.
  pad.held.insert(gmMorphonMotionShaderGlidePack::c_commandShoot);
  host.hooks.clear();
  Frame(glide);
  EXPECT_FLOAT_EQ(host.hooks[0].value, 1.0f);
}

// The jet pack.

TEST_F(Shaders, ThrusterTargetsFollowThrustAndStick) {
  struct Case {
    int node;
    float degrees;
  };
  // s = 1, x = 0.5, y = -1.
  for (const Case c : {Case{0, -30.0f + 10.0f}, Case{1, 50.0f - 10.0f}, Case{2, -30.0f - 10.0f}, Case{3, 40.0f},
                       Case{4, 80.0f - 10.0f + 15.0f}, Case{5, 80.0f - 10.0f - 15.0f}}) {
    EXPECT_NEAR(gmMorphonMotionShaderJetpack::ThrusterTarget(c.node, 1.0f, 0.5f, -1.0f), c.degrees * kDegrees, 1e-5f)
        << c.node;
  }
}

// Run once without and once with a parent. The thrusters turn in both, but the engine hook needs
// the parent. A node the model lacks leaves a null entry that must be passed over, both when
// turning and when calling the hook.
TEST_F(Shaders, AJetPackWithoutParentMovesItsThrustersButCallsNoEngineAndMissingNodesAreSkipped) {
  for (const bool attached : {false, true}) {
    // "Engine_R6" (engine 3) is missing from this model.
    Prop prop({"maneuverthrust_R", "Engine_R", "maneuverthrust_R6", "Stasbilizer_R", "Stasbilizer_R6"}, attached);
    host.jetPack = prop.root;
    host.hooks.clear();
    gmMorphonMotionShaderJetpack jet(&data);
    jet.Start(data);
    EXPECT_EQ(jet.GetThrusterNode(3), nullptr);
    data.jetpackThrust = 1.0f;
    for (int i = 0; i < 30; ++i) Frame(jet);
    EXPECT_GT(jet.GetMasterSpring()->m_value, 0.1f);
    const mlQuaternion q = prop.Find("Engine_R")->GetLocalToParentTransform()->GetRotation();
    // The node's turn about Y must be the very angle its spring holds this frame.
    EXPECT_NEAR(2.0f * std::atan2(q.y, q.w), jet.GetThrusterSpring(1)->m_value, 1e-4f);
    EXPECT_NE(jet.GetThrusterSpring(1)->m_value, 0.0f);
    EXPECT_FLOAT_EQ(jet.GetThrusterSpring(1)->m_stiffness, 2.0f);
    if (!attached) {
      EXPECT_TRUE(host.hooks.empty());
    } else {
      // Three engines are left on this model, since the stabilisers call no hook: 30 frames make
      // 90 calls.
      ASSERT_EQ(host.CountHooks("UltimateGlideEngineIDAt"), 30 * 3);
      for (const tsForm::HookCall& call : host.hooks) {
        EXPECT_NE(call.index, 3);
        // The hook gets the thrust itself, which is 1 from the first frame, and not the spring's
        // value that is still rising.
        EXPECT_FLOAT_EQ(call.value, 1.0f);
      }
    }
  }
}

// The springs lag behind the thrust while the engines report it at once. After one second of
// thrust and four without, the master spring must be below a tenth of its flying value.
TEST_F(Shaders, FuelRunningOutMidFlightLetsTheThrustersSwingBackAndTheEnginesReportNoThrust) {
  Prop prop({"maneuverthrust_R", "Engine_R", "maneuverthrust_R6", "Engine_R6"}, true);
  host.jetPack = prop.root;
  gmMorphonMotionShaderJetpack jet(&data);
  jet.Start(data);
  data.jetpackThrust = 1.0f;
  for (int i = 0; i < 60; ++i) Frame(jet);
  const float flying = jet.GetMasterSpring()->m_value;
  EXPECT_GT(flying, 0.5f);
  data.jetpackThrust = 0.0f;
  // Clears the calls made under thrust, so the loop at the end judges just those after the cut.
  host.hooks.clear();
  for (int i = 0; i < 240; ++i) Frame(jet);
  // The absolute value is taken because a spring can swing past zero on its way to rest.
  EXPECT_LT(std::fabs(jet.GetMasterSpring()->m_value), 0.1f * flying);
  ASSERT_FALSE(host.hooks.empty());
  for (const tsForm::HookCall& call : host.hooks) EXPECT_EQ(call.value, 0.0f);
}

// The springs are made when the prop is found, so the master spring is null until then and has to
// be checked before use.
TEST_F(Shaders, AJetPackWithoutPropKeepsNoSpringsUntilThePropComes) {
  gmMorphonMotionShaderJetpack jet(&data);
  jet.Start(data);
  Frame(jet);
  EXPECT_EQ(jet.GetMasterSpring(), nullptr);
  Prop prop({"Engine_R"}, true);
  host.jetPack = prop.root;
  Frame(jet);
  ASSERT_NE(jet.GetMasterSpring(), nullptr);
  EXPECT_EQ(jet.GetThrusterNode(1), prop.Find("Engine_R"));
}

// Pain.

class PainTest : public Shaders {
 protected:
  // Points the random draw at a word the test owns, starting from 0, so that the sequence of
  // flinches is the same in each run and the test can foresee it.
  void SetUp() override {
    Shaders::SetUp();
    s_seed = 0;
    SetRandomSeedWord([] { return &s_seed; });
  }
  // Gives the draw its usual seed back, or later tests would go on drawing from this one.
  void TearDown() override { SetRandomSeedWord(nullptr); }
  // Static because the lambda that hands out its address captures nothing and so cannot reach a
  // member of the fixture.
  static inline std::uint32_t s_seed = 0;
};

// A draw would move the seed from 0 to 1013904223, so a seed still at 0 proves that none was made.
TEST_F(PainTest, TriggerOnAStoppedShaderDoesNothing) {
  gmMorphonMotionShaderPain pain(&data);
  pain.TriggerPain();
  EXPECT_FALSE(pain.IsPlaying());
  EXPECT_TRUE(host.log.empty());
  EXPECT_EQ(s_seed, 0u) << "no draw";
}

// The next seed is worked out here with the same 32-bit wrapping step. Bit 16 clear picks flinch
// 1, set picks flinch 0: the first seed, 1013904223, has it clear, so the first flinch is 1.
TEST_F(PainTest, EachTriggerDrawsAFlinchByBit16AndRestartsTheOnePlaying) {
  gmMorphonMotionShaderPain pain(&data);
  pain.Start(data);
  for (int i = 0; i < 6; ++i) {
    const std::uint32_t next = s_seed * 1664525u + 1013904223u;
    host.log.clear();
    pain.TriggerPain();
    EXPECT_EQ(s_seed, next);
    const int expected = (next & 0x10000u) == 0 ? 1 : 0;
    EXPECT_EQ(pain.GetCurrent(), expected) << i;
    ASSERT_FALSE(host.log.empty());
    const std::string in = std::string("in ") + gmMorphonMotionShaderPain::c_flinchNames[expected] + " 0.100000";
    EXPECT_EQ(host.log.back(), in);
    // The first trigger has nothing playing to fade out. From the second on, the fade out must
    // come before the fade in, even when the same flinch is drawn again.
    if (i > 0) {
      EXPECT_EQ(host.log.front().substr(0, 4), "out ") << "the one playing fades out first";
    }
    EXPECT_TRUE(pain.IsPlaying());
  }
}

// The flag is put back to 0 by hand before each update, so a 1 can only have been written by that
// update.
TEST_F(PainTest, TheFlinchFlagIsSetWhilePlayingAndOnTheFrameItEnds) {
  gmMorphonMotionShaderPain pain(&data);
  pain.Start(data);
  pain.TriggerPain();
  const char* name = gmMorphonMotionShaderPain::c_flinchNames[pain.GetCurrent()];
  data.flinch = 0.0f;
  pain.Update(data, kDt);
  EXPECT_EQ(data.flinch, 1.0f);
  // Makes the host report the flinch as finishing. That update still sets the flag and starts the
  // 0.3 s fade out; the one after it leaves the flag alone.
  host.finishing.insert(name);
  data.flinch = 0.0f;
  pain.Update(data, kDt);
  EXPECT_EQ(data.flinch, 1.0f);
  EXPECT_FALSE(pain.IsPlaying());
  EXPECT_EQ(host.log.back(), std::string("out ") + name + " 0.300000");
  data.flinch = 0.0f;
  pain.Update(data, kDt);
  EXPECT_EQ(data.flinch, 0.0f);
}

// Foot slip.

class FootSlip : public Shaders {
 protected:
  // Puts the feet half a unit to either side. The nodes are written again on each call, so a
  // looped test starts with the feet back in place.
  void SetUp() override {
    Shaders::SetUp();
    slip = std::make_unique<gmMorphonMotionShaderFootslip>(&data);
    slip->Start(data);
    host.nodes["LFoot"] = mlVector3D(1.0f, 0.5f, 0.0f);
    host.nodes["RFoot"] = mlVector3D(1.0f, -0.5f, 0.0f);
  }
  std::unique_ptr<gmMorphonMotionShaderFootslip> slip;
};

// The hook follows a change of foot and not the call: the second call for the left foot is ignored
// although it asks for a hard step. The last argument picks the hook, FootDownHardAt when true.
TEST_F(FootSlip, TheSameFootTwiceCallsTheHookOnceAndUnplantingCallsNone) {
  slip->SetFootDown(&data, gmMorphonMotionShaderFootslip::FootDown_Left, false);
  slip->SetFootDown(&data, gmMorphonMotionShaderFootslip::FootDown_Left, true);
  ASSERT_EQ(host.hooks.size(), 1u);
  EXPECT_EQ(host.hooks[0].name, "FootDownAt");
  EXPECT_FLOAT_EQ(host.hooks[0].position.y, 0.5f);
  slip->SetFootDown(&data, gmMorphonMotionShaderFootslip::FootDown_Right, true);
  EXPECT_EQ(host.hooks.back().name, "FootDownHardAt");
  // 7 is neither foot. It unplants without a hook, so the count stays at 2.
  slip->SetFootDown(&data, 7, true);
  EXPECT_EQ(host.hooks.size(), 2u);
  EXPECT_EQ(slip->GetPlantedFoot(), gmMorphonMotionShaderFootslip::FootDown_None);
  data.SetLocalVelocity(mlVector3D(3.0f, 1.0f, 0.0f));
  Frame(*slip);
  EXPECT_FLOAT_EQ(data.slipDisplacementVelocity.x, 3.0f) << "no planted foot: the velocity passes through";
  EXPECT_FLOAT_EQ(data.slipDisplacementVelocity.y, 1.0f);
}

// With strength 1 the displacement replaces the robot's own movement by the step that brings the
// foot back to its pin. With strength 0 the velocity of 2 comes through unchanged.
TEST_F(FootSlip, PinStrengthOneHoldsAPlantedFootWhileTheBodyTurnsAndZeroPassesTheVelocity) {
  struct Case {
    float strength;
  };
  for (const Case c : {Case{1.0f}, Case{0.0f}}) {
    SetUp();
    // Strength and target are set alike, so the strength has nothing to move toward during the
    // test.
    slip->SetPinStrength(c.strength);
    slip->SetPinStrengthTarget(c.strength);
    host.SetPlacement(mlVector3DZero, mlQuaternion(mlAxis::Z, 0.3f));
    slip->SetFootDown(&data, gmMorphonMotionShaderFootslip::FootDown_Left, false);
    const mlVector3D pinned = slip->GetPinnedPosition();
    // The body turned under the foot: the animated foot drifted 0.2 off its pin; the robot moves at 2 along x.
    host.nodes["LFoot"] = pinned + mlVector3D(0.2f, -0.1f, 0.0f);
    data.SetLocalVelocity(mlVector3D(2.0f, 0.0f, 0.0f));
    slip->PostUpdate(data, kDt);
    // Velocity times the frame's time gives the step, which can be compared with the drift
    // directly: 0.2 off the pin asks for -0.2.
    const mlVector3D moved = data.slipDisplacementVelocity * kDt;
    if (c.strength == 1.0f) {
      EXPECT_NEAR(moved.x, -0.2f, 1e-5f) << "the step cancels the drift";
      EXPECT_NEAR(moved.y, 0.1f, 1e-5f);
      EXPECT_NEAR(slip->GetPinnedPosition().x, pinned.x, 1e-5f) << "the foot stays where it was put";
    } else {
      EXPECT_NEAR(data.slipDisplacementVelocity.x, 2.0f, 1e-4f);
      EXPECT_NEAR(data.slipDisplacementVelocity.y, 0.0f, 1e-4f);
    }
  }
}

// The twist is the heading at planting minus the heading now, limited to -20 to 90 degrees for the
// left leg and -90 to 20 for the right. A turn of 150 therefore gives -20 on the left and -90 on
// the right, while -45 on the left stays within the limits and gives 45.
TEST_F(FootSlip, TwistsStopAt90And20DegreesMirroredForTheRightFoot) {
  struct Case {
    int foot;
    float turnDegrees;
    float twistDegrees;
  };
  // The body turns by -turn while the planted foot keeps its heading: the twist follows, clamped.
  for (const Case c : {Case{0, -150.0f, 90.0f}, Case{0, 150.0f, -20.0f}, Case{0, -45.0f, 45.0f},
                       Case{1, 150.0f, -90.0f}, Case{1, -150.0f, 20.0f}, Case{1, 10.0f, -10.0f}}) {
    SetUp();
    // Set before planting, because the foot keeps the heading it is planted with.
    data.feetAngle = 0.0f;
    slip->SetFootDown(&data, c.foot, false);
    data.feetAngle = c.turnDegrees * kDegrees;
    slip->Update(data, kDt);
    const float twist = c.foot == 0 ? slip->GetLeftTwist() : slip->GetRightTwist();
    EXPECT_NEAR(twist, c.twistDegrees * kDegrees, 1e-5f) << c.foot << " " << c.turnDegrees;
    // The legs take their shares: the pelvis half and the planted foot a fifth of its leg's twist.
    const int footNode = c.foot == 0 ? 3 : 6;
    EXPECT_NEAR(slip->GetLegAngle(footNode), 0.2f * twist, 1e-6f);
  }
}

// The nines mark the displacement as untouched: zeros afterwards mean the shader wrote it, nines
// mean it stayed out. Three cases follow on one planted foot: no time, a jump too large for a
// step, and a released pin.
TEST_F(FootSlip, NoTimeOrAJumpOfTheFootDisplacesNothingAndAReleasedPinWaitsForTheNextFoot) {
  slip->SetPinStrength(1.0f);
  slip->SetPinStrengthTarget(1.0f);
  slip->SetFootDown(&data, gmMorphonMotionShaderFootslip::FootDown_Right, false);
  host.nodes["RFoot"] = host.nodes["RFoot"] + mlVector3D(0.3f, 0.0f, 0.0f);
  data.slipDisplacementVelocity = mlVector3D(9.0f, 9.0f, 9.0f);
  slip->PostUpdate(data, 0.0f);
  EXPECT_EQ(data.slipDisplacementVelocity.x, 0.0f) << "dt 0: zero, not a division by it";
  // A foot 5 units off its pin (a teleport): nothing is written that frame.
  host.nodes["RFoot"] = slip->GetPinnedPosition() + mlVector3D(5.0f, 0.0f, 0.0f);
  data.slipDisplacementVelocity = mlVector3D(9.0f, 9.0f, 9.0f);
  slip->PostUpdate(data, kDt);
  EXPECT_EQ(data.slipDisplacementVelocity.x, 9.0f);
  EXPECT_FALSE(data.slipDisplacementSet) << "the robot moves by its velocity";
  slip->ReleasePin();
  // The same small offset as in the first case, so it is the release and not the distance that
  // stops the displacement.
  host.nodes["RFoot"] = slip->GetPinnedPosition() + mlVector3D(0.3f, 0.0f, 0.0f);
  slip->PostUpdate(data, kDt);
  EXPECT_EQ(data.slipDisplacementVelocity.x, 9.0f) << "released: no displacement";
  EXPECT_FALSE(data.slipDisplacementSet);
  // Planting a foot again is what ends the release.
  slip->SetFootDown(&data, gmMorphonMotionShaderFootslip::FootDown_Left, false);
  EXPECT_FALSE(slip->IsPinReleased());
}

// The external velocity carries the pin along with the ground: 6 a second for half a second is 3.
// A pin left behind would drag the robot back off the platform.
TEST_F(FootSlip, APinRidesAMovingPlatform) {
  slip->SetFootDown(&data, gmMorphonMotionShaderFootslip::FootDown_Left, false);
  const mlVector3D pinned = slip->GetPinnedPosition();
  data.externalVelocity = mlVector3D(0.0f, 6.0f, 0.0f);
  slip->PostPostUpdate(data, 0.5f);
  EXPECT_FLOAT_EQ(slip->GetPinnedPosition().y, pinned.y + 3.0f);
}


// The foot slip with the movement data's post-frame step moving the robot, frame after frame, the feet carried
// by the body (with the animation's sway on the planted one). Standing, the body follows the sway to hold the
// foot and never creeps away; after a teleport two units away (inside the largest step) the released pin does not pull the
// robot back to where the foot was, and the next foot plants at the new place.
TEST_F(FootSlip, AStandingRobotDoesNotCreepAndATeleportedOneIsNotPulledBack) {
  struct Case {
    bool teleport;
  };
  for (const Case c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.teleport);
    SetUp();
    slip->SetPinStrength(1.0f);
    slip->SetPinStrengthTarget(1.0f);
    data.orientationBlend = 0.0f;
    host.SetPlacement(mlVector3DZero, mlQuaternionIdentity);
    // Places both feet from wherever the robot is now, so it has to be called again after each
    // move. The sway goes to the left foot alone, the planted one.
    auto carryFeet = [this](float sway) {
      host.nodes["LFoot"] = host.GetPosition() + mlVector3D(0.2f + sway, 0.3f, 0.0f);
      host.nodes["RFoot"] = host.GetPosition() + mlVector3D(-0.2f, -0.3f, 0.0f);
    };
    carryFeet(0.0f);
    slip->SetFootDown(&data, gmMorphonMotionShaderFootslip::FootDown_Left, false);
    mlVector3D start = mlVector3DZero;
    if (c.teleport) {
      start = mlVector3D(2.0f, 0.0f, 0.0f);
      // The foot was planted before this move, so its pin lies at the old place when the shader is
      // told of the teleport.
      host.SetPlacement(start, mlQuaternionIdentity);
      slip->Teleport(data, start, mlQuaternionIdentity);
    }
    // The order matters: the feet are placed, the slip writes its displacement, and the movement
    // data then applies it to copies of the placement, which go back to the host for the next
    // frame.
    for (int frame = 0; frame < 120; ++frame) {
      // The sway reaches 0.02 either way. The limit of 0.03 below leaves room for following it but
      // not for a drift that adds up over the 120 frames.
      carryFeet(0.02f * std::sin(0.3f * static_cast<float>(frame)));
      data.Update(kDt, host.GetPosition(), false);
      slip->PostUpdate(data, kDt);
      mlVector3D position = host.GetPosition();
      mlQuaternion orientation = host.GetOrientation();
      data.PostUpdate(kDt, position, orientation, false);
      host.SetPlacement(position, orientation);
    }
    EXPECT_NEAR(host.GetPosition().x, start.x, 0.03f);
    EXPECT_NEAR(host.GetPosition().y, start.y, 0.03f);
    carryFeet(0.0f);
    slip->SetFootDown(&data, gmMorphonMotionShaderFootslip::FootDown_Right, false);
    EXPECT_FALSE(slip->IsPinReleased());
    // The right foot is carried 0.2 behind the body along x, so a pin taken at the new place lies
    // there and not near the origin.
    EXPECT_NEAR(slip->GetPinnedPosition().x, host.GetPosition().x - 0.2f, 1e-4f);
  }
}

}  // namespace motionShadersTest
